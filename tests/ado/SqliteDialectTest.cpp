// The SQL Server -> SQLite rewrite: the text it produces, and what the
// statements the program sends return on a SQLite file.
#include "ado/OdbcDiag.h"
#include "ado/SqliteDialect.h"
#include "ado/SqliteKeys.h"
#include "support/TempDb.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Pairs one input in SQL Server text with the exact SQLite text the rewrite must return. The pair
// is compared as std::string, so any difference in spacing or letter case fails the case; an input
// the rewrite must leave alone appears identical in both fields.
struct TextCase {
    // Input as UTF-8 bytes; converted with QString::fromUtf8 before the rewrite.
    const char* sqlServer;
    // Expected output byte for byte, trailing spaces and newlines included.
    const char* sqlite;
};

// Text-only checks with the one-argument rewrite, that is without a key check. This is why the
// first case keeps its NOT IN sub-select with LIMIT, while ReadsAnExclusionPageWithOffset turns
// the same statement into OFFSET.
TEST(SqliteDialect, RewritesText) {
    // Worked example of CHARINDEX with a start: SUBSTR cuts the text at MAX(start, 1) and INSTR
    // searches the rest. Adding start - 1 maps the hit back to a position in the whole text.
    // NULLIF turns a miss (0) into NULL, so the sum stays NULL and IFNULL gives 0; without it a
    // miss from start 3 would read 0 + 3 - 1 = 2. A start that is neither a number nor a name is
    // bound once as cix_s in a sub-select.
    const TextCase cases[] = {
        // TOP becomes LIMIT at the end of its own SELECT, a sub-select's inside its parentheses.
        {"SELECT TOP 100 * FROM T WHERE ID NOT IN (SELECT TOP 200 ID FROM T WHERE A='x' ORDER BY B) and A='x' ORDER BY B",
         "SELECT * FROM T WHERE ID NOT IN (SELECT ID FROM T WHERE A='x' COLLATE NOCASE ORDER BY B COLLATE NOCASE "
         "LIMIT 200) and A='x' COLLATE NOCASE ORDER BY B COLLATE NOCASE LIMIT 100"},
        {"SELECT TOP 1  * FROM MA_CUENTAS WHERE LTRIM(RTRIM(Codigo)) ='1.01'",
         "SELECT * FROM MA_CUENTAS WHERE LTRIM(RTRIM(Codigo)) ='1.01' COLLATE NOCASE LIMIT 1"},
        {"select top 1 * from ta_usuarios where ltrim(rtrim(nombre)) ='juan' ",
         "select * from ta_usuarios where ltrim(rtrim(nombre)) ='juan' COLLATE NOCASE LIMIT 1 "},
        {"select top (5) a from t", "select a from t LIMIT 5"},
        {"SELECT DISTINCT TOP 3 a FROM t ORDER BY a DESC, b", "SELECT DISTINCT a FROM t ORDER BY a COLLATE NOCASE DESC, b COLLATE NOCASE LIMIT 3"},
        {"SELECT TOP 10 PERCENT * FROM t", "SELECT TOP 10 PERCENT * FROM t"},
        {"SELECT TOP 100 PERCENT * FROM t", "SELECT * FROM t"},
        {"SELECT a, COUNT(*) FROM t GROUP BY a HAVING COUNT(*) > 1 ORDER BY a",
         "SELECT a, COUNT(*) FROM t GROUP BY a COLLATE NOCASE HAVING COUNT(*) > 1 ORDER BY a COLLATE NOCASE"},
        {"SELECT TOP 1 a FROM t; SELECT TOP 2 b FROM u", "SELECT a FROM t LIMIT 1; SELECT b FROM u LIMIT 2"},
        {"SELECT TOP 1 a FROM t\nSELECT TOP 2 b FROM u", "SELECT a FROM t LIMIT 1\nSELECT b FROM u LIMIT 2"},
        // In a UNION each TOP limits its own SELECT; an ORDER BY at the end orders the whole.
        {"SELECT TOP 2 a FROM t UNION SELECT TOP 1 b FROM u",
         "SELECT * FROM (SELECT a FROM t LIMIT 2) UNION SELECT * FROM (SELECT b FROM u LIMIT 1)"},
        {"SELECT TOP 2 a FROM t UNION ALL SELECT b FROM u ORDER BY 1",
         "SELECT * FROM (SELECT a FROM t LIMIT 2) UNION ALL SELECT b FROM u ORDER BY 1 COLLATE NOCASE"},
        {"SELECT a FROM t EXCEPT SELECT DISTINCT TOP 3 b FROM u ",
         "SELECT a FROM t EXCEPT SELECT * FROM (SELECT DISTINCT b FROM u LIMIT 3) "},
        {"SELECT TOP 5 a FROM t -- TOP 5 LEN(x)\n", "SELECT a FROM t LIMIT 5 -- TOP 5 LEN(x)\n"},
        {"SELECT MAX(X) AS MAYOR FROM T", "SELECT MAX(X) AS MAYOR FROM T"},
        {"SELECT a FROM t ORDER BY b COLLATE BINARY", "SELECT a FROM t ORDER BY b COLLATE BINARY"},
        // A literal with a collation of its own keeps it alone; rewriting the rewrite changes nothing.
        {"SELECT a FROM t WHERE b = 'x' COLLATE BINARY", "SELECT a FROM t WHERE b = 'x' COLLATE BINARY"},
        {"SELECT a FROM t WHERE b = 'x' COLLATE NOCASE", "SELECT a FROM t WHERE b = 'x' COLLATE NOCASE"},
        // Nothing inside quotes is touched; brackets become SQLite's double quotes.
        {"SELECT 'TOP 5 LEN(x) dbo.T [a] 05/03/2026' FROM t", "SELECT 'TOP 5 LEN(x) dbo.T [a] 05/03/2026' FROM t"},
        {"UPDATE T SET [Nro Asiento] = 1 WHERE [a]]b] = 2 AND \"c\" = 3",
         "UPDATE T SET \"Nro Asiento\" = 1 WHERE \"a]b\" = 2 AND \"c\" = 3"},
        {"update MV_ASIENTOS set transmision = 0  WHERE CUENTA = '1.01' AND SECUENCIA = 3 AND [NUMERO ASIENTO] = 7",
         "update MV_ASIENTOS set transmision = 0  WHERE CUENTA = '1.01' COLLATE NOCASE AND SECUENCIA = 3 AND "
         "\"NUMERO ASIENTO\" = 7"},
        {"SELECT 'it''s' FROM t WHERE a = N'x'", "SELECT 'it''s' FROM t WHERE a = 'x' COLLATE NOCASE"},
        // A name or text right after another stays apart (SQL Server reads the second as an alias);
        // an unclosed name stays unclosed.
        {"SELECT [id][Codigo], N'a'N'b', [x]\"y\" FROM t", "SELECT \"id\" \"Codigo\", 'a' 'b', \"x\" \"y\" FROM t"},
        {"SELECT a FROM [t", "SELECT a FROM \"t"},
        // What the rewrite adds never runs into the word after it.
        {"SELECT a FROM t WHERE a='x'AND b=1 ORDER BY [a]DESC, b",
         "SELECT a FROM t WHERE a='x' COLLATE NOCASE AND b=1 ORDER BY \"a\" COLLATE NOCASE DESC, b COLLATE NOCASE"},
        // An order ends where the next statement begins.
        {"SELECT a FROM t ORDER BY a SELECT TOP 1 * FROM T UNION SELECT * FROM U",
         "SELECT a FROM t ORDER BY a COLLATE NOCASE SELECT * FROM (SELECT * FROM T LIMIT 1) UNION SELECT * FROM U"},
        {"SELECT a FROM t GROUP BY a\nUPDATE T SET b = 1", "SELECT a FROM t GROUP BY a COLLATE NOCASE\nUPDATE T SET b = 1"},
        {"SELECT TOP 10 * FROM [A]SELECT TOP 2 * FROM T UNION SELECT * FROM U",
         "SELECT * FROM \"A\" LIMIT 10 SELECT * FROM (SELECT * FROM T LIMIT 2) UNION SELECT * FROM U"},
        // CONVERT
        {"SELECT CONVERT(NVARCHAR,[Fecha],103) AS [Fecha] FROM T", "SELECT strftime('%d/%m/%Y', \"Fecha\") AS \"Fecha\" FROM T"},
        {"SELECT convert( varchar(10) , f , 103 ) FROM T", "SELECT strftime('%d/%m/%Y', f) FROM T"},
        {"SELECT CONVERT(NVARCHAR, x), CONVERT(INT, y), CONVERT(VARCHAR(3), z) FROM T",
         "SELECT CAST(x AS TEXT), CAST(y AS INTEGER), SUBSTR(CAST(z AS TEXT), 1, 3) FROM T"},
        {"SELECT CONVERT(VARCHAR(10), f, 120), CONVERT(NVARCHAR, ISNULL(a, 0)), CONVERT(DATETIME, '31/12/2025', 103)",
         "SELECT SUBSTR(strftime('%Y-%m-%d %H:%M:%S', f), 1, 10), CAST(IFNULL(a, 0) AS TEXT), datetime('2025-12-31')"},
        {"SELECT CONVERT(XML, x) FROM T", "SELECT CONVERT(XML, x) FROM T"},
        {"SELECT CONVERT(dbo.varchar(6), f) FROM T", "SELECT SUBSTR(CAST(f AS TEXT), 1, 6) FROM T"},
        // Functions
        {"SELECT LEN(a), ISNULL(b,0), SUBSTRING(c,1,2), GETDATE(), CHARINDEX('-', d) FROM t",
         "SELECT LENGTH(RTRIM(a)), IFNULL(b,0), SUBSTR(c,1,2), datetime('now','localtime'), INSTR(d, '-') FROM t"},
        {"SELECT CHARINDEX('-', d, 3) FROM t", "SELECT IFNULL(NULLIF(INSTR(SUBSTR(d, MAX(3, 1)), '-'), 0) + MAX(3, 1) - 1, 0) FROM t"},
        {"SELECT CHARINDEX('-', d, CHARINDEX('-', d) + 1) FROM t",
         "SELECT (SELECT IFNULL(NULLIF(INSTR(SUBSTR(d, cix_s), '-'), 0) + cix_s - 1, 0) FROM (SELECT MAX(INSTR(d, '-') + 1, "
         "1) AS cix_s)) FROM t"},
        {"SELECT LEN FROM t", "SELECT LEN FROM t"},
        // A call left open stays open, for the engine to refuse as SQL Server does.
        {"SELECT a FROM t WHERE b = LEN ( 'x'", "SELECT a FROM t WHERE b = LEN ( 'x'"},
        {"SELECT CHARINDEX('-', d", "SELECT CHARINDEX('-', d"},
        {"SELECT CONVERT(INT, y", "SELECT CONVERT(INT, y"},
        // DELETE without FROM, the dbo owner
        {"DELETE AUX_MV_APLICACION_TR WHERE IDAPLICACION=5", "DELETE FROM AUX_MV_APLICACION_TR WHERE IDAPLICACION=5"},
        {"DELETE dbo.T WHERE a=1", "DELETE FROM T WHERE a=1"},
        {"delete T from T where a=1", "delete from T where a=1"},
        {"DELETE FROM T", "DELETE FROM T"},
        {"ALTER TABLE dbo.MV_ASIENTOS ADD TRANSMISION2 int Not Null  CONSTRAINT DF_MV_ASIENTOS_TRANSMISION2 DEFAULT (0)",
         "ALTER TABLE MV_ASIENTOS ADD TRANSMISION2 int Not Null  CONSTRAINT DF_MV_ASIENTOS_TRANSMISION2 DEFAULT (0)"},
        {"SELECT [dbo].[T].a FROM [dbo].[T]", "SELECT \"T\".a FROM \"T\""},
        // Day-month-year literals become ISO text; other texts stay.
        {"INSERT INTO T VALUES ('31/12/2025', '31-12-2025', '1/2/25', '1/2/75', '05/03/2026 10:30:00', '5/3/2026 9:05')",
         "INSERT INTO T VALUES ('2025-12-31', '2025-12-31', '2025-02-01', '1975-02-01', '2026-03-05 10:30:00', "
         "'2026-03-05 09:05:00')"},
        {"INSERT INTO T VALUES ('05/03/2026 10:30:00 p.m.', '31/02/2026', '2025', '1.01', '2026-03-05', '05/03/2026 25:00')",
         "INSERT INTO T VALUES ('2026-03-05 22:30:00', '31/02/2026', '2025', '1.01', '2026-03-05', '05/03/2026 25:00')"},
        // Transactions
        {"BEGIN TRANSACTION", "BEGIN"},
        {"COMMIT TRANSACTION", "COMMIT"},
        {"ROLLBACK TRAN", "ROLLBACK"},
        {"begin tran t1", "begin"},
        // Text concatenation
        {"SELECT 'a' + 'b', Codigo + ' - ' + Descripcion, a + 1, '1' + 2 FROM T",
         "SELECT 'a' || 'b', Codigo || ' - ' || Descripcion, a + 1, '1' + 2 FROM T"},
        // Broken text is passed on, not lost.
        {"SELECT (a FROM t", "SELECT (a FROM t"},
        {"SELECT a) FROM t", "SELECT a) FROM t"},
        {"SELECT 'abc", "SELECT 'abc"},
        {"", ""},
    };
    // Streaming c.sqlServer after the expectation names the failing input in gtest's message, so
    // one bad row does not hide the others.
    for (const TextCase& c : cases) {
        // Both sides are compared as UTF-8 std::string, which keeps the message readable and makes
        // the check exact.
        EXPECT_EQ(ado::toSqliteDialect(QString::fromUtf8(c.sqlServer)).toStdString(), c.sqlite) << c.sqlServer;
    }
}

// CONVERT's style and length are whole numbers alone: anything written beside
// them (here after a NUL, where Qt's number reading stops) keeps the call as written.
TEST(SqliteDialect, ConvertKeepsWhatFollowsItsStyleOrLength) {
    // A one-character string holding U+0000, placed inside the CONVERT arguments below.
    const QString nul(QChar(0));
    // The first statement puts the NUL right after the style 103, the second right after the
    // length 3. In both, the text after the NUL must not be read as part of the number.
    for (const QString& sql : {QStringLiteral("SELECT CONVERT(DATE, f, 103") + nul + QStringLiteral("[x]) FROM T"),
                               QStringLiteral("SELECT CONVERT(VARCHAR(3") + nul + QStringLiteral("[x]), f) FROM T")}) {
        // The one-argument rewrite; no key check is involved here.
        const QString out = ado::toSqliteDialect(sql);
        // "x" shows that the bracket rule still ran on the text after the NUL. Finding the NUL in
        // the output shows that nothing after the number was dropped.
        EXPECT_TRUE(out.contains(QStringLiteral("\"x\"")) && out.contains(nul)) << out.toStdString();
    }
}

// The first column of the first row of a statement rewritten and run on `db`.
long long firstValue(sqlite3* db, const QString& sqlServer) {
    // The rewritten text goes to SQLite as UTF-8. With length -1, sqlite3_prepare_v2 reads up to
    // the terminating NUL and compiles only the first statement; the tail is ignored.
    const QByteArray sql = ado::toSqliteDialect(sqlServer).toUtf8();
    sqlite3_stmt* st = nullptr;
    // Value returned when the statement does not prepare or yields no row. ADD_FAILURE then marks
    // the test failed without stopping it.
    long long v = -99;
    // The && short-circuits, so sqlite3_step runs only on a prepared statement. A step that ends
    // with SQLITE_DONE (no row) also counts as a failure.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    else
        ADD_FAILURE() << sql.constData() << ": " << sqlite3_errmsg(db);
    // Runs on both paths. When prepare failed, st is still nullptr, and sqlite3_finalize on a null
    // statement does nothing.
    sqlite3_finalize(st);
    return v;
}

// CHARINDEX with a start position, as SQL Server counts; nested calls keep the
// statement about as long as written (a start other than a number or a name
// is written once).
TEST(SqliteDialect, CharIndexFromAStartPosition) {
    // An empty in-memory database is enough: every CHARINDEX here works on literals.
    sqlite3* db = nullptr;
    // ASSERT returns from the test if the open fails, so db is never used unopened.
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Captures the handle by value; every call runs on the same connection.
    const auto value = [db](const QString& sqlServer) { return firstValue(db, sqlServer); };
    // 'hola mundo' has 'o' at 2 and 10. From 3, SUBSTR gives 'la mundo', where INSTR finds 'o' at
    // 8, and 8 + 3 - 1 = 10.
    EXPECT_EQ(value("SELECT CHARINDEX('o', 'hola mundo', 3)"), 10);
    // From 2, SUBSTR gives 'ola mundo', INSTR gives 1, and 1 + 2 - 1 = 2, so a hit right at the
    // start is counted.
    EXPECT_EQ(value("SELECT CHARINDEX('o', 'hola mundo', 2)"), 2);
    // MAX(-4, 1) is 1, so the whole text is searched: INSTR gives 2, and 2 + 1 - 1 = 2. A start
    // below 1 acts as the first character.
    EXPECT_EQ(value("SELECT CHARINDEX('o', 'hola mundo', -4)"), 2);
    // INSTR gives 0; NULLIF makes it NULL, the sum stays NULL, and IFNULL returns 0.
    EXPECT_EQ(value("SELECT CHARINDEX('z', 'hola mundo', 1)"), 0);
    // The inner call gives 2, so the outer one starts at 3 and finds 10. The start here is an
    // expression, which takes the cix_s form.
    EXPECT_EQ(value("SELECT CHARINDEX('o', 'hola mundo', CHARINDEX('o', 'hola mundo', 1) + 1)"), 10);

    // Each pass wraps the previous text as the start of a new CHARINDEX, building 40 levels. Every
    // level yields 2: the innermost starts at 1 and finds 2, and a start of 2 again finds 2.
    QString nested = "1";
    for (int i = 1; i <= 40; ++i) {
        nested = "CHARINDEX('o', 'hola mundo', " + nested + ")";
        if (i == 5) {  // SQLite's parser takes no deeper nesting
            EXPECT_EQ(value("SELECT " + nested), 2);
        }
    }
    // If a start expression were written twice per level, the text would double at each of the 40
    // levels. Staying under eight times the input rules that growth out.
    EXPECT_LT(ado::toSqliteDialect("SELECT " + nested).size(), 8 * nested.size());
    // Closes the in-memory database; it is not reused.
    sqlite3_close(db);
}

// A "--" comment that ends an argument ends at its line break: the rest of the
// call, moved after the argument, must not fall into the comment.
TEST(SqliteDialect, AnArgumentEndingInACommentKeepsItsLineBreak) {
    // A fresh in-memory database for literal-only statements.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Each case pairs a statement whose arguments end in "--" comments with the first value it
    // must return.
    const struct {
        const char* sqlServer;
        long long value;
    } cases[] = {
        {"SELECT CHARINDEX('o' -- lo buscado\n, 'hola mundo' -- donde\n)", 2},
        {"SELECT CHARINDEX('o', 'hola mundo' -- donde\n, 3 -- desde\n)", 10},
        {"SELECT CHARINDEX('o', 'hola mundo', LEN('abc') -- desde\n)", 10},
        {"SELECT CONVERT(INT, '42' -- el texto\n)", 42},
    };
    // A wrong result or a failed prepare names the statement. firstValue's failure sentinel never
    // equals an expected value.
    for (const auto& c : cases) EXPECT_EQ(firstValue(db, QString::fromUtf8(c.sqlServer)), c.value) << c.sqlServer;
    // INSTR takes the arguments in the opposite order, so X moves in front of 'a'. Its comment
    // keeps the line break, which puts ", 'a')" on the next line instead of inside the comment.
    EXPECT_EQ(ado::toSqliteDialect("SELECT CHARINDEX('a', X -- donde\n) FROM T").toStdString(),
              "SELECT INSTR(X -- donde\n, 'a') FROM T");
    // Closes the database opened above.
    sqlite3_close(db);
}

// ---------------------------------------------------------------------------
// The grid's page read by exclusion, read with OFFSET when that is the same rows.

// The page of n rows after the first k keys, as the grid writes it: the
// sub-select's condition `keysWhere` ("" or "WHERE c"), the page's own `pageAnd`
// ("" or " and c").
QString exclusion(const QString& keysWhere, const QString& pageAnd, const QString& order, const QString& table = "T",
                  const QString& key = "ID") {
    // TOP 10 and TOP 30 are fixed, so a statement read with OFFSET comes out as LIMIT 10 OFFSET
    // 30. keysWhere goes between table and order in the sub-select, and pageAnd follows its
    // closing parenthesis. With everything empty except the order, both conditions are absent and
    // only the order repeats.
    return "SELECT TOP 10 *  FROM " + table + " WHERE " + key + " NOT IN (SELECT TOP 30 " + key + " FROM " + table + " " +
           keysWhere + " " + order + ") " + pageAnd + " " + order;
}

// Reports only column ID of table T as unique, in any letter case, so "[t]" with "id" passes as
// well. Any other table or column is treated as not unique, which keeps those statements in their
// NOT IN form.
const ado::UniqueKeyCheck kIdOfT = [](const QString& table, const QString& column) {
    // Qt's compare returns 0 on a match; the u"" literals are UTF-16, the same as QString.
    return table.compare(u"T", Qt::CaseInsensitive) == 0 && column.compare(u"ID", Qt::CaseInsensitive) == 0;
};

// The sub-select's TOP becomes OFFSET and the page's TOP becomes LIMIT, so TOP 100 after TOP 200
// reads LIMIT 100 OFFSET 200. The key is appended as the last sort column, so rows tied on the
// written order keep one order from page to page.
TEST(SqliteDialect, ReadsAnExclusionPageWithOffset) {
    // std::string fields, so that exclusion(...).toStdString() can be joined into a case.
    struct PageCase {
        std::string sqlServer, sqlite;
    };
    // The first row is the RewritesText input: with kIdOfT the NOT IN disappears, and the
    // sub-select's WHERE becomes the page's only WHERE.
    const PageCase cases[] = {
        {"SELECT TOP 100 * FROM T WHERE ID NOT IN (SELECT TOP 200 ID FROM T WHERE A='x' ORDER BY B) and A='x' ORDER BY B",
         "SELECT * FROM T WHERE A='x' COLLATE NOCASE ORDER BY B COLLATE NOCASE, ID LIMIT 100 OFFSET 200"},
        // No order: SQL Server's TOP follows the clustered key.
        {"SELECT TOP 100 *  FROM T WHERE ID NOT IN (SELECT TOP 0 ID FROM T   ) ", "SELECT * FROM T ORDER BY ID LIMIT 100 OFFSET 0"},
        // The search first on the page, last in the sub-select; a BETWEEN's AND is no separator.
        {"SELECT TOP 10 *  FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T WHERE F BETWEEN 1 AND 5 AND N=N'a'  AND  "
         "CONVERT(NVARCHAR,[Tabla]) LIKE '%A%' Order by [Tabla] Desc ) and  CONVERT(NVARCHAR,[Tabla]) LIKE '%A%' and F "
         "BETWEEN 1 AND 5 AND N=N'a'   Order by [Tabla] Desc ",
         "SELECT * FROM T WHERE F BETWEEN 1 AND 5 AND N='a' COLLATE NOCASE  AND  CAST(\"Tabla\" AS TEXT) LIKE '%A%' "
         "ORDER BY \"Tabla\" COLLATE NOCASE Desc, ID LIMIT 10 OFFSET 30"},
        // Owner, brackets and letter case of the names; several columns.
        {"select top 5 * from dbo.T where [ID] not in (select top 5 id from [t] order by [Nro] Asc , [TC] Desc ) order by "
         "[Nro] Asc , [TC] Desc ",
         "SELECT * FROM T ORDER BY \"Nro\" COLLATE NOCASE Asc , \"TC\" COLLATE NOCASE Desc, \"ID\" LIMIT 5 OFFSET 5"},
        // The whole page statement of the grid: only the derived table changes.
        {"SELECT  [Nro] as [Transmision], ID  FROM (" + exclusion("WHERE NRO='5' ", " and NRO='5' ", " Order by [Nro] Asc ").toStdString() +
             ") AS Paginacion WHERE NRO='5'   Order by [Nro] Asc ",
         "SELECT  \"Nro\" as \"Transmision\", ID  FROM (SELECT * FROM T WHERE NRO='5' COLLATE NOCASE ORDER BY \"Nro\" "
         "COLLATE NOCASE Asc, ID LIMIT 10 OFFSET 30) AS Paginacion WHERE NRO='5' COLLATE NOCASE   Order by \"Nro\" COLLATE "
         "NOCASE Asc "},
    };
    // The two-argument rewrite with kIdOfT; the input goes back to a QString for the call.
    for (const PageCase& c : cases) {
        // Exact text match; the failure message shows the input.
        EXPECT_EQ(ado::toSqliteDialect(QString::fromStdString(c.sqlServer), kIdOfT).toStdString(), c.sqlite) << c.sqlServer;
    }
}

// Each statement must rewrite exactly as it does without a key check. A rejected shape therefore
// falls back to the plain rewrite, NOT IN kept, and never to an error or a partial OFFSET form.
TEST(SqliteDialect, LeavesEveryOtherShapeAsItWas) {
    // A search as the grid writes it; CONVERT inside it must match on both sides like any other
    // condition.
    const QString x = " CONVERT(NVARCHAR,[Tabla]) LIKE '%A%'";
    // The order shared by both halves of each exclusion below.
    const QString o = " Order by [Tabla] Asc ";
    // Each entry differs from an accepted shape in one point.
    const QStringList statements = {
        // The search on the page shown: the keys skipped are of the found rows, the page is of all.
        exclusion("WHERE NRO='5'  AND " + x, " and NRO='5' ", o),
        exclusion(" where " + x, "", o),
        // Other table, other key, a key that is not unique.
        exclusion("", "", o, "U"),
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM U) ",
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 Nro FROM T) ",
        exclusion("", "", o, "T", "Nro"),
        // Conditions that differ, or that are no list of ANDs.
        exclusion("WHERE A=1 ", " and A=2 ", o),
        exclusion("WHERE A=1 ", "", o),
        exclusion("", " and A=1 ", o),
        exclusion("WHERE A=1 AND B=2 ", " and A=1 ", o),
        exclusion("WHERE A=1 OR B=2 ", " and A=1 OR B=2 ", o),
        exclusion("WHERE CASE WHEN A=1 AND B=2 THEN 1 END = 1 ", " and CASE WHEN A=1 AND B=2 THEN 1 END = 1 ", o),
        exclusion("WHERE A BETWEEN 1 AND 2 ", " and A BETWEEN 1 ", o),
        exclusion("WHERE A='x' ", " and A='X' ", o),
        // Orders that differ, or that name a column by its number.
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T ORDER BY A) ORDER BY A DESC",
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T ORDER BY A) ",
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T) ORDER BY A",
        exclusion("", "", " ORDER BY 2 "),
        // Anything else around the shape.
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T) -- note",
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T /* note */) ",
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T); SELECT 1",
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T) UNION SELECT TOP 1 * FROM T",
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T GROUP BY ID) ",
        "SELECT TOP 10 * FROM T x WHERE ID NOT IN (SELECT TOP 30 ID FROM T) ",
        "SELECT TOP 10 * FROM other.T WHERE ID NOT IN (SELECT TOP 30 ID FROM other.T) ",
        "SELECT TOP 10 ID FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T) ",
        "SELECT TOP 10 PERCENT * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T) ",
        "SELECT TOP (10) * FROM T WHERE ID NOT IN (SELECT TOP (30) ID FROM T) ",
        "SELECT TOP 10 * FROM T WHERE T.ID NOT IN (SELECT TOP 30 ID FROM T) ",
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T) OR A=1",
        "SELECT TOP 10 * FROM T WHERE ID IN (SELECT TOP 30 ID FROM T) ",
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T WHERE ) ",
        "SELECT TOP 10 * FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T) AND ",
    };
    // Each statement is checked twice: for equality with the plain rewrite, and for the absence of
    // OFFSET.
    for (const QString& s : statements) {
        // QString comparison, so the texts must agree character for character.
        EXPECT_EQ(ado::toSqliteDialect(s, kIdOfT), ado::toSqliteDialect(s)) << s.toStdString();
        // OFFSET is searched as text. It would also be found in a name or a literal, which none of
        // these statements contain.
        EXPECT_FALSE(ado::toSqliteDialect(s, kIdOfT).contains(u"OFFSET")) << s.toStdString();
    }
    // Without a key check nothing is read with OFFSET.
    EXPECT_FALSE(ado::toSqliteDialect(exclusion("", "", o)).contains(u"OFFSET"));
    // The same shape with kIdOfT does give OFFSET. The rejections above are therefore caused by
    // their shapes and not by a key check that never matches.
    EXPECT_TRUE(ado::toSqliteDialect(exclusion("", "", o), kIdOfT).contains(u"OFFSET"));
}

// ---------------------------------------------------------------------------
// Execution: the statements of the program against a small demo database.

const QStringList kFixture = {
    "CREATE TABLE MV_TRANSMISIONES (ID INTEGER PRIMARY KEY, TRANSMISION INTEGER, TIPO VARCHAR(1), FECHA DATE, "
    "HORA VARCHAR(8), ANULADO INTEGER)",
    "INSERT INTO MV_TRANSMISIONES VALUES (1, 10, 'T', '2026-03-05', '10:00:00', 0), "
    "(2, 11, 'R', '2026-03-05', '09:00:00', NULL), (3, 13, 'T', '2026-03-05', '11:00:00', 1), "
    "(4, 12, 'T', '2026-03-06', '08:00:00', 0)",
    "CREATE TABLE MV_TRANSMISIONESLOG (ID INTEGER PRIMARY KEY, NRO INTEGER, NRORECEP INTEGER, TIPO VARCHAR(1), "
    "TABLA VARCHAR(40), TC VARCHAR(2), FECHA DATE, REGISTROS INTEGER, IMPORTE REAL, REGISTROSENVIADOS INTEGER, "
    "IMPORTEENVIADO REAL)",
    "INSERT INTO MV_TRANSMISIONESLOG VALUES (1, 12, NULL, 'T', 'MV_ASIENTOS', 'AS', '2026-03-05', 10, 100.5, NULL, NULL), "
    "(2, 12, NULL, 'T', 'MA_CUENTAS', 'CU', '2026-03-05', 4, 0, NULL, NULL), "
    "(3, 12, NULL, 'T', 'MV_FACTURAS', 'FA', '2026-03-04', 3, 250, NULL, NULL), "
    "(4, 12, NULL, 'T', 'MA_CLIENTES', 'CL', '2026-03-05', 2, 0, NULL, NULL), "
    "(5, 12, NULL, 'T', 'TA_BANCOS', 'BA', '2026-03-01', 1, 0, NULL, NULL), "
    "(6, 40, 12, 'R', 'MV_ASIENTOS', 'AS', '2026-03-05', 9, 90, 10, 100.5), "
    "(7, 13, NULL, 'T', 'MV_PAGOS', 'PA', '2026-03-06', 1, 5, NULL, NULL)",
    "CREATE TABLE MV_ASIENTOS (CUENTA VARCHAR(20), SECUENCIA INTEGER, \"NUMERO ASIENTO\" INTEGER, FECHAHORA DATETIME, "
    "TRANSMISION INTEGER)",
    "INSERT INTO MV_ASIENTOS VALUES ('1.01', 3, 7, '2026-03-05 10:30:00', 12), ('1.01', 3, 8, '2026-03-05 10:31:00', 12), "
    "('1.02', 1, 7, '2026-03-05 10:30:00', 12)",
    "CREATE TABLE AUX_MV_APLICACION_TR (IDAPLICACION INTEGER, TRANSMISION INTEGER)",
    "INSERT INTO AUX_MV_APLICACION_TR VALUES (5, 12), (6, 12)",
    "CREATE TABLE MA_CUENTAS (ID INTEGER PRIMARY KEY, Codigo VARCHAR(20), Descripcion VARCHAR(50))",
    "INSERT INTO MA_CUENTAS VALUES (1, '1.01 ', 'Caja'), (2, '1.02', 'Bancos')",
    "CREATE TABLE ta_usuarios (nombre VARCHAR(20), Administrador INTEGER)",
    "INSERT INTO ta_usuarios VALUES ('ana', 0), ('JUAN ', 1)",
    "CREATE TABLE VT_CLIENTES (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(10), RAZON_SOCIAL VARCHAR(50), "
    "CONTACTO VARCHAR(30), Dada_De_Baja INTEGER)",
    "INSERT INTO VT_CLIENTES VALUES (1, 'C01', 'Delta SA', 'Ana', 0), (2, 'C02', 'alfa srl', 'Luis', 0), "
    "(3, 'C03', 'Beta SA', 'Eva', 1), (4, 'C04', 'Abaco SA', 'Juan', 0), (5, 'C05', 'Gamma SRL', 'Rosa', 0), "
    "(6, 'C06', 'beta sur', 'Marta', 0)",
};

// The grid's page statement, SQL Server form: F, then the page of n rows after
// the first k of the condition W in the order O, then W and O again.
QString gridPage(const QString& fields, const QString& table, const QString& where, const QString& order,
                 const QString& pageFilter, const QString& where2, int n, int k) {
    // Builds the derived table. Its page WHERE starts with the NOT IN, so each further condition
    // is appended with " and ". `where` carries its own WHERE keyword and is reused for the
    // sub-select.
    QString p = " FROM (SELECT TOP " + QString::number(n) + " *  FROM " + table + " WHERE ID NOT IN (SELECT TOP " +
                QString::number(k) + " ID FROM " + table + " " + where + " " + order + ") ";
    // Present when a search covers every page; empty when the search applies only to the page
    // shown, being then only in `where`.
    if (!pageFilter.isEmpty()) p += " and " + pageFilter;
    // The page's copy of the base condition, without the keyword. trimmed() keeps a blank string
    // from adding a bare " and ".
    if (!where2.trimmed().isEmpty()) p += " and " + where2;
    // The order goes inside the derived table as well, so TOP takes its rows in that order;
    // Paginacion names the derived table.
    p += " " + order + ") AS Paginacion ";
    // The outer select filters and orders again, so the rows shown come back in the grid's order.
    return "SELECT  " + fields + " " + p + where + " " + order;
}

// Style 103 writes Fecha as day/month/year. That is why grid rows show 05/03/2026 while the plain
// detail shows 2026-03-05. ID comes last in each row.
const QString kDetailFields =
    "[Nro] as [Transmision], [Tabla], [TC], CONVERT(NVARCHAR,[Fecha],103) AS [Fecha], [Registros], [Importe], ID";
// NRO is an INTEGER column compared with the text '12'; both grid forms still have to match it.
const QString kDetailWhere = "WHERE NRO='12' AND TIPO='T' ";
// The same condition as kDetailWhere without WHERE, for gridPage's where2.
const QString kDetailWhere2 = "NRO='12' AND TIPO='T' ";

// One scenario on a fresh copy of the demo: its expected rows are compared in order, so the order
// of rows is part of the check.
struct RunCase {
    // Shown by SCOPED_TRACE on every failure inside the case.
    const char* name;
    QStringList statements;  // SQL Server text, run in order after the rewrite
    QString check;           // SQLite query read afterwards; empty: the rows of the last statement
    QStringList rows;        // each row's values joined by "|", NULL as "NULL"
};

// Reads every row still pending in q. Statements with no result set, such as UPDATE or DELETE,
// give an empty list.
QStringList rowsOf(QSqlQuery& q) {
    QStringList rows;
    while (q.next()) {
        QStringList values;
        // NULL is written as the word, so a NULL cell differs from an empty text. Numbers come
        // through QVariant::toString, for example 100.5 stays "100.5".
        for (int c = 0; c < q.record().count(); ++c)
            values << (q.isNull(c) ? QStringLiteral("NULL") : q.value(c).toString());
        rows << values.join(u'|');
    }
    return rows;
}

// `offset`: with the key check of the connection, as the program runs them.
QStringList run(const RunCase& c, bool offset) {
    // Function-level statics: the demo file is created and filled once, on the first call, and
    // shared by every later call.
    static const testsupport::TempDb demo;
    // The comma expression runs the fixture statements as part of initializing the static, so they
    // run only once.
    static const bool filled = (demo.exec(kFixture), true);
    EXPECT_TRUE(filled);
    // Each call gets its own file, so an UPDATE, DELETE or ALTER in one case never reaches the
    // next, or the second run of the same case.
    testsupport::TempDb db;  // each case starts from a fresh copy of the demo
    // QFile::copy does not overwrite an existing file, so the copy succeeds only if db.path() does
    // not exist yet.
    EXPECT_TRUE(QFile::copy(demo.path(), db.path()));
    QStringList rows;
    // A unique connection name per call, so Qt's global registry of connections never hands back
    // an earlier one.
    const QString name = QUuid::createUuid().toString();
    {
        // The inner scope destroys conn and every QSqlQuery before removeDatabase; Qt warns about
        // removing a connection that is still in use.
        QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        conn.setDatabaseName(db.path());
        EXPECT_TRUE(conn.open());
        // Reaches the sqlite3 handle under Qt's driver, so the key check reads the same file the
        // statements change.
        auto* lite = static_cast<sqlite3*>(ado::detail::rawHandle(conn.driver()->handle()));
        // Asks this connection's schema, so an OFFSET rewrite depends on the keys actually
        // declared, such as ID INTEGER PRIMARY KEY in MV_TRANSMISIONESLOG.
        const ado::UniqueKeyCheck keys = [lite](const QString& table, const QString& column) {
            return ado::detail::sqliteUniqueKey(lite, table, column);
        };
        // All statements run in order on one connection, so BEGIN and ROLLBACK enclose the DELETE
        // between them.
        for (const QString& s : c.statements) {
            QSqlQuery q(conn);
            // offset chooses the two-argument rewrite, which can read exclusion pages with OFFSET.
            const QString sqlite = offset ? ado::toSqliteDialect(s, keys) : ado::toSqliteDialect(s);
            // A failure is recorded, but the loop goes on, so later statements still run and
            // report.
            if (!q.exec(sqlite)) ADD_FAILURE() << sqlite.toStdString() << ": " << q.lastError().text().toStdString();
            // Overwritten each pass; only the last statement's rows are kept.
            rows = rowsOf(q);
        }
        // The check is written for SQLite and is run as is, without the rewrite.
        if (!c.check.isEmpty()) {
            QSqlQuery q(conn);
            if (!q.exec(c.check)) ADD_FAILURE() << c.check.toStdString() << ": " << q.lastError().text().toStdString();
            rows = rowsOf(q);
        }
        // Closes the connection before the scope ends and conn is destroyed.
        conn.close();
    }
    // With the handle gone, the name can be removed and the file left to TempDb.
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// Each case runs twice, with and without the key check, and must give the same rows both ways. The
// OFFSET reading of a page is thereby held to the NOT IN result.
TEST(SqliteDialect, StatementsReturnWhatSqlServerWould) {
    // The one '=' against [Fecha] is a date literal rewritten to '2026-03-04', so the only row of
    // that day is found. The LIKE patterns contain % and stay as written.
    const QString todos =
        " ( CONVERT(NVARCHAR,[Nro]) LIKE '%04/03/2026%' or  CONVERT(NVARCHAR,[Tabla]) LIKE '%04/03/2026%' or  "
        "CONVERT(NVARCHAR,[TC]) LIKE '%04/03/2026%' or  [Fecha] = '04/03/2026' or  CONVERT(NVARCHAR,[Registros]) LIKE "
        "'%04/03/2026%' or  CONVERT(NVARCHAR,[Importe]) LIKE '%04/03/2026%') ";
    // Matches MV_ASIENTOS and MV_FACTURAS among the rows of transmission 12.
    const QString searchMv = " CONVERT(NVARCHAR,[Tabla]) LIKE '%MV%'";
    // Matches only MA_CUENTAS.
    const QString searchCu = " CONVERT(NVARCHAR,[Tabla]) LIKE '%CU%'";
    // Matches MA_CUENTAS and MA_CLIENTES. SQLite's LIKE ignores ASCII letter case, so the letter
    // case of the pattern does not matter.
    const QString searchMa = " CONVERT(NVARCHAR,[Tabla]) LIKE '%MA%'";
    // Worked example of "grid page 2 ascending": the T rows of 12 sorted by Tabla are MA_CLIENTES,
    // MA_CUENTAS, MV_ASIENTOS, MV_FACTURAS, TA_BANCOS; skipping 2 leaves MV_ASIENTOS and
    // MV_FACTURAS. For VT_CLIENTES the NOCASE order is Abaco, alfa, beta sur, Delta, Gamma, so
    // page 2 is beta sur and Delta SA. Binary order would put the lowercase names last and give
    // Gamma and alfa.
    const RunCase cases[] = {
        // The list of exchanges, with a date as typed and without.
        {"list of a day",
         {"SELECT * FROM MV_TRANSMISIONES WHERE (ANULADO = 0 OR ANULADO IS NULL) AND FECHA='05/03/2026' ORDER BY FECHA,HORA"},
         {},
         {"2|11|R|2026-03-05|09:00:00|NULL", "1|10|T|2026-03-05|10:00:00|0"}},
        {"list of a day typed short",
         {"SELECT * FROM MV_TRANSMISIONES WHERE (ANULADO = 0 OR ANULADO IS NULL) AND FECHA='5-3-26' ORDER BY FECHA,HORA"},
         {},
         {"2|11|R|2026-03-05|09:00:00|NULL", "1|10|T|2026-03-05|10:00:00|0"}},
        {"list of every day",
         {"SELECT * FROM MV_TRANSMISIONES WHERE (ANULADO = 0 OR ANULADO IS NULL) ORDER BY FECHA,HORA"},
         {},
         {"2|11|R|2026-03-05|09:00:00|NULL", "1|10|T|2026-03-05|10:00:00|0", "4|12|T|2026-03-06|08:00:00|0"}},
        // Details of a transmission and of a reception: a text compared with an integer column.
        {"detail of a transmission",
         {"SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='12' AND TIPO='T'"},
         {},
         {"12|MV_ASIENTOS|AS|2026-03-05|10|100.5", "12|MA_CUENTAS|CU|2026-03-05|4|0", "12|MV_FACTURAS|FA|2026-03-04|3|250",
          "12|MA_CLIENTES|CL|2026-03-05|2|0", "12|TA_BANCOS|BA|2026-03-01|1|0"}},
        {"detail of a reception",
         {"SELECT Nro as Transmision, NroRecep as Recepcion, Tabla, TC, Fecha, Registros, Importe, RegistrosEnviados, "
          "ImporteEnviado FROM MV_TRANSMISIONESLOG WHERE NRORECEP ='12' AND TIPO='R'"},
         {},
         {"40|12|MV_ASIENTOS|AS|2026-03-05|9|90|10|100.5"}},
        {"detail with no exchange selected",
         {"SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='' AND TIPO='T'"},
         {},
         {}},
        // Annulment.
        {"record reset by its keys",
         {"update MV_ASIENTOS set transmision = 0  WHERE CUENTA = '1.01' AND SECUENCIA = 3 AND [NUMERO ASIENTO] = 7"},
         "SELECT CUENTA, \"NUMERO ASIENTO\", TRANSMISION FROM MV_ASIENTOS ORDER BY rowid",
         {"1.01|7|0", "1.01|8|12", "1.02|7|12"}},
        {"record reset by a date and time key",
         {"update MV_ASIENTOS set transmision = 0  WHERE FECHAHORA = '05/03/2026 10:31:00'"},
         "SELECT CUENTA, \"NUMERO ASIENTO\", TRANSMISION FROM MV_ASIENTOS ORDER BY rowid",
         {"1.01|7|12", "1.01|8|0", "1.02|7|12"}},
        {"sent application deleted",
         {"DELETE AUX_MV_APLICACION_TR WHERE IDAPLICACION=5"},
         "SELECT IDAPLICACION FROM AUX_MV_APLICACION_TR",
         {"6"}},
        {"transmission marked annulled",
         {"update MV_TRANSMISIONES set anulado = 1 where transmision = 12 and tipo = 'T'"},
         "SELECT ID, ANULADO FROM MV_TRANSMISIONES ORDER BY ID",
         {"1|0", "2|NULL", "3|1", "4|1"}},
        {"reception deletion rolled back",
         {"BEGIN TRANSACTION", "DELETE MV_TRANSMISIONES WHERE TIPO = 'R' AND TRANSMISION = 11", "ROLLBACK TRANSACTION"},
         "SELECT COUNT(*) FROM MV_TRANSMISIONES",
         {"4"}},
        {"reception deletion committed",
         {"BEGIN TRANSACTION", "DELETE MV_TRANSMISIONES WHERE TIPO = 'R' AND TRANSMISION = 11", "COMMIT TRANSACTION"},
         "SELECT COUNT(*) FROM MV_TRANSMISIONES",
         {"3"}},
        // Lookups of the database class.
        {"account by trimmed code", {"SELECT TOP 1  * FROM MA_CUENTAS WHERE LTRIM(RTRIM(Codigo)) ='1.01'"}, {}, {"1|1.01 |Caja"}},
        {"user in any letter case", {"SELECT TOP 1 * FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) ='juan' "}, {}, {"JUAN |1"}},
        {"maximum", {"SELECT MAX(TRANSMISION) AS MAYOR FROM MV_TRANSMISIONES"}, {}, {"13"}},
        {"column added with its default",
         {"ALTER TABLE dbo.MV_ASIENTOS ADD TRANSMISION2 int Not Null  CONSTRAINT DF_MV_ASIENTOS_TRANSMISION2 DEFAULT (0)"},
         "SELECT TRANSMISION2 FROM MV_ASIENTOS",
         {"0", "0", "0"}},
        // The grid: probe, count and pages of the detail.
        {"grid probe",
         {"SELECT TOP 1 Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='12' "
          "AND TIPO='T' "},
         {},
         {"12|MV_ASIENTOS|AS|2026-03-05|10|100.5"}},
        {"grid count with a search",
         {"SELECT " + kDetailFields + " FROM MV_TRANSMISIONESLOG " + kDetailWhere + " and " + searchMa},
         {},
         {"12|MA_CUENTAS|CU|05/03/2026|4|0|2", "12|MA_CLIENTES|CL|05/03/2026|2|0|4"}},
        {"grid count(*) with a search",
         {"SELECT COUNT(*) FROM MV_TRANSMISIONESLOG " + kDetailWhere + " and " + searchMa},
         {},
         {"2"}},
        {"grid page 2 ascending",
         {gridPage(kDetailFields, "MV_TRANSMISIONESLOG", kDetailWhere, " Order by [Tabla] Asc ", {}, kDetailWhere2, 2, 2)},
         {},
         {"12|MV_ASIENTOS|AS|05/03/2026|10|100.5|1", "12|MV_FACTURAS|FA|04/03/2026|3|250|3"}},
        {"grid page 2 descending, search over all pages",
         {gridPage(kDetailFields, "MV_TRANSMISIONESLOG", kDetailWhere + " AND " + searchMv, " Order by [Tabla] Desc ",
                   searchMv, kDetailWhere2, 1, 1)},
         {},
         {"12|MV_ASIENTOS|AS|05/03/2026|10|100.5|1"}},
        {"grid page 1, search on the page shown",
         {gridPage(kDetailFields, "MV_TRANSMISIONESLOG", kDetailWhere + " AND " + searchCu, " Order by [Tabla] Asc ", {},
                   kDetailWhere2, 2, 0)},
         {},
         {"12|MA_CUENTAS|CU|05/03/2026|4|0|2"}},
        {"grid search of a date in every column",
         {gridPage(kDetailFields, "MV_TRANSMISIONESLOG", kDetailWhere + " AND " + todos, {}, todos, kDetailWhere2, 100, 0)},
         {},
         {"12|MV_FACTURAS|FA|04/03/2026|3|250|3"}},
        {"grid page 2 in the statement's own order",
         {gridPage("[CODIGO], [RAZON_SOCIAL], ID", "VT_CLIENTES", "WHERE Dada_De_Baja = 0 ", " ORDER BY RAZON_SOCIAL ", {},
                   "Dada_De_Baja = 0 ", 2, 2)},
         {},
         {"C06|beta sur|6", "C01|Delta SA|1"}},
        // The lookup service.
        {"lookup from a definition",
         {"SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL"},
         {},
         {"Abaco SA|C04|Juan", "alfa srl|C02|Luis", "beta sur|C06|Marta", "Delta SA|C01|Ana", "Gamma SRL|C05|Rosa"}},
        {"lookup with the caller's condition",
         {"SELECT TOP 2 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE  (Dada_De_Baja = 1 OR CODIGO >= 'c05')  ORDER "
          "BY RAZON_SOCIAL"},
         {},
         {"Beta SA|C03|Eva", "beta sur|C06|Marta"}},
        {"lookup narrowed in the list",
         {"SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0  and RAZON_SOCIAL like "
          "'b%' ORDER BY RAZON_SOCIAL"},
         {},
         {"beta sur|C06|Marta"}},
        {"lookup of a table's columns", {"select top 1 * from VT_CLIENTES"}, {}, {"1|C01|Delta SA|Ana|0"}},
    };
    // Cases run in array order; each one starts from its own copy, so the order does not affect
    // results.
    for (const RunCase& c : cases) {
        // Adds the case name to every failure reported within this iteration.
        SCOPED_TRACE(c.name);
        // Plain rewrite: NOT IN sub-selects are kept.
        EXPECT_EQ(run(c, false), c.rows);
        // With the connection's key check, exclusion pages on a unique ID read with OFFSET and
        // must return the same rows.
        EXPECT_EQ(run(c, true), c.rows);
    }
}

}  // namespace
