#pragma once
// An in-memory SQLite database with the demo's schema (the tables the Parts
// name), on which a statement is prepared but never run.
#include <QString>
#include <optional>

struct sqlite3;

namespace fuzz {

struct Preparacion {
    bool ok = false;
    bool restoVacio = true;  // nothing but blanks and comments after the first statement
    QString mensaje;
    long codigo = 0;  // SQLite's extended result code
};

class BaseSqlite {
public:
    BaseSqlite();
    ~BaseSqlite();
    BaseSqlite(const BaseSqlite&) = delete;
    BaseSqlite& operator=(const BaseSqlite&) = delete;

    Preparacion preparar(const QString& sql) const;
    // The first column of the first row, as an integer; nothing when the statement fails or gives no row.
    std::optional<long long> entero(const QString& sql) const;
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace fuzz
