// The window itself, offscreen: caption, controls, column widths, keys.
#include "BaseTransmisiones.h"
#include "suitelib/Teclas.h"
#include "suitelib/Text.h"
#include "transmissions/FrmControlCendral.h"
#include "transmissions/Herrabar.h"
#include "grid/KvDbGrid.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QEventLoop>
#include <QStatusBar>
#include <QTimer>
#include <QScreen>
#include <QToolBar>
#include "grid/KvDbGridWidget.h"
#include <QTreeWidget>

namespace {

using prueba::BaseTransmisiones;

struct VentanaWidget : BaseTransmisiones {};

void pulsar(QWidget* w, int tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(VentanaWidget, ShowsTheListWithItsCaptionColumnsAndToolbar) {
    FrmControlCendral v(sesion);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Control de Transmisión y Recepción de Información Contable"));
    ASSERT_TRUE(v.Cargar(parametros()));
    EXPECT_EQ(v.cmdCargar()->text(), QStringLiteral("[F9] Cargar"));
    EXPECT_EQ(v.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Fecha....:"));
    EXPECT_EQ(v.txtFields()->property("Tag").toString(), QStringLiteral("Fecha"));
    ASSERT_NE(v.lugarGrilla(), nullptr);
    ASSERT_NE(v.lugarGrilla()->layout(), nullptr);

    // The toolbar shows the logic's states and the function keys in its tooltips.
    Herrabar* h = v.Herrabar1();
    EXPECT_TRUE(h->accion(QStringLiteral("CERRAR"))->isEnabled());
    EXPECT_FALSE(h->accion(QStringLiteral("BORRAR"))->isEnabled());
    EXPECT_EQ(h->accion(QStringLiteral("BORRAR"))->toolTip(), QStringLiteral("Borrar [F4]"));
    EXPECT_EQ(h->property("cerrarenabled").toBool(), true);
    EXPECT_EQ(h->property("borrarenabled").toBool(), false);

    pulsar(&v, Qt::Key_F9);
    QTreeWidget* lista = v.lvwControl();
    ASSERT_EQ(lista->columnCount(), 8);
    ASSERT_EQ(lista->topLevelItemCount(), 6);
    EXPECT_TRUE(h->accion(QStringLiteral("BORRAR"))->isEnabled());
    EXPECT_TRUE(h->borrarenabled());
    const char* titulos[] = {"", "TIPO", "CÓDIGO", "FECHA", "HORA", "REGISTROS", "RESPONSABLE", "Log"};
    const int twips[] = {0, 1050, 900, 1100, 950, 1200, 1800, 0};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(lista->headerItem()->text(c), QString::fromUtf8(titulos[c]));
        EXPECT_EQ(lista->isColumnHidden(c), twips[c] == 0) << c;
        // Never narrower than designed, never cutting what it holds.
        if (twips[c]) {
            EXPECT_GE(lista->columnWidth(c), suite::twipsToPixels(twips[c])) << c;
        }
    }
    EXPECT_EQ(suite::twipsToPixels(1800), 120);  // at 96 dpi
    const QTreeWidgetItem* primera = lista->topLevelItem(0);
    EXPECT_EQ(primera->text(1), QStringLiteral("Recepción"));
    EXPECT_EQ(primera->text(3), QStringLiteral("04/03/2024"));
    EXPECT_GE(lista->columnWidth(1), lista->fontMetrics().horizontalAdvance(QStringLiteral("ReTransmisión")));
    EXPECT_EQ(lista->currentItem(), primera);

    // A header click sorts through the logic, and the view follows: codes
    // descending, as numbers.
    emit lista->header()->sectionClicked(2);
    EXPECT_EQ(lista->topLevelItem(0)->text(2), QStringLiteral("106"));
    EXPECT_EQ(lista->topLevelItem(5)->text(2), QStringLiteral("9"));
    EXPECT_EQ(lista->header()->sortIndicatorSection(), 2);

    // The date field narrows the list.
    v.txtFields()->setText(QStringLiteral("05/03/2024"));
    emit v.txtFields()->textEdited(v.txtFields()->text());
    v.cmdCargar()->click();
    EXPECT_EQ(lista->topLevelItemCount(), 2);

    // CERRAR from its function key closes down.
    pulsar(&v, Qt::Key_F12);
    EXPECT_TRUE(v.logica().descargado());
    EXPECT_EQ(sesion.liberados.size(), 5);
}

// The same window over a log where reception 104 differs from what was sent
// and the entries it brought, so that it can be checked and deleted.
struct VentanaConDetalle : BaseTransmisiones {
    void SetUp() override {
        BaseTransmisiones::SetUp();
        base.exec({
            "CREATE TABLE MV_TRANSMISIONESLOG (ID INTEGER PRIMARY KEY, Nro INTEGER, NroRecep INTEGER, TIPO VARCHAR(1), "
            "Tabla VARCHAR(50), TC VARCHAR(4), Fecha DATE, Registros INTEGER, Importe DECIMAL(18,2), "
            "RegistrosEnviados INTEGER, ImporteEnviado DECIMAL(18,2))",
            "INSERT INTO MV_TRANSMISIONESLOG VALUES (1, 7, 104, 'R', 'MV_ASIENTOS', 'FC', '2024-03-04', 5, 10, 6, 10)",
            "INSERT INTO MV_TRANSMISIONESLOG VALUES (2, 101, 0, 'T', 'MV_ASIENTOS', 'FC', '2024-03-05', 5, 10, NULL, NULL)",
            "CREATE TABLE MV_ASIENTOS (ID INTEGER PRIMARY KEY, RECEPCION INTEGER)",
            "INSERT INTO MV_ASIENTOS VALUES (1, 104)",
        });
    }
    int avisos() const {
        int n = 0;
        for (const suite::Shown& m : ui.messages())
            if (m.text == QStringLiteral("Se detectaron diferencias en la recepción!!!")) ++n;
        return n;
    }
    static int indice(FrmControlCendral& v, const QString& codigo) {
        const auto& items = v.logica().items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].codigo() == codigo) return static_cast<int>(i);
        return -1;
    }
};

void recibirFoco(QWidget* w, Qt::FocusReason motivo) {
    QFocusEvent e(QEvent::FocusIn, motivo);
    QApplication::sendEvent(w, &e);
}

TEST_F(VentanaConDetalle, TheWindowGettingItsFocusBackShowsNoDetailAgain) {
    FrmControlCendral v(sesion);
    ASSERT_TRUE(v.Cargar(parametros()));
    KvDbGrid& grilla = v.logica().KvDbGrid1();
    pulsar(&v, Qt::Key_F9);
    // Reception 104 comes first: its detail and its one warning.
    EXPECT_TRUE(grilla.SQL().contains("NRORECEP ='104'"));
    EXPECT_EQ(avisos(), 1);

    // After the warning's OK, Alt+Tab or a menu the window gets its focus back;
    // the list keeps the exchange it shows, whatever the reason.
    for (Qt::FocusReason motivo : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::MouseFocusReason,
                                   Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::OtherFocusReason})
        recibirFoco(v.lvwControl(), motivo);
    EXPECT_EQ(avisos(), 1);

    // Another exchange selected: only a real move to the list shows it.
    v.logica().Seleccionar(indice(v, QStringLiteral("101")));
    recibirFoco(v.lvwControl(), Qt::ActiveWindowFocusReason);
    recibirFoco(v.lvwControl(), Qt::PopupFocusReason);
    EXPECT_TRUE(grilla.SQL().contains("NRORECEP ='104'"));
    recibirFoco(v.lvwControl(), Qt::TabFocusReason);
    EXPECT_TRUE(grilla.SQL().contains("NRO='101'"));
    v.logica().Seleccionar(indice(v, QStringLiteral("104")));
    recibirFoco(v.lvwControl(), Qt::MouseFocusReason);
    EXPECT_TRUE(grilla.SQL().contains("NRORECEP ='104'"));
    EXPECT_EQ(avisos(), 2);  // a new display of the reception

    // Moving to another row shows it, once the list is done with the move.
    QTreeWidget* lista = v.lvwControl();
    const auto fila = [&](const char* codigo) {
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            if (lista->topLevelItem(i)->text(2) == QLatin1String(codigo)) return lista->topLevelItem(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    lista->setCurrentItem(fila("101"));
    EXPECT_TRUE(grilla.SQL().contains("NRORECEP ='104'"));
    QCoreApplication::sendPostedEvents(&v);
    EXPECT_TRUE(grilla.SQL().contains("NRO='101'"));
    EXPECT_EQ(avisos(), 2);
}

// A message box that, as a real one, runs an event loop of its own before it answers.
struct InteraccionModal : suite::ScriptedInteraction {
    int messageBox(const QString& text, int style, const QString& title) override {
        QEventLoop bucle;
        QTimer::singleShot(10, &bucle, &QEventLoop::quit);
        bucle.exec();
        return ScriptedInteraction::messageBox(text, style, title);
    }
};

TEST_F(VentanaConDetalle, KeysMoveTheHighlightedRowAndTheDetailFollowsOnceTheListSettles) {
    InteraccionModal modal;
    Sesion otra(modal);
    otra.carpetaPrograma = carpeta.path();
    FrmControlCendral v(otra);
    ASSERT_TRUE(v.Cargar(parametros()));
    v.show();
    pulsar(&v, Qt::Key_F9);
    QTreeWidget* lista = v.lvwControl();
    KvDbGrid& grilla = v.logica().KvDbGrid1();
    const auto tecla = [&](int t) {
        QKeyEvent e(QEvent::KeyPress, t, Qt::NoModifier);
        QApplication::sendEvent(lista, &e);
    };
    const auto avisosModal = [&] {
        int n = 0;
        for (const suite::Shown& m : modal.messages()) n += m.title == QStringLiteral("Aviso al Usuario");
        return n;
    };
    // The row highlighted is the exchange shown and the one BORRAR would delete.
    const auto resaltada = [&] {
        const QList<QTreeWidgetItem*> filas = lista->selectedItems();
        return filas.size() == 1 ? filas.front()->text(2) : QStringLiteral("%1 filas").arg(filas.size());
    };
    ASSERT_EQ(avisosModal(), 1);  // reception 104, first in the list
    // Down to 101 and back up to 104: its warning comes once the list has moved.
    for (int t : {Qt::Key_Down, Qt::Key_Up}) {
        tecla(t);
        QCoreApplication::sendPostedEvents(&v);
    }
    EXPECT_EQ(avisosModal(), 2);
    EXPECT_EQ(resaltada(), QStringLiteral("104"));
    EXPECT_EQ(lista->currentItem()->text(2), QStringLiteral("104"));
    EXPECT_EQ(v.logica().itemSeleccionado()->codigo(), QStringLiteral("104"));

    // Several moves before the list settles: the row it settles on, shown once.
    for (int t : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) tecla(t);
    EXPECT_TRUE(grilla.SQL().contains("NRORECEP ='104'"));
    QCoreApplication::sendPostedEvents(&v);
    EXPECT_EQ(resaltada(), QStringLiteral("101"));
    EXPECT_EQ(v.logica().itemSeleccionado()->codigo(), QStringLiteral("101"));
    EXPECT_TRUE(grilla.SQL().contains("NRO='101'"));
    EXPECT_EQ(avisosModal(), 2);
}

TEST_F(VentanaConDetalle, ADeletionReloadsTheListAndSaysWhatItDid) {
    FrmControlCendral v(sesion);
    ASSERT_TRUE(v.Cargar(parametros()));
    ASSERT_NE(v.StatusBar1(), nullptr);
    pulsar(&v, Qt::Key_F9);
    ASSERT_EQ(v.lvwControl()->topLevelItemCount(), 6);
    ASSERT_EQ(v.lvwControl()->currentItem()->text(2), QStringLiteral("104"));
    ui.shown.clear();
    ui.messageAnswers = {suite::vbYes};
    pulsar(&v, Qt::Key_F4);  // BORRAR on reception 104
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("ATENCIÓN"));
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM MV_TRANSMISIONES WHERE transmision = 104"), QStringLiteral("0"));
    // The window's list no longer has it, and the next exchange is shown.
    QTreeWidget* lista = v.lvwControl();
    ASSERT_EQ(lista->topLevelItemCount(), 5);
    for (int i = 0; i < lista->topLevelItemCount(); ++i) EXPECT_NE(lista->topLevelItem(i)->text(2), QStringLiteral("104"));
    EXPECT_EQ(lista->currentItem()->text(2), QStringLiteral("101"));
    EXPECT_TRUE(v.logica().KvDbGrid1().SQL().contains("NRO='101'"));
    EXPECT_EQ(v.StatusBar1()->currentMessage(), QStringLiteral("Recepción 104 eliminada."));
    // F9 starts afresh.
    pulsar(&v, Qt::Key_F9);
    EXPECT_EQ(v.StatusBar1()->currentMessage(), QString());
}

TEST_F(VentanaWidget, TheDateFieldHasTheFocusAndConsultarWhenTheWindowOpens) {
    FrmControlCendral v(sesion);
    ASSERT_TRUE(v.Cargar(parametros()));
    v.show();
    v.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &v);
    EXPECT_EQ(QApplication::focusWidget(), v.txtFields());
    EXPECT_TRUE(v.Herrabar1()->accion(QStringLiteral("CONSULTAR"))->isEnabled());
    EXPECT_TRUE(v.Herrabar1()->Habilitado(5));
}

// The whole window, title bar and status line included, on the screen's free
// area; the grid's bars never fold their buttons into a "»" menu.
TEST_F(VentanaWidget, TheWindowFitsTheScreenAndTheGridKeepsItsButtons) {
    FrmControlCendral v(sesion);
    ASSERT_TRUE(v.Cargar(parametros()));
    v.show();
    QApplication::processEvents();
    const QRect libre = v.screen()->availableGeometry();
    EXPECT_TRUE(libre.contains(v.geometry())) << v.geometry().y() << " " << v.geometry().height();
    // Room left for a window manager's title bar above and border below.
    EXPECT_LE(v.geometry().bottom() + 16, libre.bottom());
    ASSERT_NE(v.grilla(), nullptr);
    for (const char* nombre : {"Toolbar1", "Toolbar2"}) {
        auto* barra = v.grilla()->findChild<QToolBar*>(QLatin1String(nombre));
        ASSERT_NE(barra, nullptr) << nombre;
        EXPECT_GE(barra->minimumWidth(), barra->sizeHint().width()) << nombre;
    }
}

TEST(CodigoTecla, QtKeysBecomeTheSuitesCodes) {
    EXPECT_EQ(suite::codigoTecla(Qt::Key_F1), 112);
    EXPECT_EQ(suite::codigoTecla(Qt::Key_F9), 120);
    EXPECT_EQ(suite::codigoTecla(Qt::Key_F12), 123);
    EXPECT_EQ(suite::codigoTecla(Qt::Key_Return), 13);
    EXPECT_EQ(suite::codigoTecla(Qt::Key_Enter), 13);
    EXPECT_EQ(suite::codigoTecla(Qt::Key_A), 65);
}

}  // namespace
