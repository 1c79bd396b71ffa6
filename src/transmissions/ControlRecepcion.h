#pragma once
// The reception check: per table, what was received (Registros, Importe)
// against what the sender reported (RegistrosEnviados, ImporteEnviado).
// Counts and amounts are compared as numbers, whatever way they are written
// ("10" and "10,00" are the same amount); an empty value (NULL) matches only
// another empty one. The whole reception is checked by one query, and the
// differing cells are painted on whichever page the grid shows.
#include <QString>
#include <optional>
#include <vector>

class DB_Dll;
class FlexGrid;

namespace recepcion {

// Background of a differing cell: pure green.
constexpr long kColorDiferencia = 65280;

// A count or an amount as the grid or the database writes it: "10", "-3",
// "18250.4", "10,00", "1.234,50", "1,234.50". With both marks the later one
// separates the decimals; a lone mark does, unless it appears more than once.
// nullopt when the text is not a number.
std::optional<double> numero(const QString& texto);

// Received and reported are the same: both empty, the same number, or (when
// either is not a number) the same text regardless of case.
bool coinciden(const QString& recibido, const QString& informado);

// A log row of the reception where something differs.
struct FilaDiferente {
    QString tabla;
    QString tc;
    bool registros = false;  // Registros against RegistrosEnviados
    bool importe = false;    // Importe against ImporteEnviado
};

// The statement that brings the rows of reception `codigo` whose values are
// not equal as the engine stores them; coinciden() then decides which of them
// differ as numbers. The code is text put between quotes.
QString consultaDiferencias(const QString& codigo);

// The differing rows of reception `codigo`, in one query on the program's
// connection. nullopt when the query could not run (the database layer has
// already told the operator).
std::optional<std::vector<FilaDiferente>> buscarDiferencias(DB_Dll& db, const QString& codigo);

// Paints the differing cells of the page the grid holds, finding the four
// columns by their headers (the operator may have chosen other columns); the
// last differing row becomes the current row. True when a cell was painted.
bool pintarDiferencias(FlexGrid& grilla);

}  // namespace recepcion
