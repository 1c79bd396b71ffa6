#pragma once
// The same cases over both roads to a SQLite file: Qt's QSQLITE driver and the
// SQLite ODBC driver through QODBC (DSN-less, "DRIVER={SQLite3}"); and, in the
// program built with CENDRAL_PG_ROAD, over a third: QODBC to a PostgreSQL
// server that scripts/pg-test.sh starts (CENDRAL_PG_PARAMETROS names it).
#include "ado/Connection.h"
#include "support/TempDb.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace adotest {

enum class Road { Qsqlite, Odbc, Postgres };

// The connection string of the throwaway PostgreSQL server, built from
// CENDRAL_PG_PARAMETROS as the program builds it from its parameter string;
// empty when the variable is not set.
QString postgresConnectionString();

std::string roadName(const ::testing::TestParamInfo<Road>& info);

class BothDrivers : public ::testing::TestWithParam<Road> {
protected:
    // A small customer table: ID 1..4; row 3 has an empty CIUDAD, row 4 a NULL one.
    void SetUp() override;

    QString connectionString() const {
        switch (GetParam()) {
        case Road::Qsqlite: return db.sqliteConnString();
        case Road::Odbc: return db.odbcConnString();
        case Road::Postgres: break;
        }
        return postgresConnectionString();
    }
    // Runs `sql` and returns its first column of the first row (outside the
    // connection under test; on PostgreSQL through a connection of its own).
    QString scalar(const QString& sql) const;

    testsupport::TempDb db;
    ado::Connection cnn;
};

}  // namespace adotest
