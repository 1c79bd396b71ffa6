#include "transmissions/AnularTransmision.h"

#include "database/DB_Dll.h"
#include "startup/Sesion.h"
#include "suitelib/Text.h"
#include "transmissions/AnulacionAviso.h"
#include "transmissions/AnulacionGrupo.h"
#include "transmissions/AnulacionUbicacion.h"
#include "transmissions/LiteralClave.h"

#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString kTitulo = QStringLiteral("Anulando Transmision...");
const QString kAplicacion = QStringLiteral("MV_APLICACION");
const QString kAuxiliar = QStringLiteral("AUX_MV_APLICACION_TR");

// The work lets the user interface breathe this often: enough for the stop
// button and the repaint, without paying for it on every record.
constexpr qint64 kEventosCadaMs = 25;
// Oracle's "table or view does not exist".
constexpr long kNativoOracleSinTabla = 942;
constexpr long kNativoSinTabla = 208;

bool tablaInexistente(const ado::Error& e) {
    return e.Number == ado::hrNoSuchTable || e.NativeError == kNativoSinTabla || e.NativeError == kNativoOracleSinTabla ||
           e.SQLState == QLatin1String("42S02");
}

class Anulacion {
public:
    Anulacion(DB_Dll& db, suite::LibProgreso& progreso, suite::Interaction& ui, long numero,
              const AjustesAnulacion& ajustes)
        : db_(db), progreso_(progreso), ui_(ui), numero_(QString::number(numero)), dialecto_(dialectoDe(db)),
          grupo_(db, ajustes, {[this](const SentenciaAnulacion& s, int signo) { hecha(s, signo); },
                               [this](const SentenciaAnulacion& s, const ado::Error& e) { fallida(s, e); }}) {}

    ResultadoAnulacion ejecutar();

private:
    // What became of the records of the table being walked.
    struct Cuenta {
        QString tabla;
        long leidos = 0;         // records read (0 also when the table could not be read)
        bool informada = false;  // already among the pendientes: not to be counted again
        long sinClave = 0;
        long fallidas = 0;  // statements the engine refused
        long vacias = 0;    // statements that reached no row
        long exceso = 0;    // rows beyond the first that one statement reached
        std::optional<ado::Error> error;  // the first refusal
    };

    bool tabla(const QString& t);
    bool aplicaciones();
    bool registros(const QString& t);
    void comprobar(const QString& tablaLeida);
    std::optional<long> contar(const QString& tablaLeida);
    void pendiente(const QString& t, long registros, const QString& motivo);
    std::optional<ado::Error> errorDeLectura() const;
    void marcar();

    void hecha(const SentenciaAnulacion& s, int signo);
    void fallida(const SentenciaAnulacion& s, const ado::Error& e);

    bool avance(const QString& l1, const QString& l2 = {}, const QString& l3 = {});
    QString linea(long posicion) const;
    void eventos();

    DB_Dll& db_;
    suite::LibProgreso& progreso_;
    suite::Interaction& ui_;
    const QString numero_;
    const DialectoLiteral dialecto_;
    GrupoAnulacion grupo_;
    ResultadoAnulacion r_;
    Cuenta cuenta_;
    QString total_;  // the record count of the table being walked, for "n de m"
    std::vector<TablaSinClave> sinClave_;

    bool pararPedido_ = false;
    QElapsedTimer desdeEventos_;
};

ResultadoAnulacion Anulacion::ejecutar() {
    r_.recorrida = true;
    try {
        for (const QString& t : tablasAnulacion()) {
            if (!tabla(t)) {
                r_.detenida = true;
                break;
            }
        }
        // The mark only when every record that could be reset is committed at 0.
        if (!r_.detenida && r_.pendientes.empty()) marcar();
    } catch (...) {
        grupo_.confirmar();
        progreso_.Cerrar();
        throw;
    }
    progreso_.Cerrar();
    const QString aviso = avisoAnulacion(r_, numero_, sinClave_);
    if (!aviso.isEmpty())
        ui_.messageBox(aviso, suite::vbOKOnly + suite::vbExclamation, QStringLiteral("Aviso al Operador"));
    return r_;
}

// One table, in its own progress window; false when the operator stopped.
bool Anulacion::tabla(const QString& t) {
    progreso_.Abrir(kTitulo);
    cuenta_ = Cuenta();
    cuenta_.tabla = t;
    bool seguir = !avance(t);
    if (seguir) seguir = suite::equalsNoCase(t, kAplicacion) ? aplicaciones() : registros(t);
    // What the table did is committed before it is counted, or before the stop.
    grupo_.confirmar();
    if (seguir) comprobar(suite::equalsNoCase(t, kAplicacion) ? kAuxiliar : t);
    if (cuenta_.sinClave > 0) sinClave_.push_back({t, cuenta_.sinClave});
    progreso_.Cerrar();
    return seguir;
}

// The applications a transmission sent are recorded apart; MV_APLICACION
// keeps its own marks.
bool Anulacion::aplicaciones() {
    cuenta_.tabla = kAuxiliar;
    ado::Recordset rs;
    db_.gCnn().GetErrors().Clear();
    db_.AbrirRecordset(QStringLiteral("SELECT * FROM ") + kAuxiliar + QStringLiteral(" WHERE TRANSMISION = ") + numero_, rs);
    if (rs.State() == ado::adStateClosed) {
        const std::optional<ado::Error> e = errorDeLectura();
        if (e && tablaInexistente(*e)) return true;
        pendiente(kAuxiliar, -1, QStringLiteral("no se pudo leer la tabla: ") + (e ? motivoFallo(*e) : QString()));
        return true;
    }
    cuenta_.leidos = rs.RecordCount();
    total_ = QString::number(rs.RecordCount());
    while (!rs.Eof()) {
        const long posicion = rs.AbsolutePosition();
        if (avance(kAplicacion, linea(posicion)) || pararPedido_) {
            db_.CierraRecordset(rs);
            return false;
        }
        eventos();
        const ado::Field id = rs.Fields(QStringLiteral("IDAPLICACION"));
        const QString literal = literalClave(id.Value(), id.Type(), dialecto_);
        const QString condicion = literal.isEmpty() || literal == QLatin1String("NULL")
                                      ? QStringLiteral("IDAPLICACION IS NULL")
                                      : QStringLiteral("IDAPLICACION=") + literal;
        SentenciaAnulacion s;
        // The same application may have been sent again by a later transmission.
        s.sql = QStringLiteral("DELETE AUX_MV_APLICACION_TR WHERE ") + condicion + QStringLiteral(" AND TRANSMISION = ") +
                numero_;
        s.posicion = posicion;
        s.aplicacion = true;
        grupo_.ejecutar(std::move(s));
        rs.MoveNext();
    }
    db_.CierraRecordset(rs);
    return true;
}

bool Anulacion::registros(const QString& t) {
    UbicacionRegistros ubicacion(db_, t, numero_);
    if (!ubicacion.existe()) {
        avance(t, QString(), QStringLiteral("La tabla no existe: no tiene registros que anular"));
        return true;
    }
    ado::Recordset rs;
    db_.gCnn().GetErrors().Clear();
    db_.AbrirRecordset(ubicacion.lectura(), rs);
    if (rs.State() == ado::adStateClosed) {
        const std::optional<ado::Error> e = errorDeLectura();
        // A table the database does not have holds no record to reset.
        if (e && tablaInexistente(*e)) {
            avance(t, QString(), QStringLiteral("La tabla no existe: no tiene registros que anular"));
            return true;
        }
        pendiente(t, -1, QStringLiteral("no se pudo leer la tabla: ") + (e ? motivoFallo(*e) : QString()));
        return true;
    }
    if (rs.Eof()) {
        db_.CierraRecordset(rs);
        return true;
    }
    const QString falta = ubicacion.prepararClaves(rs);
    if (!falta.isEmpty()) {
        pendiente(t, rs.RecordCount(), QStringLiteral("la tabla no tiene la columna clave %1").arg(falta));
        db_.CierraRecordset(rs);
        return true;
    }
    cuenta_.leidos = rs.RecordCount();
    total_ = QString::number(rs.RecordCount());
    while (!rs.Eof()) {
        eventos();
        const long posicion = rs.AbsolutePosition();
        if (avance(t, linea(posicion)) || pararPedido_) {
            db_.CierraRecordset(rs);
            return false;
        }
        SentenciaAnulacion s;
        s.posicion = posicion;
        if (ubicacion.sentencia(rs, s)) {
            grupo_.ejecutar(std::move(s));
        } else {
            ++cuenta_.sinClave;
            ++r_.sinClave;
            avance(t, linea(posicion), QStringLiteral("Registro %1 sin valores de clave: no se actualizó").arg(posicion));
        }
        rs.MoveNext();
    }
    db_.CierraRecordset(rs);
    return true;
}

// Whatever still carries the number after the table's updates, beyond the
// records without keys, was not reset: a failure, whether the engine said so
// or not.
void Anulacion::comprobar(const QString& tablaLeida) {
    const Cuenta& c = cuenta_;
    if (c.informada || c.leidos == 0) return;
    const long sinEncontrar = std::max(0L, c.vacias - c.exceso);
    const long fallidas = c.fallidas + sinEncontrar;
    const std::optional<long> quedan = contar(tablaLeida);
    const long conservan = quedan ? std::max(0L, *quedan - c.sinClave) : -1;
    if (quedan && conservan == 0 && fallidas == 0) return;

    QString motivo;
    if (c.error)
        motivo = motivoFallo(*c.error);
    else if (sinEncontrar > 0)
        motivo = QStringLiteral("no se encontraron al actualizarlos; pudieron cambiar mientras se anulaba la transmisión");
    else if (quedan)
        motivo = QStringLiteral("siguen con el número de la transmisión después de actualizarlos");
    if (!quedan) {
        const std::optional<ado::Error> e = errorDeLectura();
        motivo = QStringLiteral("no se pudo comprobar cuántos conservan el número") +
                 (e ? QStringLiteral(": ") + motivoFallo(*e) : QString()) +
                 (motivo.isEmpty() ? QString() : QStringLiteral("; ") + motivo);
    }
    const long registros = std::max(conservan, fallidas);
    pendiente(c.tabla, quedan || fallidas > 0 ? registros : -1, motivo);
}

// Records of the table that still carry the number; nothing when they could
// not be counted.
std::optional<long> Anulacion::contar(const QString& tablaLeida) {
    ado::Recordset rs;
    db_.gCnn().GetErrors().Clear();
    db_.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM @Admin_") + tablaLeida + QStringLiteral(" WHERE TRANSMISION = ") +
                           numero_,
                       rs);
    if (rs.State() == ado::adStateClosed) return std::nullopt;
    std::optional<long> n;
    if (!rs.Eof()) {
        bool ok = false;
        const long valor = static_cast<long>(rs.Fields(0).Value().toLongLong(&ok));
        if (ok) n = valor;
    }
    db_.CierraRecordset(rs);
    return n;
}

void Anulacion::pendiente(const QString& t, long registros, const QString& motivo) {
    cuenta_.informada = true;
    r_.pendientes.push_back({t, registros, motivo});
    if (registros > 0) r_.fallidos += registros;
    avance(t, QString(), registros < 0 ? motivo : QStringLiteral("%1 registros conservan el número: %2").arg(registros).arg(motivo));
}

std::optional<ado::Error> Anulacion::errorDeLectura() const {
    const ado::Errors& errores = db_.gCnn().GetErrors();
    if (errores.Count() == 0) return std::nullopt;
    return errores.Item(0);
}

void Anulacion::marcar() {
    QString sql = QStringLiteral("update MV_TRANSMISIONES set anulado = 1 where transmision = ") + numero_ +
                  QStringLiteral(" and tipo = 'T'");
    long filas = 0;
    db_.EjecutaConsultaSQL(sql, filas);
    const ado::Errors& errores = db_.gCnn().GetErrors();
    if (errores.Count() > 0) {
        ui_.messageBox(DB_Dll::ocultarPassword(errores.Item(0).Description), suite::vbOKOnly);
        return;
    }
    r_.marcada = true;
}

void Anulacion::hecha(const SentenciaAnulacion& s, int signo) {
    if (s.aplicacion) {
        r_.aplicaciones += signo * s.afectados;
        return;
    }
    r_.registros += signo * s.afectados;
    if (s.afectados == 0) cuenta_.vacias += signo;
    if (s.afectados > 1) cuenta_.exceso += signo * (s.afectados - 1);
    if (signo > 0 && s.afectados == 0)
        avance(cuenta_.tabla, linea(s.posicion), QStringLiteral("Registro %1 no encontrado al actualizarlo").arg(s.posicion));
}

void Anulacion::fallida(const SentenciaAnulacion& s, const ado::Error& e) {
    ++cuenta_.fallidas;
    if (!cuenta_.error) cuenta_.error = e;
    avance(s.aplicacion ? kAplicacion : cuenta_.tabla, linea(s.posicion),
           (s.aplicacion ? QStringLiteral("Error al eliminar aplicación ") : QStringLiteral("Error al actualizar registro ")) +
               QString::number(s.posicion));
}

bool Anulacion::avance(const QString& l1, const QString& l2, const QString& l3) {
    bool parar = false;
    progreso_.Actualizar(parar, l1, l2, l3);
    pararPedido_ = pararPedido_ || parar;
    return parar;
}

// "n de m": the record's place among the table's records.
QString Anulacion::linea(long posicion) const {
    QString l;
    l.reserve(24);
    l.append(QString::number(posicion)).append(QLatin1String(" de ")).append(total_);
    return l;
}

void Anulacion::eventos() {
    if (desdeEventos_.isValid() && desdeEventos_.elapsed() < kEventosCadaMs) return;
    ui_.processEvents();
    desdeEventos_.start();
}

}  // namespace

const QStringList& tablasAnulacion() {
    static const QStringList tablas = {
        QStringLiteral("MV_ASIENTOS"),       QStringLiteral("MV_ASIENTOSCCOSTO"), QStringLiteral("MV_APLICACION"),
        QStringLiteral("V_MA_PRECIOS"),      QStringLiteral("V_MA_ARTICULOS"),    QStringLiteral("MA_CUENTAS"),
        QStringLiteral("MA_CUENTASADIC"),    QStringLiteral("V_TA_VENDEDORES"),   QStringLiteral("V_TA_MOTIVOCPRA"),
        QStringLiteral("V_TA_MOTIVOVTA"),    QStringLiteral("V_TA_CPRA_VTA"),     QStringLiteral("V_TA_PERCEPCION"),
        QStringLiteral("V_TA_CATEGORIA"),    QStringLiteral("TA_ESTADOS"),        QStringLiteral("V_TA_BANCOS"),
        QStringLiteral("TA_PAISES"),         QStringLiteral("TA_TIPODOCUMENTO"),  QStringLiteral("TA_COMPROBANTES"),
        QStringLiteral("V_TA_CPTE"),         QStringLiteral("MV_EJERCICIOS"),     QStringLiteral("TA_CONFIGURACION"),
        QStringLiteral("TA_CCOSTO"),         QStringLiteral("V_MV_CPTEACCIONES"), QStringLiteral("V_MV_CPTE"),
        QStringLiteral("V_MV_CPTEINSUMOS"),  QStringLiteral("V_MV_CPTETAREAS"),   QStringLiteral("V_MV_CPTETERCEROS"),
        QStringLiteral("V_MV_CPTE_OBSERV"),  QStringLiteral("C_MV_CPTE"),         QStringLiteral("C_MV_CPTEINSUMOS"),
        QStringLiteral("C_MV_CPTETAREAS"),   QStringLiteral("C_MV_CPTE_OBSERV"),  QStringLiteral("V_MV_STOCK"),
    };
    return tablas;
}

ResultadoAnulacion AnularTransmision(DB_Dll& db, suite::LibProgreso& progreso, suite::Interaction& ui, long numero,
                                     const QString& tipo, const AjustesAnulacion& ajustes) {
    if (!suite::equalsNoCase(tipo, QStringLiteral("T"))) return {};
    return Anulacion(db, progreso, ui, numero, ajustes).ejecutar();
}

ResultadoAnulacion AnularTransmision(Sesion& sesion, long numero, const QString& tipo, const AjustesAnulacion& ajustes) {
    if (!suite::equalsNoCase(tipo, QStringLiteral("T"))) return {};
    return AnularTransmision(sesion.db(), sesion.progreso(), sesion.ui(), numero, tipo, ajustes);
}
