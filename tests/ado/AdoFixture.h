#pragma once
// The same cases over both roads to a SQLite file: Qt's QSQLITE driver and the
// SQLite ODBC driver through QODBC (DSN-less, "DRIVER={SQLite3}").
#include "ado/Connection.h"
#include "support/TempDb.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace adotest {

enum class Road { Qsqlite, Odbc };

std::string roadName(const ::testing::TestParamInfo<Road>& info);

class BothDrivers : public ::testing::TestWithParam<Road> {
protected:
    // A small customer table: ID 1..4; row 3 has an empty CIUDAD, row 4 a NULL one.
    void SetUp() override;

    QString connectionString() const {
        return GetParam() == Road::Qsqlite ? db.sqliteConnString() : db.odbcConnString();
    }
    // Runs `sql` and returns its first column of the first row (outside the code under test).
    QString scalar(const QString& sql) const { return db.scalar(sql); }

    testsupport::TempDb db;
    ado::Connection cnn;
};

}  // namespace adotest
