#include "transmissions/RecuentoEliminacion.h"

#include "database/DB_Dll.h"
#include "suitelib/Text.h"
#include "transmissions/Cantidades.h"
#include "transmissions/SimulacionAnulacion.h"
#include "transmissions/TiposIntercambio.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

// Seconds the count's statements wait for another session's lock: a count
// that has to wait is of no use to the question anyway.
constexpr long kEsperaBloqueo = 1;

const QString kAuxiliar = QStringLiteral("AUX_MV_APLICACION_TR");

// No one sees the counting thread's messages: each is answered with the
// button that leaves (never Retry, which would repeat a failing statement
// for ever), as a count that fails only leaves the question without its
// detail.
class InteraccionCallada : public suite::Interaction {
public:
    explicit InteraccionCallada(std::function<bool()> detener) : detener_(std::move(detener)) {}
    int messageBox(const QString&, int style, const QString&) override {
        const std::vector<int> respuestas = suite::answersOf(style);
        for (int r : {suite::vbAbort, suite::vbCancel, suite::vbNo})
            if (std::find(respuestas.begin(), respuestas.end(), r) != respuestas.end()) return r;
        return respuestas.front();
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString datePrompt(const QString&) override { return {}; }
    std::optional<QString> openFile(const QString&, const QString&) override { return std::nullopt; }
    void progressOpen(const QString&) override {}
    bool progressUpdate(const QString&, const QString&, const QString&) override { return detener_(); }
    void progressClose() override {}
    bool openDocument(const QString&, bool) override { return false; }

private:
    std::function<bool()> detener_;
};

// What the counting thread takes of the program's database object.
struct Conexion {
    QString cadena;  // the open connection's string
    QString gConnString;
    QString gProveedor;
    bool gEsAdmin = false;
};

// The first value of the first row of `sql`; nullopt when it cannot be read.
std::optional<long> primerValor(DB_Dll& db, const QString& sql) {
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs);
    if (rs.State() == ado::adStateClosed) return std::nullopt;
    std::optional<long> n;
    try {
        bool ok = false;
        if (!rs.Eof()) {
            const long valor = static_cast<long>(rs.Fields(0).Value().toLongLong(&ok));
            if (ok) n = valor;
        }
    } catch (const std::exception&) {
    }
    db.CierraRecordset(rs);
    return n;
}

Recuento deSimulacion(const SimulacionAnulacion& s) {
    Recuento r;
    r.registros = s.registros;
    r.aplicaciones = s.aplicaciones;
    r.sinClave = s.sinClave;
    for (const TablaSimulada& t : s.tablas) {
        if (t.tabla.compare(kAuxiliar, Qt::CaseInsensitive) == 0) {
            if (!t.motivo.isEmpty()) r.sinLeer << t.tabla;
            continue;
        }
        if (t.registros > 0) ++r.tablas;
        // A table lacking a key column has its records counted as left alone.
        if (!t.motivo.isEmpty() && t.registros == 0 && t.sinClave == 0) r.sinLeer << t.tabla;
    }
    return r;
}

// The count itself, in the counting thread. nullopt when it could not be
// made or was stopped.
std::optional<Recuento> contar(const Conexion& c, bool recepcion, long numero, const std::stop_token& parada,
                               const AjustesRecuento& ajustes) {
    const std::function<bool()> detener = [&parada] { return parada.stop_requested(); };
    InteraccionCallada ui(detener);
    DB_Dll db(ui);
    db.gConnString = c.gConnString;
    db.gProveedor = c.gProveedor;
    db.gEsAdmin = c.gEsAdmin;
    // A table the count cannot read is the deletion's to report and log;
    // the count's own log goes with its folder.
    const QTemporaryDir carpeta;
    db.gLogErr = carpeta.filePath(QStringLiteral("KVERR.LOG"));
    ado::Connection& cnn = db.gCnn();
    cnn.SetMode(ado::adModeRead);
    cnn.SetCursorLocation(ado::adUseClient);
    cnn.SetCommandTimeout(kEsperaBloqueo);
    try {
        cnn.Open(c.cadena, QString(), QString(), -1);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (ajustes.antesDeContar) ajustes.antesDeContar(detener);
    if (detener()) return std::nullopt;

    const QString n = QString::number(numero);
    // The same database as the program's (a database in memory would be
    // another, empty one): the exchange must be there.
    const QString propia = recepcion ? QStringLiteral(" AND (TIPO IS NULL OR UPPER(TIPO) NOT IN ('T', 'R', 'M'))")
                                     : QStringLiteral(" AND UPPER(TIPO) = 'T'");
    const std::optional<long> filas =
        primerValor(db, QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONES WHERE TRANSMISION = ") + n + propia);
    if (!filas || *filas == 0 || detener()) return std::nullopt;

    if (recepcion) {
        const std::optional<long> asientos = asientosDeRecepcion(db, numero);
        if (!asientos) return std::nullopt;
        Recuento r;
        r.recepcion = true;
        r.asientos = *asientos;
        return r;
    }
    const SimulacionAnulacion s = simularAnulacion(db, numero, detener);
    if (s.detenida) return std::nullopt;
    return deSimulacion(s);
}

}  // namespace

QString detalleRecuento(const Recuento& r) {
    if (r.recepcion) {
        if (r.asientos == 0) return QStringLiteral("La recepción no trajo asientos.");
        return (r.asientos == 1 ? QStringLiteral("Se eliminará ") : QStringLiteral("Se eliminarán ")) +
               cantidad(r.asientos, "asiento", "asientos") + QStringLiteral(" que trajo la recepción.");
    }
    QStringList lineas;
    QString primera = r.registros > 0 ? QStringLiteral("Se devolverán a 0 ") + cantidad(r.registros, "registro", "registros") +
                                            QStringLiteral(" de ") + cantidad(r.tablas, "tabla", "tablas")
                                      : QStringLiteral("Ningún registro lleva el número de esta transmisión");
    if (r.aplicaciones > 0)
        primera += (r.aplicaciones == 1 ? QStringLiteral("; se eliminará ") : QStringLiteral("; se eliminarán ")) +
                   cantidad(r.aplicaciones, "aplicación enviada", "aplicaciones enviadas");
    lineas << primera + QLatin1Char('.');
    if (r.sinClave > 0)
        lineas << cantidad(r.sinClave, "registro", "registros") +
                      (r.sinClave == 1 ? QStringLiteral(" sin valores de clave quedará sin cambiar.")
                                       : QStringLiteral(" sin valores de clave quedarán sin cambiar."));
    if (!r.sinLeer.isEmpty()) lineas << QStringLiteral("No se pudo leer: ") + r.sinLeer.join(QStringLiteral(", ")) + QLatin1Char('.');
    return lineas.join(QStringLiteral("\r\n"));
}

QString detalleTardio() { return QStringLiteral("(el recuento tardaba demasiado)"); }

RecuentoEliminacion::RecuentoEliminacion(DB_Dll& db, const TipoIntercambio& clase, long numero, AjustesRecuento ajustes)
    : ajustes_(std::move(ajustes)) {
    const bool transmision = suite::equalsNoCase(clase.tipo, QStringLiteral("T"));
    if (!transmision && !clase.recepcion()) return;
    // Only a connection the program opened on an engine can be opened again.
    if (!db.hasConnection() || db.gCnn().engine() == ado::Engine::None) return;
    const Conexion c{db.gCnn().ConnectionString(), db.gConnString, db.gProveedor, db.gEsAdmin};
    const bool recepcion = clase.recepcion();
    hilo_ = std::jthread([this, c, recepcion, numero](std::stop_token parada) {
        std::optional<Recuento> r;
        try {
            r = contar(c, recepcion, numero, parada, ajustes_);
        } catch (...) {
            // Nothing a count meets may end the program.
        }
        {
            const std::lock_guard<std::mutex> guarda(mutex_);
            resultado_ = std::move(r);
            terminado_ = true;
        }
        hecho_.notify_all();
    });
}

RecuentoEliminacion::~RecuentoEliminacion() {
    if (hilo_.joinable()) {
        hilo_.request_stop();
        hilo_.join();
    }
}

QString RecuentoEliminacion::detalle() {
    if (!hilo_.joinable()) return {};
    std::unique_lock<std::mutex> cerrojo(mutex_);
    if (!hecho_.wait_for(cerrojo, ajustes_.plazo, [this] { return terminado_; })) {
        hilo_.request_stop();
        return detalleTardio();
    }
    return resultado_ ? detalleRecuento(*resultado_) : QString();
}
