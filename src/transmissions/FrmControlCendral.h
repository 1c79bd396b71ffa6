#pragma once
// The main window "Control de Transmisión y Recepción de Información Contable":
// the toolbar, the date field with its load button, the list of exchanges and
// the place of the detail grid. It shows the state of ControlCendral and
// forwards its events there.
#include "transmissions/ControlCendral.h"

#include <QWidget>

class Herrabar;
class KvDbGridWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QFrame;
class QSplitter;
class QGroupBox;
class QStatusBar;

class FrmControlCendral : public QWidget {
    Q_OBJECT
public:
    explicit FrmControlCendral(Sesion& sesion, QWidget* parent = nullptr);
    ~FrmControlCendral() override;

    static QString titulo() { return QStringLiteral("Control de Transmisión y Recepción de Información Contable"); }

    // The window's load: start-up with `parametros` (empty: the command line)
    // and Inicializa. False when the program must end without showing it.
    bool Cargar(const QString& parametros = {});

    ControlCendral& logica() { return logica_; }
    Herrabar* Herrabar1() const { return herrabar_; }
    QTreeWidget* lvwControl() const { return lista_; }
    QLineEdit* txtFields() const { return fecha_; }
    QPushButton* cmdCargar() const { return cargar_; }
    // Where the detail grid goes (an empty container with a layout).
    QWidget* lugarGrilla() const { return lugarGrilla_; }
    // The detail grid, placed there once the window is loaded (null before).
    KvDbGridWidget* grilla() const { return grilla_; }
    // The status line: what the last action did.
    QStatusBar* StatusBar1() const { return estado_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void colocarEnPantalla();  // size and place within the screen's free area
    void mostrarLista();
    void ajustarAnchoLista();
    void darFocoALista();
    void mostrarItemActual();  // the detail of the list's current row
    void abrirAyuda(const QString& pagina);  // F1: the manual at that page
    void terminar();

    ControlCendral logica_;
    Herrabar* herrabar_ = nullptr;
    QFrame* marco_ = nullptr;
    QLabel* etiquetaFecha_ = nullptr;
    QLineEdit* fecha_ = nullptr;
    QPushButton* cargar_ = nullptr;
    QTreeWidget* lista_ = nullptr;
    QWidget* lugarGrilla_ = nullptr;
    QSplitter* division_ = nullptr;
    QGroupBox* detalle_ = nullptr;
    KvDbGridWidget* grilla_ = nullptr;
    QStatusBar* estado_ = nullptr;
    bool rellenando_ = false;
    bool detallePendiente_ = false;
};
