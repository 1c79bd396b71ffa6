#pragma once
// Helpers for the tests of the demo database: the shared demo file, and a
// small private connection to query it.
#include "support/DemoDb.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace pruebas {

// A demo database of scale 1 shared by the tests that only read it.
using testsupport::demoCompartida;

// A private Qt connection to a SQLite file, removed with the object.
class Base {
public:
    explicit Base(const QString& archivo);
    ~Base();
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // First column of the first row (invalid when no row); fails the test on an SQL error.
    QVariant valor(const QString& sql);
    QList<QVariantList> filas(const QString& sql);
    // Runs a statement; returns the rows it changed, or -1 with the error in `error`.
    int ejecutar(const QString& sql, QString* error = nullptr);
    // A checksum of every row of `tabla`, in storage order, values with their types.
    QByteArray huella(const QString& tabla);

private:
    QString nombre_;
};

}  // namespace pruebas
