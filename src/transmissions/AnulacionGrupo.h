#pragma once
// The annulment's statements in transactions: a group is committed after so
// many records or so much time, and a group the engine throws away (a
// deadlock, a refused commit) is done again statement by statement, each
// committed alone. Every statement ends either done, with the rows it
// reached, or failed, with the engine's error; the owner hears both.
//
// Where the engine takes several statements in one round trip (PostgreSQL),
// the statements with values are sent in batches: still one statement per
// record, each with its own count, but a few hundred to a message. A batch
// the engine refuses is undone whole by it and sent again statement by
// statement, so the one that fails is told as it would be alone.
#include "ado/Errors.h"
#include "database/Guardas.h"

#include <optional>

#include <QElapsedTimer>
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

class DB_Dll;
struct AjustesAnulacion;

struct SentenciaAnulacion {
    QString sql;
    QVariantList valores;     // bound to the statement's "?" markers
    bool conValores = false;  // false: the text carries its values
    int tabla = -1;           // the owner's index of the table it belongs to
    long posicion = 0;        // of the record (or application) in its table's read
    bool aplicacion = false;  // a row of AUX_MV_APLICACION_TR, not a record
    long afectados = 0;       // rows it reached, once done
    bool hecha = false;       // done and told; undone if its group is lost
};

class GrupoAnulacion {
public:
    struct Avisos {
        // Done (`signo` +1), or undone because its group was lost (-1; it
        // is then done again or fails).
        std::function<void(const SentenciaAnulacion&, int signo)> hecha;
        std::function<void(const SentenciaAnulacion&, const ado::Error&)> fallida;
    };

    GrupoAnulacion(DB_Dll& db, const AjustesAnulacion& ajustes, Avisos avisos);

    void ejecutar(SentenciaAnulacion s);
    // Sends the batch being gathered: what is told done is then done
    // (for a count of what is left, for one).
    void enviar();
    // Commits what is pending; a refused commit does the group again.
    void confirmar();

    // Statements to a batch. Enough that a round trip is shared by
    // hundreds of records; few enough that a refused batch is cheap to
    // send again one by one.
    static constexpr size_t kPorLote = 250;

private:
    // Runs one statement; false with the error left in the connection's Errors.
    bool correr(SentenciaAnulacion& s);
    void ejecutarSola(SentenciaAnulacion s);
    void abrir();
    void cerrarSiToca();
    void perder();
    void rehacer(std::vector<SentenciaAnulacion> lista);
    void fallo(const SentenciaAnulacion& s);

    DB_Dll& db_;
    const int registrosPorGrupo_;
    const int milisegundosPorGrupo_;
    Avisos avisos_;
    const bool porLotes_;  // the engine takes a batch in one round trip
    std::optional<TransaccionGuardada> transaccion_;  // rolled back if the work ends without a commit
    bool enTransaccion_ = false;
    bool sinTransacciones_ = false;  // the connection refused one: every statement commits alone
    std::vector<SentenciaAnulacion> lote_;  // gathered, not yet sent
    QElapsedTimer desde_;
    // Kept until committed, in case the engine drops the group.
    std::vector<SentenciaAnulacion> grupo_;
};
