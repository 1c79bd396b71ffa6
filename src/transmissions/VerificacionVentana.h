#pragma once
// "Verificar recepciones" in the main window (Ctrl+R): the reception check
// over the list's date or over the whole list, in groups of receptions with
// a progress window and its stop button, and the receptions that differ for
// the result window. Choosing one there shows it in the list as the operator
// selecting it would: the detail with its cells painted, and its warning
// once. No widget here: FrmVerificarRecepciones shows the result.
#include "transmissions/Verificacion.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class ControlCendral;

namespace verificacion {

// A reception with differences, as the result window lists it.
struct RecepcionConDiferencias {
    QString recepcion;   // its number, as the list writes it
    QString fecha;       // dd/mm/yyyy
    QStringList tablas;  // the tables that differ, each once, in the log's order
    long filas = 0;      // its log rows that differ
};

struct VerificacionLista {
    std::vector<RecepcionConDiferencias> recepciones;
    long revisadas = 0;         // receptions checked
    long total = 0;             // receptions to check
    bool detenida = false;      // the operator stopped it
    std::optional<QDate> dia;   // the day checked; none: the whole list
    // One line on what was checked and found, for the result window.
    QString resumen() const;
};

// The check's differing log rows grouped by reception, in the result's order.
std::vector<RecepcionConDiferencias> agruparPorRecepcion(const std::vector<FilaDiferente>& filas);

class VerificacionVentana {
public:
    explicit VerificacionVentana(ControlCendral& control) : control_(control) {}

    static QString titulo() { return QStringLiteral("Verificar recepciones"); }

    // Asks over which receptions when the list's date field holds a date
    // (that day, or the whole list), checks them with progress, and tells
    // when none differs. The receptions for the result window; nullopt when
    // there is nothing to list (declined, failed, or no difference: the
    // operator has been told).
    std::optional<VerificacionLista> Verificar(long porConsulta = 250);

    // Shows reception `r` in the main window's list: selected, with its
    // detail (the list is loaded for its date when it does not hold it).
    // False, with a message, when the list no longer has it.
    bool Elegir(const RecepcionConDiferencias& r);

private:
    ControlCendral& control_;
};

}  // namespace verificacion
