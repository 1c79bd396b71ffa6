#pragma once
// The annulment of a transmission: every record that carries its number in a
// column TRANSMISION goes back to 0, record by record and table by table, so
// that the next transmission sends it again; the applications it sent are
// forgotten; and the transmission is marked annulled.
//
// Each record is reset by its own UPDATE that reaches exactly the record read:
// on SQLite by its rowid, elsewhere by its catalogue keys with the values read
// bound as parameters. The updates are grouped in transactions (thousands of
// records, or a second) that run on from one table to the next, so that a
// long annulment does not pay a commit per record or per table; whatever is
// done is committed before the work stops, is stopped, or fails. A record is always either reset or untouched.
// After each table the records that still carry the number are counted: the
// transmission is marked only when every table was read and no record that
// could be reset keeps the number, so an interrupted or failed annulment
// stays in the list and is finished by running it again.
#include <QString>
#include <QStringList>
#include <vector>

class DB_Dll;
class Sesion;
namespace suite {
class Interaction;
class LibProgreso;
}  // namespace suite

// A table whose records keep the transmission's number though they have key
// values: the reason the transmission was not marked.
struct TablaPendiente {
    QString tabla;
    long registros = -1;  // how many keep the number; -1 when the table could not be read
    QString motivo;       // in Spanish, with the engine's own message
};

// Records of a table set back to 0.
struct RegistrosTabla {
    QString tabla;
    long registros = 0;
};

struct ResultadoAnulacion {
    bool recorrida = false;  // the kind was "T": the tables were walked (maybe not to the end)
    bool detenida = false;   // the operator stopped it: the transmission is not marked
    bool marcada = false;    // the mark "anulado = 1" was written without error
    long registros = 0;      // records set back to 0
    long aplicaciones = 0;   // rows of AUX_MV_APLICACION_TR deleted
    long sinClave = 0;       // records left alone: none of their keys had a value (they do not block the mark)
    long fallidos = 0;       // records with key values that could not be reset (their update failed or found nothing)
    std::vector<TablaPendiente> pendientes;  // any entry: the transmission was not marked
    std::vector<RegistrosTabla> porTabla;    // the tables where records were set back to 0, in order
};

struct AjustesAnulacion {
    // A transaction is committed after this many records or this much time,
    // whichever comes first. A commit costs as much as thousands of updates
    // (SQLite writes its journal and syncs the file twice); a second of work
    // is what a killed program may have to do again.
    int registrosPorGrupo = 20000;
    int milisegundosPorGrupo = 1000;
};

// The tables the annulment walks, in order (MV_APLICACION stands for its
// auxiliary table AUX_MV_APLICACION_TR).
const QStringList& tablasAnulacion();

// Annuls transmission `numero` when `tipo` is "T" (any case); any other kind
// returns at once without touching the database. A table that cannot be read
// (a damaged page, a key field it lacks) or a record that cannot be reset
// (a full disk) does not stop the work: the other tables are done, the
// transmission is not marked and the operator is told, once, which tables
// keep how many records and why. A stop is told the same way. Errors that
// are not the database's are thrown to the caller, after what was done has
// been committed.
ResultadoAnulacion AnularTransmision(Sesion& sesion, long numero, const QString& tipo,
                                     const AjustesAnulacion& ajustes = {});
ResultadoAnulacion AnularTransmision(DB_Dll& db, suite::LibProgreso& progreso, suite::Interaction& ui, long numero,
                                     const QString& tipo, const AjustesAnulacion& ajustes = {});
