// A double-quoted or bracketed name is a name on the embedded SQLite file, as
// on SQL Server: an unknown one fails instead of becoming a text.
#include "ado/AdoError.h"
#include "ado/Connection.h"
#include "support/QtPrinters.h"
#include "support/TempDb.h"

#include <gtest/gtest.h>

namespace {

class DoubleQuotedNames : public ::testing::Test {
protected:
    void SetUp() override {
        db.exec({QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, [Nombre Largo] VARCHAR(20))"),
                 QStringLiteral("INSERT INTO T VALUES (1, 'uno')"),
                 // Written by an older program with the legacy reading of "x": it keeps working.
                 QStringLiteral("CREATE TABLE L (A VARCHAR(5) CHECK (A <> \"x\"))")});
        cnn.Open(db.sqliteConnString());
    }

    testsupport::TempDb db;
    ado::Connection cnn;
};

TEST_F(DoubleQuotedNames, AnUnknownNameFailsAsSqlServerWould) {
    for (const char* sql : {"SELECT [NoExiste] FROM T", "SELECT \"NoExiste\" FROM T", "SELECT ID FROM T WHERE ID = \"x\"",
                            "UPDATE T SET [Nombre Largo] = [dos] WHERE ID = 1"}) {
        SCOPED_TRACE(sql);
        try {
            cnn.Execute(QString::fromUtf8(sql));
            ADD_FAILURE() << "no failure";
        } catch (const ado::AdoError& e) {
            EXPECT_EQ(e.Number(), ado::hrCommandText);
            ASSERT_EQ(cnn.GetErrors().Count(), 1);
            EXPECT_EQ(cnn.GetErrors().Item(0).NativeError, 207);
            EXPECT_EQ(cnn.GetErrors().Item(0).SQLState, QStringLiteral("42S22"));
            EXPECT_TRUE(cnn.GetErrors().Item(0).Description.contains(QStringLiteral("no such column")))
                << cnn.GetErrors().Item(0).Description.toStdString();
        }
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [Nombre Largo] FROM T")), QStringLiteral("uno"));
}

TEST_F(DoubleQuotedNames, KnownNamesAndTextsStillWork) {
    cnn.Execute(QStringLiteral("UPDATE T SET [Nombre Largo] = 'dos' WHERE \"ID\" = 1"));
    auto rs = cnn.Execute(QStringLiteral("SELECT [Nombre Largo], \"ID\" FROM T WHERE [ID] = 1"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("dos"));
    // A table made with a legacy "x" in its schema is read and checked as before.
    cnn.Execute(QStringLiteral("INSERT INTO L VALUES ('y')"));
    EXPECT_THROW(cnn.Execute(QStringLiteral("INSERT INTO L VALUES ('x')")), ado::AdoError);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM L")), QStringLiteral("1"));
    // New schema takes "x" as a name too.
    EXPECT_THROW(cnn.Execute(QStringLiteral("CREATE INDEX IX_T ON T (\"NoExiste\")")), ado::AdoError);
}

}  // namespace
