#pragma once
// The access dialog "Control de Acceso": server, database, user, password and
// platform. It only shows and collects; DB_Dll decides what the answers mean.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct DatosAcceso;

class FrmAcceso : public QDialog {
    Q_OBJECT
public:
    explicit FrmAcceso(QWidget* parent = nullptr);

    // Loads `datos` into the dialog, shows it modally and, when the user
    // accepts, copies the fields back. Without a widget application (the
    // headless tool) nothing can be shown and the answer is a cancel.
    static bool pedir(DatosAcceso& datos);

    // The platform list starts at "SQL Server", or at the local file when
    // `datos` names one.
    void cargar(const DatosAcceso& datos);
    DatosAcceso leer() const;

    bool Aceptar = false;

    QGroupBox* framAcceso;
    QLabel* Label2;
    QLabel* Label1;
    QLabel* lbUsuario;
    QLabel* lbcontrasena;
    QLineEdit* TxtServidor;
    QLineEdit* TxtDbName;
    QLineEdit* TxtUserId;
    QLineEdit* TxtUserPassword;
    QComboBox* CboPlataformaDB;
    QPushButton* bcAceptar;
    QPushButton* bcCancelar;
    QPushButton* bcBuscar;  // looks for the file of a local database

protected:
    void showEvent(QShowEvent* event) override;
};
