// The statements the grid sends to SQL Server and to Oracle, over a
// connection that records them: count, page in both forms, ordering, search,
// column choice, and the fallback to the whole result.
#include "database/DB_Dll.h"
#include "database/RecordingConnection.h"
#include "grid/KvDbGrid.h"
#include "grid/SelectorColumnas.h"
#include "suitelib/ScriptedInteraction.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kDetalle = QStringLiteral(
    "SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'");
// SQL Server connection string, whose provider token matches the SQLOLEDB that conectar also puts
// in gProveedor.
const QString kSqlServer = QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=sa;Pwd=;");
// Started with "@Server=#...": Oracle's connection string, SQL Server's provider name.
const QString kOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=conta;Password=clave;");

// Every test calls conectar before anything else, because rec, grid and the recorded answers exist
// only after it. A test may call it again to switch engines: the connection, the recorded answers
// and the grid are all replaced.
class GrillaMotores : public ::testing::Test {
protected:
    // The detail's columns as the engine names them (Oracle: unquoted names in upper case).
    void conectar(const QString& cadena, bool mayusculas) {
        // db takes ownership of the recording connection, so rec is a non-owning pointer that
        // stays valid only until the next conectar replaces the connection.
        auto cnn = std::make_unique<RecordingConnection>();
        rec = cnn.get();
        // With the cursor reset, abiertas reports only statements opened over this connection.
        visto_ = 0;
        db.setConnection(std::move(cnn));
        rec->abrirSinRegistrar(cadena);
        db.gConnString = cadena;
        // kOracle keeps this SQL Server provider too, so any Oracle syntax the tests expect can
        // only come from gConnString.
        db.gProveedor = QStringLiteral("SQLOLEDB");

        // With mayusculas set, "Transmision" becomes "TRANSMISION". This is why the Oracle tests
        // search on upper-case field names and expect [TRANSMISION] in the grid's own statement.
        auto nombre = [&](const char* n) { return mayusculas ? QString::fromLatin1(n).toUpper() : QString::fromLatin1(n); };
        std::vector<ado::FieldInfo> campos = {{nombre("Transmision"), ado::adInteger, 4},
                                              {nombre("Tabla"), ado::adVarWChar, 50},
                                              {nombre("TC"), ado::adVarWChar, 10},
                                              {nombre("Fecha"), ado::adDBTimeStamp, 16},
                                              {nombre("Registros"), ado::adInteger, 4},
                                              {nombre("Importe"), ado::adNumeric, 19}};
        // The page answer differs from the detail's fields. The date comes back as text, because
        // the page statement converts it with style 103. An ID column is also appended, the key
        // every page statement orders by.
        std::vector<ado::FieldInfo> pagina = campos;
        pagina[3].type = ado::adVarWChar;  // shown as text
        pagina.push_back({QStringLiteral("ID"), ado::adInteger, 4});
        // Each answer is keyed by a piece of the statement text: "COUNT(*)" for the count,
        // "Paginacion" for a page, and the table name for the probe and the bare detail. The count
        // of 250 with page size 100 gives three pages. Tests that need another answer insert
        // theirs at the front.
        rec->resultados = {
            {QStringLiteral("COUNT(*)"), {{{QStringLiteral("TOTAL"), ado::adInteger, 4}}, {{250}}}},
            {QStringLiteral("Paginacion"), {pagina, {{5, "TABLA_001", "TC1", "02/01/2024", 1, 1.5, 1}}}},
            {QStringLiteral("MV_TRANSMISIONESLOG"), {campos, {}}},
        };
        // The grid is rebuilt over db here, so order, search and page size are not carried over
        // when a test changes engine.
        grid = std::make_unique<KvDbGrid>(db);
        // A fixed width of 100 per character makes the column widths the grid computes independent
        // of any font.
        grid->TextWidth = [](const QString& t) { return 100L * static_cast<long>(t.size()); };
        // 250 recorded rows at 100 per page gives UltimaPagina 3: two full pages and one of 50.
        grid->setPageSize(100);
    }

    void cargar(const QString& sql = kDetalle) {
        grid->setSQL(sql);
        grid->LoadKvDBGrid();
    }
    // The statements opened since the last call, as the engine received them.
    QStringList abiertas() {
        // Only calls beginning with "Abrir " are statements sent to the engine; the six-character
        // prefix is cut off. Moving the cursor to the end means each call returns only what is new
        // since the last one.
        QStringList t;
        for (const QString& c : rec->calls.mid(visto_))
            if (c.startsWith(QStringLiteral("Abrir "))) t << c.mid(6);
        visto_ = rec->calls.size();
        return t;
    }
    void buscar(const QString& campo, const QString& texto) {
        // Mode 2 searches all pages, as the menu entries in the navigation tests show. The search
        // therefore reaches the engine as a new count and page statement.
        grid->setFind(2);
        // The field is chosen by its position in the field combo, so campo must match the combo
        // text exactly, in upper case on Oracle.
        grid->chooseSearchField(static_cast<int>(grid->CboFiltroCampo().items.indexOf(campo)));
        grid->setSearchText(texto);
        grid->search();
    }
    QStringList mensajes() const {
        QStringList t;
        // Each message shown through ui is rendered as "title: text", so a failing expectation
        // prints what the grid told the user.
        for (const suite::Shown& s : ui.messages()) t << s.title + QStringLiteral(": ") + s.text;
        return t;
    }

    // ui is declared before db because db is constructed with it, and members are initialised in
    // declaration order.
    suite::ScriptedInteraction ui;
    DB_Dll db{ui};
    RecordingConnection* rec = nullptr;
    std::unique_ptr<KvDbGrid> grid;

private:
    // How many entries of rec->calls abiertas has already returned.
    qsizetype visto_ = 0;
};

TEST_F(GrillaMotores, SqlServerStatements) {
    conectar(kSqlServer, false);
    cargar();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    const QString w = QStringLiteral("WHERE NRO='5' AND TIPO='T'  ");
    // Page 1 on SQL Server takes the TOP 100 rows whose ID is not among the first 0, so nothing is
    // excluded. The date is shown through CONVERT style 103, and the detail condition appears both
    // inside the derived table and after it.
    const QString pagina1 =
        "SELECT  [Nro] as [Transmision], [Tabla], [TC], CONVERT(NVARCHAR(4000),[Fecha],103) AS [Fecha], [Registros], [Importe], ID "
        " FROM (SELECT TOP 100 *  FROM MV_TRANSMISIONESLOG WHERE ID NOT IN (SELECT TOP 0 ID FROM MV_TRANSMISIONESLOG " +
        w + "  Order by ID)  and NRO='5' AND TIPO='T'    Order by ID) AS Paginacion " + w + "  Order by Paginacion.ID";
    // Three statements arrive in order: a TOP 1 probe of the detail to learn its columns, the
    // count, and then the first page. The count keeps the WHERE but not the select list.
    EXPECT_EQ(abiertas(), QStringList({"SELECT TOP 1 Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM "
                                       "MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'  ",
                                       "SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'", pagina1}));
    EXPECT_EQ(grid->UltimaPagina(), 3);

    // Ordering by the date: inside by the column, outside by the derived table's column, never by the display text.
    grid->MsFlexGrid().SetCol(4);
    grid->ImgOrdenAsc_Click();
    const QString ordenada = abiertas().value(0);
    // ID follows the chosen column as a tiebreaker, both in the NOT IN subquery and in the TOP
    // query.
    EXPECT_TRUE(ordenada.contains(w + "  Order by [Fecha] Asc , ID)  and NRO='5' AND TIPO='T'    Order by [Fecha] Asc , ID) "
                                      "AS Paginacion "))
        << ordenada.toStdString();
    // The outer order names Paginacion.[Fecha], the derived table's datetime, and not the CONVERT
    // text that is aliased [Fecha] in the select list.
    EXPECT_TRUE(ordenada.endsWith(w + "  Order by Paginacion.[Fecha] Asc , Paginacion.ID")) << ordenada.toStdString();

    // A text search converts the column with a length; a date search names a whole day, unambiguously.
    buscar("Tabla", "A'B");
    // The quote in A'B is doubled, and the column is converted with an explicit length before
    // LIKE.
    const QString texto = QStringLiteral(" CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%A''B%'");
    EXPECT_EQ(grid->FiltroBusqueda(), texto);
    // The count is sent again with the search joined to the detail condition by "and".
    EXPECT_EQ(abiertas().value(0), "SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'   and " + texto);
    // Refreshing drops the search, as the toolbar test in the navigation file shows with the total
    // returning to 250. The date search therefore starts without the text filter.
    grid->toolbarButton("ACTUALIZAR");
    abiertas();
    buscar("Fecha", "15/1/2024");
    // 15/1/2024 is read day first and becomes the half-open range 20240115 to 20240116, which
    // covers the whole day. Written as yyyymmdd, the date does not depend on the server's date
    // format.
    EXPECT_EQ(grid->FiltroBusqueda(), " ([Fecha] >= '20240115' AND [Fecha] < '20240116')");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
}

// A SELECT * statement, and a column choice, put the key in the select list
// twice: neither may reach the count's derived table.
TEST_F(GrillaMotores, CountNeverCarriesTheSelectList) {
    conectar(kSqlServer, false);
    // This statement has no WHERE, so the count after the search starts one with a lower-case "
    // where ".
    cargar(QStringLiteral("SELECT * FROM MV_TRANSMISIONESLOG"));
    buscar("Tabla", "X");
    const QStringList enviadas = abiertas();
    ASSERT_GE(enviadas.size(), 2);
    EXPECT_EQ(enviadas.filter("COUNT(*)"),
              QStringList({"SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG", "SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG"
                                                                                "   where  CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%X%'"}));

    cargar();
    // This answer is for the column chooser's probe, which names [Tabla] and [ID] and gets back
    // just those two fields.
    rec->resultados.insert(rec->resultados.begin(),
                           {QStringLiteral("SELECT TOP 1 [Tabla], [ID]"),
                            {{{QStringLiteral("Tabla"), ado::adVarWChar, 50}, {QStringLiteral("ID"), ado::adInteger, 4}}, {}}});
    // The chooser callback marks item 1 and applies. CamposSel then lists [Tabla] and [ID] and
    // appends the key ID again.
    grid->mostrarSelectorColumnas = [](FrmCamposLogic& d) {
        d.setSeleccionada(1, true);
        d.cmdAplicar();
    };
    grid->columnsButton();
    ASSERT_EQ(grid->CamposSel(), "[Tabla], [ID], ID");
    abiertas();
    buscar("Tabla", "X");
    // Even with the key twice in the select list, the count keeps only COUNT(*) over the detail's
    // FROM and WHERE.
    EXPECT_EQ(abiertas().filter("COUNT(*)"),
              QStringList({"SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'   and  "
                           "CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%X%'"}));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
}

// The provider name stays SQL Server's; the connection string decides.
TEST_F(GrillaMotores, OracleStatements) {
    // Upper-case field names, as Oracle reports unquoted names.
    conectar(kOracle, true);
    cargar();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    QStringList enviadas = abiertas();
    // These are the same three statements as on SQL Server. Here the probe limits the rows with
    // ROWNUM instead of TOP.
    ASSERT_EQ(enviadas.size(), 3);
    EXPECT_TRUE(enviadas[0].contains("ROWNUM <= 1")) << enviadas[0].toStdString();
    EXPECT_EQ(enviadas[1], "SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'");
    // The grid's own text, before the Oracle rewrite: the bare Nro stays bare.
    EXPECT_EQ(grid->ultimaSentencia(),
              "SELECT  Nro as [TRANSMISION], [TABLA], [TC], CONVERT(NVARCHAR(4000),[FECHA],103) AS [FECHA], [REGISTROS], [IMPORTE], "
              "ID  FROM (SELECT * FROM (SELECT MV_TRANSMISIONESLOG.*, ROW_NUMBER() OVER (Order by ID) AS FILA_PAGINA FROM "
              "MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'  ) WHERE FILA_PAGINA > 0 AND FILA_PAGINA <= 100)  Paginacion "
              "WHERE NRO='5' AND TIPO='T'    Order by Paginacion.ID");
    // The statement sent carries none of SQL Server's syntax: no TOP or NOT IN paging, no
    // brackets, and Nro is not double-quoted either.
    for (const char* ausente : {"TOP", "NOT IN", "\"Nro\"", "["})
        EXPECT_FALSE(enviadas[2].contains(QLatin1String(ausente))) << ausente << ": " << enviadas[2].toStdString();
    EXPECT_TRUE(enviadas[2].contains("SELECT  Nro as TRANSMISION, TABLA,")) << enviadas[2].toStdString();
    EXPECT_EQ(grid->UltimaPagina(), 3);

    // Page 3 and the aliased column's order.
    grid->choosePage(2);
    grid->MsFlexGrid().SetCol(1);
    grid->ImgOrdenDesc_Click();
    // Column 1 is the alias TRANSMISION, but the order names its source expression Nro.
    EXPECT_EQ(grid->OrderBy(), " Order by Nro Desc ");
    enviadas = abiertas();
    // Two statements follow the page choice and the reorder. The second one carries the descending
    // order both inside ROW_NUMBER and outside.
    ASSERT_EQ(enviadas.size(), 2);
    EXPECT_TRUE(enviadas[1].contains("ROW_NUMBER() OVER (Order by Nro Desc , ID) AS FILA_PAGINA")) << enviadas[1].toStdString();
    EXPECT_TRUE(enviadas[1].contains("WHERE FILA_PAGINA > 200 AND FILA_PAGINA <= 300)  Paginacion")) << enviadas[1].toStdString();
    EXPECT_TRUE(enviadas[1].endsWith("Order by Paginacion.Nro Desc , Paginacion.ID")) << enviadas[1].toStdString();

    // The search compares in upper case; a date is a whole day in TO_DATE.
    buscar("TRANSMISION", "ab");
    // Both sides are upper-cased. The grid's filter still reads CONVERT(NVARCHAR...), but the
    // count sent uses TO_CHAR.
    EXPECT_EQ(grid->FiltroBusqueda(), " UPPER(CONVERT(NVARCHAR(4000),Nro)) LIKE UPPER('%ab%')");
    enviadas = abiertas();
    EXPECT_EQ(enviadas.value(0), "SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG WHERE NRO='5' AND TIPO='T'   and  "
                                 "UPPER(TO_CHAR(Nro)) LIKE UPPER('%ab%')");
    grid->toolbarButton("ACTUALIZAR");
    // 29/02/2024 is a leap day, so the upper bound of the half-open range is 2024-03-01.
    buscar("FECHA", "29/02/2024");
    EXPECT_EQ(grid->FiltroBusqueda(),
              " ([FECHA] >= TO_DATE('2024-02-29','YYYY-MM-DD') AND [FECHA] < TO_DATE('2024-03-01','YYYY-MM-DD'))");
    const QString conteo = abiertas().filter("COUNT(*)").last();
    // In the count as sent, the brackets around FECHA are gone.
    EXPECT_TRUE(conteo.endsWith(" (FECHA >= TO_DATE('2024-02-29','YYYY-MM-DD') AND FECHA < TO_DATE('2024-03-01','YYYY-MM-DD'))"))
        << conteo.toStdString();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();

    // The column chooser's probe reads the aliased column by its bare name too.
    grid->toolbarButton("ACTUALIZAR");
    abiertas();
    grid->mostrarSelectorColumnas = [](FrmCamposLogic& d) {
        // Item 0 is TRANSMISION. The probe writes it as "Nro as TRANSMISION" and adds the key ID.
        d.setSeleccionada(0, true);
        d.cmdAplicar();
    };
    grid->columnsButton();
    enviadas = abiertas();
    ASSERT_FALSE(enviadas.isEmpty());
    EXPECT_TRUE(enviadas[0].startsWith("SELECT Nro as TRANSMISION, ID FROM MV_TRANSMISIONESLOG")) << enviadas[0].toStdString();
}

// A name the host wrote bare that the Oracle rewrite would quote (it is not
// plain ASCII) stays bare, and Oracle finds it in upper case.
TEST_F(GrillaMotores, OracleFindsBareNamesOutsideAscii) {
    conectar(kOracle, true);
    // This answer goes at the front and offers EJERCICIO and ID with one row.
    rec->resultados.insert(rec->resultados.begin(),
                           {QStringLiteral("Año"),
                            {{{QStringLiteral("EJERCICIO"), ado::adInteger, 4}, {QStringLiteral("ID"), ado::adInteger, 4}},
                             {{2024, 1}}}});
    cargar(QStringLiteral("SELECT Año as Ejercicio FROM MV_TRANSMISIONESLOG"));
    grid->MsFlexGrid().SetCol(1);
    grid->ImgOrdenAsc_Click();
    buscar("EJERCICIO", "24");
    const QStringList enviadas = abiertas();
    ASSERT_FALSE(enviadas.isEmpty());
    // No statement double-quotes Año; it reaches Oracle bare, where it is found in upper case.
    for (const QString& s : enviadas) EXPECT_FALSE(s.contains("\"Año\"")) << s.toStdString();
    // The second page statement is the one sent after ordering by column 1.
    EXPECT_TRUE(enviadas.filter("Paginacion").value(1).contains("Año as EJERCICIO")) << enviadas.join("\n").toStdString();
    EXPECT_EQ(grid->OrderBy(), " Order by Año Asc ");
    EXPECT_TRUE(enviadas.filter("COUNT(*)").last().endsWith("UPPER(TO_CHAR(Año)) LIKE UPPER('%24%')"))
        << enviadas.join("\n").toStdString();
}

// A search on a statement whose condition has an OR: the condition is
// grouped wherever something follows it, and the typed wildcards are escaped
// in the form both engines read (Oracle's LIKE takes "[" as itself).
TEST_F(GrillaMotores, SearchOnAStatementWithAnOrAndWildcards) {
    const QString sql = QStringLiteral(
        "SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='5' OR TIPO='R'");
    // The condition contains an OR. Appending "and" without brackets would tie the search to
    // TIPO='R' alone, so the grid groups the whole condition.
    const QString grupo = QStringLiteral("(NRO='5' OR TIPO='R')");

    conectar(kSqlServer, false);
    cargar(sql);
    QStringList enviadas = abiertas();
    ASSERT_EQ(enviadas.size(), 3);
    // The count of the plain load keeps the OR ungrouped, because nothing follows it there.
    EXPECT_EQ(enviadas[1], "SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG WHERE NRO='5' OR TIPO='R'");
    EXPECT_TRUE(enviadas[2].contains("  Order by ID)  and " + grupo + "   Order by ID) AS Paginacion WHERE " + grupo + "   Order by"))
        << enviadas[2].toStdString();

    // %, _ and [ are wildcards for SQL Server's LIKE. Each one is prefixed with ! and ESCAPE '!'
    // is declared.
    buscar("Tabla", "10%_[");
    const QString x = QStringLiteral(" CONVERT(NVARCHAR(4000),[Tabla]) LIKE '%10!%!_![%' ESCAPE '!'");
    EXPECT_EQ(grid->FiltroBusqueda(), x);
    enviadas = abiertas();
    ASSERT_EQ(enviadas.size(), 2);
    EXPECT_EQ(enviadas[0], "SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG WHERE " + grupo + "  and " + x);
    // In the outer WHERE the search is joined with an upper-case AND after the group. Inside the
    // TOP query it comes before the group, joined with "and".
    const QString w = "WHERE " + grupo + "  AND " + x;
    EXPECT_EQ(enviadas[1],
              "SELECT  [Nro] as [Transmision], [Tabla], [TC], CONVERT(NVARCHAR(4000),[Fecha],103) AS [Fecha], [Registros], "
              "[Importe], ID  FROM (SELECT TOP 100 *  FROM MV_TRANSMISIONESLOG WHERE ID NOT IN (SELECT TOP 0 ID FROM "
              "MV_TRANSMISIONESLOG " +
                  w + "  Order by ID)  and " + x + " and " + grupo + "   Order by ID) AS Paginacion " + w +
                  "  Order by Paginacion.ID");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();

    // The engine is switched within the same test, which gives a fresh grid and fresh recorded
    // answers.
    conectar(kOracle, true);
    cargar(sql);
    abiertas();
    buscar("TABLA", "10%_[");
    // % and _ are escaped, [ is left as typed, and both sides are upper-cased.
    EXPECT_EQ(grid->FiltroBusqueda(), " UPPER(CONVERT(NVARCHAR(4000),[TABLA])) LIKE UPPER('%10!%!_[%') ESCAPE '!'");
    enviadas = abiertas();
    ASSERT_EQ(enviadas.size(), 2);
    EXPECT_EQ(enviadas[0], "SELECT COUNT(*) AS TOTAL FROM MV_TRANSMISIONESLOG WHERE " + grupo +
                               "  and  UPPER(TO_CHAR(TABLA)) LIKE UPPER('%10!%!_[%') ESCAPE '!'");
    // On Oracle the search joins the group inside the ROW_NUMBER subquery, so rows are numbered
    // only after filtering.
    EXPECT_TRUE(grid->ultimaSentencia().contains("ROW_NUMBER() OVER (Order by ID) AS FILA_PAGINA FROM MV_TRANSMISIONESLOG WHERE " +
                                                 grupo + "  AND " + grid->FiltroBusqueda() + ") WHERE FILA_PAGINA > 0"))
        << grid->ultimaSentencia().toStdString();
    EXPECT_TRUE(grid->ultimaSentencia().endsWith(")  Paginacion WHERE " + grupo + "  AND " + grid->FiltroBusqueda() +
                                                 "  Order by Paginacion.ID"))
        << grid->ultimaSentencia().toStdString();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
}

// "Todos" over a date column alone with a text that is no date: a condition
// that holds for no row, which both engines take.
TEST_F(GrillaMotores, SearchAllFieldsWithoutASearchableColumn) {
    // The same check runs on both engines. On Oracle the field is reported as VENCE.
    for (const auto& [cadena, oracle] : {std::pair{kSqlServer, false}, std::pair{kOracle, true}}) {
        SCOPED_TRACE(oracle);
        conectar(cadena, oracle);
        const QString vence = oracle ? QStringLiteral("VENCE") : QStringLiteral("Vence");
        // The probe's answer, keyed on "Vence FROM", has only a timestamp field besides ID; the
        // page's answer returns the date as text.
        rec->resultados.insert(rec->resultados.begin(),
                               {{QStringLiteral("Vence FROM"), {{{vence, ado::adDBTimeStamp, 16}, {QStringLiteral("ID"), ado::adInteger, 4}}, {}}},
                                {QStringLiteral("Paginacion"),
                                 {{{vence, ado::adVarWChar, 10}, {QStringLiteral("ID"), ado::adInteger, 4}}, {{"02/01/2024", 1}}}}});
        cargar(QStringLiteral("SELECT Vence FROM VENCIMIENTOS"));
        abiertas();
        buscar("Todos", "abc");
        EXPECT_EQ(grid->FiltroBusqueda(), " (1=0) ");
        const QStringList enviadas = abiertas();
        ASSERT_FALSE(enviadas.isEmpty());
        // The statement had no WHERE, so the condition follows a lower-case " where ".
        EXPECT_EQ(enviadas[0], "SELECT COUNT(*) AS TOTAL FROM VENCIMIENTOS   where  (1=0)");
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    }
}

// An unknown column makes the page statement fail: on Oracle with ORA-00904,
// as on SQL Server with 207, the grid shows the whole result instead.
TEST_F(GrillaMotores, UnknownColumnShowsTheWholeResultOnBothEngines) {
    // The native error code is 207 for SQL Server and 904 for Oracle.
    for (const auto& [cadena, nativo] : {std::pair{kSqlServer, 207L}, std::pair{kOracle, 904L}}) {
        SCOPED_TRACE(nativo);
        // The messages are cleared for each engine, so neither pass sees the other's messages.
        ui.shown.clear();
        conectar(cadena, false);
        // Only statements containing "Paginacion" throw, so the probe and the count succeed. n is
        // copied into the callback, which rec keeps after this iteration ends.
        rec->alEjecutar = [&, n = nativo](const QString& s) {
            if (s.contains("Paginacion")) throw rec->falla({"42S22", ado::hrCommandText, "columna desconocida", n, "P"});
        };
        cargar();
        const QStringList enviadas = abiertas();
        ASSERT_FALSE(enviadas.isEmpty());
        // The last statement sent is the bare detail, with no paging around it.
        EXPECT_TRUE(enviadas.last().startsWith("SELECT Nro as Transmision,")) << enviadas.last().toStdString();
        // After the fallback, no error remains on the connection.
        EXPECT_EQ(db.gCnn().GetErrors().Count(), 0);
        // The recorded answer has no rows: its headers and one empty row.
        EXPECT_EQ(grid->MsFlexGrid().Rows(), 2);
        EXPECT_EQ(grid->MsFlexGrid().TextMatrix(0, 1), "Transmision");
    }
}

}  // namespace
