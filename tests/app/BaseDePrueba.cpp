/*
 * Gives each test its own Qt SQLite connection to a file, with small query helpers that report SQL
 * errors as GoogleTest failures. The constructor registers the connection under a fresh UUID name,
 * so several Base objects, even on one file, do not collide. Every helper looks the connection up
 * by that name, and the destructor closes and removes it. filas is the reader the others build on:
 * valor takes its first cell, and huella hashes a whole table.
 */
#include "BaseDePrueba.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

namespace pruebas {

Base::Base(const QString& archivo) : nombre_(QUuid::createUuid().toString()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
    db.setDatabaseName(archivo);
    if (!db.open()) ADD_FAILURE() << db.lastError().text().toStdString();
}

Base::~Base() {
    // false fetches the handle without reopening it. The temporary handle dies at the end of the
    // statement, before removeDatabase runs.
    QSqlDatabase::database(nombre_, false).close();
    QSqlDatabase::removeDatabase(nombre_);
}

QList<QVariantList> Base::filas(const QString& sql) {
    QList<QVariantList> resultado;
    QSqlQuery q(QSqlDatabase::database(nombre_));
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return resultado;
    }
    while (q.next()) {
        QVariantList fila;
        for (int i = 0; i < q.record().count(); ++i) fila << q.value(i);
        resultado << fila;
    }
    return resultado;
}

QVariant Base::valor(const QString& sql) {
    const auto f = filas(sql);
    return f.isEmpty() || f.front().isEmpty() ? QVariant() : f.front().front();
}

int Base::ejecutar(const QString& sql, QString* error) {
    QSqlQuery q(QSqlDatabase::database(nombre_));
    if (!q.exec(sql)) {
        if (error) *error = q.lastError().text();
        return -1;
    }
    return q.numRowsAffected();
}

QByteArray Base::huella(const QString& tabla) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    QSqlQuery q(QSqlDatabase::database(nombre_));
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tabla))) {
        ADD_FAILURE() << tabla.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            // Each cell is hashed as its type id (-1 for NULL), its text and a unit separator. So
            // integer 10 and text "10", or NULL and '', give different checksums.
            h.addData(QByteArray::number(v.isNull() ? -1 : v.typeId()));
            h.addData(v.toString().toUtf8());
            h.addData(QByteArrayView("\x1f"));
        }
        // A record separator after each row, so moving a value across a row boundary changes the
        // hash.
        h.addData(QByteArrayView("\x1e"));
    }
    return h.result().toHex();
}

}  // namespace pruebas
