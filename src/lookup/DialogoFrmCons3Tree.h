#pragma once
// The tree lookup window "Consulta...": shows a Lib_FrmCons3Tree and forwards
// the user's keys, clicks and checks to it; it closes when the logic hides
// itself. Its controls keep their design-time places: it does not resize.
#include <QDialog>
#include <vector>

class Lib_FrmCons3Tree;
class QComboBox;
class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class DialogoFrmCons3Tree : public QDialog {
    Q_OBJECT
public:
    explicit DialogoFrmCons3Tree(Lib_FrmCons3Tree& logica, QWidget* parent = nullptr);
    ~DialogoFrmCons3Tree() override;

    QTreeWidget* TreeV() const { return arbol_; }
    QComboBox* CmbSearch() const { return caja_; }
    QPushButton* CmdAceptar() const { return aceptar_; }
    QPushButton* CmdCancelar() const { return cancelar_; }
    QPushButton* CmdNueva() const { return nueva_; }

    // Esc and the window's close box are "&Cancelar".
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void reconstruir();
    void actualizarMarcas();
    void mostrarSeleccion(int nodo);
    void mostrarCaja();

    Lib_FrmCons3Tree& f_;
    QComboBox* caja_;
    QTreeWidget* arbol_;
    QFrame* marco_;
    QPushButton* aceptar_;
    QPushButton* cancelar_;
    QPushButton* nueva_;
    std::vector<QTreeWidgetItem*> items_;  // by node index
    bool sincronizando_ = false;
};
