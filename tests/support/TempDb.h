#pragma once
// A SQLite file in a temporary folder, removed with the fixture.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class TempDb {
public:
    TempDb();
    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }
    // Runs statements directly on the file (outside the code under test).
    void exec(const QStringList& statements) const;
    // First column of the first row of `query`, as text ("" when no row).
    QString scalar(const QString& query) const;
    // Connection strings opening this file through each driver.
    QString sqliteConnString() const;  // PROVIDER=SQLOLEDB;Server=sqlite;Database =<file>;...
    QString odbcConnString() const;    // DRIVER={SQLite3};Database=<file>;

private:
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace testsupport
