#pragma once
// The list lookup window "Consulta...": shows a Lib_FrmCons3 and forwards the
// user's keys, clicks and edits to it. It owns no state of its own beyond
// the widgets; it closes when the logic hides itself.
#include <QDialog>
#include <vector>

class Lib_FrmCons3;
class QComboBox;
class QFrame;
class QPushButton;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;

class DialogoFrmCons3 : public QDialog {
    Q_OBJECT
public:
    explicit DialogoFrmCons3(Lib_FrmCons3& logica, QWidget* parent = nullptr);
    ~DialogoFrmCons3() override;

    QTreeWidget* ListView1() const { return lista_; }
    QComboBox* CmbSearch(int i) const;
    QScrollBar* HScroll1() const { return scroll_; }
    QWidget* picFields() const { return tira_; }
    QPushButton* CmdAceptar() const { return aceptar_; }
    QPushButton* CmdCancelar() const { return cancelar_; }
    QPushButton* CmdNueva() const { return nueva_; }

    // Esc and the window's close box are "&Cancelar".
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void reconstruir();
    void pintarFila(QTreeWidgetItem* item, int fila);
    void actualizarFila(int fila);
    void mostrarSeleccion(int fila);
    void aplicarDisposicion();
    void asegurarCajas();
    void mostrarCaja(int i);
    void colorearCajas();
    int indiceCaja(QObject* objeto) const;

    Lib_FrmCons3& f_;
    QWidget* tira_;
    QTreeWidget* lista_;
    std::vector<QComboBox*> cajas_;
    QScrollBar* scroll_;
    QFrame* marco_;
    QPushButton* aceptar_;
    QPushButton* cancelar_;
    QPushButton* nueva_;
    int cajaConFoco_ = -1;
    bool sincronizando_ = false;
    bool cancelando_ = false;
    bool aplicando_ = false;
};
