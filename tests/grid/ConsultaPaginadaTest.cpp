// The paged grid's statements, built as text: alias map, WHERE clause, outer
// field list, page clause in both forms, ordering clause, probe and count.
#include "grid/ConsultaPaginada.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace kvgrid;

namespace {

const QString kDetalle = QStringLiteral(
    "SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'  ");
const QString kCampos = QStringLiteral(
    "[Transmision], [Tabla], [TC], CONVERT(NVARCHAR,[Fecha],103) AS [Fecha], [Registros], [Importe], ID");

}  // namespace

TEST(MapaAlias, ReadsEveryPairAndEndsWithAnEmptyEntry) {
    struct Caso {
        const char* sql;
        std::vector<std::pair<const char*, const char*>> pares;
    };
    const std::vector<Caso> casos = {
        {"SELECT Nro as Transmision, Tabla FROM T ", {{"[Nro]", "[Transmision]"}}},
        {"SELECT [Cod] as [Código], Nombre FROM T ", {{"[Cod]", "[Código]"}}},
        {"SELECT Cod, Nombre FROM T ", {}},
        {"SELECT a AS b, c as d FROM T ", {{"[a]", "[b]"}, {"[c]", "[d]"}}},
        {"SELECT x,y as z FROM T ", {{"[y]", "[z]"}}},
        // A pair written with two blanks cannot be taken out: the scan stops there.
        {"SELECT a as b, c as  d, e as f FROM T ", {{"[a]", "[b]"}, {"[c]", "[d]"}}},
    };
    for (const Caso& c : casos) {
        MapaAlias m;
        m.construir(QString::fromUtf8(c.sql));
        ASSERT_EQ(m.entradas().size(), c.pares.size() + 1) << c.sql;
        for (size_t i = 0; i < c.pares.size(); ++i) {
            EXPECT_EQ(m.entradas()[i].expresion, QString::fromUtf8(c.pares[i].first)) << c.sql;
            EXPECT_EQ(m.entradas()[i].alias, QString::fromUtf8(c.pares[i].second)) << c.sql;
        }
        EXPECT_TRUE(m.entradas().back().expresion.isEmpty());
        EXPECT_TRUE(m.entradas().back().alias.isEmpty());
    }
}

TEST(MapaAlias, EquiCampoLooksUpBothWaysWithoutCase) {
    MapaAlias m;
    m.construir(kDetalle);
    EXPECT_EQ(m.EquiCampo("[transmision]", false), "[Nro]");
    EXPECT_EQ(m.EquiCampo("[Nro]", true), "[Transmision]");
    EXPECT_EQ(m.EquiCampo("[Tabla]", false), "[Tabla]");
    EXPECT_EQ(m.EquiCampo("[Tabla]", true), "[Tabla]");
    // The first match wins.
    m.agregar("[Otro]", "[Transmision]");
    EXPECT_EQ(m.EquiCampo("[TRANSMISION]", false), "[Nro]");
}

TEST(ConsultaPaginada, TableNames) {
    EXPECT_EQ(tablaConsulta(kDetalle), "MV_TRANSMISIONESLOG");
    EXPECT_EQ(tablaPagina("select * from Cuentas where x=1"), "Cuentas");
}

TEST(ConsultaPaginada, WhereClause) {
    const QString x = QStringLiteral(" CONVERT(NVARCHAR,[Tabla]) LIKE '%A%'");
    EXPECT_EQ(clausulaWhere("SELECT * FROM T ", ""), "");
    EXPECT_EQ(clausulaWhere("SELECT * FROM T ", x), " where " + x);
    EXPECT_EQ(clausulaWhere(kDetalle, ""), "WHERE NRO='5' AND TIPO='T'  ");
    EXPECT_EQ(clausulaWhere("SELECT * FROM T WHERE A=1 ORDER BY B ", x), "WHERE A=1 " + QStringLiteral(" AND ") + x);
    EXPECT_EQ(clausulaWhere("SELECT * FROM T where A=1 order by B ", ""), "where A=1 ");
}

TEST(ConsultaPaginada, OuterFieldListSelectsAliasedColumnsByTheirExpression) {
    MapaAlias m;
    m.construir(kDetalle);
    const QString esperado = QStringLiteral(
        "[Nro] as [Transmision], [Tabla], [TC], CONVERT(NVARCHAR,[Fecha],103) AS [Fecha], [Registros], [Importe], ID");
    EXPECT_EQ(listaCamposExterna("", kCampos, m), esperado);
    EXPECT_EQ(listaCamposExterna("  ", kCampos, m), esperado);
    EXPECT_EQ(listaCamposExterna("[Tabla], [Transmision], ID", kCampos, m), "[Tabla], [Nro] as [Transmision], ID");
}

// The page statement as the concatenation of the pieces of each form.
TEST(ConsultaPaginada, PageStatementInBothForms) {
    MapaAlias m;
    m.construir(kDetalle);
    const QString f = listaCamposExterna("", kCampos, m);
    const QString t = QStringLiteral("MV_TRANSMISIONESLOG");
    const QString w = clausulaWhere(kDetalle, "");
    const QString w2 = QStringLiteral("NRO='5' AND TIPO='T'  ");
    struct Caso {
        long pagina;
        const char* k;
        bool oracle;
    };
    for (const Caso c : {Caso{3, "200", false}, Caso{1, "0", false}, Caso{3, "200", true}, Caso{1, "0", true}}) {
        DatosPagina d{kDetalle, "ID", 100, c.pagina, w, "", "", 2, c.oracle};
        const QString k = QString::fromLatin1(c.k);
        QString p;
        if (!c.oracle)
            p = " FROM (SELECT TOP " + QStringLiteral("100") + " *  FROM " + t + " WHERE " + "ID" + " NOT IN (SELECT TOP " + k +
                " " + "ID" + " FROM " + t + " " + w + " " + "" + ") " + " and " + w2 + " " + "" + ") AS Paginacion ";
        else
            p = " FROM (SELECT *  FROM " + t + " WHERE ROWNUM<=" + "100" + " AND " + "ID" + " NOT IN (SELECT " + "ID" +
                " FROM " + t + " " + w + " AND " + " ROWNUM<=" + k + " " + "" + ") " + " and " + w2 + " " + "" +
                ")  Paginacion ";
        EXPECT_EQ(clausulaPagina(d), p) << c.pagina << c.oracle;
        EXPECT_EQ(sentenciaPagina(f, d), "SELECT " + QStringLiteral(" ") + f + " " + p + w + " " + "") << c.pagina;
    }
}

TEST(ConsultaPaginada, PageClauseWithSearchOrderAndEmptyKey) {
    const QString sql = QStringLiteral("SELECT * FROM Cuentas  ");
    const QString x = QStringLiteral(" CONVERT(NVARCHAR,[Nombre]) LIKE '%caja%'");
    const QString o = QStringLiteral(" Order by [Nombre] Asc ");
    const QString w = clausulaWhere(sql, x);
    ASSERT_EQ(w, " where " + x);

    // All pages: the search is part of the page's own condition; the key defaults to ID.
    DatosPagina d{sql, "", 50, 2, w, o, x, 2, false};
    EXPECT_EQ(clausulaPagina(d), " FROM (SELECT TOP 50 *  FROM Cuentas WHERE ID NOT IN (SELECT TOP 50 ID FROM Cuentas " + w +
                                     " " + o + ") " + " and " + x + " " + o + ") AS Paginacion ");
    EXPECT_EQ(d.primaryKey, "ID");

    // Current page only: the page is cut from the unfiltered rows.
    DatosPagina d1{sql, "Codigo", 50, 2, w, o, x, 1, false};
    EXPECT_EQ(clausulaPagina(d1), " FROM (SELECT TOP 50 *  FROM Cuentas WHERE Codigo NOT IN (SELECT TOP 50 Codigo FROM Cuentas " +
                                      w + " " + o + ") " + " " + o + ") AS Paginacion ");

    // Oracle with no WHERE of its own opens one for ROWNUM.
    DatosPagina d2{sql, "ID", 10, 1, "", "", "", 2, true};
    EXPECT_EQ(clausulaPagina(d2), " FROM (SELECT *  FROM Cuentas WHERE ROWNUM<=10 AND ID NOT IN (SELECT ID FROM Cuentas " +
                                      QString() + " WHERE " + " ROWNUM<=0" + " " + ") " + " " + ")  Paginacion ");
}

TEST(ConsultaPaginada, OrderingClause) {
    const QString sql = QStringLiteral("SELECT A, B FROM T  ");
    // One column.
    EXPECT_EQ(construirOrderBy(1, 1, "", sql, "[A]"), " Order by [A] Asc ");
    EXPECT_EQ(construirOrderBy(2, 1, " Order by [A] Asc ", sql, "[B]"), " Order by [B] Desc ");
    // Several columns: A asc, then B desc, then A asc again.
    QString o = construirOrderBy(1, 2, "", sql, "[A]");
    EXPECT_EQ(o, " Order by [A] Asc ");
    o = construirOrderBy(2, 2, o, sql, "[B]");
    EXPECT_EQ(o, " Order by [A] Asc , [B] Desc ");
    o = construirOrderBy(1, 2, o, sql, "[A]");
    EXPECT_EQ(o, " Order by  [B] Desc , [A] Asc ");
    // The sole entry changes direction.
    EXPECT_EQ(construirOrderBy(2, 2, " Order by [A] Asc ", sql, "[A]"), " Order by [A] Desc ");
    // Natural: the statement's own tail, or nothing.
    EXPECT_EQ(construirOrderBy(0, 1, " Order by [X] Asc ", "SELECT * FROM T WHERE A=1 ORDER BY B DESC  ", "[A]"),
              " ORDER BY B DESC  ");
    EXPECT_EQ(construirOrderBy(0, 1, " Order by [X] Asc ", sql, "[A]"), "");
    // Keep.
    EXPECT_EQ(construirOrderBy(3, 1, " Order by [X] Asc ", sql, "[A]"), " Order by [X] Asc ");
}

TEST(ConsultaPaginada, ProbeReadsOneRow) {
    EXPECT_EQ(sentenciaSonda(kDetalle),
              "SELECT TOP 1 Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND "
              "TIPO='T'  ");
    EXPECT_EQ(sentenciaSonda("SELECT A FROM T ORDER BY A"), "SELECT TOP 1 A FROM T ");
    EXPECT_EQ(sentenciaSonda("select distinct A from T"), "select distinct TOP 1 A from T");
    EXPECT_EQ(sentenciaSonda("SELECT TOP 5 A FROM T"), "SELECT TOP 5 A FROM T");
    EXPECT_EQ(sentenciaSonda("SELECT A FROM T WHERE B IN (SELECT B FROM U) AND SELECTED=1"),
              "SELECT TOP 1 A FROM T WHERE B IN (SELECT TOP 1 B FROM U) AND SELECTED=1");
}

TEST(ConsultaPaginada, CountStatement) {
    EXPECT_EQ(sentenciaConteo(kDetalle, false),
              "SELECT COUNT(*) AS TOTAL FROM (SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM "
              "MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T') AS CUENTA");
    EXPECT_EQ(sentenciaConteo("SELECT A FROM T ORDER BY A ", true), "SELECT COUNT(*) AS TOTAL FROM (SELECT A FROM T) CUENTA");

    // With a search: the statement's head and the condition.
    MapaAlias m;
    m.construir(kDetalle);
    const QString f = listaCamposExterna("", kCampos, m);
    const QString x = QStringLiteral(" CONVERT(NVARCHAR,[Tabla]) LIKE '%A%'");
    EXPECT_EQ(sentenciaRegistros(kDetalle, f, ""), kDetalle);
    EXPECT_EQ(sentenciaRegistros(kDetalle, f, x),
              "SELECT " + f + " FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'  " + " and " + x);
    EXPECT_EQ(sentenciaRegistros("SELECT A FROM T ORDER BY A ", "[A], ID", x), "SELECT A FROM T " + QStringLiteral(" where ") + x);
}
