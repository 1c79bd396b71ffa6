/*
 * Gives each test a SQLite file in its own temporary folder. The helpers reach the file through a
 * short-lived Qt connection opened for each call, so no connection stays open between calls.
 */
#include "support/TempDb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace testsupport {

namespace {
// Runs `fn` on a private Qt connection to `path`, then removes it.
template <typename Fn>
void withDb(const QString& path, Fn fn) {
    // A fresh name for each call keeps the connections from clashing in Qt's registry of named
    // connections.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A failed open fails the test but fn still runs, and its queries then fail too.
        if (!db.open()) ADD_FAILURE() << db.lastError().text().toStdString();
        fn(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
}  // namespace

// path_ is built from dir_, which is declared before it, so the folder exists first.
TempDb::TempDb() : path_(dir_.filePath(QStringLiteral("prueba.db"))) {}

void TempDb::exec(const QStringList& statements) const {
    withDb(path_, [&](QSqlDatabase& db) {
        for (const QString& s : statements) {
            QSqlQuery q(db);
            if (!q.exec(s)) ADD_FAILURE() << s.toStdString() << ": " << q.lastError().text().toStdString();
        }
    });
}

QString TempDb::scalar(const QString& query) const {
    QString result;
    withDb(path_, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(query)) ADD_FAILURE() << query.toStdString() << ": " << q.lastError().text().toStdString();
        // Only the first column of the first row is read; with no row the result stays empty.
        if (q.next()) result = q.value(0).toString();
    });
    return result;
}

QString TempDb::sqliteConnString() const {
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=;Pwd=;").arg(path_);
}

QString TempDb::odbcConnString() const {
    return QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(path_);
}

}  // namespace testsupport
