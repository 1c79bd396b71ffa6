// The SQL Server -> PostgreSQL rewrite: the text it produces (no server needed).
#include "ado/PostgresDialect.h"
#include "support/QtPrinters.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* sqlServer;
    const char* postgres;
};

// A catalogue that spells its names as SQL Server created them.
QString catalogue(const QString& name, const QStringList& tables) {
    // Pedidos spells its key otherwise than CLIENTES does.
    if (name.compare(u"id", Qt::CaseInsensitive) == 0 && tables.contains(QStringLiteral("pedidos"), Qt::CaseInsensitive))
        return QStringLiteral("Id");
    static const QHash<QString, QString> names = {
        {QStringLiteral("mv_transmisiones"), QStringLiteral("MV_TRANSMISIONES")},
        {QStringLiteral("codigo"), QStringLiteral("CODIGO")},
        {QStringLiteral("fecha"), QStringLiteral("FECHA")},
        {QStringLiteral("tipo"), QStringLiteral("TIPO")},
        {QStringLiteral("anulado"), QStringLiteral("anulado")},
        {QStringLiteral("nro asiento"), QStringLiteral("Nro Asiento")},
        {QStringLiteral("clientes"), QStringLiteral("CLIENTES")},
        {QStringLiteral("nombre"), QStringLiteral("NOMBRE")},
        {QStringLiteral("id"), QStringLiteral("ID")},
        {QStringLiteral("key"), QStringLiteral("KEY")},  // a column named like a keyword stays a keyword when plain
    };
    return names.value(name.toLower());
}

TEST(PostgresDialect, RewritesText) {
    const TextCase cases[] = {
        // Names the catalogue knows take its spelling, quoted, in whatever case they are written.
        {"select codigo, Fecha from mv_transmisiones where TIPO = 'T'",
         "select \"CODIGO\", \"FECHA\" from \"MV_TRANSMISIONES\" where \"TIPO\" = 'T'"},
        {"SELECT [nro asiento], [Otro Campo] FROM dbo.MV_TRANSMISIONES m WHERE m.anulado = 0",
         "SELECT \"Nro Asiento\", \"Otro Campo\" FROM \"MV_TRANSMISIONES\" m WHERE m.\"anulado\" = 0"},
        {"SELECT KEY, [key] FROM CLIENTES", "SELECT KEY, \"KEY\" FROM \"CLIENTES\""},
        // An alias keeps its case, and is found again by ORDER BY in any case.
        {"SELECT NOMBRE AS Cliente FROM CLIENTES ORDER BY cliente",
         "SELECT \"NOMBRE\" AS \"Cliente\" FROM \"CLIENTES\" ORDER BY \"Cliente\""},
        // TOP becomes LIMIT at the end of its own SELECT; the grid's page by exclusion keeps its shape.
        {"SELECT TOP 100 * FROM CLIENTES WHERE ID NOT IN (SELECT TOP 200 ID FROM CLIENTES ORDER BY NOMBRE) "
         "ORDER BY NOMBRE",
         "SELECT * FROM \"CLIENTES\" WHERE \"ID\" NOT IN (SELECT \"ID\" FROM \"CLIENTES\" ORDER BY \"NOMBRE\" LIMIT 200) "
         "ORDER BY \"NOMBRE\" LIMIT 100"},
        {"select top (5) a from t", "select a from t LIMIT 5"},
        {"SELECT TOP 10 PERCENT * FROM t", "SELECT TOP 10 PERCENT * FROM t"},
        {"SELECT TOP 100 PERCENT * FROM t", "SELECT * FROM t"},
        {"SELECT TOP 1 a FROM t UNION SELECT TOP 2 b FROM u",
         "(SELECT a FROM t LIMIT 1) UNION (SELECT b FROM u LIMIT 2)"},
        // Functions and text.
        {"SELECT ISNULL(a, '') + 'x', LEN(b) FROM t", "SELECT COALESCE(a, '') || 'x', LENGTH(RTRIM(b)) FROM t"},
        // A call left open stays open, for the server to refuse as SQL Server does.
        {"SELECT LEN(b FROM t", "SELECT LEN(b FROM t"},
        {"SELECT CHARINDEX('-', d", "SELECT CHARINDEX('-', d"},
        {"SELECT N'Raúl' + N'!'", "SELECT 'Raúl' || '!'"},
        {"SELECT a + b, 1 + 2 FROM t", "SELECT a + b, 1 + 2 FROM t"},
        {"SELECT GETDATE()", "SELECT LOCALTIMESTAMP(3)"},
        {"SELECT CHARINDEX('a', b) FROM t", "SELECT STRPOS(LOWER(b) COLLATE \"default\", LOWER('a')) FROM t"},
        // A name or text right after another stays apart (SQL Server reads the second as an alias).
        {"SELECT [id][Codigo], N'a'N'b' FROM t", "SELECT \"ID\" \"CODIGO\", 'a' 'b' FROM t"},
        // A comment ending an argument keeps its line break: what follows it is no part of it.
        {"SELECT CHARINDEX('a' -- lo buscado\n, b) FROM t",
         "SELECT STRPOS(LOWER(b) COLLATE \"default\", LOWER('a' -- lo buscado\n)) FROM t"},
        {"SELECT CONVERT(NVARCHAR, FECHA, 103) FROM t", "SELECT TO_CHAR(\"FECHA\", 'DD/MM/YYYY') FROM t"},
        {"SELECT CONVERT(NVARCHAR(5), FECHA, 103) FROM t", "SELECT LEFT(TO_CHAR(\"FECHA\", 'DD/MM/YYYY'), 5) FROM t"},
        {"SELECT CONVERT(NVARCHAR(20), CODIGO) FROM t", "SELECT CAST(\"CODIGO\" AS VARCHAR(20)) FROM t"},
        {"SELECT CONVERT(NVARCHAR, CODIGO) FROM t", "SELECT CAST(\"CODIGO\" AS TEXT) FROM t"},
        {"SELECT CONVERT(dbo.NVARCHAR, CODIGO) FROM t", "SELECT CAST(\"CODIGO\" AS TEXT) FROM t"},
        {"SELECT CONVERT(INT, '12'), CONVERT(DATETIME, '31/12/2025', 103)",
         "SELECT CAST('12' AS INT), CAST(TO_TIMESTAMP('2025-12-31', 'DD/MM/YYYY') AS TIMESTAMP)"},
        {"SELECT CAST(x AS NVARCHAR(10)) AS y", "SELECT CAST(x AS VARCHAR(10)) AS \"y\""},
        // Date literals typed day-month-year, and SQL Server's unseparated form with a time, as ISO text.
        {"SELECT * FROM t WHERE FECHA >= '31/12/2025' AND FECHA < '20260101 10:30:00' AND c = '1.01'",
         "SELECT * FROM t WHERE \"FECHA\" >= '2025-12-31' AND \"FECHA\" < '2026-01-01 10:30:00' AND c = '1.01'"},
        {"SELECT * FROM t WHERE FECHA = '20251231'", "SELECT * FROM t WHERE \"FECHA\" = '20251231'"},
        // LIKE ignores case, on the deterministic collation LIKE needs.
        {"SELECT * FROM t WHERE NOMBRE LIKE 'an%' AND c NOT LIKE N'%x'",
         "SELECT * FROM t WHERE \"NOMBRE\" ILIKE 'an%' COLLATE \"default\" AND c NOT ILIKE '%x' COLLATE \"default\""},
        {"SELECT * FROM t WHERE a LIKE '%' + b + '%'",
         "SELECT * FROM t WHERE a ILIKE '%' COLLATE \"default\" || b || '%'"},
        // Statements.
        {"DELETE MV_TRANSMISIONES WHERE CODIGO = 3", "DELETE FROM \"MV_TRANSMISIONES\" WHERE \"CODIGO\" = 3"},
        {"BEGIN TRAN", "BEGIN"},
        {"SELECT * FROM t WITH (NOLOCK) WHERE a = 1", "SELECT * FROM t  WHERE a = 1"},
        // Nothing inside a literal is touched.
        {"SELECT 'TOP 5 [x] LEN(a) codigo' FROM t", "SELECT 'TOP 5 [x] LEN(a) codigo' FROM t"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.sqlServer);
        EXPECT_EQ(ado::toPostgresDialect(QString::fromUtf8(c.sqlServer), catalogue), QString::fromUtf8(c.postgres));
    }
}

// The grid's page by exclusion is read with OFFSET when its key is unique:
// the server would otherwise look each row up in the list of every key
// before it. Any doubt keeps the statement's own shape.
TEST(PostgresDialect, ReadsTheGridsPageWithOffsetOnAUniqueKey) {
    const ado::UniqueKeyCheck idDeClientes = [](const QString& table, const QString& column) {
        return table.compare(u"clientes", Qt::CaseInsensitive) == 0 && column.compare(u"id", Qt::CaseInsensitive) == 0;
    };
    const TextCase cases[] = {
        {"SELECT TOP 100 * FROM CLIENTES WHERE ID NOT IN (SELECT TOP 200 ID FROM CLIENTES ORDER BY NOMBRE) "
         "ORDER BY NOMBRE",
         "SELECT * FROM \"CLIENTES\" ORDER BY \"NOMBRE\", \"ID\" LIMIT 100 OFFSET 200"},
        // As the grid writes it: inside its outer SELECT, the search first on the page and last in the sub-select.
        {"SELECT [Nombre] FROM (SELECT TOP 10 * FROM CLIENTES WHERE ID NOT IN (SELECT TOP 30 ID FROM CLIENTES "
         "WHERE FECHA > '31/12/2025' AND NOMBRE LIKE 'a%' Order by ID) AND NOMBRE LIKE 'a%' AND FECHA > '31/12/2025' "
         "Order by ID) AS Paginacion Order by Paginacion.ID",
         "SELECT \"NOMBRE\" FROM (SELECT * FROM \"CLIENTES\" WHERE \"FECHA\" > '2025-12-31' AND \"NOMBRE\" ILIKE 'a%' "
         "COLLATE \"default\" ORDER BY \"ID\" LIMIT 10 OFFSET 30) AS \"Paginacion\" Order by \"Paginacion\".\"ID\""},
        // Another key, other conditions on each side: as written.
        {"SELECT TOP 5 * FROM CLIENTES WHERE NOMBRE NOT IN (SELECT TOP 5 NOMBRE FROM CLIENTES ORDER BY NOMBRE) "
         "ORDER BY NOMBRE",
         "SELECT * FROM \"CLIENTES\" WHERE \"NOMBRE\" NOT IN (SELECT \"NOMBRE\" FROM \"CLIENTES\" ORDER BY \"NOMBRE\" "
         "LIMIT 5) ORDER BY \"NOMBRE\" LIMIT 5"},
        {"SELECT TOP 5 * FROM CLIENTES WHERE ID NOT IN (SELECT TOP 5 ID FROM CLIENTES WHERE TIPO = 1 ORDER BY ID) "
         "ORDER BY ID",
         "SELECT * FROM \"CLIENTES\" WHERE \"ID\" NOT IN (SELECT \"ID\" FROM \"CLIENTES\" WHERE \"TIPO\" = 1 ORDER BY "
         "\"ID\" LIMIT 5) ORDER BY \"ID\" LIMIT 5"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.sqlServer);
        EXPECT_EQ(ado::toPostgresDialect(QString::fromUtf8(c.sqlServer), catalogue, idDeClientes).toStdString(),
                  c.postgres);
    }
}

TEST(PostgresDialect, CreatesTablesWithTheirOwnSpellingAndTypes) {
    const TextCase cases[] = {
        {"CREATE TABLE Pedidos (Id INT IDENTITY(1,1) PRIMARY KEY, Nombre NVARCHAR(40) NOT NULL, "
         "Saldo MONEY, Alta DATETIME, Activo BIT DEFAULT 1, Nota NTEXT, CONSTRAINT UQ UNIQUE (Nombre))",
         "CREATE TABLE \"Pedidos\" (\"Id\" INT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, \"Nombre\" VARCHAR(40) "
         "COLLATE cendral_ci NOT NULL, \"Saldo\" NUMERIC(19,4), \"Alta\" TIMESTAMP(3), \"Activo\" SMALLINT DEFAULT 1, "
         "\"Nota\" TEXT COLLATE cendral_ci, CONSTRAINT UQ UNIQUE (\"Nombre\"))"},
        {"CREATE TABLE dbo.[Mi Tabla] ([Nro Asiento] INT, fecha DATE)",
         "CREATE TABLE \"Mi Tabla\" (\"Nro Asiento\" INT, \"fecha\" DATE)"},
        {"ALTER TABLE dbo.CLIENTES ADD Telefono VARCHAR(20)",
         "ALTER TABLE \"CLIENTES\" ADD \"Telefono\" VARCHAR(20)"},
        {"SELECT p.id FROM dbo.pedidos p", "SELECT p.\"Id\" FROM pedidos p"},
        {"INSERT INTO clientes (id, nombre) VALUES (1, 'a')",
         "INSERT INTO \"CLIENTES\" (\"ID\", \"NOMBRE\") VALUES (1, 'a')"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.sqlServer);
        EXPECT_EQ(ado::toPostgresDialect(QString::fromUtf8(c.sqlServer), catalogue), QString::fromUtf8(c.postgres));
    }
}

TEST(PostgresDialect, TellsTheStatementsThatChangeTheCatalogue) {
    EXPECT_TRUE(ado::postgresChangesCatalogue(QStringLiteral("  create table t (a int)")));
    EXPECT_TRUE(ado::postgresChangesCatalogue(QStringLiteral("-- nota\nDROP TABLE t")));
    EXPECT_TRUE(ado::postgresChangesCatalogue(QStringLiteral("ALTER TABLE t ADD b INT")));
    EXPECT_FALSE(ado::postgresChangesCatalogue(QStringLiteral("SELECT 'CREATE' FROM t")));
    EXPECT_FALSE(ado::postgresChangesCatalogue(QStringLiteral("UPDATE t SET a = 1")));
    EXPECT_FALSE(ado::postgresChangesCatalogue(QString()));
}

}  // namespace
