#pragma once
// The column chooser dialog over FrmCamposLogic: the list of columns with
// several-entry selection, the move images with their press-and-hold, the
// apply, select-all and close buttons. It shows the logic's list and forwards
// the operator's actions; the logic decides and tells it when to close.
// Escape and the window's close button count as the close image.
#include <QDialog>

class FrmCamposLogic;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

class FrmCampos : public QDialog {
    Q_OBJECT
public:
    explicit FrmCampos(FrmCamposLogic& logica, QWidget* parent = nullptr);
    ~FrmCampos() override;

    static QString titulo() { return QStringLiteral("Seleccionar Columnas"); }

    QListWidget* LstCampos() const { return lista_; }
    QPushButton* cmdAplicar() const { return aplicar_; }
    QPushButton* cmdTodos() const { return todos_; }
    QToolButton* ImgSubir() const { return subir_; }
    QToolButton* ImgBajar() const { return bajar_; }
    QToolButton* ImgCancelar() const { return cancelar_; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrarLista();
    void mostrarMarcos();
    void alCambiarSeleccion();
    void alCambiarActual();

    FrmCamposLogic& logica_;
    QListWidget* lista_ = nullptr;
    QPushButton* aplicar_ = nullptr;
    QPushButton* todos_ = nullptr;
    QToolButton* subir_ = nullptr;
    QToolButton* bajar_ = nullptr;
    QToolButton* cancelar_ = nullptr;
    QLabel* label1_ = nullptr;
    bool reenviando_ = false;  // the list already shows what is being forwarded
    bool cerrando_ = false;
};
