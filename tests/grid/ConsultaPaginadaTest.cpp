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
    "[Transmision], [Tabla], [TC], CONVERT(NVARCHAR(4000),[Fecha],103) AS [Fecha], [Registros], [Importe], ID");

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
    const QString x = QStringLiteral(" CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%A%'");
    EXPECT_EQ(clausulaWhere("SELECT * FROM T ", ""), "");
    EXPECT_EQ(clausulaWhere("SELECT * FROM T ", x), " where " + x);
    EXPECT_EQ(clausulaWhere(kDetalle, ""), "WHERE NRO='5' AND TIPO='T'  ");
    EXPECT_EQ(clausulaWhere("SELECT * FROM T WHERE A=1 ORDER BY B ", x), "WHERE A=1 " + QStringLiteral(" AND ") + x);
    EXPECT_EQ(clausulaWhere("SELECT * FROM T where A=1 order by B ", ""), "where A=1 ");
}

// A condition joined after an OR that stands loose would narrow its last
// alternative only: such a condition is put in parentheses, any other is kept
// as written.
TEST(ConsultaPaginada, WhereClauseGroupsALooseOr) {
    const QString x = QStringLiteral(" CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%A%'");
    struct Caso {
        const char* sql;
        const char* sinFiltro;  // the clause without a search; with one, " AND " + x follows
    };
    const Caso casos[] = {
        {"SELECT * FROM T WHERE A=1 OR B=2 ", "WHERE (A=1 OR B=2) "},
        {"SELECT * FROM T where A=1 or B=2 order by C ", "where (A=1 or B=2) "},
        {"SELECT * FROM T WHERE A=1 AND B=2 OR\nC=3 ", "WHERE (A=1 AND B=2 OR\nC=3) "},
        {"SELECT * FROM T WHERE (A=1)OR(B=2)", "WHERE ((A=1)OR(B=2)) "},
        // No loose OR: inside parentheses, quotes, brackets, comments or a name.
        {"SELECT * FROM T WHERE (A=1 OR B=2) AND C=3 ", "WHERE (A=1 OR B=2) AND C=3 "},
        {"SELECT * FROM T WHERE A='x or y' ", "WHERE A='x or y' "},
        {"SELECT * FROM T WHERE A='it''s or' ", "WHERE A='it''s or' "},
        {"SELECT * FROM T WHERE [A or B]=1 AND \"C OR\"=2 ", "WHERE [A or B]=1 AND \"C OR\"=2 "},
        {"SELECT * FROM T WHERE ORDEN=1 AND COLOR=2 AND OR_1=3 AND X_OR=4 ", "WHERE ORDEN=1 AND COLOR=2 AND OR_1=3 AND X_OR=4 "},
        {"SELECT * FROM T WHERE A=1 /* or B=2 */ AND C=3 ", "WHERE A=1 /* or B=2 */ AND C=3 "},
        {"SELECT * FROM T WHERE A IN (SELECT B FROM U WHERE C=1 OR D=2) ", "WHERE A IN (SELECT B FROM U WHERE C=1 OR D=2) "},
    };
    for (const Caso& c : casos) {
        const QString sinFiltro = QString::fromUtf8(c.sinFiltro);
        EXPECT_EQ(clausulaWhere(QString::fromUtf8(c.sql), ""), sinFiltro) << c.sql;
        EXPECT_EQ(clausulaWhere(QString::fromUtf8(c.sql), x), sinFiltro + " AND " + x) << c.sql;
    }
}

// The page's own condition repeats the statement's after the excluded keys:
// grouped, it keeps the page within the statement's rows.
TEST(ConsultaPaginada, PageClauseKeepsALooseOrGrouped) {
    const QString sql = QStringLiteral("SELECT Tabla FROM T WHERE A=1 OR B=2  ");
    const QString x = QStringLiteral(" CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%A%'");
    for (const QString& filtro : {QString(), x}) {
        const QString w = clausulaWhere(sql, filtro);
        DatosPagina d{sql, "ID", 10, 2, w, "", filtro, false};
        const QString propia = filtro.isEmpty() ? QString() : " and " + x;
        EXPECT_EQ(clausulaPagina(d), " FROM (SELECT TOP 10 *  FROM T WHERE ID NOT IN (SELECT TOP 10 ID FROM T " + w +
                                         "  Order by ID) " + propia + " and (A=1 OR B=2)   Order by ID) AS Paginacion ");
        DatosPagina o{sql, "ID", 10, 2, w, "", filtro, true};
        EXPECT_TRUE(clausulaPagina(o).contains("AS FILA_PAGINA FROM T WHERE (A=1 OR B=2) " +
                                               QString(filtro.isEmpty() ? "" : " AND " + x) + ") WHERE FILA_PAGINA > 10"))
            << clausulaPagina(o).toStdString();
    }
}

TEST(ConsultaPaginada, OuterFieldListSelectsAliasedColumnsByTheirExpression) {
    MapaAlias m;
    m.construir(kDetalle);
    const QString esperado = QStringLiteral(
        "[Nro] as [Transmision], [Tabla], [TC], CONVERT(NVARCHAR(4000),[Fecha],103) AS [Fecha], [Registros], [Importe], ID");
    EXPECT_EQ(listaCamposExterna("", kCampos, m), esperado);
    EXPECT_EQ(listaCamposExterna("  ", kCampos, m), esperado);
    EXPECT_EQ(listaCamposExterna("[Tabla], [Transmision], ID", kCampos, m), "[Tabla], [Nro] as [Transmision], ID");
}

// The page statement as the concatenation of the pieces of each form; the
// order of both forms ends with the key, the outer one on the derived table.
TEST(ConsultaPaginada, PageStatementInBothForms) {
    MapaAlias m;
    m.construir(kDetalle);
    const QString f = listaCamposExterna("", kCampos, m);
    const QString t = QStringLiteral("MV_TRANSMISIONESLOG");
    const QString w = clausulaWhere(kDetalle, "");
    const QString w2 = QStringLiteral("NRO='5' AND TIPO='T'  ");
    const QString o = QStringLiteral(" Order by ID");
    struct Caso {
        long pagina;
        const char* k;
        const char* hasta;
        bool oracle;
    };
    for (const Caso c : {Caso{3, "200", "300", false}, Caso{1, "0", "100", false}, Caso{3, "200", "300", true},
                         Caso{1, "0", "100", true}}) {
        DatosPagina d{kDetalle, "ID", 100, c.pagina, w, "", "", c.oracle};
        const QString k = QString::fromLatin1(c.k);
        QString p;
        if (!c.oracle)
            p = " FROM (SELECT TOP " + QStringLiteral("100") + " *  FROM " + t + " WHERE " + "ID" + " NOT IN (SELECT TOP " + k +
                " " + "ID" + " FROM " + t + " " + w + " " + o + ") " + " and " + w2 + " " + o + ") AS Paginacion ";
        else
            p = " FROM (SELECT * FROM (SELECT " + t + ".*, ROW_NUMBER() OVER (Order by ID) AS FILA_PAGINA FROM " + t + " " + w +
                ") WHERE FILA_PAGINA > " + k + " AND FILA_PAGINA <= " + QString::fromLatin1(c.hasta) + ")  Paginacion ";
        EXPECT_EQ(clausulaPagina(d), p) << c.pagina << c.oracle;
        EXPECT_EQ(sentenciaPagina(f, d), "SELECT " + QStringLiteral(" ") + f + " " + p + w + " " + " Order by Paginacion.ID")
            << c.pagina;
    }
}

TEST(ConsultaPaginada, PageClauseWithSearchOrderAndEmptyKey) {
    const QString sql = QStringLiteral("SELECT * FROM Cuentas  ");
    const QString x = QStringLiteral(" CONVERT(NVARCHAR(4000),[Nombre]) LIKE '%caja%'");
    const QString o = QStringLiteral(" Order by [Nombre] Asc ");
    const QString w = clausulaWhere(sql, x);
    ASSERT_EQ(w, " where " + x);

    // The search is part of the page's own condition; the key defaults to ID and ends the order.
    DatosPagina d{sql, "", 50, 2, w, o, x, false};
    EXPECT_EQ(clausulaPagina(d), " FROM (SELECT TOP 50 *  FROM Cuentas WHERE ID NOT IN (SELECT TOP 50 ID FROM Cuentas " + w +
                                     " " + o + ", ID) " + " and " + x + " " + o + ", ID) AS Paginacion ");
    EXPECT_EQ(d.primaryKey, "ID");
    EXPECT_EQ(sentenciaPagina("[Nombre], ID", d).section(") AS Paginacion ", 1),
              w + " " + " Order by Paginacion.[Nombre] Asc , Paginacion.ID");

    // Oracle numbers the rows of the statement's condition and the search, in the same order.
    DatosPagina d2{sql, "Codigo", 10, 3, w, o, x, true};
    EXPECT_EQ(clausulaPagina(d2), " FROM (SELECT * FROM (SELECT Cuentas.*, ROW_NUMBER() OVER (Order by [Nombre] Asc , Codigo) AS "
                                  "FILA_PAGINA FROM Cuentas " +
                                      w + ") WHERE FILA_PAGINA > 20 AND FILA_PAGINA <= 30)  Paginacion ");
    DatosPagina d3{sql, "ID", 10, 1, "", "", "", true};
    EXPECT_EQ(clausulaPagina(d3), " FROM (SELECT * FROM (SELECT Cuentas.*, ROW_NUMBER() OVER (Order by ID) AS FILA_PAGINA FROM "
                                  "Cuentas ) WHERE FILA_PAGINA > 0 AND FILA_PAGINA <= 10)  Paginacion ");
}

// The key ends every order once; outside the derived table the columns are its own.
TEST(ConsultaPaginada, OrderEndedWithTheKey) {
    struct Caso {
        const char* orden;
        const char* clave;
        const char* interno;
        const char* externo;
    };
    const Caso casos[] = {
        {"", "ID", " Order by ID", " Order by Paginacion.ID"},
        {" Order by [Tabla] Asc ", "ID", " Order by [Tabla] Asc , ID", " Order by Paginacion.[Tabla] Asc , Paginacion.ID"},
        {" Order by  [TC] Desc , [Registros] Asc ", "ID", " Order by  [TC] Desc , [Registros] Asc , ID",
         " Order by  Paginacion.[TC] Desc , Paginacion.[Registros] Asc , Paginacion.ID"},
        // The statement's own order: bare and qualified names, an expression left as written.
        {" ORDER BY Fecha DESC, MV_TRANSMISIONESLOG.Tabla, LEN(TC)  ", "ID",
         " ORDER BY Fecha DESC, MV_TRANSMISIONESLOG.Tabla, LEN(TC)  , ID",
         " ORDER BY Paginacion.Fecha DESC, Paginacion.Tabla, LEN(TC)  , Paginacion.ID"},
        // A key already in the order is not repeated (SQL Server refuses a column twice).
        {" Order by [ID] Desc ", "ID", " Order by [ID] Desc ", " Order by Paginacion.[ID] Desc "},
        {" Order by [Codigo] Asc , [Fecha] Desc ", "codigo", " Order by [Codigo] Asc , [Fecha] Desc ",
         " Order by Paginacion.[Codigo] Asc , Paginacion.[Fecha] Desc "},
        // Commas inside a bracketed name; a bare name on Oracle.
        {" Order by [A,B] Asc ", "ID", " Order by [A,B] Asc , ID", " Order by Paginacion.[A,B] Asc , Paginacion.ID"},
        {" Order by Nro Asc ", "ID", " Order by Nro Asc , ID", " Order by Paginacion.Nro Asc , Paginacion.ID"},
        // "]]" is a "]" inside the name: what follows it, a comma and the key's name
        // included, is still the name, so the key is added.
        {" Order by [a]], [ID] Desc", "ID", " Order by [a]], [ID] Desc, ID", " Order by Paginacion.[a]], [ID] Desc, Paginacion.ID"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ordenConClave(c.orden, c.clave), QString::fromUtf8(c.interno)) << c.orden;
        EXPECT_EQ(ordenConClave(c.orden, c.clave, "Paginacion"), QString::fromUtf8(c.externo)) << c.orden;
    }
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

// The column's whole text, its quotes doubled; upper case on both sides on Oracle.
TEST(ConsultaPaginada, TextSearchCondition) {
    EXPECT_EQ(condicionTexto("[Tabla]", "D'ARCY", false), " CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%D''ARCY%'");
    EXPECT_EQ(condicionTexto("Nro", "ab", true), " UPPER(CONVERT(NVARCHAR(4000),Nro)) LIKE UPPER('%ab%')");
}

// LIKE's wildcards in the typed text are escaped, so it is found as typed;
// a text without them keeps the plain pattern.
TEST(ConsultaPaginada, TextSearchEscapesWildcards) {
    struct Caso {
        const char* texto;
        const char* sqlServer;  // the pattern, then " ESCAPE '!'" when it holds an escape
        const char* oracle;
    };
    const Caso casos[] = {
        {"10%", "'%10!%%' ESCAPE '!'", "UPPER('%10!%%') ESCAPE '!'"},
        {"A_B", "'%A!_B%' ESCAPE '!'", "UPPER('%A!_B%') ESCAPE '!'"},
        // Oracle's LIKE reads "[" as itself, and refuses an escape before it.
        {"[X]", "'%![X]%' ESCAPE '!'", "UPPER('%[X]%')"},
        {"hola!", "'%hola!!%' ESCAPE '!'", "UPPER('%hola!!%') ESCAPE '!'"},
        {"50%_d'x[", "'%50!%!_d''x![%' ESCAPE '!'", "UPPER('%50!%!_d''x[%') ESCAPE '!'"},
        {"TABLA 1", "'%TABLA 1%'", "UPPER('%TABLA 1%')"},
    };
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(condicionTexto("[Tabla]", texto, false), " CONVERT(NVARCHAR(4000),[Tabla]) LIKE " + QString::fromUtf8(c.sqlServer))
            << c.texto;
        EXPECT_EQ(condicionTexto("Tabla", texto, true), " UPPER(CONVERT(NVARCHAR(4000),Tabla)) LIKE " + QString::fromUtf8(c.oracle))
            << c.texto;
    }
}

// Counting reads the statement's FROM and conditions, never its select list:
// with the key appended twice a derived table fails on SQL Server.
TEST(ConsultaPaginada, CountStatement) {
    const QString x = QStringLiteral(" CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%A%'");
    struct Caso {
        QString sql;
        QString filtro;
        bool oracle;
        QString conteo;
    };
    const Caso casos[] = {
        {kDetalle, "", false, "SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'"},
        {kDetalle, x, false, "SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'   and " + x},
        {kDetalle, x, true, "SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'   and " + x},
        {"SELECT * FROM Cuentas  ", x, false, "SELECT COUNT(*) AS TOTAL FROM Cuentas   where " + x},
        {"SELECT A, ID FROM T ORDER BY A ", x, false, "SELECT COUNT(*) AS TOTAL FROM T  where " + x},
        {"select a from t where b=1 order by a", "", false, "SELECT COUNT(*) AS TOTAL from t where b=1"},
        // Rows that depend on the select list: the statement itself is counted.
        {"SELECT DISTINCT Tabla FROM T WHERE A=1 ", x, false,
         "SELECT COUNT(*) AS TOTAL FROM (SELECT DISTINCT Tabla FROM T WHERE A=1  and " + x + ") AS CUENTA"},
        {"select top 10 * from T order by A", "", true, "SELECT COUNT(*) AS TOTAL FROM (select top 10 * from T) CUENTA"},
        // A loose OR is grouped before the search is joined to it.
        {"SELECT A FROM T WHERE B=1 OR C=2 ORDER BY A", x, false, "SELECT COUNT(*) AS TOTAL FROM T WHERE (B=1 OR C=2)  and " + x},
        {"SELECT A FROM T WHERE B=1 OR C=2 ", "", false, "SELECT COUNT(*) AS TOTAL FROM T WHERE B=1 OR C=2"},
        {"SELECT DISTINCT A FROM T WHERE B=1 OR C=2", x, true,
         "SELECT COUNT(*) AS TOTAL FROM (SELECT DISTINCT A FROM T WHERE (B=1 OR C=2)  and " + x + ") CUENTA"},
    };
    for (const Caso& c : casos) EXPECT_EQ(sentenciaConteo(c.sql, c.filtro, c.oracle), c.conteo) << c.sql.toStdString();
}

// On Oracle a name the host wrote bare stays bare: brackets become quotes
// there, which ask for exactly the host's letter case.
TEST(MapaAlias, OracleKeepsBareExpressionsBare) {
    MapaAlias m;
    m.construir(QStringLiteral("SELECT Nro as Transmision, [Cod] as [Código], Tabla FROM T "));
    EXPECT_EQ(m.expresionSql("[TRANSMISION]", true), "Nro");
    EXPECT_EQ(m.expresionSql("[TRANSMISION]", false), "[Nro]");
    EXPECT_EQ(m.expresionSql("[Código]", true), "[Cod]");
    EXPECT_EQ(m.expresionSql("[TABLA]", true), "[TABLA]");
    EXPECT_EQ(m.EquiCampo("[transmision]", false), "[Nro]");  // the lookup itself is unchanged

    const QString campos = QStringLiteral("[TRANSMISION], [Código], [TABLA], ID");
    EXPECT_EQ(listaCamposExterna("", campos, m, true), "Nro as [TRANSMISION], [Cod] as [Código], [TABLA], ID");
    EXPECT_EQ(listaCamposExterna("", campos, m, false), "[Nro] as [TRANSMISION], [Cod] as [Código], [TABLA], ID");
}
