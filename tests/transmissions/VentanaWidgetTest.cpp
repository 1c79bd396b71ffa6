// The window itself, offscreen: caption, controls, column widths, keys.
#include "BaseTransmisiones.h"
#include "suitelib/Teclas.h"
#include "suitelib/Text.h"
#include "transmissions/FrmControlCendral.h"
#include "transmissions/Herrabar.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

    // A header click sorts through the logic, and the view follows.
    emit lista->header()->sectionClicked(2);
    EXPECT_EQ(lista->topLevelItem(0)->text(2), QStringLiteral("9"));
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

TEST(CodigoTecla, QtKeysBecomeTheSuitesCodes) {
    EXPECT_EQ(suite::codigoTecla(Qt::Key_F1), 112);
    EXPECT_EQ(suite::codigoTecla(Qt::Key_F9), 120);
    EXPECT_EQ(suite::codigoTecla(Qt::Key_F12), 123);
    EXPECT_EQ(suite::codigoTecla(Qt::Key_Return), 13);
    EXPECT_EQ(suite::codigoTecla(Qt::Key_Enter), 13);
    EXPECT_EQ(suite::codigoTecla(Qt::Key_A), 65);
}

}  // namespace
