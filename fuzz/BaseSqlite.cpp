/*
 * Builds an in-memory SQLite database from the demo's schema and answers two questions about a
 * statement. preparar only compiles it, recording SQLite's message and extended code on failure,
 * and checks that any text after the first statement prepares to nothing. entero steps once and
 * reads the first column. Each statement is finalized before returning.
 */
#include "BaseSqlite.h"

#include "Comprobar.h"
#include "demo/EsquemaSql.h"

#include <sqlite3.h>

namespace fuzz {

BaseSqlite::BaseSqlite() {
    // fallo aborts, so construction never goes on with a handle that failed to open.
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) fallo("base en memoria", __FILE__, __LINE__, QString());
    char* error = nullptr;
    if (sqlite3_exec(db_, demo::kEsquemaSql, nullptr, nullptr, &error) != SQLITE_OK)
        fallo("esquema de demostración", __FILE__, __LINE__, QString::fromUtf8(error));
    // A fuzzed statement can be deep or long; SQLite's own limits keep its
    // work bounded without changing which statements it accepts.
    sqlite3_limit(db_, SQLITE_LIMIT_EXPR_DEPTH, 200);
    sqlite3_limit(db_, SQLITE_LIMIT_COMPOUND_SELECT, 50);
}

BaseSqlite::~BaseSqlite() { sqlite3_close(db_); }

Preparacion BaseSqlite::preparar(const QString& sql) const {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* resto = nullptr;
    Preparacion p;
    // Text holding only blanks or comments prepares with SQLITE_OK but yields a null statement;
    // that counts as a failure here.
    p.ok = sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &resto) == SQLITE_OK &&
           stmt != nullptr;
    if (!p.ok) {
        p.mensaje = QString::fromUtf8(sqlite3_errmsg(db_));
        p.codigo = sqlite3_extended_errcode(db_);
    } else if (resto) {
        // What follows must prepare to nothing (blanks, comments, a lone ";").
        sqlite3_stmt* siguiente = nullptr;
        const int rc = sqlite3_prepare_v2(db_, resto, -1, &siguiente, nullptr);
        p.restoVacio = rc == SQLITE_OK && siguiente == nullptr;
        sqlite3_finalize(siguiente);
    }
    sqlite3_finalize(stmt);
    return p;
}

std::optional<long long> BaseSqlite::entero(const QString& sql) const {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    std::optional<long long> valor;
    if (sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) == SQLITE_OK && stmt &&
        sqlite3_step(stmt) == SQLITE_ROW)
        valor = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return valor;
}

}  // namespace fuzz
