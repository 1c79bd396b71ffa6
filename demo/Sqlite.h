#pragma once
// The demo is written straight through SQLite's C interface: the generator
// makes up to millions of rows, and binding through Qt SQL costs several
// times what SQLite itself does. Failures throw std::runtime_error.
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace demo {

class Sentencia {
public:
    Sentencia(sqlite3* db, const QString& sql);
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // Binds `valores` in order and runs the statement once. Dates are stored
    // as ISO text: 'yyyy-mm-dd', and 'yyyy-mm-dd hh:mm:ss' with a time.
    void ejecutar(const QVariantList& valores);
    int parametros() const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
};

class ArchivoSqlite {
public:
    explicit ArchivoSqlite(const QString& ruta);
    ~ArchivoSqlite();
    ArchivoSqlite(const ArchivoSqlite&) = delete;
    ArchivoSqlite& operator=(const ArchivoSqlite&) = delete;

    // Runs one or more statements separated by semicolons.
    void ejecutar(const QString& sql);
    long long contar(const QString& sql);
    std::unique_ptr<Sentencia> preparar(const QString& sql);

private:
    sqlite3* db_ = nullptr;
};

}  // namespace demo
