// The grid widget: what it shows of the logic's state, and the operator's
// actions it hands to the logic.
#include "GrillaPrueba.h"
#include "grid/FlexGridModelo.h"
#include "grid/FrmCampos.h"
#include "grid/KvDbGridWidget.h"
#include "suitelib/Text.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using namespace grillaprueba;

namespace {

// Fixture that puts the widget over the grid logic built by GrillaPrueba; the base constructor
// runs first, so `*grid` already holds the loaded database and grid when the widget is made.
class GrillaWidget : public GrillaPrueba {
protected:
    // The fixed size gives the view real geometry, so column widths and visibility can be read
    // back.
    GrillaWidget() : widget(std::make_unique<KvDbGridWidget>(*grid)) { widget->resize(900, 500); }

    template <typename T>
    T* hijo(const char* nombre) {
        // Children are looked up by object name; a missing one is recorded as a failure naming it,
        // and null is returned.
        T* w = widget->findChild<T*>(QLatin1String(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    QTableView* tabla() { return widget->MsFlexGrid1(); }
    FlexGridModelo* modelo() { return widget->modelo(); }
    // Model coordinates are grid coordinates minus one on each axis: grid row 0 becomes the
    // horizontal header and grid column 0 the vertical one, so `celda(0, 1)` is `TextMatrix(1,
    // 2)`.
    QString celda(int fila, int columna) { return modelo()->index(fila, columna).data().toString(); }
    QString encabezado(int seccion, Qt::Orientation o = Qt::Horizontal) {
        return modelo()->headerData(seccion, o).toString();
    }
    void tecla(QWidget* destino, int teclaQt, const QString& texto = {}) {
        // Both events go through `sendEvent`, so their effects have happened by the time this
        // returns.
        QKeyEvent pulsada(QEvent::KeyPress, teclaQt, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(destino, &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, teclaQt, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(destino, &soltada);
    }
    // Runs `accion` on the column chooser once it is open, then lets it close.
    void enElSelector(std::function<void(FrmCampos&)> accion) {
        // The zero-delay timer fires only once an event loop runs, which here is the chooser's own
        // loop after the button click opens it; the open dialog is found among the top-level
        // widgets by type and visibility.
        QTimer::singleShot(0, [accion] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<FrmCampos*>(w); d && d->isVisible()) {
                    accion(*d);
                    return;
                }
            }
            ADD_FAILURE() << "the column chooser is not open";
        });
    }
    // A quick click with the mouse: the release is already waiting when the
    // press starts the move image's press-and-hold.
    static void clicRapido(QToolButton* b) {
        const QPointF centro = QRectF(b->rect()).center();
        // `postEvent` takes ownership of the event allocated with `new`; the press below is
        // delivered at once.
        QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonRelease, centro, b->mapToGlobal(centro),
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QMouseEvent pulsado(QEvent::MouseButtonPress, centro, b->mapToGlobal(centro), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(b, &pulsado);
    }
    static QStringList textos(const QListWidget* l) {
        QStringList t;
        // Selected items are prefixed with "*", so one list comparison checks both order and
        // selection.
        for (int i = 0; i < l->count(); ++i) t << (l->item(i)->isSelected() ? "*" : "") + l->item(i)->text();
        return t;
    }

    std::unique_ptr<KvDbGridWidget> widget;
};

TEST_F(GrillaWidget, MirrorsTheLoadedPage) {
    EXPECT_FALSE(widget->isEnabled());  // a new control waits for its first load
    cargar(detalle());
    EXPECT_TRUE(widget->isEnabled());

    // Row 0 is the header, column 0 the row numbers; the cells below and beside them.
    ASSERT_EQ(modelo()->rowCount(), 100);
    // The grid's row-number column becomes the vertical header, so the model has one column fewer
    // than the grid.
    ASSERT_EQ(modelo()->columnCount(), g().Cols() - 1);
    for (int c = 1; c < g().Cols(); ++c) EXPECT_EQ(encabezado(c - 1), g().TextMatrix(0, c)) << c;
    EXPECT_EQ(encabezado(0), "Transmision");
    EXPECT_EQ(encabezado(0, Qt::Vertical), "1");
    EXPECT_EQ(encabezado(99, Qt::Vertical), "100");
    // Row 7 of the table is D'ARCY: grid row 7, column 2 (Tabla), which is model row 6, column 1.
    EXPECT_EQ(celda(6, 1), "D'ARCY");
    EXPECT_EQ(celda(0, 1), g().TextMatrix(1, 2));

    // Widths from twips; the key, last, hidden with its width 0.
    const int ultima = modelo()->columnCount() - 1;
    EXPECT_EQ(encabezado(ultima), "ID");
    // The key column `ID` comes last with width 0, which the view turns into a hidden column
    // rather than a zero-pixel one.
    EXPECT_EQ(g().ColWidth(g().Cols() - 1), 0);
    EXPECT_TRUE(tabla()->isColumnHidden(ultima));
    for (int c = 0; c < ultima; ++c) {
        EXPECT_FALSE(tabla()->isColumnHidden(c));
        // Model column c takes the width of grid column c + 1.
        EXPECT_EQ(tabla()->columnWidth(c), suite::twipsToPixels(g().ColWidth(c + 1))) << c;
    }
    EXPECT_EQ(tabla()->verticalHeader()->width(), suite::twipsToPixels(g().ColWidth(0)));

    // The bars.
    EXPECT_EQ(hijo<QLabel>("lblPaginas")->text(), "        Página        1 de 3");
    auto* paginas = hijo<QComboBox>("cboPagSelect");
    EXPECT_EQ(paginas->count(), 3);
    EXPECT_EQ(paginas->currentText(), "1");
    EXPECT_EQ(hijo<QComboBox>("CboRegistros")->currentText(), "100");
    auto* campos = hijo<QComboBox>("CboFiltroCampo");
    EXPECT_EQ(campos->count(), 7);
    EXPECT_EQ(campos->currentText(), "Todos");
    EXPECT_EQ(hijo<QLabel>("Panel1")->text(), grid->textoEstado());
    EXPECT_FALSE(hijo<QPushButton>("CmdCancel")->isVisibleTo(widget.get()));
    EXPECT_FALSE(hijo<QPushButton>("cmdColumnas")->isVisibleTo(widget.get()));
    EXPECT_TRUE(hijo<QToolButton>("ImgOrdenAsc")->isVisibleTo(widget.get()));
    EXPECT_EQ(hijo<QToolButton>("cmdSiguiente")->toolTip(), "Página Siguiente");
    EXPECT_EQ(hijo<QPushButton>("CmdCancel")->text(), "Cancelar carga...");

    // The current cell of the model is the view's.
    g().SetRow(4);
    g().SetCol(3);
    // Grid row 4, column 3 is model index (3, 2).
    EXPECT_EQ(tabla()->currentIndex(), modelo()->index(3, 2));
}

TEST_F(GrillaWidget, ShowsCellAndHeaderColours) {
    cargar(detalle());
    // The reception check's green, on one cell.
    g().SetRow(2);
    g().SetCol(6);
    // 65280 is `rgb(0, 255, 0)`, so the model reports pure green for grid cell (2, 6), model (1,
    // 5).
    g().SetCellBackColor(65280);
    EXPECT_EQ(modelo()->index(1, 5).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
    EXPECT_FALSE(modelo()->index(1, 4).data(Qt::BackgroundRole).isValid());

    // Ordering by the current column paints its header.
    tabla()->setCurrentIndex(modelo()->index(0, 1));  // the operator picks a cell of Tabla
    // Picking model column 1 sets the grid's current column to 2, the column the order is then
    // built from.
    EXPECT_EQ(g().Col(), 2);
    hijo<QToolButton>("ImgOrdenDesc")->click();
    EXPECT_EQ(grid->OrderBy(), " Order by [Tabla] Desc ");
    EXPECT_EQ(modelo()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(238, 214, 238));
    // Descending by Tabla puts TABLA_250 first, since the TABLA_nnn names are zero-padded to three
    // digits and D'ARCY sorts below them.
    EXPECT_EQ(celda(0, 1), "TABLA_250");
    EXPECT_EQ(hijo<QLabel>("Panel1")->text(), " Orden:  Order by [Tabla] Desc ");
}

TEST_F(GrillaWidget, KeysReachTheSearchBoxAndTheExportFromAnywhereInTheWindow) {
    cargar(detalle());
    auto* irABuscar = widget->findChild<QAction*>("IrABuscar");
    auto* excel = widget->findChild<QAction*>("Excel");
    ASSERT_TRUE(irABuscar && excel);
    // The bars' buttons take no focus: these keys are the keyboard's way there.
    for (QAction* a : {irABuscar, excel}) {
        EXPECT_TRUE(widget->actions().contains(a)) << a->objectName().toStdString();
        // A window-wide context lets the keys work wherever the focus is inside the window.
        EXPECT_EQ(a->shortcutContext(), Qt::WindowShortcut);
    }
    EXPECT_EQ(irABuscar->shortcut(), QKeySequence(QKeySequence::Find));
    // Not Ctrl+E: the edit boxes take it as "end of line".
    EXPECT_EQ(excel->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    EXPECT_TRUE(excel->toolTip().startsWith("Exportar a Excel ("));

    auto* buscar = hijo<QLineEdit>("txtBuscar");
    buscar->setText("TABLA");
    irABuscar->trigger();
    EXPECT_EQ(widget->window()->focusWidget(), buscar);
    EXPECT_EQ(buscar->selectedText(), "TABLA");  // typing replaces the last search
}

TEST_F(GrillaWidget, NavigationReachesTheLogic) {
    cargar(detalle());
    // Page 2 starts at row 101, so its first row number and table name are 101.
    hijo<QToolButton>("cmdSiguiente")->click();
    EXPECT_EQ(grid->PaginaActual(), 2);
    EXPECT_EQ(encabezado(0, Qt::Vertical), "101");
    EXPECT_EQ(celda(0, 1), "TABLA_101");
    EXPECT_EQ(hijo<QComboBox>("cboPagSelect")->currentText(), "2");
    EXPECT_EQ(hijo<QLabel>("lblPaginas")->text(), "        Página        2 de 3");

    hijo<QToolButton>("cmdUltimo")->click();
    EXPECT_EQ(grid->PaginaActual(), 3);
    // The last page holds 250 − 200 = 50 rows.
    EXPECT_EQ(modelo()->rowCount(), 50);
    // Emitting `activated` stands for the operator picking the first entry, page 1.
    emit hijo<QComboBox>("cboPagSelect")->activated(0);
    EXPECT_EQ(grid->PaginaActual(), 1);

    // Page Down on the grid turns the page; the view does not scroll instead.
    tecla(tabla(), Qt::Key_PageDown);
    EXPECT_EQ(grid->PaginaActual(), 2);
    tecla(tabla(), Qt::Key_PageUp);
    EXPECT_EQ(grid->PaginaActual(), 1);
}

TEST_F(GrillaWidget, PageSizeBoxTakesDigitsAndChecksOnEnter) {
    cargar(detalle());
    auto* registros = hijo<QComboBox>("CboRegistros");
    QLineEdit* caja = registros->lineEdit();
    caja->selectAll();
    // Only digits get in: "a", "-" and Backspace are dropped, "2" replaces the selected "100" and
    // "5" is appended, giving "25".
    for (const auto& [teclaQt, texto] : std::vector<std::pair<int, QString>>{
             {Qt::Key_A, "a"}, {Qt::Key_2, "2"}, {Qt::Key_Minus, "-"}, {Qt::Key_Backspace, ""}, {Qt::Key_5, "5"}})
        tecla(caja, teclaQt, texto);
    EXPECT_EQ(caja->text(), "25");
    tecla(caja, Qt::Key_Return);
    EXPECT_EQ(grid->PageSize(), 25);
    // 250 rows at 25 a page make 10 pages.
    EXPECT_EQ(hijo<QComboBox>("cboPagSelect")->count(), 10);

    caja->setText("0");
    // `setText` does not emit `textEdited`, so the edit the operator would make is signalled by
    // hand.
    emit caja->textEdited("0");
    tecla(caja, Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList({"Aviso al Usuario: El tamaño de la página en registos no puede ser menor a 1 por página."}));
    // A size below 1 is refused with the message and the size is set to 1.
    EXPECT_EQ(grid->PageSize(), 1);

    // Entry 1 of the list is 500.
    emit registros->activated(1);
    EXPECT_EQ(grid->PageSize(), 500);
    EXPECT_EQ(registros->currentText(), "500");
}

// The box keeps the focus and hands keys to its line edit itself, as when the
// operator types: a typed size is applied on Enter or on Tab, and "10" stays 10.
TEST_F(GrillaWidget, PageSizeTypedIntoTheBoxIsAppliedOnEnterOrTab) {
    cargar(detalle());
    widget->show();
    auto* registros = hijo<QComboBox>("CboRegistros");
    auto escribir = [&](const QString& cifras) {
        registros->setFocus();
        registros->lineEdit()->selectAll();
        // Keys go to the combo box, not its line edit, as when it holds the focus; each digit is
        // mapped to its Qt key code.
        for (const QChar c : cifras) tecla(registros, Qt::Key_0 + (c.unicode() - u'0'), QString(c));
    };
    escribir("30");
    EXPECT_EQ(registros->currentText(), "30");
    tecla(registros, Qt::Key_Return);
    EXPECT_EQ(grid->PageSize(), 30);
    // 250 rows at 30 a page: 8 full pages and a ninth with 10 rows.
    EXPECT_EQ(grid->UltimaPagina(), 9);

    escribir("10");
    EXPECT_EQ(registros->currentText(), "10");  // not completed to "100" from the list
    tecla(registros, Qt::Key_Enter);
    EXPECT_EQ(grid->PageSize(), 10);

    escribir("7");
    tecla(registros, Qt::Key_Backspace);  // refused, as any key but a digit
    EXPECT_EQ(registros->currentText(), "7");
    QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
    // Leaving with Tab applies the typed size, as Enter does.
    QCoreApplication::sendEvent(registros, &salida);
    EXPECT_EQ(grid->PageSize(), 7);
    // 250 / 7 is 35 full pages plus 5 rows, so 36 pages.
    EXPECT_EQ(grid->UltimaPagina(), 36);
    EXPECT_EQ(registros->currentText(), "7");

    // Leaving without a change, or with the box emptied, or for another
    // window, changes nothing.
    const QString sentencia = grid->ultimaSentencia();
    escribir("9");
    // Focus lost to another window is not taken as leaving the box.
    QFocusEvent otraVentana(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(registros, &otraVentana);
    EXPECT_EQ(grid->PageSize(), 7);
    registros->lineEdit()->setText("7");
    QCoreApplication::sendEvent(registros, &salida);
    registros->lineEdit()->clear();
    QCoreApplication::sendEvent(registros, &salida);
    EXPECT_EQ(grid->PageSize(), 7);
    EXPECT_EQ(registros->currentText(), "7");
    EXPECT_EQ(grid->ultimaSentencia(), sentencia);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
}

TEST_F(GrillaWidget, StatusBarSaysWhenASearchFoundNothing) {
    cargar(detalle());
    auto* aviso = hijo<QLabel>("Panel2");
    EXPECT_EQ(aviso->text(), "");
    // Scope 2 searches all pages; finding nothing keeps the page as it was, 100 rows, and only the
    // status panel tells.
    grid->setFind(2);
    grid->setSearchText("NO-EXISTE");
    grid->search();
    EXPECT_EQ(aviso->text(), "La búsqueda no encontró registros");
    EXPECT_EQ(modelo()->rowCount(), 100);
    // Refreshing clears the not-found notice.
    grid->toolbarButton("ACTUALIZAR");
    EXPECT_EQ(aviso->text(), "");
}

TEST_F(GrillaWidget, BarsGoAboveOrBelowTheGrid) {
    auto* capa = qobject_cast<QVBoxLayout*>(widget->layout());
    ASSERT_NE(capa, nullptr);
    auto orden = [&] {
        QStringList nombres;
        for (int i = 0; i < capa->count(); ++i)
            if (QWidget* w = capa->itemAt(i)->widget()) nombres << w->objectName();
        return nombres;
    };
    // A new control: filters above, commands below.
    EXPECT_EQ(orden(), QStringList({"FrmFiltros", "MsFlexGrid1", "FrmComandos", "StatusBar1"}));
    // The expectations here fix the meaning of each value: 1 puts the command bar at the top, 2
    // puts the filter bar under the grid, and 3 puts the command bar under the grid ahead of the
    // filters; the status bar stays last.
    grid->setAlignCommandBar(1);
    EXPECT_EQ(orden(), QStringList({"FrmComandos", "FrmFiltros", "MsFlexGrid1", "StatusBar1"}));
    grid->setAlignFilterBar(2);
    EXPECT_EQ(orden(), QStringList({"FrmComandos", "MsFlexGrid1", "FrmFiltros", "StatusBar1"}));
    grid->setAlignCommandBar(3);
    EXPECT_EQ(orden(), QStringList({"MsFlexGrid1", "FrmComandos", "FrmFiltros", "StatusBar1"}));
}

TEST_F(GrillaWidget, SearchAndMenusFromTheFilterBar) {
    cargar(detalle());
    // The scope menu: the first entry marked, the logic told.
    auto* buscar = widget->findChild<QMenu*>("menuBuscar");
    ASSERT_NE(buscar, nullptr);
    // Unmarked scope entries start with two spaces, and the marked one with "» ".
    EXPECT_EQ(buscar->actions()[1]->text(), "  Buscar en todas las Páginas");
    buscar->actions()[0]->trigger();
    EXPECT_EQ(grid->Find(), 1);
    EXPECT_EQ(buscar->actions()[0]->text(), "» Buscar en Página Actual");
    EXPECT_EQ(buscar->actions()[1]->text(), "  Buscar en todas las Páginas");

    // Scope 1 marks the cells of the page; the search text is emptied afterwards.
    auto* texto = hijo<QLineEdit>("txtBuscar");
    texto->setText("D'ARCY");
    emit texto->returnPressed();
    // The search text is emptied once the search has run.
    EXPECT_EQ(texto->text(), "");
    // Scope 1 keeps all rows and paints the matching cell, grid (7, 2), model (6, 1).
    EXPECT_EQ(modelo()->index(6, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 232, 232));

    // Scope 2 narrows the statement, quotes and all.
    buscar->actions()[1]->trigger();
    texto->setText("D'ARCY");
    widget->findChild<QAction*>("BUSCAR")->trigger();
    // Scope 2 reloads with the statement narrowed to the match, leaving one row and one page.
    EXPECT_EQ(modelo()->rowCount(), 1);
    EXPECT_EQ(celda(0, 1), "D'ARCY");
    EXPECT_EQ(hijo<QComboBox>("cboPagSelect")->count(), 1);

    widget->findChild<QAction*>("ACTUALIZAR")->trigger();
    // Refreshing returns to the full statement and its three pages.
    EXPECT_EQ(hijo<QComboBox>("cboPagSelect")->count(), 3);
}

TEST_F(GrillaWidget, ColumnChooserAppliesAndCancelsThroughTheLogic) {
    // The logic's pause hook only processes events here, so the press-and-hold of the move button
    // advances without real waiting.
    grid->pausa = [](int) { QCoreApplication::processEvents(); };
    // With columns enabled the chooser's button is shown, which the check below relies on.
    grid->setColumnas(true);
    cargar(detalle());
    auto* columnas = hijo<QPushButton>("cmdColumnas");
    ASSERT_TRUE(columnas->isVisibleTo(widget.get()));

    // Tabla and Registros, Registros moved first.
    QStringList vistas;
    enElSelector([&](FrmCampos& d) {
        vistas = textos(d.LstCampos());
        EXPECT_EQ(d.windowTitle(), "Seleccionar Columnas");
        d.LstCampos()->item(1)->setSelected(true);
        d.LstCampos()->item(4)->setSelected(true);
        d.LstCampos()->setCurrentRow(4, QItemSelectionModel::NoUpdate);
        // Three moves up take Registros from position 4 to 1.
        for (int i = 0; i < 3; ++i) clicRapido(d.ImgSubir());
        EXPECT_EQ(textos(d.LstCampos()), QStringList({"Transmision", "Registros", "*Tabla", "TC", "Fecha", "Importe"}));
        // After the moves only Tabla still shows as selected, so Registros is selected again
        // before applying.
        d.LstCampos()->item(1)->setSelected(true);
        d.cmdAplicar()->click();
    });
    columnas->click();
    EXPECT_EQ(vistas, QStringList({"Transmision", "Tabla", "TC", "Fecha", "Registros", "Importe"}));
    // The chosen fields keep the order of the list, with the key `ID` added after them.
    EXPECT_EQ(grid->CamposSel(), "[Registros], [Tabla], [ID], ID");
    EXPECT_EQ(grid->OrdinalSel(), "1|2|");
    EXPECT_EQ(encabezado(0), "Registros");
    EXPECT_EQ(encabezado(1), "Tabla");
    EXPECT_EQ(celda(0, 1), "TABLA_001");
    // The key column stays hidden after the columns change.
    EXPECT_TRUE(tabla()->isColumnHidden(modelo()->columnCount() - 1));

    // Reopened: the choice first, selected; closed with Escape, nothing changes.
    enElSelector([&](FrmCampos& d) {
        vistas = textos(d.LstCampos());
        d.LstCampos()->item(3)->setSelected(true);
        // `reject` closes as Escape does, so the new selection of item 3 is discarded.
        d.reject();
    });
    columnas->click();
    EXPECT_EQ(vistas, QStringList({"*Registros", "*Tabla", "Transmision", "TC", "Fecha", "Importe"}));
    EXPECT_EQ(grid->CamposSel(), "[Registros], [Tabla], [ID], ID");

    // "&Todas" selects everything and applies.
    enElSelector([](FrmCampos& d) { d.cmdTodos()->click(); });
    columnas->click();
    // "&Todas" selects all six fields, ordinals 0 to 5, and applies at once.
    EXPECT_EQ(grid->OrdinalSel(), "0|1|2|3|4|5|");
    EXPECT_EQ(modelo()->columnCount(), 8);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
}

TEST_F(GrillaWidget, LetsGoOfALogicDestroyedFirst) {
    cargar(detalle());
    // The logic is destroyed while the widget still lives; the widget must drop its model rows and
    // its pointer to the logic.
    grid.reset();
    EXPECT_EQ(modelo()->rowCount(), 0);
    EXPECT_EQ(widget->logica(), nullptr);
    tecla(tabla(), Qt::Key_PageDown);  // nothing to send it to, and no crash
    // The widget is destroyed last, after the logic it showed.
    widget.reset();
}

}  // namespace
