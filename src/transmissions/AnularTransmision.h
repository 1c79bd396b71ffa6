#pragma once
// The annulment of a transmission: every record that carries its number in a
// column TRANSMISION goes back to 0, record by record and table by table, so
// that the next transmission sends it again; the applications it sent are
// forgotten; and the transmission is marked annulled.
//
// Each record is reset by its own UPDATE, located by its catalogue keys.
// The updates are grouped in transactions (a few hundred records, or a
// fraction of a second) so that a long annulment does not pay a commit per
// record; whatever is done is committed before the work stops, is stopped, or
// fails. A record is always either reset or untouched, and the transmission
// is marked only after every table is done, so an interrupted annulment is
// finished by running it again.
#include <QString>
#include <QStringList>

class DB_Dll;
class Sesion;
namespace suite {
class Interaction;
class LibProgreso;
}  // namespace suite

struct ResultadoAnulacion {
    bool recorrida = false;  // the kind was "T": the tables were walked (maybe not to the end)
    bool detenida = false;   // the operator stopped it: the transmission is not marked
    bool marcada = false;    // the mark "anulado = 1" was written without error
    long registros = 0;      // records set back to 0
    long aplicaciones = 0;   // rows of AUX_MV_APLICACION_TR deleted
    long sinClave = 0;       // records left alone: none of their keys had a value
    long fallidos = 0;       // records whose update failed
};

struct AjustesAnulacion {
    // A transaction is committed after this many records or this much time,
    // whichever comes first.
    int registrosPorGrupo = 5000;
    int milisegundosPorGrupo = 500;
};

// The tables the annulment walks, in order (MV_APLICACION stands for its
// auxiliary table AUX_MV_APLICACION_TR).
const QStringList& tablasAnulacion();

// Annuls transmission `numero` when `tipo` is "T" (any case); any other kind
// returns at once without touching the database. Failures of statements are
// reported by the database layer and the work goes on; any other error (a
// key field the table lacks) is thrown to the caller, after what was done has
// been committed.
ResultadoAnulacion AnularTransmision(Sesion& sesion, long numero, const QString& tipo,
                                     const AjustesAnulacion& ajustes = {});
ResultadoAnulacion AnularTransmision(DB_Dll& db, suite::LibProgreso& progreso, suite::Interaction& ui, long numero,
                                     const QString& tipo, const AjustesAnulacion& ajustes = {});
