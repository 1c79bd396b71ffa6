// The grid's page read by exclusion now ends its order with the key: the
// OFFSET form still recognises it and writes the key once, compared as stored.
#include "ado/SqliteDialect.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const ado::UniqueKeyCheck kIdDeT = [](const QString& table, const QString& column) {
    return table.compare(u"T", Qt::CaseInsensitive) == 0 && column.compare(u"ID", Qt::CaseInsensitive) == 0;
};

// A page of 10 rows after 30, as the grid writes it: `orden` on both sides.
QString pagina(const QString& orden, const QString& clave = QStringLiteral("ID")) {
    return "SELECT TOP 10 *  FROM T WHERE " + clave + " NOT IN (SELECT TOP 30 " + clave + " FROM T WHERE A='x'  " + orden +
           ")  and A='x'  " + orden;
}

TEST(SqlitePaging, AnOrderEndedWithTheKeyKeepsTheKeyOnce) {
    struct Caso {
        QString sqlServer;
        std::string sqlite;
    };
    const Caso casos[] = {
        {pagina(" Order by ID"), "SELECT * FROM T WHERE A='x' COLLATE NOCASE ORDER BY ID LIMIT 10 OFFSET 30"},
        {pagina(" Order by [Tabla] Asc , ID"),
         "SELECT * FROM T WHERE A='x' COLLATE NOCASE ORDER BY \"Tabla\" COLLATE NOCASE Asc, ID LIMIT 10 OFFSET 30"},
        {pagina(" Order by  [TC] Desc , [Nro] Asc , [id] ASC", "[ID]"),
         "SELECT * FROM T WHERE A='x' COLLATE NOCASE ORDER BY \"TC\" COLLATE NOCASE Desc , \"Nro\" COLLATE NOCASE Asc, "
         "\"ID\" LIMIT 10 OFFSET 30"},
        // A key ordered downwards keeps its place; the key after it changes nothing.
        {pagina(" Order by ID Desc"), "SELECT * FROM T WHERE A='x' COLLATE NOCASE ORDER BY ID COLLATE NOCASE Desc, ID LIMIT 10 OFFSET 30"},
        // The whole page statement: the outer order, on the derived table's columns, is left to the plain rewrite.
        {"SELECT  [Nro] as [Transmision], ID  FROM (" + pagina(" Order by [Nro] Asc , ID") +
             ") AS Paginacion WHERE A='x'   Order by Paginacion.[Nro] Asc , Paginacion.ID",
         "SELECT  \"Nro\" as \"Transmision\", ID  FROM (SELECT * FROM T WHERE A='x' COLLATE NOCASE ORDER BY \"Nro\" COLLATE "
         "NOCASE Asc, ID LIMIT 10 OFFSET 30) AS Paginacion WHERE A='x' COLLATE NOCASE   Order by Paginacion.\"Nro\" COLLATE "
         "NOCASE Asc , Paginacion.ID COLLATE NOCASE"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ado::toSqliteDialect(c.sqlServer, kIdDeT).toStdString(), c.sqlite) << c.sqlServer.toStdString();

    // Orders that differ between the page and the excluded keys are still refused.
    const QString distintas = "SELECT TOP 10 *  FROM T WHERE ID NOT IN (SELECT TOP 30 ID FROM T  Order by [A] Asc , ID) "
                              " Order by [A] Asc ";
    EXPECT_EQ(ado::toSqliteDialect(distintas, kIdDeT), ado::toSqliteDialect(distintas));
}

}  // namespace
