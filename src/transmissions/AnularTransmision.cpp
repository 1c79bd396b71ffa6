#include "transmissions/AnularTransmision.h"

#include "database/CodigosMotor.h"
#include "database/DB_Dll.h"
#include "database/Guardas.h"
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
using codigos::esTablaInexistente;

class Anulacion {
public:
    Anulacion(DB_Dll& db, suite::LibProgreso& progreso, suite::Interaction& ui, long numero,
              const AjustesAnulacion& ajustes)
        : db_(db), progreso_(progreso), ui_(ui), numero_(QString::number(numero)), dialecto_(dialectoDe(db)),
          grupo_(db, ajustes, {[this](const SentenciaAnulacion& s, int signo) { hecha(s, signo); },
                               [this](const SentenciaAnulacion& s, const ado::Error& e) { fallida(s, e); }}) {}

    ResultadoAnulacion ejecutar();

private:
    // What became of the records of one table walked.
    struct Cuenta {
        QString tabla;            // as the operator is told (AUX_MV_APLICACION_TR for MV_APLICACION)
        QString leida;            // the table read and counted
        long leidos = 0;          // records read
        std::optional<TablaPendiente> sinLeer;  // could not be read: told as it is
        long sinClave = 0;
        long fallidas = 0;        // statements the engine refused
        long vacias = 0;          // statements that reached no row
        long exceso = 0;          // rows beyond the first that one statement reached
        std::optional<ado::Error> error;  // the first refusal
        bool contada = false;     // its records were counted after its statements
        std::optional<long> quedan;       // records still carrying the number (none: not counted)
        std::optional<ado::Error> errorConteo;
        bool rehecha = false;     // a statement of it was done again after its group was lost
        long vueltos = 0;         // records its statements set back to 0
    };

    bool tabla(const QString& t);
    bool aplicaciones(Cuenta& c);
    bool registros(Cuenta& c);
    void contar(Cuenta& c);
    std::optional<TablaPendiente> evaluar(const Cuenta& c) const;
    void sinLeer(Cuenta& c, long registros, const QString& motivo);
    std::optional<ado::Error> ultimoError() const;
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
    std::vector<Cuenta> cuentas_;  // one per table walked, in order
    QString total_;  // the record count of the table being walked, for "n de m"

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
        grupo_.confirmar();
        // A table counted inside a group the engine lost afterwards is counted again.
        for (Cuenta& c : cuentas_)
            if (c.contada && c.rehecha) contar(c);
        std::vector<TablaSinClave> sinClave;
        for (const Cuenta& c : cuentas_) {
            if (const std::optional<TablaPendiente> p = evaluar(c)) {
                r_.pendientes.push_back(*p);
                if (p->registros > 0) r_.fallidos += p->registros;
            }
            if (c.sinClave > 0) sinClave.push_back({c.tabla, c.sinClave});
            if (c.vueltos > 0) r_.porTabla.push_back({c.tabla, c.vueltos});
        }
        // The mark only when every record that could be reset is committed at 0.
        if (!r_.detenida && r_.pendientes.empty()) marcar();
        progreso_.Cerrar();
        const QString aviso = avisoAnulacion(r_, numero_, sinClave);
        if (!aviso.isEmpty())
            ui_.messageBox(aviso, suite::vbOKOnly + suite::vbExclamation, QStringLiteral("Aviso al Operador"));
    } catch (...) {
        // What was done stays done; the progress window closed with its table.
        grupo_.confirmar();
        throw;
    }
    return r_;
}

// One table, in its own progress window; false when the operator stopped.
// A group of statements may run on into the next table: its records are
// counted inside the group, which sees its own changes.
bool Anulacion::tabla(const QString& t) {
    const ProgresoGuardado ventana(progreso_, kTitulo);
    cuentas_.emplace_back();
    Cuenta& c = cuentas_.back();
    c.tabla = c.leida = t;
    bool seguir = !avance(t);
    if (seguir) seguir = suite::equalsNoCase(t, kAplicacion) ? aplicaciones(c) : registros(c);
    if (seguir && c.leidos > 0 && !c.sinLeer) {
        contar(c);
        if (const std::optional<TablaPendiente> p = evaluar(c))
            avance(t, QString(), p->registros < 0 ? p->motivo
                                                  : QStringLiteral("%1 registros conservan el número: %2")
                                                        .arg(p->registros)
                                                        .arg(p->motivo));
    }
    // A stop leaves nothing uncommitted.
    if (!seguir) grupo_.confirmar();
    return seguir;
}

// The applications a transmission sent are recorded apart; MV_APLICACION
// keeps its own marks.
bool Anulacion::aplicaciones(Cuenta& c) {
    c.tabla = c.leida = kAuxiliar;
    const int indice = static_cast<int>(cuentas_.size()) - 1;
    ado::Recordset rs;
    db_.gCnn().GetErrors().Clear();
    db_.AbrirRecordset(QStringLiteral("SELECT * FROM ") + kAuxiliar + QStringLiteral(" WHERE TRANSMISION = ") + numero_, rs);
    if (rs.State() == ado::adStateClosed) {
        const std::optional<ado::Error> e = ultimoError();
        if (!e || !esTablaInexistente(*e))
            sinLeer(c, -1, QStringLiteral("no se pudo leer la tabla: ") + (e ? motivoFallo(*e) : QString()));
        return true;
    }
    c.leidos = rs.RecordCount();
    total_ = QString::number(rs.RecordCount());
    while (!rs.Eof()) {
        const long posicion = rs.AbsolutePosition();
        if (avance(kAplicacion, linea(posicion)) || pararPedido_) {
            db_.CierraRecordset(rs);
            return false;
        }
        eventos();
        const ado::Field id = rs.Fields(QStringLiteral("IDAPLICACION"));
        SentenciaAnulacion s;
        QString condicion;
        if (id.IsNull()) {
            condicion = QStringLiteral("IDAPLICACION IS NULL");
        } else if (db_.gCnn().engine() != ado::Engine::Sqlite) {
            // A server compares the value read as it keeps it, and reuses the plan.
            condicion = QStringLiteral("IDAPLICACION = ?");
            s.valores = {id.Value()};
            s.conValores = true;
        } else {
            const QString literal = literalClave(id.Value(), id.Type(), dialecto_);
            condicion = literal.isEmpty() || literal == QLatin1String("NULL") ? QStringLiteral("IDAPLICACION IS NULL")
                                                                              : QStringLiteral("IDAPLICACION=") + literal;
        }
        // The same application may have been sent again by a later transmission.
        s.sql = QStringLiteral("DELETE AUX_MV_APLICACION_TR WHERE ") + condicion + QStringLiteral(" AND TRANSMISION = ") +
                numero_;
        s.tabla = indice;
        s.posicion = posicion;
        s.aplicacion = true;
        grupo_.ejecutar(std::move(s));
        rs.MoveNext();
    }
    db_.CierraRecordset(rs);
    return true;
}

bool Anulacion::registros(Cuenta& c) {
    const QString& t = c.tabla;
    const int indice = static_cast<int>(cuentas_.size()) - 1;
    UbicacionRegistros ubicacion(db_, t, numero_);
    if (!ubicacion.existe()) {
        avance(t, QString(), QStringLiteral("La tabla no existe: no tiene registros que anular"));
        return true;
    }
    if (const QString falta = ubicacion.faltaClave(); !falta.isEmpty()) {
        // Only its records of this transmission make it a failure.
        contar(c);
        c.contada = false;
        if (!c.quedan || *c.quedan > 0)
            sinLeer(c, c.quedan.value_or(-1), QStringLiteral("la tabla no tiene la columna clave %1").arg(falta));
        return true;
    }
    ado::Recordset rs;
    db_.gCnn().GetErrors().Clear();
    if (!ubicacion.leerClaves(rs)) db_.AbrirRecordset(ubicacion.lectura(), rs);
    if (rs.State() == ado::adStateClosed) {
        const std::optional<ado::Error> e = ultimoError();
        // A table the database does not have holds no record to reset.
        if (e && esTablaInexistente(*e)) {
            avance(t, QString(), QStringLiteral("La tabla no existe: no tiene registros que anular"));
            return true;
        }
        sinLeer(c, -1, QStringLiteral("no se pudo leer la tabla: ") + (e ? motivoFallo(*e) : QString()));
        return true;
    }
    if (rs.Eof()) {
        db_.CierraRecordset(rs);
        return true;
    }
    const QString faltaLeida = ubicacion.prepararClaves(rs);
    if (!faltaLeida.isEmpty()) {
        sinLeer(c, rs.RecordCount(), QStringLiteral("la tabla no tiene la columna clave %1").arg(faltaLeida));
        db_.CierraRecordset(rs);
        return true;
    }
    c.leidos = rs.RecordCount();
    total_ = QString::number(rs.RecordCount());
    while (!rs.Eof()) {
        eventos();
        const long posicion = rs.AbsolutePosition();
        if (avance(t, linea(posicion)) || pararPedido_) {
            db_.CierraRecordset(rs);
            return false;
        }
        SentenciaAnulacion s;
        s.tabla = indice;
        s.posicion = posicion;
        if (ubicacion.sentencia(rs, s)) {
            grupo_.ejecutar(std::move(s));
        } else {
            ++c.sinClave;
            ++r_.sinClave;
            avance(t, linea(posicion), QStringLiteral("Registro %1 sin valores de clave: no se actualizó").arg(posicion));
        }
        rs.MoveNext();
    }
    db_.CierraRecordset(rs);
    return true;
}

// Records of the table that still carry the number.
void Anulacion::contar(Cuenta& c) {
    // The count sees the statements already sent, not those still gathered.
    grupo_.enviar();
    c.contada = true;
    c.quedan.reset();
    c.errorConteo.reset();
    ado::Recordset rs;
    db_.gCnn().GetErrors().Clear();
    db_.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM @Admin_") + c.leida + QStringLiteral(" WHERE TRANSMISION = ") +
                           numero_,
                       rs);
    if (rs.State() == ado::adStateClosed) {
        c.errorConteo = ultimoError();
        grupo_.confirmar();
        return;
    }
    if (!rs.Eof()) {
        bool ok = false;
        const long valor = static_cast<long>(rs.Fields(0).Value().toLongLong(&ok));
        if (ok) c.quedan = valor;
    }
    db_.CierraRecordset(rs);
}

// Whatever still carries the number after the table's updates, beyond the
// records without keys, was not reset: a failure, whether the engine said so
// or not. So is an update that reached nothing.
std::optional<TablaPendiente> Anulacion::evaluar(const Cuenta& c) const {
    if (c.sinLeer) return c.sinLeer;
    if (!c.contada) return std::nullopt;
    const long sinEncontrar = std::max(0L, c.vacias - c.exceso);
    const long fallidas = c.fallidas + sinEncontrar;
    const long conservan = c.quedan ? std::max(0L, *c.quedan - c.sinClave) : -1;
    if (c.quedan && conservan == 0 && fallidas == 0) return std::nullopt;

    QString motivo;
    if (c.error)
        motivo = motivoFallo(*c.error);
    else if (sinEncontrar > 0)
        motivo = QStringLiteral("no se encontraron al actualizarlos; pudieron cambiar mientras se anulaba la transmisión");
    else if (c.quedan)
        motivo = QStringLiteral("siguen con el número de la transmisión después de actualizarlos");
    if (!c.quedan)
        motivo = QStringLiteral("no se pudo comprobar cuántos conservan el número") +
                 (c.errorConteo ? QStringLiteral(": ") + motivoFallo(*c.errorConteo) : QString()) +
                 (motivo.isEmpty() ? QString() : QStringLiteral("; ") + motivo);
    return TablaPendiente{c.tabla, c.quedan || fallidas > 0 ? std::max(conservan, fallidas) : -1, motivo};
}

void Anulacion::sinLeer(Cuenta& c, long registros, const QString& motivo) {
    c.sinLeer = TablaPendiente{c.tabla, registros, motivo};
    avance(c.tabla, QString(), motivo);
    // A read that met a damaged page spoils the open transaction on SQLite:
    // its group is committed now, or done again statement by statement.
    grupo_.confirmar();
}

std::optional<ado::Error> Anulacion::ultimoError() const {
    const ado::Errors& errores = db_.gCnn().GetErrors();
    if (errores.Count() == 0) return std::nullopt;
    return errores.Item(0);
}

void Anulacion::marcar() {
    QString sql = QStringLiteral("update MV_TRANSMISIONES set anulado = 1 where transmision = ") + numero_ +
                  QStringLiteral(" and tipo = 'T'");
    long filas = 0;
    const ResultadoSQL r = db_.EjecutaConsultaSQL(sql, filas);
    if (!r) {
        ui_.messageBox(DB_Dll::ocultarPassword(r.error ? r.error->Description : QString()), suite::vbOKOnly);
        return;
    }
    r_.marcada = true;
}

void Anulacion::hecha(const SentenciaAnulacion& s, int signo) {
    Cuenta& c = cuentas_.at(static_cast<size_t>(s.tabla));
    if (signo < 0) c.rehecha = true;
    if (s.aplicacion) {
        r_.aplicaciones += signo * s.afectados;
        return;
    }
    r_.registros += signo * s.afectados;
    c.vueltos += signo * s.afectados;
    if (s.afectados == 0) c.vacias += signo;
    if (s.afectados > 1) c.exceso += signo * (s.afectados - 1);
    if (signo > 0 && s.afectados == 0)
        avance(c.tabla, linea(s.posicion), QStringLiteral("Registro %1 no encontrado al actualizarlo").arg(s.posicion));
}

void Anulacion::fallida(const SentenciaAnulacion& s, const ado::Error& e) {
    Cuenta& c = cuentas_.at(static_cast<size_t>(s.tabla));
    ++c.fallidas;
    if (!c.error) c.error = e;
    avance(s.aplicacion ? kAplicacion : c.tabla, linea(s.posicion),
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
