// Navigation buttons, page list, keys, page size, toolbar, menus, layout and events.
#include "GrillaPrueba.h"

using namespace grillaprueba;

namespace {

// Counts the page loads (the CargarPagina event) of a grid.
struct Cargas {
    // The page number arrives by reference; its value at each emission is appended, in emission
    // order.
    explicit Cargas(KvDbGrid& grid) {
        QObject::connect(&grid, &KvDbGrid::CargarPagina, [this](short& p) { paginas << p; });
    }
    QList<short> paginas;
};

}  // namespace

TEST_F(GrillaPrueba, NavigationButtonsLoadEachPageOnce) {
    cargar(detalle());
    Cargas cargas(*grid);
    // On page 1, first and previous both load nothing.
    grid->firstPage();
    grid->previousPage();
    EXPECT_TRUE(cargas.paginas.isEmpty());
    grid->nextPage();
    EXPECT_EQ(cargas.paginas, QList<short>({2}));
    grid->lastPage();
    EXPECT_EQ(cargas.paginas, QList<short>({2, 3}));
    // On the last page, next and last both load nothing.
    grid->nextPage();
    grid->lastPage();
    EXPECT_EQ(cargas.paginas, QList<short>({2, 3}));
    EXPECT_EQ(grid->cboPagSelect().texto, "3");
    grid->previousPage();
    grid->firstPage();
    EXPECT_EQ(cargas.paginas, QList<short>({2, 3, 2, 1}));
    // Back on page 1, the first data row shows TABLA_001.
    EXPECT_EQ(g().TextMatrix(1, 2), "TABLA_001");
    // Choosing the page shown loads it again.
    grid->choosePage(0);
    EXPECT_EQ(cargas.paginas.size(), 5);
}

TEST_F(GrillaPrueba, KeysTurnPages) {
    cargar(detalle());
    Cargas cargas(*grid);
    grid->keyDown(34, 0);  // Page Down
    EXPECT_EQ(grid->PaginaActual(), 2);
    grid->keyDown(33, 0);  // Page Up
    EXPECT_EQ(grid->PaginaActual(), 1);

    // Down on the last row: the first press keeps the page, the second turns it.
    g().SetRow(g().Rows() - 1);
    grid->keyDown(40, 0);
    EXPECT_EQ(grid->PaginaActual(), 1);
    grid->keyDown(40, 0);
    EXPECT_EQ(grid->PaginaActual(), 2);

    // Up on the first row likewise; Down in between resets the Up counter.
    g().SetRow(1);
    grid->keyDown(38, 0);
    // The Down between the two Up presses resets the count, so the second Up is again only the
    // first press.
    grid->keyDown(40, 0);
    grid->keyDown(38, 0);
    EXPECT_EQ(grid->PaginaActual(), 2);
    grid->keyDown(38, 0);
    EXPECT_EQ(grid->PaginaActual(), 1);
    // Four loads in all: Page Down, Page Up, and the two turns by arrow key.
    EXPECT_EQ(cargas.paginas, QList<short>({2, 1, 2, 1}));

    // A handler of the key event changes the key the control acts on.
    QObject::connect(grid.get(), &KvDbGrid::MSFlexGridKeyDown, [](short& k, short&) {
        // The handler gets the key by reference. Setting Page Down to 0 leaves the control with
        // nothing to act on.
        if (k == 34) k = 0;
    });
    grid->keyDown(34, 0);
    EXPECT_EQ(grid->PaginaActual(), 1);
}

TEST_F(GrillaPrueba, PageSizeChecks) {
    cargar(detalle());
    // Among these three keys only the digit returns true; a letter and Backspace both return
    // false.
    EXPECT_TRUE(grid->pageSizeKeyPress(QLatin1Char('7')));
    EXPECT_FALSE(grid->pageSizeKeyPress(QLatin1Char('a')));
    EXPECT_FALSE(grid->pageSizeKeyPress(QChar(8)));  // Backspace

    struct Caso {
        const char* texto;
        long pageSize;
        long paginas;
        const char* mensaje;
    };
    // The page count follows from the 250 rows: 0 is clamped to 1 (250 pages), 2500 to 2000 (1
    // page), 500 gives 1, and 30 gives 9 because 8 × 30 = 240 leaves 10 rows.
    const std::vector<Caso> casos = {
        {"0", 1, 250, "El tamaño de la página en registos no puede ser menor a 1 por página."},
        {"2500", 2000, 1, "El tamaño de la página en registros no puede superar los 2000 por página."},
        {"500", 500, 1, nullptr},
        {"30", 30, 9, nullptr},
    };
    for (const Caso& c : casos) {
        // Each case starts with no messages, so the count of one applies to this case alone.
        ui.shown.clear();
        grid->setPageSizeText(QString::fromLatin1(c.texto));
        grid->pageSizeEnter();
        EXPECT_EQ(grid->PageSize(), c.pageSize) << c.texto;
        EXPECT_EQ(grid->UltimaPagina(), c.paginas) << c.texto;
        EXPECT_EQ(grid->CboRegistros().texto, QString::number(c.pageSize)) << c.texto;
        if (c.mensaje) {
            ASSERT_EQ(ui.messages().size(), 1u) << c.texto;
            EXPECT_EQ(ui.messages()[0].text, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(ui.messages()[0].title, "Aviso al Usuario");
            EXPECT_EQ(ui.messages()[0].style, suite::vbInformation);
        } else {
            EXPECT_TRUE(ui.messages().empty()) << c.texto;
        }
    }
    // The last case leaves 30 rows per page: 30 data rows plus the header row gives 31.
    EXPECT_EQ(g().Rows(), 31);
}

TEST_F(GrillaPrueba, ToolbarButtons) {
    cargar(detalle());
    int ajustes = 0;
    QObject::connect(grid.get(), &KvDbGrid::AjustarColumnasEvento, [&] { ++ajustes; });
    // Column 2 is shrunk to 5, so the fit button has to widen it, to 1400.
    g().SetColWidth(2, 5);
    grid->toolbarButton("ajustacol");
    EXPECT_EQ(ajustes, 1);
    EXPECT_EQ(g().ColWidth(2), 9 * 100 + 500);

    const GrillaExportable* exportada = nullptr;
    bool vistaPrevia = false;
    // The export callback receives the grid itself and a preview flag, which the EXCEL button sets
    // to true.
    grid->exportarGrilla = [&](const GrillaExportable& grilla, bool vp) {
        exportada = &grilla;
        vistaPrevia = vp;
    };
    grid->toolbarButton("EXCEL");
    EXPECT_EQ(exportada, &g());
    EXPECT_TRUE(vistaPrevia);

    grid->setSearchText("TABLA_2");
    // Key 13 is Enter in the search box. 51 of the 250 rows match, and refreshing with a
    // mixed-case button name brings the total back to 250.
    grid->searchKeyDown(13);
    EXPECT_EQ(grid->TotalRegistros(), 51);
    grid->toolbarButton("Actualizar");
    EXPECT_EQ(grid->TotalRegistros(), 250);
}

TEST_F(GrillaPrueba, SearchAndOrderingMenus) {
    const QStringList buscar0 = grid->menuBuscar();
    // Before any mode is set, neither entry is marked and both are indented by two spaces.
    EXPECT_EQ(buscar0, QStringList({"  Buscar en Página Actual", "  Buscar en todas las Páginas"}));
    grid->setFind(1);
    // After setFind, the unmarked entry has no indent; after menuEntry, it has the two-space
    // indent.
    EXPECT_EQ(grid->menuBuscar(), QStringList({"» Buscar en Página Actual", "Buscar en todas las Páginas"}));
    grid->menuEntry("buscar", 2);
    EXPECT_EQ(grid->menuBuscar(), QStringList({"  Buscar en Página Actual", "» Buscar en todas las Páginas"}));
    EXPECT_EQ(grid->Find(), 2);
    grid->menuEntry("BUSCAR", 2);  // already marked: nothing changes
    EXPECT_EQ(grid->menuBuscar(), QStringList({"  Buscar en Página Actual", "» Buscar en todas las Páginas"}));
    // Choosing the other entry switches Find and moves the mark.
    grid->menuEntry("BUSCAR", 1);
    EXPECT_EQ(grid->Find(), 1);
    EXPECT_EQ(grid->menuBuscar(), QStringList({"» Buscar en Página Actual", "  Buscar en todas las Páginas"}));

    grid->setOrder(2);
    // setOrder(2) marks the second entry.
    EXPECT_EQ(grid->menuOrden(), QStringList({"Ordemaniento Individual", "» Ordenamiento Múltiple"}));
    grid->menuEntry("orden", 1);
    EXPECT_EQ(grid->Order(), 1);
    EXPECT_EQ(grid->menuOrden(), QStringList({"» Ordemaniento Individual", "  Ordenamiento Múltiple"}));
}

TEST_F(GrillaPrueba, ColumnsButtonAndOrderingImagesFollowTheirProperties) {
    // Properties set before the first load apply at that load; changed later, they apply at the
    // next LoadKvDBGrid.
    grid->setColumnas(true);
    grid->setOcultarOrdenar(true);
    cargar(detalle());
    EXPECT_TRUE(grid->columnasVisible());
    EXPECT_FALSE(grid->ordenVisible());
    grid->setColumnas(false);
    grid->setOcultarOrdenar(false);
    grid->LoadKvDBGrid();
    EXPECT_FALSE(grid->columnasVisible());
    EXPECT_TRUE(grid->ordenVisible());
    // Each load appends one blank to the statement.
    EXPECT_EQ(grid->SQL(), detalle() + "   ");
}

TEST_F(GrillaPrueba, LayoutOfTheBars) {
    // The expected values below derive from these sizes: grid height 6000 − 1000 − 300 = 4700,
    // progress bar left 9000 − 1500 − 100 = 7400, cancel left 7400 − 1600 = 5800.
    const kvgrid::Medidas m{6000, 9000, 300, 5700, 1500, 450};
    grid->setAlignCommandBar(1);
    kvgrid::Disposicion d = grid->redimensionar(m);
    EXPECT_TRUE(grid->comandosArriba());
    EXPECT_EQ(d.grillaAlto, 6000 - 1000 - 300);
    EXPECT_EQ(d.grillaAncho, 8900);
    EXPECT_EQ(d.comandosTop, 0);
    EXPECT_EQ(d.grillaTop, 450);
    EXPECT_EQ(d.comandosAncho, 8900);
    EXPECT_EQ(d.filtrosAncho, 8900);
    EXPECT_FALSE(d.filtrosTop.has_value());
    EXPECT_EQ(d.pbarTop, 5760);
    EXPECT_EQ(d.pbarLeft, 9000 - 1500 - 100);
    EXPECT_EQ(d.cancelarTop, 5760);
    EXPECT_EQ(d.cancelarLeft, 7400 - 1600);

    // Alignment 2 puts the command bar below the grid at 4700 + 400 and the filter bar at 4700 +
    // 600. The grid's top is left unset.
    grid->setAlignCommandBar(2);
    grid->setAlignFilterBar(2);
    d = grid->redimensionar(m);
    EXPECT_FALSE(grid->comandosArriba());
    EXPECT_TRUE(grid->filtrosAbajo());
    EXPECT_EQ(d.comandosTop, 4700 + 400);
    EXPECT_FALSE(d.grillaTop.has_value());
    EXPECT_EQ(d.filtrosTop, 4700 + 600);

    // With alignments 7 and 9, grid height, command bar top and filter bar width are all left
    // unset.
    grid->setAlignCommandBar(7);
    grid->setAlignFilterBar(9);
    d = grid->redimensionar(m);
    EXPECT_FALSE(d.grillaAlto.has_value());
    EXPECT_FALSE(d.comandosTop.has_value());
    EXPECT_FALSE(d.filtrosAncho.has_value());
}

TEST_F(GrillaPrueba, EventsInTheirOrderAndRelays) {
    const QStringList nombres = KvDbGrid::nombresEventos();
    ASSERT_EQ(nombres.size(), 21);
    // The ev constants count from 1, so each name sits at its constant minus one.
    EXPECT_EQ(nombres[KvDbGrid::evCargarPagina - 1], "CargarPagina");
    EXPECT_EQ(nombres[KvDbGrid::evAjustarColumnas - 1], "AjustarColumnas");
    EXPECT_EQ(nombres[KvDbGrid::evMSFlexGridKeyDown - 1], "MSFlexGridKeyDown");
    EXPECT_EQ(nombres[KvDbGrid::evtxtEditChange - 1], "txtEditChange");
    EXPECT_EQ(nombres[KvDbGrid::evtxtEditMouseDown - 1], "txtEditMouseDown");

    QStringList vistos;
    // Event arguments are references: this handler replaces 97 with 65, and flexGridKeyPress
    // returns the replaced key.
    QObject::connect(grid.get(), &KvDbGrid::MSFlexGridKeyPress, [&](short& k) {
        vistos << "KeyPress";
        k = 65;
    });
    QObject::connect(grid.get(), &KvDbGrid::txtEditMouseDown, [&](short& b, short&, float& x, float&) {
        vistos << QStringLiteral("MouseDown %1 %2").arg(b).arg(x);
    });
    QObject::connect(grid.get(), &KvDbGrid::txtEditChange, [&] { vistos << "Change"; });
    EXPECT_EQ(grid->flexGridKeyPress(97), 65);
    // editMouseMove is relayed as the txtEditMouseDown event, with the button and x passed through
    // unchanged.
    grid->editMouseMove(1, 0, 2.5f, 3.0f);
    grid->editChange("abc");
    EXPECT_EQ(vistos, QStringList({"KeyPress", "MouseDown 1 2.5", "Change"}));
    // editChange stores the text before raising txtEditChange.
    EXPECT_EQ(grid->txtEditTexto(), "abc");
}
