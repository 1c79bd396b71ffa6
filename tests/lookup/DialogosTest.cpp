// The Qt windows over the two dialogs' logic: what they show and how they
// forward keys, checks and Esc.
#include "BaseConsultas.h"

#include "lookup/DialogoFrmCons3.h"
#include "lookup/DialogoFrmCons3Tree.h"
#include "lookup/ColorSuite.h"
#include "suitelib/Teclas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace pruebas;

namespace {

// Fixture that adds a helper for sending key presses to the dialog widgets; the database and the
// `lista` helper come from BaseConsultas.
class DialogosTest : public BaseConsultas {
protected:
    static void tecla(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& texto = {}) {
        QKeyEvent ev(QEvent::KeyPress, key, mods, texto);
        QCoreApplication::sendEvent(w, &ev);
    }
};

TEST_F(DialogosTest, SuiteKeyCodesAndColours) {
    struct Caso {
        int key;
        Qt::KeyboardModifiers mods;
        int codigo;
    };
    // Letters map to their upper-case code whether or not Shift is held (Z with Shift gives 90).
    // Keypad digits and operators get their own codes (7 gives 55 normally and 103 on the keypad).
    // A key with no code, Ñ here, gives 0.
    const Caso casos[] = {
        {Qt::Key_A, Qt::NoModifier, 65},     {Qt::Key_Z, Qt::ShiftModifier, 90}, {Qt::Key_7, Qt::NoModifier, 55},
        {Qt::Key_7, Qt::KeypadModifier, 103}, {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
        {Qt::Key_F5, Qt::NoModifier, 116},   {Qt::Key_F12, Qt::NoModifier, 123}, {Qt::Key_Insert, Qt::NoModifier, 45},
        {Qt::Key_Backspace, Qt::NoModifier, 8}, {Qt::Key_Return, Qt::NoModifier, 13}, {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Ntilde, Qt::NoModifier, 0},
    };
    for (const Caso& c : casos) {
        QKeyEvent ev(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(suite::codigoTecla(ev), c.codigo) << c.key;
    }
    // colorSuite reads an integer with red in the low byte: 255 is red. In the hex string form the
    // high byte FF lands in blue. 65280 (0x00FF00) gives green. A blank string yields an invalid
    // colour.
    EXPECT_EQ(colorSuite(255), QColor(255, 0, 0));
    EXPECT_EQ(colorSuite("&HFF0000&"), QColor(0, 0, 255));
    EXPECT_EQ(colorSuite(QString("65280")), QColor(0, 255, 0));
    EXPECT_FALSE(colorSuite(" ").isValid());
}

TEST_F(DialogosTest, TheListWindowShowsTheRowsAndForwardsKeys) {
    // The configurator sets CampoDevuelto before the list is built, so accepting later returns the
    // CODIGO of the chosen row.
    auto f = lista("SELECT RAZON_SOCIAL, CODIGO, CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL",
                   [](Lib_FrmCons3& l) { l.CampoDevuelto = "CODIGO"; });
    DialogoFrmCons3 d(*f);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Consulta...");
    // Three active clients are expected, in the statement's name order; the third row is
    // Distribuidora Norte.
    ASSERT_EQ(d.ListView1()->topLevelItemCount(), 3);
    EXPECT_EQ(d.ListView1()->headerItem()->text(1), "CODIGO");
    EXPECT_EQ(d.ListView1()->topLevelItem(2)->text(0), "Distribuidora Norte");
    // Rows are drawn bold while the header keeps a normal font.
    EXPECT_TRUE(d.ListView1()->font().bold());
    EXPECT_FALSE(d.ListView1()->header()->font().bold());
    // There is one search box per column, so index 2 is the last one.
    ASSERT_NE(d.CmbSearch(2), nullptr);
    EXPECT_EQ(d.CmbSearch(0)->toolTip(), "F5 realiza nueva busqueda");
    // Each box stands over its column.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(d.CmbSearch(i)->x(), d.ListView1()->x() + d.ListView1()->header()->sectionPosition(i), 2) << i;

    // A letter typed on the list lands upper-cased in the first search box. That search picks the
    // first row starting with D, which is row 2.
    tecla(d.ListView1(), Qt::Key_D, Qt::NoModifier, "d");
    EXPECT_EQ(d.CmbSearch(0)->currentText(), "D");
    EXPECT_EQ(d.ListView1()->currentItem(), d.ListView1()->topLevelItem(2));

    // F5 in the box filters the list.
    d.CmbSearch(0)->setEditText("a");
    // For an editable combo the keys reach its line edit, so F5 is sent there. Filtering on "a"
    // leaves two rows and empties the box.
    tecla(d.CmbSearch(0)->lineEdit(), Qt::Key_F5);
    EXPECT_EQ(d.ListView1()->topLevelItemCount(), 2);
    EXPECT_EQ(d.CmbSearch(0)->currentText(), "");

    // Return on the list accepts: both the logic object and the window hide, and the CODIGO of the
    // current filtered row is returned.
    tecla(d.ListView1(), Qt::Key_Return);
    EXPECT_TRUE(f->oculto());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(f->ValorDevuelto.toString(), "C003");
}

TEST_F(DialogosTest, EscInTheListWindowCancels) {
    // The caller supplies a CmpsDevueltos collection so the test can see that Esc clears it.
    auto f = lista("SELECT CODIGO FROM PRODUCTOS", [](Lib_FrmCons3& l) { l.CmpsDevueltos = nuevaColeccion(); });
    DialogoFrmCons3 d(*f);
    d.show();
    tecla(d.ListView1(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(f->oculto());
    // Cancelling nulls both Valores and the caller's CmpsDevueltos.
    EXPECT_FALSE(f->Valores);
    EXPECT_FALSE(f->CmpsDevueltos);
}

TEST_F(DialogosTest, ChecksInTheListWindowReachTheLogic) {
    auto f = lista("SELECT CODIGO FROM MA_CUENTASADIC ORDER BY CODIGO", [](Lib_FrmCons3& l) { l.CheckBoxes = true; });
    DialogoFrmCons3 d(*f);
    // The window is never shown, yet a check in the widget still reaches the row data. The next
    // lines show the reverse path, from `marcar` in the logic to the widget.
    d.ListView1()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(f->filas()[1].Checked);
    f->marcar(2, true);
    EXPECT_EQ(d.ListView1()->topLevelItem(2)->checkState(0), Qt::Checked);
}

TEST_F(DialogosTest, TheTreeWindowShowsNodesAndChecksDown) {
    Lib_FrmCons3Tree f(sesion->db());
    f.SQL = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO";
    f.CheckBoxes = true;
    f.CampoDevuelto = "CODIGO";
    f.Form_Load();
    DialogoFrmCons3Tree d(f);
    d.show();
    QTreeWidget* t = d.TreeV();
    // All nodes hang under one expanded root that takes the window title as its text.
    ASSERT_EQ(t->topLevelItemCount(), 1);
    QTreeWidgetItem* raiz = t->topLevelItem(0);
    EXPECT_EQ(raiz->text(0), "Consulta...");
    EXPECT_TRUE(raiz->isExpanded());
    ASSERT_EQ(raiz->childCount(), 2);
    QTreeWidgetItem* uno = raiz->child(0);
    EXPECT_EQ(uno->text(0), "1 - Administración");
    ASSERT_EQ(uno->childCount(), 2);
    // Checking a node cascades to every descendant: the grandchild 111 under 11, and the child 12.
    uno->setCheckState(0, Qt::Checked);
    EXPECT_EQ(uno->child(0)->child(0)->checkState(0), Qt::Checked);  // 111
    EXPECT_EQ(uno->child(1)->checkState(0), Qt::Checked);            // 12

    // Typing in the search box selects the matching node ("caja" is node 111) without any key
    // press.
    d.CmbSearch()->setEditText("caja");
    EXPECT_EQ(t->currentItem(), uno->child(0)->child(0));
    // Esc in the search box closes the window and leaves Valores null.
    tecla(d.CmbSearch()->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(f.Valores);
}

TEST_F(DialogosTest, OneEnterOnTheTreeWindowsButtonsPressesThem) {
    struct Caso {
        const char* boton;
        bool aceptado;
        const char* valor;
    } casos[] = {{"Aceptar", true, "111"}, {"Cancelar", false, ""}};
    // Aceptar returns 111, the node selected by the search. Cancelar rejects and leaves the
    // returned value empty.
    for (const Caso& c : casos) {
        Lib_FrmCons3Tree f(sesion->db());
        f.SQL = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO";
        f.CampoDevuelto = "CODIGO";
        f.Form_Load();
        DialogoFrmCons3Tree d(f);
        d.show();
        d.CmbSearch()->setEditText("caja");
        QPushButton* b = QString(c.boton) == "Aceptar" ? d.CmdAceptar() : d.CmdCancelar();
        b->setFocus();
        // A single Return on the focused button must press it once, closing the dialog with that
        // button's result.
        tecla(b, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible()) << c.boton;
        EXPECT_EQ(d.result(), c.aceptado ? QDialog::Accepted : QDialog::Rejected) << c.boton;
        EXPECT_EQ(f.ValorDevuelto.toString(), QString(c.valor)) << c.boton;
    }
}

TEST_F(DialogosTest, AnAbortedRebuildClosesTheTreeWindowAsACancel) {
    // The table starts with a single row for code '1'.
    base.exec({"CREATE TABLE ARBOL (CODIGO VARCHAR(10), DESCRIPCION NVARCHAR(40))", "INSERT INTO ARBOL VALUES ('1', 'Uno')"});
    Lib_FrmCons3Tree f(sesion->db());
    f.SQL = "SELECT CODIGO, DESCRIPCION FROM ARBOL ORDER BY CODIGO";
    f.Form_Load();
    DialogoFrmCons3Tree d(f);
    d.show();
    // A second row with code '1' is added after loading, so the rebuild triggered by CmdNueva
    // raises exactly one message.
    base.exec({"INSERT INTO ARBOL VALUES ('1', 'Otra')"});
    // Answering that message with Abort must close the window as a rejection.
    ui.messageAnswers = {suite::vbAbort};
    d.CmdNueva()->click();
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

}  // namespace
