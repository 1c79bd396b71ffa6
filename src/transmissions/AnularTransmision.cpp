#include "transmissions/AnularTransmision.h"

#include "database/DB_Dll.h"
#include "startup/Sesion.h"
#include "suitelib/Text.h"
#include "transmissions/CamposClave.h"
#include "transmissions/LiteralClave.h"

#include <QElapsedTimer>
#include <vector>

namespace {

const QString kTitulo = QStringLiteral("Anulando Transmision...");
const QString kAplicacion = QStringLiteral("MV_APLICACION");

// The work lets the user interface breathe this often: enough for the stop
// button and the repaint, without paying for it on every record.
constexpr qint64 kEventosCadaMs = 25;
// Only the first six keys of the catalogue locate a record.
constexpr size_t kClavesUsadas = 6;
// Failures after which the engine has already rolled the transaction back.
constexpr long kNativoInterbloqueo = 1205;

bool transaccionPerdida(const ado::Error& e) {
    return e.NativeError == kNativoInterbloqueo || e.SQLState == QLatin1String("40001");
}

class Anulacion {
public:
    Anulacion(DB_Dll& db, suite::LibProgreso& progreso, suite::Interaction& ui, long numero,
              const AjustesAnulacion& ajustes)
        : db_(db), progreso_(progreso), ui_(ui), numero_(QString::number(numero)), ajustes_(ajustes),
          dialecto_(dialectoDe(db)) {}

    ResultadoAnulacion ejecutar();

private:
    // A statement of the current group, kept until the group is committed in
    // case the engine drops the group and it has to be run again.
    struct Sentencia {
        QString sql;
        QString tabla;
        QString linea;   // "n de m"
        QString error;   // third progress line when it fails
        bool aplicacion = false;
        long afectados = 0;
    };

    bool tabla(const QString& t);
    bool aplicaciones();
    bool registros(const QString& t);
    void marcar();
    void avisarPendientes();

    struct Clave {
        QString nombre;  // as the catalogue writes it, for the statement
        int indice = 0;  // of the field in the recordset
    };
    std::vector<Clave> claves(const QString& t, const ado::Recordset& rs) const;

    bool avance(const QString& l1, const QString& l2 = {}, const QString& l3 = {});
    void eventos();

    void ejecutarSentencia(Sentencia s);
    void abrirGrupo();
    void cerrarGrupoSiToca();
    void confirmar();
    void perderGrupo();
    void rehacer(std::vector<Sentencia> lista);
    void contar(const Sentencia& s, int signo);
    void fallo(const Sentencia& s);

    DB_Dll& db_;
    suite::LibProgreso& progreso_;
    suite::Interaction& ui_;
    const QString numero_;
    const AjustesAnulacion ajustes_;
    const DialectoLiteral dialecto_;
    ResultadoAnulacion r_;

    bool pararPedido_ = false;
    QElapsedTimer desdeEventos_;

    bool enTransaccion_ = false;
    bool sinTransacciones_ = false;  // the connection refused one: every statement commits alone
    QElapsedTimer desdeGrupo_;
    std::vector<Sentencia> grupo_;
};

ResultadoAnulacion Anulacion::ejecutar() {
    r_.recorrida = true;
    try {
        for (const QString& t : tablasAnulacion()) {
            if (!tabla(t)) {
                r_.detenida = true;
                return r_;
            }
        }
        // The mark comes only after every record is committed.
        confirmar();
        marcar();
    } catch (...) {
        confirmar();
        progreso_.Cerrar();
        throw;
    }
    progreso_.Cerrar();
    avisarPendientes();
    return r_;
}

// One table, in its own progress window; false when the operator stopped.
bool Anulacion::tabla(const QString& t) {
    progreso_.Abrir(kTitulo);
    bool seguir = !avance(t);
    if (seguir) seguir = suite::equalsNoCase(t, kAplicacion) ? aplicaciones() : registros(t);
    // A group may span tables; a stop leaves nothing uncommitted.
    if (!seguir) confirmar();
    progreso_.Cerrar();
    return seguir;
}

// The applications a transmission sent are recorded apart; MV_APLICACION
// keeps its own marks.
bool Anulacion::aplicaciones() {
    ado::Recordset rs;
    db_.AbrirRecordset(QStringLiteral("SELECT * FROM AUX_MV_APLICACION_TR WHERE TRANSMISION = ") + numero_, rs);
    if (rs.State() == ado::adStateClosed) return true;
    const QString total = QString::number(rs.RecordCount());
    while (!rs.Eof()) {
        const QString posicion = QString::number(rs.AbsolutePosition());
        const QString linea = posicion + QStringLiteral(" de ") + total;
        if (avance(kAplicacion, linea) || pararPedido_) {
            db_.CierraRecordset(rs);
            return false;
        }
        eventos();
        const ado::Field id = rs.Fields(QStringLiteral("IDAPLICACION"));
        const QString literal = literalClave(id.Value(), id.Type(), dialecto_);
        const QString condicion = literal.isEmpty() || literal == QLatin1String("NULL")
                                      ? QStringLiteral("IDAPLICACION IS NULL")
                                      : QStringLiteral("IDAPLICACION=") + literal;
        // The same application may have been sent again by a later transmission.
        ejecutarSentencia({QStringLiteral("DELETE AUX_MV_APLICACION_TR WHERE ") + condicion +
                               QStringLiteral(" AND TRANSMISION = ") + numero_,
                           kAplicacion, linea, QStringLiteral("Error al eliminar aplicación ") + posicion, true, 0});
        rs.MoveNext();
    }
    db_.CierraRecordset(rs);
    return true;
}

bool Anulacion::registros(const QString& t) {
    ado::Recordset rs;
    // The real table, not the restricted view a user who is not an
    // administrator reads: records hidden from the user were sent all the same.
    db_.AbrirRecordset(QStringLiteral("SELECT * FROM @Admin_") + t + QStringLiteral(" WHERE TRANSMISION = ") + numero_,
                       rs);
    if (rs.State() == ado::adStateClosed) return true;
    if (rs.Eof()) {
        db_.CierraRecordset(rs);
        return true;
    }
    const std::vector<Clave> k = claves(t, rs);
    const QString total = QString::number(rs.RecordCount());
    const QString inicio = QStringLiteral("update ") + t + QStringLiteral(" set transmision = 0 ");
    // The keys need not identify one record (only six are used): the update
    // must never reach a record that another transmission sent.
    const QString soloDeEsta = QStringLiteral(" AND transmision = ") + numero_;
    while (!rs.Eof()) {
        eventos();
        const QString posicion = QString::number(rs.AbsolutePosition());
        const QString linea = posicion + QStringLiteral(" de ") + total;
        if (avance(t, linea) || pararPedido_) {
            db_.CierraRecordset(rs);
            return false;
        }
        // Built in one buffer: this runs once per record of the transmission.
        QString condicion;
        condicion.reserve(256);
        for (const Clave& c : k) {
            const ado::Field f = rs.Fields(c.indice);
            const QString literal = literalClave(f.Value(), f.Type(), dialecto_);
            if (literal.isEmpty()) continue;
            condicion.append(condicion.isEmpty() ? QLatin1String(" WHERE ") : QLatin1String(" AND "));
            condicion.append(c.nombre);
            if (literal == QLatin1String("NULL")) {
                condicion.append(QLatin1String(" IS NULL"));
            } else {
                condicion.append(QLatin1String(" = "));
                condicion.append(literal);
            }
        }
        if (condicion.isEmpty()) {
            // Without a condition the update would reach every record of the table.
            ++r_.sinClave;
            avance(t, linea, QStringLiteral("Registro %1 sin valores de clave: no se actualizó").arg(posicion));
        } else {
            QString sql;
            sql.reserve(inicio.size() + condicion.size() + soloDeEsta.size());
            sql.append(inicio).append(condicion).append(soloDeEsta);
            ejecutarSentencia({std::move(sql), t, linea,
                               QStringLiteral("Error al actualizar registro ") + posicion, false, 0});
        }
        rs.MoveNext();
    }
    db_.CierraRecordset(rs);
    return true;
}

std::vector<Anulacion::Clave> Anulacion::claves(const QString& t, const ado::Recordset& rs) const {
    ClavesTabla nombres = CamposClave(t);
    if (nombres[0].isEmpty()) nombres[0] = DB_Dll::AddBrackets(rs.FieldInfoAt(0).name);
    std::vector<Clave> k;
    for (size_t i = 0; i < kClavesUsadas; ++i) {
        if (nombres[i].isEmpty()) continue;
        const QString campo = db_.util().QuitarCaracteres(nombres[i], QLatin1Char('['), QLatin1Char(']'));
        int indice = -1;
        for (int c = 0; c < rs.FieldCount() && indice < 0; ++c)
            if (suite::equalsNoCase(rs.FieldInfoAt(c).name, campo)) indice = c;
        if (indice < 0) rs.Fields(campo);  // a key the table lacks: the recordset's own error
        k.push_back({nombres[i], indice});
    }
    return k;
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

// Records that keep the number after the annulment would never be sent
// again: the operator has to know.
void Anulacion::avisarPendientes() {
    if (r_.sinClave == 0 && r_.fallidos == 0) return;
    QString texto = QStringLiteral("Algunos registros conservan el número de la transmisión %1:").arg(numero_);
    if (r_.sinClave > 0)
        texto += QStringLiteral("\r\n%1 sin valores de clave que los identifiquen, que no se actualizaron.").arg(r_.sinClave);
    if (r_.fallidos > 0)
        texto += QStringLiteral("\r\n%1 que no se pudieron actualizar.").arg(r_.fallidos);
    ui_.messageBox(texto, suite::vbOKOnly + suite::vbExclamation, QStringLiteral("Aviso al Operador"));
}

bool Anulacion::avance(const QString& l1, const QString& l2, const QString& l3) {
    bool parar = false;
    progreso_.Actualizar(parar, l1, l2, l3);
    pararPedido_ = pararPedido_ || parar;
    return parar;
}

void Anulacion::eventos() {
    if (desdeEventos_.isValid() && desdeEventos_.elapsed() < kEventosCadaMs) return;
    ui_.processEvents();
    desdeEventos_.start();
}

void Anulacion::contar(const Sentencia& s, int signo) {
    (s.aplicacion ? r_.aplicaciones : r_.registros) += signo * s.afectados;
}

void Anulacion::fallo(const Sentencia& s) {
    ++r_.fallidos;
    avance(s.tabla, s.linea, s.error);
}

void Anulacion::ejecutarSentencia(Sentencia s) {
    abrirGrupo();
    QString sql = s.sql;
    long filas = 0;
    db_.EjecutaConsultaSQL(sql, filas);
    const ado::Errors& errores = db_.gCnn().GetErrors();
    if (errores.Count() == 0) {
        s.afectados = filas;
        contar(s, +1);
        if (enTransaccion_) grupo_.push_back(std::move(s));
        cerrarGrupoSiToca();
        return;
    }
    if (!enTransaccion_) {
        fallo(s);
        return;
    }
    if (transaccionPerdida(errores.Item(0))) {
        // The engine threw the whole group away: it is done again, this record included.
        grupo_.push_back(std::move(s));
        perderGrupo();
        return;
    }
    fallo(s);
    // Commit the group here: an engine that dropped it on this failure says
    // so at the commit, and the group is done again.
    confirmar();
}

void Anulacion::abrirGrupo() {
    if (enTransaccion_ || sinTransacciones_) return;
    try {
        db_.gCnn().BeginTrans();
        enTransaccion_ = true;
        desdeGrupo_.start();
    } catch (const std::exception&) {
        sinTransacciones_ = true;
        db_.gCnn().GetErrors().Clear();
    }
}

void Anulacion::cerrarGrupoSiToca() {
    if (!enTransaccion_) return;
    if (static_cast<long>(grupo_.size()) >= ajustes_.registrosPorGrupo ||
        desdeGrupo_.elapsed() >= ajustes_.milisegundosPorGrupo)
        confirmar();
}

void Anulacion::confirmar() {
    if (!enTransaccion_) return;
    enTransaccion_ = false;
    try {
        db_.gCnn().CommitTrans();
        grupo_.clear();
        return;
    } catch (const std::exception&) {
    }
    perderGrupo();
}

void Anulacion::perderGrupo() {
    enTransaccion_ = false;
    try {
        db_.gCnn().RollbackTrans();
    } catch (const std::exception&) {
        // Already rolled back by the engine.
    }
    std::vector<Sentencia> lista;
    lista.swap(grupo_);
    rehacer(std::move(lista));
}

// Each statement of a lost group again, committed on its own.
void Anulacion::rehacer(std::vector<Sentencia> lista) {
    for (const Sentencia& s : lista) contar(s, -1);
    for (Sentencia& s : lista) {
        QString sql = s.sql;
        long filas = 0;
        db_.EjecutaConsultaSQL(sql, filas);
        if (db_.gCnn().GetErrors().Count() > 0) {
            fallo(s);
            continue;
        }
        s.afectados = filas;
        contar(s, +1);
    }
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
