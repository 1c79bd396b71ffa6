#include "transmissions/AnulacionUbicacion.h"

#include "ado/AdoError.h"
#include "database/DB_Dll.h"
#include "suitelib/Text.h"
#include "transmissions/CamposClave.h"

#include <QRegularExpression>

namespace {

// Only the first six keys of the catalogue locate a record.
constexpr size_t kClavesUsadas = 6;
// The rowid read in front of the table's own columns, and whether the record
// has a key value.
const QString kColumnaFila = QStringLiteral("CENDRAL_FILA_");
const QString kColumnaClave = QStringLiteral("CENDRAL_CLAVE_");

// SQLite's names for a rowid, unless a column of the table takes the name.
// Empty for a view, a table WITHOUT ROWID, or one whose columns take all three.
QString nombreFila(const QString& tipo, const QString& creacion) {
    if (!suite::equalsNoCase(tipo, QStringLiteral("table"))) return {};
    static const QRegularExpression sinFila(QStringLiteral("\\bWITHOUT\\s+ROWID\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (sinFila.match(creacion).hasMatch()) return {};
    for (const char* nombre : {"rowid", "_rowid_", "oid"}) {
        const QRegularExpression columna(QStringLiteral("[\\s(,\"'`\\[]%1[\\s\"'`\\]),]").arg(QLatin1String(nombre)),
                                         QRegularExpression::CaseInsensitiveOption);
        if (!columna.match(creacion).hasMatch()) return QString::fromLatin1(nombre);
    }
    return {};
}

}  // namespace

UbicacionRegistros::UbicacionRegistros(DB_Dll& db, const QString& tabla, const QString& numero)
    : db_(db), tabla_(tabla), numero_(numero),
      inicio_(QStringLiteral("update ") + tabla + QStringLiteral(" set transmision = 0 ")),
      // The keys need not identify one record (only six are used): the update
      // must never reach a record that another transmission sent.
      fin_(QStringLiteral(" AND transmision = ") + numero) {
    if (!db.hasConnection() || db.gCnn().engine() != ado::Engine::Sqlite) return;
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT m.type, m.sql, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                     "WHERE m.name = '") +
                          suite::sqlQuote(tabla) + QStringLiteral("' AND m.type IN ('table', 'view') ORDER BY p.cid"),
                      rs);
    if (rs.State() == ado::adStateClosed) return;  // read by keys, as any engine
    existe_ = !rs.Eof();
    if (existe_) fila_ = nombreFila(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString());
    for (; !rs.Eof(); rs.MoveNext()) columnas_ << rs.Fields(2).Value().toString();
    db.CierraRecordset(rs);
}

QStringList UbicacionRegistros::nombresClave(const QString& primeraColumna) const {
    const ClavesTabla catalogo = CamposClave(tabla_);
    QStringList nombres;
    for (size_t i = 0; i < kClavesUsadas; ++i)
        if (!catalogo[i].isEmpty()) nombres << catalogo[i];
    if (catalogo[0].isEmpty() && !primeraColumna.isEmpty()) nombres = QStringList{DB_Dll::AddBrackets(primeraColumna)};
    return nombres;
}

QString UbicacionRegistros::faltaClave() const {
    if (columnas_.isEmpty()) return {};
    for (const QString& nombre : nombresClave(columnas_.front())) {
        const QString campo = db_.util().QuitarCaracteres(nombre, QLatin1Char('['), QLatin1Char(']'));
        if (!columnas_.contains(campo, Qt::CaseInsensitive)) return campo;
    }
    return {};
}

QString UbicacionRegistros::lectura() {
    // The real table, not the restricted view a user who is not an
    // administrator reads: records hidden from the user were sent all the same.
    const QString desde = QStringLiteral(" FROM @Admin_") + tabla_ + QStringLiteral(" WHERE TRANSMISION = ") + numero_;
    lectura_ = Lectura::Todo;
    if (fila_.isEmpty()) return QStringLiteral("SELECT *") + desde;
    const QString fila = QStringLiteral("SELECT ") + fila_ + QStringLiteral(" AS ") + kColumnaFila;
    if (columnas_.isEmpty()) return fila + QStringLiteral(", *") + desde;
    // The rowid is all that locates a record. Whether it has a key value is
    // in doubt only when every key is of a type other than text (a text key
    // always gives a condition, even NULL): then the engine says it in one
    // column. Nothing else is worth reading for each record of a large
    // transmission.
    const QStringList nombres = nombresClave(columnas_.front());
    ado::Recordset tipos;
    db_.AbrirRecordset(QStringLiteral("SELECT ") + nombres.join(QStringLiteral(", ")) + QStringLiteral(" FROM @Admin_") +
                           tabla_ + QStringLiteral(" WHERE 1 = 0"),
                       tipos);
    if (tipos.State() == ado::adStateClosed) return fila + QStringLiteral(", *") + desde;
    bool texto = false;
    for (int c = 0; c < tipos.FieldCount(); ++c) texto = texto || DB_Dll::ADOText(tipos.FieldInfoAt(c).type);
    db_.CierraRecordset(tipos);
    if (texto) {
        lectura_ = Lectura::Fila;
        return fila + desde;
    }
    lectura_ = Lectura::FilaYClave;
    return fila + QStringLiteral(", CASE WHEN ") + nombres.join(QStringLiteral(" IS NULL AND ")) +
           QStringLiteral(" IS NULL THEN 0 ELSE 1 END AS ") + kColumnaClave + desde;
}

bool UbicacionRegistros::leerClaves(ado::Recordset& rs) {
    // Oracle's statements pass its own dictionary first: read there as always.
    if (!db_.hasConnection()) return false;
    const ado::Engine motor = db_.gCnn().engine();
    if (motor != ado::Engine::Postgres && motor != ado::Engine::SqlServer) return false;
    if (CamposClave(tabla_)[0].isEmpty()) return false;
    lectura_ = Lectura::Todo;
    const QString sql = QStringLiteral("SELECT ") + nombresClave({}).join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM @Admin_") + tabla_ + QStringLiteral(" WHERE TRANSMISION = ") + numero_;
    try {
        rs.Open(db_.SS_TSinonimos(sql), &db_.gCnn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
        return rs.State() != ado::adStateClosed;
    } catch (const ado::AdoError&) {
        db_.gCnn().GetErrors().Clear();
        return false;
    }
}

QString UbicacionRegistros::prepararClaves(const ado::Recordset& rs) {
    claves_.clear();
    // Read by rowid, the keys known present: nothing to find.
    if (lectura_ != Lectura::Todo) return {};
    const int primera = fila_.isEmpty() ? 0 : 1;  // the table's own first column
    const QStringList nombres = nombresClave(rs.FieldCount() > primera ? rs.FieldInfoAt(primera).name : QString());
    for (const QString& nombre : nombres) {
        const QString campo = db_.util().QuitarCaracteres(nombre, QLatin1Char('['), QLatin1Char(']'));
        int indice = -1;
        for (int c = primera; c < rs.FieldCount() && indice < 0; ++c)
            if (suite::equalsNoCase(rs.FieldInfoAt(c).name, campo)) indice = c;
        if (indice < 0) return campo;
        claves_.push_back({nombre, indice});
    }
    return {};
}

bool UbicacionRegistros::sentencia(const ado::Recordset& rs, SentenciaAnulacion& s) const {
    if (!fila_.isEmpty()) {
        // A NULL key of a type other than text takes no part in a condition:
        // a record whose keys are all such has none, and is left alone
        // wherever it is reached by keys. The same here.
        bool conClave = lectura_ == Lectura::Fila ||
                        (lectura_ == Lectura::FilaYClave && rs.Fields(1).Value().toInt() != 0);
        for (const Clave& c : claves_) {
            const ado::Field f = rs.Fields(c.indice);
            if (!f.IsNull() || DB_Dll::ADOText(f.Type())) {
                conClave = true;
                break;
            }
        }
        if (!conClave) return false;
        // Built in one buffer: this runs once per record of the transmission.
        const QString fila = QString::number(rs.Fields(0).Value().toLongLong());
        s.sql.clear();
        s.sql.reserve(inicio_.size() + fila_.size() + fila.size() + fin_.size() + 12);
        s.sql.append(inicio_).append(QLatin1String(" WHERE ")).append(fila_).append(QLatin1String(" = "))
            .append(fila).append(fin_);
        s.conValores = false;
        return true;
    }
    QString condicion;
    condicion.reserve(256);
    QVariantList valores;
    for (const Clave& c : claves_) {
        const ado::Field f = rs.Fields(c.indice);
        const bool texto = DB_Dll::ADOText(f.Type());
        if (f.IsNull() && !texto) continue;
        condicion.append(condicion.isEmpty() ? QLatin1String(" WHERE ") : QLatin1String(" AND "));
        condicion.append(c.nombre);
        if (f.IsNull()) {
            // A NULL equals nothing, not even another NULL.
            condicion.append(QLatin1String(" IS NULL"));
        } else {
            condicion.append(QLatin1String(" = ?"));
            valores.append(f.Value());
        }
    }
    if (condicion.isEmpty()) return false;
    s.sql = inicio_ + condicion + fin_;
    s.valores = std::move(valores);
    s.conValores = true;
    return true;
}
