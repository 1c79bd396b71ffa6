#pragma once
// What deleting the selected exchange would do, counted before the operator
// is asked and shown as a short detail under the question: for a
// transmission, the records its annulment would set back to 0 (and in how
// many tables), the applications sent it would forget and the records it
// would leave as they are (no key values); for a reception, the entries it
// brought. The counts are the annulment's own (SimulacionAnulacion), so the
// detail and the deed agree.
//
// The count reads every table the annulment reads, which on a large database
// takes longer than an operator should wait for a question. It runs in a
// thread of its own on a read-only connection of its own (a Qt SQL
// connection belongs to the thread that opened it), and the question waits
// for it a second at most: past that, the question goes without the counts.
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class DB_Dll;
struct TipoIntercambio;

struct Recuento {
    bool recepcion = false;
    // A transmission's annulment.
    long registros = 0;     // records set back to 0
    long tablas = 0;        // tables they are in
    long aplicaciones = 0;  // applications sent that are forgotten
    long sinClave = 0;      // records left as they are: none of their keys has a value
    QStringList sinLeer;    // tables that could not be read
    // A reception's deletion.
    long asientos = 0;      // entries of MV_ASIENTOS it brought
};

// The detail's lines, separated by "\r\n" as the suite breaks lines.
QString detalleRecuento(const Recuento& r);
// The detail when the count was not over in time.
QString detalleTardio();

struct AjustesRecuento {
    // The longest the question waits for the count.
    std::chrono::milliseconds plazo{1000};
    // Run in the counting thread once its connection is open, with the stop
    // request; tests make the count slow with it.
    std::function<void(const std::function<bool()>& detener)> antesDeContar;
};

class RecuentoEliminacion {
public:
    // Starts counting what deleting exchange `numero` of kind `clase` would
    // do, on a connection like the program's `db`. Nothing is counted for a
    // kind whose deletion changes no data, nor when `db` is not open on a
    // database engine.
    RecuentoEliminacion(DB_Dll& db, const TipoIntercambio& clase, long numero, AjustesRecuento ajustes = {});
    // Stops a count still running and waits for its thread, so that its
    // connection is closed before the deletion writes anything.
    ~RecuentoEliminacion();
    RecuentoEliminacion(const RecuentoEliminacion&) = delete;
    RecuentoEliminacion& operator=(const RecuentoEliminacion&) = delete;

    // The detail for the question, waiting for the count up to the deadline:
    // empty when there is nothing to tell (nothing counted, or the count
    // could not be made); detalleTardio() past the deadline, and the count
    // is told to stop.
    QString detalle();

private:
    const AjustesRecuento ajustes_;
    std::mutex mutex_;
    std::condition_variable hecho_;
    bool terminado_ = false;
    std::optional<Recuento> resultado_;
    // Last: it is stopped and joined before the members it uses go.
    std::jthread hilo_;
};
