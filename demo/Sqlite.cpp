/*
 * Wraps the SQLite C API in two RAII classes whose failures surface as std::runtime_error carrying
 * SQLite's message. ArchivoSqlite opens or creates the file and owns the connection. It runs plain
 * SQL, reads a single count, and hands out Sentencia objects. Each Sentencia prepares one
 * statement on that connection's raw handle. Each ejecutar call rebinds every parameter from a
 * QVariantList and steps the statement once. Sentencias should be destroyed before their
 * ArchivoSqlite, because sqlite3_close refuses to close while statements are left unfinalized.
 */
#include "demo/Sqlite.h"

#include <QDate>
#include <QDateTime>
#include <sqlite3.h>
#include <stdexcept>

namespace demo {

namespace {
// sqlite3_errmsg reports the most recent failure on db, so this must be called right after the
// failing call, before any other call on the same connection.
[[noreturn]] void fallar(const QString& que, sqlite3* db) {
    throw std::runtime_error(QStringLiteral("%1: %2").arg(que, QString::fromUtf8(sqlite3_errmsg(db))).toStdString());
}
}  // namespace

Sentencia::Sentencia(sqlite3* db, const QString& sql) : db_(db), sql_(sql) {
    // A length of -1 reads the SQL up to its terminating NUL. Passing nullptr for the tail means
    // only the first statement in sql is compiled.
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt_, nullptr) != SQLITE_OK)
        fallar(QStringLiteral("No se pudo preparar «%1»").arg(sql.left(80)), db_);
}

// sqlite3_finalize on a null handle is a harmless no-op.
Sentencia::~Sentencia() { sqlite3_finalize(stmt_); }

int Sentencia::parametros() const { return sqlite3_bind_parameter_count(stmt_); }

void Sentencia::ejecutar(const QVariantList& valores) {
    // Resetting first lets the same prepared statement run once per row. Old bindings are all
    // overwritten, since the count check forces one value per parameter.
    sqlite3_reset(stmt_);
    if (valores.size() != parametros())
        throw std::runtime_error(QStringLiteral("«%1» espera %2 valores y recibió %3.")
                                     .arg(sql_.left(60))
                                     .arg(parametros())
                                     .arg(valores.size())
                                     .toStdString());
    int i = 0;
    for (const QVariant& v : valores) {
        ++i;
        int rc = SQLITE_OK;
        // A null QVariant, such as nulo() in Maestros, becomes SQL NULL whatever its type.
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt_, i);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            // Integers and booleans go in as 64-bit integers, so true is stored as 1.
            case QMetaType::Bool: rc = sqlite3_bind_int64(stmt_, i, v.toLongLong()); break;
            case QMetaType::Double: rc = sqlite3_bind_double(stmt_, i, v.toDouble()); break;
            default: {
                QString texto;
                // Dates and timestamps are stored as ISO-style text. Any other type, for example
                // QString, goes through QVariant::toString.
                if (v.typeId() == QMetaType::QDate)
                    texto = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
                else if (v.typeId() == QMetaType::QDateTime)
                    texto = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                else
                    texto = v.toString();
                const QByteArray utf8 = texto.toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is
                // destroyed at the end of this block.
                rc = sqlite3_bind_text(stmt_, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) fallar(QStringLiteral("No se pudo pasar un valor a «%1»").arg(sql_.left(60)), db_);
    }
    // Only SQLITE_DONE counts as success, so a statement that yields rows is treated as a failure
    // here.
    if (sqlite3_step(stmt_) != SQLITE_DONE) fallar(QStringLiteral("No se pudo ejecutar «%1»").arg(sql_.left(60)), db_);
}

ArchivoSqlite::ArchivoSqlite(const QString& ruta) {
    // SQLITE_OPEN_NOMUTEX drops SQLite's per-connection locking, so one connection must not be
    // used from two threads at once.
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 leaves db_ null only when it could not allocate the connection. Closing
        // a null handle is harmless, so the close call is done either way.
        const QString mensaje = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("sin memoria");
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(QStringLiteral("No se pudo abrir «%1»: %2").arg(ruta, mensaje).toStdString());
    }
}

ArchivoSqlite::~ArchivoSqlite() { sqlite3_close(db_); }

void ArchivoSqlite::ejecutar(const QString& sql) {
    char* error = nullptr;
    // sqlite3_exec runs every statement in the string, so a whole script can be passed in one
    // call.
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString mensaje = QString::fromUtf8(error ? error : "error desconocido");
        sqlite3_free(error);
        throw std::runtime_error(QStringLiteral("No se pudo ejecutar «%1»: %2").arg(sql.simplified().left(80), mensaje).toStdString());
    }
}

// Reads the first column of the first row as an integer. When there is no row, or the step fails,
// the result stays 0.
long long ArchivoSqlite::contar(const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        fallar(QStringLiteral("No se pudo contar"), db_);
    long long n = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW) n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

// The new Sentencia uses this connection's raw handle without owning it.
std::unique_ptr<Sentencia> ArchivoSqlite::preparar(const QString& sql) { return std::make_unique<Sentencia>(db_, sql); }

}  // namespace demo
