#pragma once
// What a grid cell holds, read from the text the grid shows: the workbook
// writes numbers as numbers and dates as dates, so that a spreadsheet can
// add amounts and sort by date, and everything else as text.
#include <QDate>
#include <QTime>
#include <QString>
#include <optional>

namespace exportacion {

enum class TipoCelda { Texto, Numero, Fecha };

// A number as the grid writes one: an optional "-", digits without leading
// zeros, optional decimals after "."; at most 15 significant digits (what a
// spreadsheet keeps exactly). "0012", "1e3", "1.234,5" or a 20-digit code
// are not numbers.
std::optional<double> numeroDeTexto(const QString& texto);

struct Fecha {
    QDate dia;
    QTime hora;  // 00:00:00 when the text has none
    bool conHora = false;
};
// A date as the grid writes one: "dd/mm/yyyy", or "dd/mm/yyyy hh:mm:ss";
// years 1900 to 9999, as a spreadsheet holds them.
std::optional<Fecha> fechaDeTexto(const QString& texto);

// The type of a column, from all its texts: numbers when every one that is
// not blank is a number, dates when every one is a date, text otherwise. A
// column that mixes "0012" with "15" stays text, so no code loses its zeros.
class TipoDeColumna {
public:
    void observar(const QString& texto);
    TipoCelda tipo() const;

private:
    bool alguno_ = false;
    bool numeros_ = true;
    bool fechas_ = true;
};

}  // namespace exportacion
