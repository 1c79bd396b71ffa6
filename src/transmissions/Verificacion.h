#pragma once
// The reception check over a period: every reception of the period compared,
// table by table, with what its senders reported, as the detail checks one.
// Two statements in all, whatever the number of receptions: the receptions
// of the period, and the log rows of all of them that are not equal as the
// engine stores them; recepcion::coinciden then decides which differ.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class DB_Dll;
enum class DialectoSql;

namespace verificacion {

// Days typed by the operator; either end may be open.
struct Periodo {
    std::optional<QDate> desde;
    std::optional<QDate> hasta;
};

// A log row of a reception where counts or amounts differ, as shown.
struct FilaDiferente {
    QString recepcion;
    QString fecha;  // of the reception, dd/mm/yyyy
    QString tabla;
    QString tc;
    QString registros;
    QString importe;
    QString registrosEnviados;
    QString importeEnviado;
};

struct Resultado {
    long recepciones = 0;     // receptions of the period checked
    long conDiferencias = 0;  // of them, those with a differing row
    std::vector<FilaDiferente> filas;  // by reception, in the list's order
    long delPeriodo = 0;      // receptions of the period (more than checked when stopped)
    bool detenida = false;    // the operator stopped the check
};

// A long check's progress: told before the first group of receptions and
// after each, with the receptions checked and those of the period; true
// stops the check there.
using Avance = std::function<bool(long revisadas, long total)>;

// The condition "`campo` within the period", whole days, in the engine's own
// date form; empty for an open period.
QString condicionPeriodo(const QString& campo, const Periodo& periodo, DialectoSql dialecto);

// The statement that reads the receptions of the period (not annulled), in
// the list's order.
QString consultaRecepciones(const Periodo& periodo, DialectoSql dialecto);
// The statement that reads their log rows not equal as stored.
QString consultaDiferencias(const Periodo& periodo, DialectoSql dialecto);
// The same for the receptions numbered `recepciones` alone.
QString consultaDiferencias(const QStringList& recepciones);

// Checks every reception of the period. nullopt when a statement could not
// run (the database layer has told the operator).
std::optional<Resultado> verificarRecepciones(DB_Dll& db, const Periodo& periodo);
// The same in groups of `porConsulta` receptions, one statement each,
// telling `avance` after each group and stopping when it says so.
std::optional<Resultado> verificarRecepciones(DB_Dll& db, const Periodo& periodo, const Avance& avance,
                                              long porConsulta = 250);

}  // namespace verificacion
