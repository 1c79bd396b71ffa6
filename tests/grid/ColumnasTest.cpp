// The column chooser: its list logic, and the grid's sequence around it.
#include "GrillaPrueba.h"
#include "grid/SelectorColumnas.h"

using namespace grillaprueba;

namespace {

// Renders each list entry with a "*" in front when it is selected, so the list's order and
// selection can be compared as one value.
QStringList textos(const FrmCamposLogic& d) {
    QStringList t;
    for (const auto& e : d.LstCampos()) t << (e.seleccionada ? "*" : "") + e.texto;
    return t;
}

// Column input as the selector reads it: each name ends with "|", and the bare ID at the end is
// treated as the key.
const QString kTodas = QStringLiteral("[Transmision]|[Tabla]|[TC]|[Fecha]|[Registros]|[Importe]|ID|");

}  // namespace

// abrir keeps the key out of the list and returns it through clave(); the current entry starts at
// 0.
TEST(FrmCamposLogic, ListsEveryColumnButTheKeyAndMovesEntries) {
    FrmCamposLogic d(nullptr);
    d.gCampos = kTodas;
    d.abrir();
    EXPECT_FALSE(d.Cancelar);
    EXPECT_EQ(textos(d), QStringList({"Transmision", "Tabla", "TC", "Fecha", "Registros", "Importe"}));
    EXPECT_EQ(d.clave(), "ID");
    EXPECT_EQ(d.actual(), 0);

    d.imgSubir();  // the first entry cannot go up
    EXPECT_EQ(textos(d).first(), "Transmision");
    d.setSeleccionada(0, true);
    d.imgBajar();  // the moved copy is not selected
    EXPECT_EQ(textos(d), QStringList({"Tabla", "Transmision", "TC", "Fecha", "Registros", "Importe"}));
    EXPECT_EQ(d.actual(), 1);
    d.setActual(5);
    d.imgBajar();  // the last entry cannot go down
    EXPECT_EQ(textos(d).last(), "Importe");
    d.imgSubir();
    // Moving up from position 5 puts Importe above Registros, and the current entry follows to 4.
    EXPECT_EQ(textos(d), QStringList({"Tabla", "Transmision", "TC", "Fecha", "Importe", "Registros"}));
    EXPECT_EQ(d.actual(), 4);

    d.setSeleccionada(3, true);
    d.setSeleccionada(0, true);
    int ocultado = 0;
    QObject::connect(&d, &FrmCamposLogic::ocultar, [&] { ++ocultado; });
    // Selected entries are taken in list order with the key appended in brackets, and their
    // positions are recorded (Tabla 0, Fecha 3, giving "0|3|"); the dialog asks to hide once.
    d.cmdAplicar();
    EXPECT_EQ(d.gCamposSel, "[Tabla], [Fecha], [ID]");
    EXPECT_EQ(d.gOrdinalSel, "0|3|");
    EXPECT_EQ(ocultado, 1);

    // Nothing selected: an empty choice.
    for (int i = 0; i < 6; ++i) d.setSeleccionada(i, false);
    // With no selection the key is not appended either.
    d.cmdAplicar();
    EXPECT_EQ(d.gCamposSel, "");
    EXPECT_EQ(d.gOrdinalSel, "");

    // cmdTodos takes every entry in its current order, whatever is selected.
    d.cmdTodos();
    EXPECT_EQ(d.gCamposSel, "[Tabla], [Transmision], [TC], [Fecha], [Importe], [Registros], [ID]");
    EXPECT_EQ(d.gOrdinalSel, "0|1|2|3|4|5|");

    d.imgCancelar();
    EXPECT_TRUE(d.Cancelar);
}

TEST(FrmCamposLogic, PressAndHoldMovesUntilReleased) {
    int pausas = 0;
    FrmCamposLogic* dialogo = nullptr;
    // The pause function is injected so the hold loop runs without waiting; the other test passes
    // nullptr.
    FrmCamposLogic d([&](int ms) {
        EXPECT_EQ(ms, 100);
        if (++pausas == 3) dialogo->soltarBajar();  // released during the third pause
    });
    // Set after construction, because the lambda captures the pointer before d exists.
    dialogo = &d;
    d.gCampos = kTodas;
    d.abrir();
    d.pulsarBajar();
    EXPECT_FALSE(d.presionado());
    EXPECT_FALSE(d.marcoBajarVisible());
    // Releasing during the third pause leaves two steps made, so Transmision moves from 0 to 2.
    EXPECT_EQ(d.actual(), 2);  // two steps
    EXPECT_EQ(textos(d).mid(0, 3), QStringList({"Tabla", "TC", "Transmision"}));

    d.punteroSobreCerrar();
    EXPECT_TRUE(d.marcoCerrarVisible());
    d.punteroSobreFondo();
    EXPECT_FALSE(d.marcoCerrarVisible());
}

TEST_F(GrillaPrueba, ColumnChoiceAppliedReopenedAndCancelled) {
    grid->setColumnas(true);
    cargar(detalle());
    ASSERT_TRUE(grid->columnasVisible());

    // Tabla and Fecha, in that order.
    QStringList vistas;
    // The hook stands in for showing the dialog and acts on its list directly.
    grid->mostrarSelectorColumnas = [&](FrmCamposLogic& d) {
        vistas = textos(d);
        d.setSeleccionada(1, true);
        d.setSeleccionada(3, true);
        d.cmdAplicar();
    };
    g().SetCol(2);
    // A sort set before the choice is dropped by it: OrdenSent goes to 0 and OrderBy empties.
    grid->ImgOrdenAsc_Click();
    grid->columnsButton();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(vistas, QStringList({"Transmision", "Tabla", "TC", "Fecha", "Registros", "Importe"}));
    // The selector's bracketed [ID] and the grid's bare key are both kept, so ID shows twice, and
    // the last copy is hidden.
    EXPECT_EQ(grid->CamposSel(), "[Tabla], CONVERT(NVARCHAR(4000),[Fecha],103) AS [Fecha], [ID], ID");
    EXPECT_EQ(grid->CamposElegidos(), "[Tabla],[Fecha], [ID], ID");
    // The positions of Tabla and Fecha in the list as it was first opened.
    EXPECT_EQ(grid->OrdinalSel(), "1|3|");
    EXPECT_EQ(grid->OrdenSent(), 0);
    EXPECT_EQ(grid->OrderBy(), "");
    EXPECT_EQ(encabezados(), QStringList({"", "Tabla", "Fecha", "ID", "ID"}));
    ASSERT_EQ(g().Rows(), 101);
    EXPECT_EQ(g().TextMatrix(1, 1), "TABLA_001");
    EXPECT_EQ(g().TextMatrix(1, 2), "02/01/2024");
    EXPECT_EQ(g().ColWidth(4), 0);
    // The filter combo offers only the chosen columns.
    EXPECT_EQ(grid->CboFiltroCampo().items, QStringList({"Todos", "Tabla", "Fecha", "ID"}));

    // Reopened: the choice first, selected and in order; nothing lost however often it is applied.
    for (int vez = 0; vez < 3; ++vez) {
        grid->mostrarSelectorColumnas = [&](FrmCamposLogic& d) {
            vistas = textos(d);
            d.cmdAplicar();
        };
        grid->columnsButton();
        EXPECT_EQ(vistas, QStringList({"*Tabla", "*Fecha", "Transmision", "TC", "Registros", "Importe"})) << vez;
        EXPECT_EQ(grid->CamposSel(), "[Tabla], CONVERT(NVARCHAR(4000),[Fecha],103) AS [Fecha], [ID], ID") << vez;
    }

    // Cancelled, or closed without a choice: nothing changes.
    grid->nextPage();
    // Page 2 is kept through both cases, which the row TABLA_101 checks.
    for (bool cancelar : {true, false}) {
        grid->mostrarSelectorColumnas = [&](FrmCamposLogic& d) {
            d.setSeleccionada(2, true);
            if (cancelar) d.imgCancelar();
        };
        grid->columnsButton();
        EXPECT_EQ(grid->CamposSel(), "[Tabla], CONVERT(NVARCHAR(4000),[Fecha],103) AS [Fecha], [ID], ID");
        EXPECT_EQ(grid->OrdinalSel(), "0|1|");  // the positions in the reopened list
        EXPECT_EQ(g().TextMatrix(1, 1), "TABLA_101");
    }

    // A choice including an aliased column reads it by its expression.
    grid->mostrarSelectorColumnas = [&](FrmCamposLogic& d) {
        // In the reopened list, index 2 is Transmision.
        d.setSeleccionada(2, true);
        d.cmdAplicar();
    };
    grid->columnsButton();
    EXPECT_EQ(grid->CamposSel(), "[Tabla], CONVERT(NVARCHAR(4000),[Fecha],103) AS [Fecha], [Transmision], [ID], ID");
    EXPECT_EQ(g().TextMatrix(0, 3), "Transmision");
    // The aliased column is read through its expression Nro, which holds 5 in row 1.
    EXPECT_EQ(g().TextMatrix(1, 3), "5");
}

TEST_F(GrillaPrueba, ColumnChoiceOfNothingShowsOnlyRowNumbers) {
    cargar(detalle());
    grid->mostrarSelectorColumnas = [](FrmCamposLogic& d) { d.cmdAplicar(); };
    grid->columnsButton();
    // An empty choice leaves the probe statement without a select list, and that failure gives one
    // message.
    EXPECT_EQ(ui.messages().size(), 1u);  // the probe without a select list fails
    EXPECT_EQ(grid->CamposSel(), "ID");
    EXPECT_EQ(encabezados(), QStringList({"", "ID"}));
    EXPECT_EQ(g().ColWidth(1), 0);
    EXPECT_EQ(g().TextMatrix(1, 0), "1");
}

TEST_F(GrillaPrueba, RestoredChoiceWithoutAChoiceMadeKeepsTodos) {
    grid->setCamposSel("[Tabla], ID");
    cargar(detalle());
    EXPECT_EQ(grid->CboFiltroCampo().items, QStringList({"Todos"}));
    EXPECT_EQ(encabezados(), QStringList({"", "Tabla", "ID"}));
}
