// Loading: the statement's checks, its fields, the page count and list, one
// page in the flex grid, widths and row numbers, on a SQLite file.
#include "GrillaPrueba.h"


using namespace grillaprueba;

namespace {
const QString kEtiqueta = QStringLiteral("        Página        ");
}

// Loading 250 records of transmission 5 at the default 100 a page gives 3 pages: 250 / 100 rounded
// up.
TEST_F(GrillaPrueba, LoadsTheFirstOfThreePagesOfTheMainWindowsStatement) {
    QList<short> cargadas;
    // Records every page number that CargarPagina emits; a single load must ask for page 1 exactly
    // once.
    QObject::connect(grid.get(), &KvDbGrid::CargarPagina, [&](short& p) { cargadas << p; });
    cargar(detalle());

    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_TRUE(grid->habilitado());
    EXPECT_EQ(grid->TotalRegistros(), 250);
    EXPECT_EQ(grid->UltimaPagina(), 3);
    EXPECT_EQ(grid->PaginaActual(), 1);
    EXPECT_EQ(grid->cboPagSelect().items, QStringList({"1", "2", "3"}));
    EXPECT_EQ(grid->cboPagSelect().texto, "1");
    EXPECT_EQ(grid->lblPaginas(), kEtiqueta + "1 de 3");
    EXPECT_EQ(cargadas, QList<short>({1}));
    EXPECT_EQ(grid->TablaConsulta(), "MV_TRANSMISIONESLOG");
    // The date column is read through CONVERT style 103 and the key ID is appended bare after the
    // chosen columns.
    EXPECT_EQ(grid->Campos(),
              "[Transmision], [Tabla], [TC], CONVERT(NVARCHAR(4000),[Fecha],103) AS [Fecha], [Registros], [Importe], ID");
    // Fecha's position in the field list, counting from zero: Transmision 0, Tabla 1, TC 2, Fecha
    // 3.
    EXPECT_EQ(grid->CamposFecha(), "|3|");
    EXPECT_EQ(grid->CboFiltroCampo().items,
              QStringList({"Todos", "Transmision", "Tabla", "TC", "Fecha", "Registros", "Importe"}));
    EXPECT_EQ(grid->CboFiltroCampo().texto, "Todos");
    EXPECT_EQ(grid->CboRegistros().texto, "100");

    // One header row plus the 100 rows of a full page.
    ASSERT_EQ(g().Rows(), 101);
    // Column 0 holds row numbers under an empty header; the key comes last.
    EXPECT_EQ(encabezados(), QStringList({"", "Transmision", "Tabla", "TC", "Fecha", "Registros", "Importe", "ID"}));
    // The row-number column starts at 1 on the first page, and the ID of the first record is also
    // 1.
    EXPECT_EQ(g().TextMatrix(1, 0), "1");
    EXPECT_EQ(g().TextMatrix(1, 1), "5");
    EXPECT_EQ(g().TextMatrix(1, 2), "TABLA_001");
    EXPECT_EQ(g().TextMatrix(1, 4), "02/01/2024");
    EXPECT_EQ(g().TextMatrix(1, 7), "1");
    EXPECT_EQ(g().TextMatrix(10, 3), "");  // NULL
    EXPECT_EQ(g().TextMatrix(100, 2), "TABLA_100");
    EXPECT_EQ(g().ColWidth(7), 0);  // the key is hidden
    EXPECT_EQ(g().Row(), 1);
}

TEST_F(GrillaPrueba, PagesTwoAndThreeHoldTheirRowsAndNumbers) {
    cargar(detalle());
    // choosePage takes a zero-based index into cboPagSelect, so index 1 is page 2.
    grid->choosePage(1);
    EXPECT_EQ(grid->PaginaActual(), 2);
    EXPECT_EQ(grid->lblPaginas(), kEtiqueta + "2 de 3");
    ASSERT_EQ(g().Rows(), 101);
    // Row numbers continue from the page's offset: (2 - 1) * 100 + 1 = 101.
    EXPECT_EQ(g().TextMatrix(1, 0), "101");
    EXPECT_EQ(g().TextMatrix(1, 2), "TABLA_101");
    EXPECT_EQ(g().TextMatrix(100, 2), "TABLA_200");

    grid->choosePage(2);
    // The last page holds 250 - 200 = 50 records plus the header row.
    ASSERT_EQ(g().Rows(), 51);
    EXPECT_EQ(g().TextMatrix(1, 0), "201");
    EXPECT_EQ(g().TextMatrix(1, 2), "TABLA_201");
    EXPECT_EQ(g().TextMatrix(50, 2), "TABLA_250");  // rows of transmission 6 never show
    // Page 3 skips the first 200 keys inside the statement's own condition.
    EXPECT_TRUE(grid->ultimaSentencia().contains("SELECT TOP 200 ID FROM MV_TRANSMISIONESLOG WHERE NRO='5'"));
}

TEST_F(GrillaPrueba, CurrentPageBeyondTheNewCountBecomesTheLastPage) {
    // The second argument sets the page size: 250 / 50 = 5 pages.
    cargar(detalle(), 50);
    EXPECT_EQ(grid->UltimaPagina(), 5);
    grid->lastPage();
    EXPECT_EQ(grid->PaginaActual(), 5);
    grid->choosePageSize(0);  // 100 a page: recounts nothing, rebuilds the list
    EXPECT_EQ(grid->PageSize(), 100);
    // Page 5 no longer exists with 3 pages, so the current page falls to the last one, and its
    // first row number is (3 - 1) * 100 + 1 = 201.
    EXPECT_EQ(grid->PaginaActual(), 3);
    EXPECT_EQ(grid->UltimaPagina(), 3);
    EXPECT_EQ(grid->cboPagSelect().items, QStringList({"1", "2", "3"}));
    EXPECT_EQ(grid->lblPaginas(), kEtiqueta + "3 de 3");
    EXPECT_EQ(g().TextMatrix(1, 0), "201");
}

TEST_F(GrillaPrueba, StatementWithoutRecordsShowsHeadersAndOneEmptyRow) {
    // With "999" the statement matches no rows, yet its columns are still known and shown.
    cargar(detalle("999"));
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(grid->TotalRegistros(), 0);
    EXPECT_EQ(grid->cboPagSelect().items, QStringList({"1"}));
    EXPECT_EQ(grid->lblPaginas(), kEtiqueta + "1 de 1");
    ASSERT_EQ(g().Rows(), 2);
    EXPECT_EQ(encabezados(), QStringList({"", "Transmision", "Tabla", "TC", "Fecha", "Registros", "Importe", "ID"}));
    for (int c = 1; c < g().Cols(); ++c) EXPECT_EQ(g().TextMatrix(1, c), "");
}

TEST_F(GrillaPrueba, NoStatementShowsAnEmptyGridWithoutErrors) {
    cargar(detalle());
    // An empty statement after a loaded one resets the grid to one header row and column plus a
    // single blank cell, without a message.
    cargar("");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_TRUE(grid->habilitado());
    EXPECT_EQ(grid->cboPagSelect().items, QStringList({"1"}));
    EXPECT_EQ(grid->lblPaginas(), kEtiqueta + "1 de 1");
    EXPECT_EQ(g().Rows(), 2);
    EXPECT_EQ(g().Cols(), 2);
    EXPECT_EQ(g().TextMatrix(1, 1), "");
    EXPECT_EQ(grid->TotalRegistros(), 0);
}

// Each refused statement must leave the grid as it was on page 2: count, table, rows and alias map
// all unchanged.
TEST_F(GrillaPrueba, JoinAndGroupByAreRefusedAndNothingChanges) {
    cargar(detalle());
    grid->choosePage(1);
    const QString sql = grid->SQL();
    struct Caso {
        const char* sql;
        const char* palabra;
    };
    for (const Caso c : {Caso{"SELECT * FROM MV_TRANSMISIONESLOG a Join MV_TRANSMISIONES b ON a.Nro = b.transmision", "JOIN"},
                         Caso{"SELECT Tabla, COUNT(*) AS N FROM MV_TRANSMISIONESLOG GROUP BY Tabla", "GROUP BY"}}) {
        // Cleared so each case counts only its own message.
        ui.shown.clear();
        grid->setSQL(c.sql);
        grid->LoadKvDBGrid();
        ASSERT_EQ(ui.messages().size(), 1u);
        const suite::Shown m = ui.messages().front();
        EXPECT_EQ(m.text, "El objeto KvDbGrid no admite la palabra reservada ''" + QString::fromLatin1(c.palabra) +
                              "'' dentro de la sentencia SQL de selección.\r\nDe persistir el inconveniente comuníquese con el "
                              "administrador del sistema.");
        EXPECT_EQ(m.title, "Aviso al Usuario");
        EXPECT_EQ(m.style, suite::vbInformation);
        EXPECT_EQ(grid->PaginaActual(), 2);
        EXPECT_EQ(grid->TotalRegistros(), 250);
        EXPECT_EQ(grid->TablaConsulta(), "MV_TRANSMISIONESLOG");
        EXPECT_EQ(g().TextMatrix(1, 2), "TABLA_101");
        // The alias map still comes from detalle(), where Nro is read as Transmision.
        EXPECT_EQ(grid->MapaAlias().EquiCampo("[Transmision]", false), "[Nro]");
    }
    grid->setSQL(detalle());
    // setSQL stores the statement with a trailing blank.
    EXPECT_EQ(grid->SQL(), detalle() + " ");
    (void)sql;
}

TEST_F(GrillaPrueba, UnknownColumnInThePageShowsTheWholeResult) {
    // A key the table does not have: the page statement fails with 207.
    grid->setPrimaryKey("CODIGO");
    // The key CODIGO does not exist, so the page statement fails, and the grid falls back to the
    // whole result of this statement.
    cargar("SELECT Tabla, Registros FROM MV_TRANSMISIONESLOG WHERE NRO='6'");
    ASSERT_EQ(ui.messages().size(), 1u);  // the failing page statement, reported by the database object
    EXPECT_TRUE(ui.messages().front().text.contains("CODIGO")) << ui.messages().front().text.toStdString();
    // Transmission 6 has 20 rows, TABLA_251 to TABLA_270, plus the header row.
    ASSERT_EQ(g().Rows(), 21);
    EXPECT_EQ(encabezados(), QStringList({"", "Tabla", "Registros"}));
    EXPECT_EQ(g().TextMatrix(1, 1), "TABLA_251");
    EXPECT_EQ(g().TextMatrix(20, 2), "270");
    // The failure is reported as a message only; the connection keeps no errors afterwards.
    EXPECT_EQ(db.gCnn().GetErrors().Count(), 0);
}

TEST_F(GrillaPrueba, ColumnWidthsFollowTheLongestText) {
    archivo.exec({"CREATE TABLE LARGOS (ID INTEGER PRIMARY KEY, Largo VARCHAR(40), Corto VARCHAR(10))",
                  "INSERT INTO LARGOS VALUES (1, 'XXXXXXXXXXXXXXXXXXXXXXXXX', 'abcde'), (2, 'x', NULL)"});
    cargar("SELECT Largo, Corto FROM LARGOS");
    ASSERT_EQ(g().Cols(), 4);
    // Twenty-five letters in the longest value give 2000, and the five letters of "abcde" give
    // 1000, while the hidden key column stays at 0.
    EXPECT_EQ(g().ColWidth(1), 25 * 100 - 500);
    EXPECT_EQ(g().ColWidth(2), 5 * 100 + 500);
    EXPECT_EQ(g().ColWidth(3), 0);
    EXPECT_EQ(g().ColWidth(0), 2 * 100);  // "3" (Rows) has one digit, plus one letter

    // Fixed widths: nothing is re-fitted, but a zero-width column gets a header-based width.
    grid->setAnchoColFijo(true);
    g().SetColWidth(1, 0);
    g().SetColWidth(2, 777);
    grid->CargarGrid();
    // With fixed widths, a column set to 0 takes its width from the five letters of the header
    // "Largo": 2 * 5 * 100 = 1000; the other column keeps the 777 it was given.
    EXPECT_EQ(g().ColWidth(1), 2 * 5 * 100);
    EXPECT_EQ(g().ColWidth(2), 777);
    EXPECT_EQ(g().ColWidth(3), 0);
}

// A search that finds nothing clears the condition and shows every row: its
// pages are counted again, and the status bar says why the list is whole.
TEST_F(GrillaPrueba, SearchWithoutMatchShowsEveryRowAndSaysSo) {
    QStringList avisos;
    // Collects each text of the search notice in the order it changes.
    QObject::connect(grid.get(), &KvDbGrid::avisoCambiado, [&](const QString& t) { avisos << t; });
    cargar(detalle());
    grid->setFind(2);
    grid->setSearchText("TABLA_2");
    grid->search();
    // Only TABLA_200 to TABLA_250 contain "TABLA_2", so the count is 51.
    ASSERT_EQ(grid->TotalRegistros(), 51);
    grid->setSearchText("NO-EXISTE");
    grid->search();
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(grid->FiltroBusqueda(), "");
    // The failed search drops its condition, so the count and the page list return to those of the
    // whole statement, starting again at page 1.
    EXPECT_EQ(grid->TotalRegistros(), 250);
    EXPECT_EQ(grid->cboPagSelect().items, QStringList({"1", "2", "3"}));
    EXPECT_EQ(grid->lblPaginas(), kEtiqueta + "1 de 3");
    EXPECT_EQ(grid->avisoBusqueda(), "La búsqueda no encontró registros");
    // The page that follows is loaded without the condition.
    EXPECT_FALSE(grid->ultimaSentencia().contains("NO-EXISTE"));
    EXPECT_FALSE(grid->ultimaSentencia().contains("TABLA_2"));
    EXPECT_EQ(g().Rows(), 101);
    // Moving to another page keeps the notice.
    grid->nextPage();
    EXPECT_EQ(g().TextMatrix(1, 2), "TABLA_101");
    EXPECT_EQ(grid->avisoBusqueda(), "La búsqueda no encontró registros");

    // A search that finds something, or ACTUALIZAR, takes the notice away.
    grid->setSearchText("TABLA_2");
    grid->search();
    EXPECT_EQ(grid->avisoBusqueda(), "");
    EXPECT_EQ(grid->TotalRegistros(), 51);
    grid->setSearchText("NO-EXISTE");
    grid->search();
    // Refreshing from the toolbar also clears the notice.
    grid->toolbarButton("ACTUALIZAR");
    EXPECT_EQ(grid->avisoBusqueda(), "");
    // Set by the first failed search, cleared by the match, set again, then cleared by ACTUALIZAR.
    EXPECT_EQ(avisos, QStringList({"La búsqueda no encontró registros", "", "La búsqueda no encontró registros", ""}));

    // A statement without rows has nothing to show, searched or not.
    cargar(detalle("999"));
    grid->setSearchText("X");
    grid->search();
    EXPECT_EQ(grid->TotalRegistros(), 0);
    EXPECT_EQ(grid->lblPaginas(), kEtiqueta + "1 de 1");
    EXPECT_EQ(encabezados(), QStringList({"", "Transmision", "Tabla", "TC", "Fecha", "Registros", "Importe", "ID"}));
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(GrillaPrueba, InicializaEmptiesAndDisables) {
    cargar(detalle());
    // Inicializa also hides the text editor and sets the sort state back to 3.
    grid->Inicializa();
    EXPECT_FALSE(grid->habilitado());
    EXPECT_EQ(g().TextMatrix(1, 2), "");
    EXPECT_FALSE(grid->txtEditVisible());
    EXPECT_EQ(grid->OrdenSent(), 3);
}
