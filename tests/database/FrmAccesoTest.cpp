// The access dialog: its captions and controls, and filling it as a user would.
#include "DbPrueba.h"
#include "database/FrmAcceso.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

// Answers the next modal access dialog as a user would.
void responderDialogo(std::function<void(FrmAcceso&)> usuario) {
    // A zero-delay single shot runs the answer only once the event loop turns. Callers schedule it
    // before FrmAcceso::pedir, so the answer is already queued when the modal dialog's loop
    // starts, and it finds the dialog on screen.
    QTimer::singleShot(0, [usuario] {
        // The cast gives null when the top modal widget is missing or is not an FrmAcceso, so a
        // wrong dialog counts as no dialog.
        auto* frm = qobject_cast<FrmAcceso*>(QApplication::activeModalWidget());
        // ADD_FAILURE records a nonfatal failure from inside the queued lambda; returning leaves
        // the dialog untouched.
        if (!frm) {
            ADD_FAILURE() << "no access dialog is showing";
            return;
        }
        // The caller's lambda plays the user: it edits the fields and clicks a button, and that
        // click is what closes the dialog and lets pedir return.
        usuario(*frm);
    });
}

}  // namespace

// Checks the fixed layout: title, captions, Courier font, label buddies, password masking,
// platform list order and that every label and control sits inside the framAcceso group.
TEST(FrmAcceso, CaptionsEtiquetasYControles) {
    FrmAcceso frm;
    EXPECT_EQ(frm.windowTitle(), "Control de Acceso");
    ASSERT_NE(frm.findChild<QGroupBox*>("framAcceso"), nullptr);
    // The & in each caption marks the Alt accelerator letter; through the label's buddy that
    // letter moves focus to the matching field.
    const std::pair<QLabel*, QString> etiquetas[] = {{frm.Label2, "&Servidor"}, {frm.Label1, "&Base de Datos"},
                                                     {frm.lbUsuario, "&Usuario"}, {frm.lbcontrasena, "&Contraseña"}};
    for (const auto& [label, texto] : etiquetas) {
        EXPECT_EQ(label->text(), texto);
        EXPECT_EQ(label->font().family(), "Courier");
        EXPECT_EQ(label->parentWidget(), frm.framAcceso);
    }
    EXPECT_EQ(frm.Label2->buddy(), frm.TxtServidor);
    EXPECT_EQ(frm.lbcontrasena->buddy(), frm.TxtUserPassword);
    EXPECT_EQ(frm.TxtUserPassword->echoMode(), QLineEdit::Password);
    // The mask character is asked of the widget's own style, so the check holds under whatever
    // platform style is active.
    EXPECT_EQ(frm.TxtUserPassword->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, frm.TxtUserPassword),
              '*');
    // ASSERT stops the test on a wrong count, so the itemText reads below never go past the end of
    // the list.
    ASSERT_EQ(frm.CboPlataformaDB->count(), 3);
    EXPECT_EQ(frm.CboPlataformaDB->itemText(0), "SQL Server");
    EXPECT_EQ(frm.CboPlataformaDB->itemText(1), "ORACLE");
    EXPECT_EQ(frm.CboPlataformaDB->itemText(2), "SQLite (archivo local)");
    EXPECT_EQ(frm.bcAceptar->text(), "Aceptar");
    EXPECT_EQ(frm.bcCancelar->text(), "Cancelar");
    for (QWidget* w : std::initializer_list<QWidget*>{frm.TxtServidor, frm.TxtDbName, frm.TxtUserId, frm.TxtUserPassword,
                                                      frm.CboPlataformaDB, frm.bcAceptar, frm.bcCancelar})
        EXPECT_EQ(w->parentWidget(), frm.framAcceso) << w->objectName().toStdString();
    // Aceptar starts false, before any button is pressed.
    EXPECT_FALSE(frm.Aceptar);
}

TEST(FrmAcceso, CargarEmpiezaEnSqlServerYLosBotonesFijanAceptar) {
    FrmAcceso frm;
    // ORACLE is selected beforehand and platform 1 is passed in, yet the combo ends at index 0.
    // cargar resets the platform to SQL Server here; the last test shows SQLite is the value it
    // keeps.
    frm.CboPlataformaDB->setCurrentIndex(1);
    frm.cargar({"SRV", "CONTA", "sa", "pw", 1});
    EXPECT_EQ(frm.TxtServidor->text(), "SRV");
    EXPECT_EQ(frm.TxtDbName->text(), "CONTA");
    EXPECT_EQ(frm.TxtUserId->text(), "sa");
    EXPECT_EQ(frm.TxtUserPassword->text(), "pw");
    EXPECT_EQ(frm.CboPlataformaDB->currentIndex(), 0);
    // The dialog is shown first, so isVisible turning false proves the button hid it.
    frm.show();
    frm.bcAceptar->click();
    EXPECT_TRUE(frm.Aceptar);
    EXPECT_FALSE(frm.isVisible());
    // Reusing the same dialog after Aceptar shows that Cancelar sets Aceptar back to false rather
    // than leaving the earlier true.
    frm.show();
    frm.bcCancelar->click();
    EXPECT_FALSE(frm.Aceptar);
    EXPECT_FALSE(frm.isVisible());
}

TEST(FrmAcceso, PedirDevuelveLoEscritoSoloAlAceptar) {
    DatosAcceso datos{"SRV", "CONTA", "sa", "", 0};
    responderDialogo([](FrmAcceso& frm) {
        // The spaces survive into datos.servidor: nothing typed is trimmed on the way back.
        frm.TxtServidor->setText(" ORCL ");
        frm.TxtUserPassword->setText("clave");
        frm.CboPlataformaDB->setCurrentIndex(1);
        frm.bcAceptar->click();
    });
    // pedir starts the dialog from datos, and on accept it writes the fields back; dbName stays
    // "CONTA" because the user never changed it.
    EXPECT_TRUE(FrmAcceso::pedir(datos));
    EXPECT_EQ(datos.servidor, " ORCL ");
    EXPECT_EQ(datos.dbName, "CONTA");
    EXPECT_EQ(datos.password, "clave");
    EXPECT_EQ(datos.plataforma, 1);

    responderDialogo([](FrmAcceso& frm) {
        frm.TxtServidor->setText("OTRO");
        frm.bcCancelar->click();
    });
    // On cancel pedir returns false and datos keeps the values from the first round, not the
    // "OTRO" typed this time.
    EXPECT_FALSE(FrmAcceso::pedir(datos));
    EXPECT_EQ(datos.servidor, " ORCL ");
}

using DialogoEnLaConexion = DbPrueba;

TEST_F(DialogoEnLaConexion, SinDialogoInstaladoLaConexionPedidaSeCancela) {
    // The headless tool: nothing to show, so the access step is a cancel and nothing opens.
    RecordingConnection& cnn = grabadoraCerrada();
    // With no access dialog installed, asking for access ends the open: gOpenFlag stays false and
    // the recorder logs no call; the join prints any stray calls if it fails.
    db.OpenServerADODB(true, 3, "", false);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_TRUE(cnn.calls.isEmpty()) << cnn.calls.join(" | ").toStdString();
}

TEST_F(DialogoEnLaConexion, ElDialogoDeQtInstaladoAlimentaLaConexion) {
    // What the window's main installs reaches every DB_Dll created afterwards.
    DB_Dll::instalarDialogoAcceso(&FrmAcceso::pedir);
    DB_Dll conDialogo(ui);
    DB_Dll::instalarDialogoAcceso(nullptr);
    ASSERT_TRUE(conDialogo.pedirAcceso);
    db.pedirAcceso = conDialogo.pedirAcceso;
    RecordingConnection& cnn = grabadoraCerrada();
    // gServidor seeds the dialog's server field, as the check inside the answer confirms.
    db.gServidor = "SRV";
    responderDialogo([](FrmAcceso& frm) {
        EXPECT_EQ(frm.TxtServidor->text(), "SRV");
        frm.TxtServidor->setText("ORCL");
        frm.TxtDbName->setText("BASE");
        frm.TxtUserId->setText("conta");
        frm.TxtUserPassword->setText("x");
        frm.CboPlataformaDB->setCurrentIndex(1);
        frm.bcAceptar->click();
    });
    db.OpenServerADODB(true, 3, "", false);
    // After accept the server gets a "#" prefix. Platform 1 builds an OraOLEDB string whose Data
    // Source is the typed database name BASE, not the server field.
    EXPECT_EQ(db.gServidor, "#ORCL");
    EXPECT_EQ(cnn.calls, QStringList{"Open Provider=OraOLEDB.Oracle.1;Data Source=BASE;User Id=conta;Password=x;"});
    EXPECT_TRUE(db.gOpenFlag);
}

TEST(FrmAcceso, ElArchivoLocalNoPideServidorYSeOfreceDeNuevo) {
    FrmAcceso frm;
    frm.cargar({"SRV", "CONTA", "sa", "", 0});
    EXPECT_TRUE(frm.TxtServidor->isEnabled());
    EXPECT_TRUE(frm.bcBuscar->isHidden());
    // Choosing SQLite disables the server field and shows the bcBuscar browse button; leer then
    // reports the platform and the file path in dbName.
    frm.CboPlataformaDB->setCurrentIndex(kPlataformaSqlite);
    EXPECT_FALSE(frm.TxtServidor->isEnabled());
    EXPECT_FALSE(frm.bcBuscar->isHidden());
    frm.TxtDbName->setText("/datos/conta.db");
    EXPECT_EQ(frm.leer().plataforma, kPlataformaSqlite);
    EXPECT_EQ(frm.leer().dbName, "/datos/conta.db");

    FrmAcceso otra;
    // Loading data already on SQLite keeps that index and disables the server field at once, with
    // no user change.
    otra.cargar({"sqlite", "/datos/conta.db", "admin", "", kPlataformaSqlite});
    EXPECT_EQ(otra.CboPlataformaDB->currentIndex(), kPlataformaSqlite);
    EXPECT_FALSE(otra.TxtServidor->isEnabled());
}
