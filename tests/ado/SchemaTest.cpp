// OpenSchema over both drivers, and ODBC's own catalog functions.
#include "AdoFixture.h"

#include "ado/AdoError.h"
#include "ado/OdbcDiag.h"
#include "ado/SchemaRowsets.h"
#include "support/QtPrinters.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QUuid>

namespace adotest {
namespace {

// Collects one field, as text, from every row, starting at the first. It leaves the recordset at
// EOF, so a caller reading fields afterwards must move back first. A NULL becomes an empty string
// in the list.
QStringList column(ado::Recordset& rs, const QString& name) {
    QStringList values;
    // An empty recordset returns an empty list before any move.
    if (rs.RecordCount() == 0) return values;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) values << rs.Fields(name).Value().toString();
    return values;
}

// Adds to the BothDrivers fixture a table with an AUTOINCREMENT key, which makes SQLite keep its
// own sqlite_sequence table, and a view over CLIENTES.
class Schema : public BothDrivers {
protected:
    void SetUp() override {
        BothDrivers::SetUp();
        // If the base setup failed fatally, nothing is run on a connection that may not be open.
        if (HasFatalFailure()) return;
        cnn.Execute(QStringLiteral("CREATE TABLE MOVIMIENTOS (NRO INTEGER PRIMARY KEY AUTOINCREMENT, CLIENTE INT)"));
        cnn.Execute(QStringLiteral("INSERT INTO MOVIMIENTOS (CLIENTE) VALUES (1)"));  // fills sqlite_sequence
        cnn.Execute(QStringLiteral("CREATE VIEW V_CLIENTES AS SELECT ID, NOMBRE FROM CLIENTES"));
    }
};

// The rowset has four fixed columns, and its rows come in name order. Neither sqlite_sequence nor
// any other engine table appears.
TEST_P(Schema, TablesListsTablesAndViewsWithoutTheEnginesOwn) {
    auto rs = cnn.OpenSchema(ado::adSchemaTables);
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->FieldCount(), 4);
    EXPECT_EQ(rs->FieldInfoAt(0).name, QStringLiteral("TABLE_CATALOG"));
    EXPECT_EQ(rs->FieldInfoAt(1).name, QStringLiteral("TABLE_SCHEMA"));
    EXPECT_EQ(rs->FieldInfoAt(2).name, QStringLiteral("TABLE_NAME"));
    EXPECT_EQ(rs->FieldInfoAt(3).name, QStringLiteral("TABLE_TYPE"));
    EXPECT_EQ(column(*rs, QStringLiteral("TABLE_NAME")),
              (QStringList{QStringLiteral("CLIENTES"), QStringLiteral("MOVIMIENTOS"), QStringLiteral("V_CLIENTES")}));
    EXPECT_EQ(column(*rs, QStringLiteral("TABLE_TYPE")),
              (QStringList{QStringLiteral("TABLE"), QStringLiteral("TABLE"), QStringLiteral("VIEW")}));
    rs->MoveFirst();
    // Catalog and schema are NULL, as checked here on the first row.
    EXPECT_TRUE(rs->Fields(QStringLiteral("TABLE_CATALOG")).IsNull());
    EXPECT_TRUE(rs->Fields(QStringLiteral("TABLE_SCHEMA")).IsNull());

    // Restricted by name in any case (the catalog means nothing to SQLite), and by type.
    auto one = cnn.OpenSchema(ado::adSchemaTables, {QStringLiteral("CONTA"), QString(), QStringLiteral("clientes")});
    EXPECT_EQ(column(*one, QStringLiteral("TABLE_NAME")), QStringList{QStringLiteral("CLIENTES")});
    // A type restriction alone keeps just the view.
    auto views = cnn.OpenSchema(ado::adSchemaTables, {QString(), QString(), QString(), QStringLiteral("VIEW")});
    EXPECT_EQ(column(*views, QStringLiteral("TABLE_NAME")), QStringList{QStringLiteral("V_CLIENTES")});
    // No match gives an open recordset that is empty and at EOF.
    auto none = cnn.OpenSchema(ado::adSchemaTables, {QString(), QString(), QStringLiteral("NO_EXISTE")});
    EXPECT_EQ(none->RecordCount(), 0);
    EXPECT_TRUE(none->Eof());
}

// adSchemaColumns gives eight fixed columns, one row for each column, in declared order.
TEST_P(Schema, ColumnsGiveOrderNullabilityTypeAndLength) {
    auto rs = cnn.OpenSchema(ado::adSchemaColumns,
                             {QStringLiteral("CONTA"), QString(), QStringLiteral("clientes"), QString()});
    ASSERT_NE(rs, nullptr);
    const QStringList names{QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"),
                            QStringLiteral("TABLE_NAME"), QStringLiteral("COLUMN_NAME"),
                            QStringLiteral("ORDINAL_POSITION"), QStringLiteral("IS_NULLABLE"),
                            QStringLiteral("DATA_TYPE"), QStringLiteral("CHARACTER_MAXIMUM_LENGTH")};
    ASSERT_EQ(rs->FieldCount(), names.size());
    for (int i = 0; i < names.size(); ++i) EXPECT_EQ(rs->FieldInfoAt(i).name, names[i]);

    struct Expected {
        const char* name;
        bool nullable;
        int type;
        // Lengths are all positive, so 0 can stand for NULL.
        int length;  // 0: NULL
    };
    const Expected expected[] = {
        {"ID", false, ado::adInteger, 0},      {"NOMBRE", false, ado::adVarChar, 40},
        {"CIUDAD", true, ado::adVarWChar, 30}, {"SALDO", true, ado::adCurrency, 0},
        {"ALTA", true, ado::adDBTimeStamp, 0}, {"ULTIMA", true, ado::adDBTimeStamp, 0},
    };
    // Exactly the six CLIENTES columns come back.
    ASSERT_EQ(rs->RecordCount(), static_cast<long>(std::size(expected)));
    int ordinal = 1;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString(), QStringLiteral("CLIENTES"));
        EXPECT_EQ(rs->Fields(QStringLiteral("COLUMN_NAME")).Value().toString(), QString::fromLatin1(e.name));
        // Ordinals start at 1 and rise along the rows.
        EXPECT_EQ(rs->Fields(QStringLiteral("ORDINAL_POSITION")).Value().toInt(), ordinal++);
        EXPECT_EQ(rs->Fields(QStringLiteral("IS_NULLABLE")).Value(), QVariant(e.nullable));
        EXPECT_EQ(rs->Fields(QStringLiteral("DATA_TYPE")).Value().toInt(), e.type);
        if (e.length)
            EXPECT_EQ(rs->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).Value().toInt(), e.length);
        else
            EXPECT_TRUE(rs->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).IsNull());
        rs->MoveNext();
    }

    // A column restriction matches in any case and returns the declared spelling.
    auto one = cnn.OpenSchema(ado::adSchemaColumns, {QString(), QString(), QStringLiteral("CLIENTES"),
                                                      QStringLiteral("nombre")});
    EXPECT_EQ(column(*one, QStringLiteral("COLUMN_NAME")), QStringList{QStringLiteral("NOMBRE")});
    auto all = cnn.OpenSchema(ado::adSchemaColumns);
    EXPECT_EQ(all->RecordCount(), 6 + 2 + 2);  // CLIENTES, MOVIMIENTOS, V_CLIENTES
    auto missing = cnn.OpenSchema(ado::adSchemaColumns, {QString(), QString(), QStringLiteral("NO_EXISTE")});
    EXPECT_EQ(missing->RecordCount(), 0);

    try {
        // The unknown schema number 12 must throw errNotCapable; FAIL is reached only if it does
        // not.
        cnn.OpenSchema(12);
        FAIL() << "an unknown schema was answered";
    } catch (const ado::AdoError& e) {
        EXPECT_EQ(e.Number(), ado::errNotCapable);
    }
}

#ifndef CENDRAL_PG_ROAD
// Both drivers run these tests unless CENDRAL_PG_ROAD is defined.
INSTANTIATE_TEST_SUITE_P(Drivers, Schema, ::testing::Values(Road::Qsqlite, Road::Odbc), roadName);
#endif

// The catalog functions that answer for SQL Server and Oracle, run against
// the SQLite ODBC driver: what it reports, through the same code.
TEST(OdbcCatalog, TablesAndColumnsComeFromTheDriver) {
    testsupport::TempDb file;
    // MAXCUENTAS differs from MA_CUENTAS only where the underscore stands, so a pattern match on
    // "MA_CUENTAS" would take both.
    file.exec({QStringLiteral("CREATE TABLE MA_CUENTAS (CODIGO VARCHAR(20) NOT NULL, NOMBRE VARCHAR(60), ALTA DATE)"),
               QStringLiteral("CREATE TABLE MAXCUENTAS (X INTEGER)"),
               QStringLiteral("CREATE VIEW V_CUENTAS AS SELECT CODIGO FROM MA_CUENTAS")});
    // A unique connection name keeps this registration apart from any other.
    const QString name = QUuid::createUuid().toString();
    {
        // The database lives in this inner scope so that no copy of it is alive when
        // removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(file.odbcConnString());
        ASSERT_TRUE(db.open());
        // rawHandle takes the driver's ODBC connection handle out of its QVariant; a null handle
        // ends the test.
        void* hdbc = ado::detail::rawHandle(db.driver()->handle());
        ASSERT_NE(hdbc, nullptr);

        ado::detail::Rows tables;
        std::vector<ado::detail::OdbcDiag> diags;
        // An empty restriction lists everything. In each row, index 2 is the name and index 3 the
        // type.
        ASSERT_TRUE(ado::detail::odbcTablesRowset(hdbc, {}, tables, diags));
        QStringList names;
        // The engine's own sqlite_ tables are skipped.
        for (const auto& row : tables)
            if (!row[2].toString().startsWith(QStringLiteral("sqlite_")))
                names << row[2].toString() + u':' + row[3].toString();
        // The list is sorted so the check does not depend on the driver's order. "MAXCUENTAS"
        // sorts first because 'X' (0x58) is below '_' (0x5F).
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("MAXCUENTAS:TABLE"), QStringLiteral("MA_CUENTAS:TABLE"),
                                      QStringLiteral("V_CUENTAS:VIEW")}));

        // "_" is a pattern letter for the driver: the exact comparison keeps MA_CUENTAS only.
        ado::detail::Rows columns;
        // A lower-case name still finds the table. Indexes 3 to 7 are name, ordinal, nullable,
        // type and length.
        ASSERT_TRUE(ado::detail::odbcColumnsRowset(hdbc, {QString(), QString(), QStringLiteral("ma_cuentas")},
                                                    columns, diags));
        ASSERT_EQ(columns.size(), 3u);
        EXPECT_EQ(columns[0][3].toString(), QStringLiteral("CODIGO"));
        EXPECT_EQ(columns[0][4].toInt(), 1);
        // The NOT NULL column reports nullable as false.
        EXPECT_EQ(columns[0][5], QVariant(false));
        EXPECT_EQ(columns[0][6].toInt(), ado::adVarChar);
        EXPECT_EQ(columns[0][7].toInt(), 20);
        EXPECT_EQ(columns[1][3].toString(), QStringLiteral("NOMBRE"));
        EXPECT_EQ(columns[1][5], QVariant(true));
        EXPECT_EQ(columns[1][7].toInt(), 60);
        EXPECT_EQ(columns[2][3].toString(), QStringLiteral("ALTA"));
        EXPECT_EQ(columns[2][4].toInt(), 3);
        EXPECT_EQ(columns[2][6].toInt(), ado::adDBTimeStamp);
        // DATE has no length, so the value is invalid.
        EXPECT_FALSE(columns[2][7].isValid());
        db.close();
    }
    // The connection was closed and its handle gone out of scope, so it can now be removed.
    QSqlDatabase::removeDatabase(name);
}

}  // namespace
}  // namespace adotest
