/*
 * Builds the modal "Control de Acceso" dialog in code and moves DatosAcceso in and out of it.
 * pedir loads the fields with cargar, runs exec() and copies them back with leer only when a
 * button left Aceptar true. Choosing the local-file platform disables the server box and shows a
 * browse button that fills the database box with a chosen file; any other choice reverses that.
 * The dialog is centred on its screen each time it is shown.
 */
#include "database/FrmAcceso.h"

#include "database/DB_Dll.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

FrmAcceso::FrmAcceso(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);

    framAcceso = new QGroupBox(this);
    framAcceso->setObjectName(QStringLiteral("framAcceso"));

    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    // Labels belong to the group box and share the Courier font; the setBuddy calls below let
    // their "&" letters move focus to the matching box.
    auto etiqueta = [&](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, framAcceso);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setFont(courier);
        return l;
    };
    auto caja = [&](const char* nombre) {
        auto* t = new QLineEdit(framAcceso);
        t->setObjectName(QString::fromLatin1(nombre));
        return t;
    };
    Label2 = etiqueta("Label2", QStringLiteral("&Servidor"));
    Label1 = etiqueta("Label1", QStringLiteral("&Base de Datos"));
    lbUsuario = etiqueta("lbUsuario", QStringLiteral("&Usuario"));
    lbcontrasena = etiqueta("lbcontrasena", QStringLiteral("&Contraseña"));
    TxtServidor = caja("TxtServidor");
    TxtDbName = caja("TxtDbName");
    TxtUserId = caja("TxtUserId");
    TxtUserPassword = caja("TxtUserPassword");
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtUserPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    CboPlataformaDB = new QComboBox(framAcceso);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    // A user without a server starts from a database file of this computer.
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE"), textoSqlite()});
    bcBuscar = new QPushButton(QStringLiteral("..."), framAcceso);
    bcBuscar->setObjectName(QStringLiteral("bcBuscar"));
    bcBuscar->setToolTip(QStringLiteral("Buscar el archivo de base de datos"));
    // Not auto-default, so a focused browse button does not take Enter away from Aceptar.
    bcBuscar->setAutoDefault(false);
    // As narrow as its text allows: the room is the path's.
    bcBuscar->setFixedWidth(bcBuscar->fontMetrics().horizontalAdvance(bcBuscar->text()) * 3);
    Label2->setBuddy(TxtServidor);
    Label1->setBuddy(TxtDbName);
    lbUsuario->setBuddy(TxtUserId);
    lbcontrasena->setBuddy(TxtUserPassword);

    auto* rejilla = new QGridLayout(framAcceso);
    rejilla->addWidget(Label2, 0, 0);
    rejilla->addWidget(TxtServidor, 0, 1);
    rejilla->addWidget(Label1, 1, 0);
    auto* filaBase = new QHBoxLayout;
    filaBase->addWidget(TxtDbName, 1);
    filaBase->addWidget(bcBuscar);
    rejilla->addLayout(filaBase, 1, 1);
    rejilla->addWidget(lbUsuario, 2, 0);
    rejilla->addWidget(TxtUserId, 2, 1);
    rejilla->addWidget(lbcontrasena, 3, 0);
    rejilla->addWidget(TxtUserPassword, 3, 1);
    rejilla->addWidget(CboPlataformaDB, 4, 1);

    bcAceptar = new QPushButton(QStringLiteral("Aceptar"), framAcceso);
    bcAceptar->setObjectName(QStringLiteral("bcAceptar"));
    bcAceptar->setDefault(true);
    bcCancelar = new QPushButton(QStringLiteral("Cancelar"), framAcceso);
    bcCancelar->setObjectName(QStringLiteral("bcCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(bcAceptar);
    botones->addWidget(bcCancelar);
    // The buttons take row 5 across both columns, pushed right by the stretch.
    rejilla->addLayout(botones, 5, 0, 1, 2);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(framAcceso);

    // A file needs no server: the server box stays out of the way, and the
    // file can be looked for instead of typed.
    connect(CboPlataformaDB, &QComboBox::currentIndexChanged, this, [this](int indice) {
        const bool archivo = indice == kPlataformaSqlite;
        TxtServidor->setEnabled(!archivo);
        bcBuscar->setVisible(archivo);
    });
    // Hidden here because the handler above runs only on a change of index, and the first item was
    // already current when it was connected.
    bcBuscar->setVisible(false);
    connect(bcBuscar, &QPushButton::clicked, this, [this] {
        // Opens at the path already typed; a cancelled dialog returns an empty name and the box
        // keeps its text.
        const QString elegido = QFileDialog::getOpenFileName(
            this, QStringLiteral("Buscar Base de Datos"), TxtDbName->text(),
            QStringLiteral("Base de Datos SQLite (*.db *.sqlite *.sqlite3);;Todos los archivos (*)"));
        if (!elegido.isEmpty()) TxtDbName->setText(elegido);
    });
    connect(bcAceptar, &QPushButton::clicked, this, [this] {
        // Hiding ends exec(), and Aceptar, not exec's return code, is the answer pedir reads;
        // closing the window any other way leaves it false.
        Aceptar = true;
        hide();
    });
    connect(bcCancelar, &QPushButton::clicked, this, [this] {
        Aceptar = false;
        hide();
    });
}

void FrmAcceso::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred in the screen's available area after the base show, using the frame geometry so the
    // title bar counts.
    if (QScreen* pantalla = screen()) {
        QRect marco = frameGeometry();
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
}

void FrmAcceso::cargar(const DatosAcceso& datos) {
    TxtDbName->setText(datos.dbName);
    TxtServidor->setText(datos.servidor);
    TxtUserId->setText(datos.usuario);
    TxtUserPassword->setText(datos.password);
    // Offered as SQL Server, unless the fields already name a file.
    CboPlataformaDB->setCurrentIndex(datos.plataforma == kPlataformaSqlite ? kPlataformaSqlite : 0);
}

DatosAcceso FrmAcceso::leer() const {
    DatosAcceso d;
    d.dbName = TxtDbName->text();
    d.servidor = TxtServidor->text();
    d.usuario = TxtUserId->text();
    d.password = TxtUserPassword->text();
    d.plataforma = CboPlataformaDB->currentIndex();
    return d;
}

bool FrmAcceso::pedir(DatosAcceso& datos) {
    // An application without widgets cannot show the dialog; datos is left untouched.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    FrmAcceso frm;
    frm.cargar(datos);
    frm.exec();
    if (frm.Aceptar) datos = frm.leer();
    return frm.Aceptar;
}
