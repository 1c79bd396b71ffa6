// What only a PostgreSQL server shows: statements in SQL Server's dialect
// rewritten, names read back as they were created, text compared without
// regard to case, a row held by another session, the grid's pages.
#include "AdoFixture.h"

#include "ado/AdoError.h"
#include "support/QtPrinters.h"

#include <QDateTime>

namespace adotest {
namespace {

using ado::AdoError;

QStringList names(ado::Recordset& rs) {
    QStringList out;
    for (int i = 0; i < rs.FieldCount(); ++i) out << rs.FieldInfoAt(i).name;
    return out;
}

QStringList column(ado::Recordset& rs, int i) {
    QStringList values;
    if (rs.RecordCount() == 0) return values;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) values << rs.Fields(i).Value().toString();
    return values;
}

TEST_P(BothDrivers, TheServerIsPostgreSql) {
    EXPECT_EQ(cnn.engine(), ado::Engine::Postgres);
}

// SQL Server keeps a name as created and finds it in any case: so does the
// server here, and the field names read back are the catalogue's.
TEST_P(BothDrivers, NamesComeBackAsCreatedAndAreFoundInAnyCase) {
    cnn.Execute(QStringLiteral("CREATE TABLE Pedidos (Id INT PRIMARY KEY, [Nro Asiento] INT, Nombre NVARCHAR(20))"));
    cnn.Execute(QStringLiteral("insert into PEDIDOS (ID, [NRO ASIENTO], nombre) values (1, 10, 'uno')"));
    auto all = cnn.Execute(QStringLiteral("SELECT * FROM pedidos"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->RecordCount(), 1);
    EXPECT_EQ(names(*all), (QStringList{QStringLiteral("Id"), QStringLiteral("Nro Asiento"), QStringLiteral("Nombre")}));
    auto some = cnn.Execute(QStringLiteral("SELECT id, [nro asiento], NOMBRE AS Cliente FROM dbo.PEDIDOS ORDER BY cliente"));
    ASSERT_NE(some, nullptr);
    ASSERT_EQ(some->RecordCount(), 1);
    EXPECT_EQ(names(*some), (QStringList{QStringLiteral("Id"), QStringLiteral("Nro Asiento"), QStringLiteral("Cliente")}));
    EXPECT_EQ(some->Fields(QStringLiteral("nro asiento")).Value().toInt(), 10);

    // A column added later, and a table another session creates, are found too.
    cnn.Execute(QStringLiteral("ALTER TABLE Pedidos ADD Telefono VARCHAR(15)"));
    cnn.Execute(QStringLiteral("UPDATE pedidos SET TELEFONO = '555' WHERE id = 1"));
    ado::Connection otra;
    otra.Open(connectionString());
    otra.Execute(QStringLiteral("CREATE TABLE Ajena (Codigo INT)"));
    EXPECT_THROW(cnn.Execute(QStringLiteral("SELECT codigo FROM ajena_no")), AdoError);
    auto ajena = cnn.Execute(QStringLiteral("SELECT codigo FROM AJENA"));
    ASSERT_NE(ajena, nullptr);
    EXPECT_EQ(names(*ajena), QStringList{QStringLiteral("Codigo")});
}

// Text is compared, ordered, grouped and matched as SQL Server's usual
// collation does: without regard to letter case.
TEST_P(BothDrivers, TextIgnoresLetterCaseAsOnSqlServer) {
    const struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SELECT COUNT(*) FROM CLIENTES WHERE NOMBRE = 'ANA'", "1"},
        {"SELECT COUNT(*) FROM CLIENTES WHERE NOMBRE LIKE 'an%'", "1"},
        {"SELECT COUNT(*) FROM CLIENTES WHERE NOMBRE NOT LIKE N'%A%'", "1"},
        {"SELECT COUNT(*) FROM CLIENTES WHERE CIUDAD IN ('lima', 'QUITO')", "2"},
        {"SELECT COUNT(*) FROM CLIENTES WHERE CIUDAD = ''", "1"},
        {"SELECT COUNT(*) FROM CLIENTES WHERE CIUDAD IS NULL", "1"},
        {"SELECT COUNT(*) FROM CLIENTES WHERE CHARINDEX('IM', CIUDAD) = 2", "1"},
        {"SELECT TOP 1 NOMBRE + ' de ' + ISNULL(CIUDAD, '?') FROM CLIENTES ORDER BY ID DESC", "Raúl de ?"},
        {"SELECT LEN('abc  ')", "3"},
        {"SELECT CONVERT(NVARCHAR, ALTA, 103) FROM CLIENTES WHERE ID = 1", "05/03/2024"},
        {"SELECT COUNT(*) FROM CLIENTES WHERE ALTA >= '31/12/2023' AND ALTA < '20240306'", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(scalar(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected));
    }
    cnn.Execute(QStringLiteral("INSERT INTO CLIENTES (ID, NOMBRE) VALUES (5, 'ana')"));
    auto orden = cnn.Execute(QStringLiteral("SELECT NOMBRE FROM CLIENTES ORDER BY NOMBRE, ID"));
    ASSERT_NE(orden, nullptr);
    EXPECT_EQ(column(*orden, 0), (QStringList{QStringLiteral("Ana"), QStringLiteral("ana"), QStringLiteral("Eva"),
                                              QStringLiteral("Luis"), QStringLiteral("Raúl")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT NOMBRE) FROM CLIENTES")), QStringLiteral("4"));
}

// The grid reads a page by excluding the keys of the pages before it.
TEST_P(BothDrivers, TheGridsPagesReadTheRightRows) {
    for (int id = 5; id <= 12; ++id)
        cnn.Execute(QStringLiteral("INSERT INTO CLIENTES (ID, NOMBRE) VALUES (%1, 'c%1')").arg(id));
    auto page = cnn.Execute(QStringLiteral(
        "SELECT TOP 3 * FROM CLIENTES WHERE ID NOT IN (SELECT TOP 6 ID FROM CLIENTES ORDER BY ID) ORDER BY ID"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(column(*page, 0), (QStringList{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM CLIENTES WHERE NOMBRE LIKE 'C%') AS T")),
              QStringLiteral("8"));

    // A unique key is read with OFFSET, anything else by exclusion: the same
    // rows either way. Codes alternate letter case, so an order that did not
    // ignore it would put every "K" before every "k".
    cnn.Execute(QStringLiteral("CREATE TABLE PAGINAS (ID INT PRIMARY KEY, CODIGO NVARCHAR(10) NOT NULL UNIQUE, "
                               "GRUPO INT, ALTERNO INT UNIQUE)"));
    for (int id = 1; id <= 10; ++id)
        cnn.Execute(QStringLiteral("INSERT INTO PAGINAS VALUES (%1, '%2%3', %4, %5)")
                        .arg(id)
                        .arg(QChar(id % 2 ? u'K' : u'k'))
                        .arg(11 - id, 2, 10, QLatin1Char('0'))
                        .arg(id % 3)
                        .arg(100 - id));
    const struct {
        const char* key;
        const char* order;
        const char* ids;
    } pages[] = {
        {"ID", "ID", "4,5,6"},
        {"CODIGO", "CODIGO", "7,6,5"},
        {"ALTERNO", "ALTERNO", "7,6,5"},  // unique but may hold NULL: by exclusion
        {"ID", "GRUPO, ID", "1,4,7"},     // GRUPO 0: 3, 6, 9; then GRUPO 1: 1, 4, 7, 10
    };
    for (const auto& c : pages) {
        SCOPED_TRACE(c.order);
        auto rs = cnn.Execute(QStringLiteral("SELECT ID FROM (SELECT TOP 3 * FROM PAGINAS WHERE %1 NOT IN (SELECT TOP 3 "
                                             "%1 FROM PAGINAS ORDER BY %2) ORDER BY %2) AS P ORDER BY %2")
                                  .arg(QLatin1String(c.key), QLatin1String(c.order)));
        ASSERT_NE(rs, nullptr);
        EXPECT_EQ(column(*rs, 0).join(u','), QLatin1String(c.ids));
    }
}

// Another session holds a row: a statement that wants it gives up at the
// command time-out with the operator's message, is not applied, and leaves
// the work before it in the same transaction intact.
TEST_P(BothDrivers, ARowHeldByAnotherSessionEndsAtTheTimeOut) {
    ado::Connection otra;
    otra.Open(connectionString());
    otra.BeginTrans();
    otra.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 1 WHERE ID = 1"));

    ado::Connection esta;
    esta.SetCommandTimeout(1);
    esta.Open(connectionString());
    esta.BeginTrans();
    esta.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 7 WHERE ID = 2"));
    try {
        esta.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 2 WHERE ID = 1"));
        ADD_FAILURE() << "the statement ran past another session's lock";
    } catch (const AdoError& e) {
        EXPECT_EQ(e.Number(), ado::hrTimeout);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("tiempo de espera"))) << e.Description().toStdString();
    }
    ASSERT_EQ(esta.GetErrors().Count(), 1);
    EXPECT_EQ(esta.GetErrors().Item(0).SQLState, QStringLiteral("HYT00"));
    // The transaction goes on: the statement before the time-out is kept.
    esta.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 8 WHERE ID = 3"));
    esta.CommitTrans();
    otra.RollbackTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT SALDO FROM CLIENTES WHERE ID = 1")), QStringLiteral("10.5"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SALDO FROM CLIENTES WHERE ID = 2")), QStringLiteral("7"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SALDO FROM CLIENTES WHERE ID = 3")), QStringLiteral("8"));
    long affected = 0;
    esta.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 2 WHERE ID = 1"), &affected);
    EXPECT_EQ(affected, 1);
}

// The server's types as ADO names them (a server has no currency type: MONEY
// is kept exact as NUMERIC(19,4), and BIT as a small number the suite compares
// with 0 and 1).
TEST_P(BothDrivers, FieldTypesAndSizesOfTheServersColumns) {
    cnn.Execute(QStringLiteral(
        "CREATE TABLE TIPOS (C_INT INT, C_BIGINT BIGINT, C_SMALLINT SMALLINT, C_TINYINT TINYINT, C_BIT BIT, "
        "C_FLOAT FLOAT, C_DECIMAL DECIMAL(18,2), C_MONEY MONEY, C_DATE DATE, C_DATETIME DATETIME, "
        "C_CHAR CHAR(3), C_VARCHAR VARCHAR(40), C_NVARCHAR NVARCHAR(60), C_REAL REAL, C_NUMERIC NUMERIC(10,4), "
        "C_NCHAR NCHAR(5), C_TEXT TEXT, C_NTEXT NTEXT, C_VARCHAR_MAX NVARCHAR(MAX), C_IMAGE IMAGE)"));
    cnn.Execute(QStringLiteral(
        "INSERT INTO TIPOS VALUES (1, 2, 3, 4, 1, 2.5, 4.25, 6.75, '02/01/2024', '02/01/2024 03:04:05', 'abc', "
        "'varchar', 'nvarchar', 1.5, 5.125, 'abcde', 'text', 'ntext', 'max', NULL)"));
    const struct {
        const char* column;
        int type;
        long size;
        QVariant value;
    } cases[] = {
        {"C_INT", ado::adInteger, 4, QVariant(1)},
        {"C_BIGINT", ado::adBigInt, 8, QVariant(qlonglong(2))},
        {"C_SMALLINT", ado::adSmallInt, 2, QVariant(3)},
        {"C_TINYINT", ado::adSmallInt, 2, QVariant(4)},
        {"C_BIT", ado::adSmallInt, 2, QVariant(1)},
        {"C_FLOAT", ado::adDouble, 8, QVariant(2.5)},
        {"C_DECIMAL", ado::adNumeric, 19, QVariant(4.25)},
        {"C_MONEY", ado::adNumeric, 19, QVariant(6.75)},
        {"C_DATE", ado::adDBTimeStamp, 16, QVariant(QDate(2024, 1, 2))},
        {"C_DATETIME", ado::adDBTimeStamp, 16, QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)))},
        {"C_CHAR", ado::adWChar, 3, QVariant(QStringLiteral("abc"))},
        {"C_VARCHAR", ado::adVarWChar, 40, QVariant(QStringLiteral("varchar"))},
        {"C_NVARCHAR", ado::adVarWChar, 60, QVariant(QStringLiteral("nvarchar"))},
        {"C_REAL", ado::adSingle, 4, QVariant(1.5)},
        {"C_NUMERIC", ado::adNumeric, 19, QVariant(5.125)},
        {"C_NCHAR", ado::adWChar, 5, QVariant(QStringLiteral("abcde"))},
        {"C_TEXT", ado::adLongVarWChar, 1073741823, QVariant(QStringLiteral("text"))},
        {"C_NTEXT", ado::adLongVarWChar, 1073741823, QVariant(QStringLiteral("ntext"))},
        {"C_VARCHAR_MAX", ado::adLongVarWChar, 1073741823, QVariant(QStringLiteral("max"))},
        {"C_IMAGE", ado::adLongVarBinary, 1073741823, QVariant()},
    };
    auto rs = cnn.Execute(QStringLiteral("SELECT * FROM TIPOS"));
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->FieldCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const ado::Field f = rs->Fields(i);
        SCOPED_TRACE(f.Name().toStdString());
        EXPECT_EQ(f.Name(), QString::fromLatin1(cases[i].column));
        EXPECT_EQ(f.Type(), cases[i].type);
        EXPECT_EQ(f.DefinedSize(), cases[i].size);
        EXPECT_EQ(f.Value(), cases[i].value);
    }
    // A long text comes back whole, past the driver's own buffer size.
    const QString largo(10000, u'x');
    cnn.Execute(QStringLiteral("UPDATE TIPOS SET C_NTEXT = '%1'").arg(largo));
    auto leido = cnn.Execute(QStringLiteral("SELECT C_NTEXT FROM TIPOS"));
    ASSERT_NE(leido, nullptr);
    EXPECT_EQ(leido->Fields(0).Value().toString().size(), largo.size());
}

}  // namespace
}  // namespace adotest

namespace adotest {
namespace {

// The schema rowsets list the server's own tables and views, not its
// catalogue's, with their names as created, found in any case; the columns
// with their order, nullability, ADO type and length.
TEST_P(BothDrivers, SchemaRowsetsListTheTablesAndColumnsAsCreated) {
    cnn.Execute(QStringLiteral("CREATE TABLE Movimientos (NRO INT IDENTITY(1,1) PRIMARY KEY, CLIENTE INT)"));
    cnn.Execute(QStringLiteral("CREATE VIEW V_CLIENTES AS SELECT ID, NOMBRE FROM CLIENTES"));
    const auto nombres = [](ado::Recordset& rs, const char* campo) {
        QStringList valores;
        if (rs.RecordCount() == 0) return valores;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) valores << rs.Fields(QLatin1String(campo)).Value().toString();
        return valores;
    };
    auto tablas = cnn.OpenSchema(ado::adSchemaTables);
    ASSERT_NE(tablas, nullptr);
    EXPECT_EQ(nombres(*tablas, "TABLE_NAME"),
              (QStringList{QStringLiteral("CLIENTES"), QStringLiteral("Movimientos"), QStringLiteral("V_CLIENTES")}));
    EXPECT_EQ(nombres(*tablas, "TABLE_TYPE"),
              (QStringList{QStringLiteral("TABLE"), QStringLiteral("TABLE"), QStringLiteral("VIEW")}));
    auto una = cnn.OpenSchema(ado::adSchemaTables, {QString(), QString(), QStringLiteral("movimientos")});
    EXPECT_EQ(nombres(*una, "TABLE_NAME"), QStringList{QStringLiteral("Movimientos")});
    auto vistas = cnn.OpenSchema(ado::adSchemaTables, {QString(), QString(), QString(), QStringLiteral("VIEW")});
    EXPECT_EQ(nombres(*vistas, "TABLE_NAME"), QStringList{QStringLiteral("V_CLIENTES")});
    EXPECT_EQ(cnn.OpenSchema(ado::adSchemaTables, {QString(), QString(), QStringLiteral("NO_EXISTE")})->RecordCount(), 0);

    auto columnas = cnn.OpenSchema(ado::adSchemaColumns, {QString(), QString(), QStringLiteral("clientes")});
    ASSERT_NE(columnas, nullptr);
    const struct {
        const char* nombre;
        bool nulo;
        int tipo;
        int largo;  // 0: NULL
    } esperadas[] = {
        {"ID", false, ado::adInteger, 0},       {"NOMBRE", false, ado::adVarWChar, 40},
        {"CIUDAD", true, ado::adVarWChar, 30},  {"SALDO", true, ado::adNumeric, 0},
        {"ALTA", true, ado::adDBTimeStamp, 0},  {"ULTIMA", true, ado::adDBTimeStamp, 0},
    };
    ASSERT_EQ(columnas->RecordCount(), static_cast<long>(std::size(esperadas)));
    int orden = 1;
    for (const auto& e : esperadas) {
        SCOPED_TRACE(e.nombre);
        EXPECT_EQ(columnas->Fields(QStringLiteral("TABLE_NAME")).Value().toString(), QStringLiteral("CLIENTES"));
        EXPECT_EQ(columnas->Fields(QStringLiteral("COLUMN_NAME")).Value().toString(), QString::fromLatin1(e.nombre));
        EXPECT_EQ(columnas->Fields(QStringLiteral("ORDINAL_POSITION")).Value().toInt(), orden++);
        EXPECT_EQ(columnas->Fields(QStringLiteral("IS_NULLABLE")).Value(), QVariant(e.nulo));
        EXPECT_EQ(columnas->Fields(QStringLiteral("DATA_TYPE")).Value().toInt(), e.tipo);
        if (e.largo)
            EXPECT_EQ(columnas->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).Value().toInt(), e.largo);
        else
            EXPECT_TRUE(columnas->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).IsNull());
        columnas->MoveNext();
    }
    auto una_columna = cnn.OpenSchema(ado::adSchemaColumns, {QString(), QString(), QStringLiteral("CLIENTES"),
                                                             QStringLiteral("nombre")});
    EXPECT_EQ(nombres(*una_columna, "COLUMN_NAME"), QStringList{QStringLiteral("NOMBRE")});
    EXPECT_EQ(cnn.OpenSchema(ado::adSchemaColumns)->RecordCount(), 6 + 2 + 2);  // CLIENTES, Movimientos, V_CLIENTES
    EXPECT_EQ(cnn.OpenSchema(ado::adSchemaColumns, {QString(), QString(), QStringLiteral("NO_EXISTE")})->RecordCount(), 0);
}

}  // namespace
}  // namespace adotest
