// Which columns of a SQLite table the rewrite may take for a unique key when
// it reads the grid's pages with OFFSET.
#include "ado/OdbcDiag.h"
#include "ado/SqliteKeys.h"
#include "support/TempDb.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QUuid>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct KeyCase {
    const char* schema;  // creates table K
    const char* column;
    bool unique;
};

TEST(SqliteUniqueKey, TellsKeysThatExcludeExactlyOneRow) {
    const KeyCase cases[] = {
        {"CREATE TABLE K (ID INTEGER PRIMARY KEY, A TEXT)", "ID", true},
        {"CREATE TABLE K (ID INTEGER PRIMARY KEY, A TEXT)", "id", true},
        {"CREATE TABLE K (ID INTEGER PRIMARY KEY, A TEXT)", "A", false},
        {"CREATE TABLE K (A TEXT)", "rowid", true},
        // INT is no rowid alias, and a legacy primary key admits NULLs.
        {"CREATE TABLE K (ID INT PRIMARY KEY, A TEXT)", "ID", false},
        {"CREATE TABLE K (ID INTEGER PRIMARY KEY DESC, A TEXT)", "ID", false},
        {"CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY DESC, A TEXT)", "ID", true},
        {"CREATE TABLE K (COD VARCHAR(10) NOT NULL COLLATE NOCASE PRIMARY KEY, A TEXT)", "COD", true},
        {"CREATE TABLE K (COD VARCHAR(10) COLLATE NOCASE PRIMARY KEY, A TEXT) WITHOUT ROWID", "COD", true},
        {"CREATE TABLE K (COD VARCHAR(10) NOT NULL COLLATE NOCASE UNIQUE, A TEXT)", "COD", true},
        {"CREATE TABLE K (COD VARCHAR(10) COLLATE NOCASE UNIQUE, A TEXT)", "COD", false},
        {"CREATE TABLE K (ID BIGINT NOT NULL UNIQUE, A TEXT)", "ID", true},
        // A text key compared byte by byte orders 'B2' before 'a1'; the pages are cut without regard to case.
        {"CREATE TABLE K (COD VARCHAR(10) NOT NULL PRIMARY KEY, A TEXT)", "COD", false},
        {"CREATE TABLE K (COD VARCHAR(10) NOT NULL UNIQUE, A TEXT)", "COD", false},
        {"CREATE TABLE K (COD TEXT NOT NULL); CREATE UNIQUE INDEX UX ON K (COD COLLATE NOCASE)", "COD", false},
        {"CREATE TABLE K (ID INTEGER NOT NULL, A TEXT)", "ID", false},
        {"CREATE TABLE K (T VARCHAR(1) NOT NULL, N INTEGER NOT NULL, PRIMARY KEY (T, N))", "N", false},
        {"CREATE TABLE K (T VARCHAR(1) NOT NULL, N INTEGER NOT NULL, PRIMARY KEY (T, N))", "rowid", false},
        // Unique in the index's collation but not in the column's: 'a' and 'A' both excluded by one.
        {"CREATE TABLE K (COD TEXT NOT NULL COLLATE NOCASE); CREATE UNIQUE INDEX UX ON K (COD COLLATE BINARY)", "COD", false},
        {"CREATE TABLE K (COD TEXT NOT NULL COLLATE NOCASE); CREATE UNIQUE INDEX UX ON K (COD)", "COD", true},
        {"CREATE TABLE K (COD TEXT NOT NULL); CREATE UNIQUE INDEX UX ON K (COD) WHERE COD <> ''", "COD", false},
        {"CREATE TABLE K (COD TEXT NOT NULL); CREATE UNIQUE INDEX UX ON K (lower(COD))", "COD", false},
        // SQLite folds the case of ASCII letters alone: the unique index is on the other column.
        {"CREATE TABLE K (\"AÑO\" TEXT NOT NULL COLLATE NOCASE UNIQUE, \"año\" TEXT NOT NULL COLLATE NOCASE)", "año", false},
        {"CREATE TABLE K (\"AÑO\" TEXT NOT NULL COLLATE NOCASE UNIQUE, \"año\" TEXT NOT NULL COLLATE NOCASE)", "aÑO", true},
        {"CREATE TABLE B (ID INTEGER PRIMARY KEY); CREATE VIEW K AS SELECT ID FROM B", "ID", false},
        {"CREATE TABLE K (ID INTEGER PRIMARY KEY)", "NoExiste", false},
        {"CREATE TABLE B (ID INTEGER PRIMARY KEY)", "ID", false},  // no table K
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.schema) + " / " + c.column);
        testsupport::TempDb db;
        db.exec(QString::fromUtf8(c.schema).split(u';', Qt::SkipEmptyParts));
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            conn.setDatabaseName(db.path());
            ASSERT_TRUE(conn.open());
            auto* lite = static_cast<sqlite3*>(ado::detail::rawHandle(conn.driver()->handle()));
            EXPECT_EQ(ado::detail::sqliteUniqueKey(lite, QStringLiteral("K"), QString::fromUtf8(c.column)), c.unique);
            conn.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    EXPECT_FALSE(ado::detail::sqliteUniqueKey(nullptr, QStringLiteral("K"), QStringLiteral("ID")));
}

}  // namespace
