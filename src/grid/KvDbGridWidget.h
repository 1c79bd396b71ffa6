#pragma once
// The paged grid on screen: the inner flex grid as a table view over the
// FlexGrid model, the command bar (page list, page label, navigation buttons,
// "Columnas", ordering toolbar and images), the filter bar (search field and
// text, page size, Toolbar1), the status bar with the progress bar and the
// cancel button. It mirrors the state of a KvDbGrid and forwards every user
// action to it; it decides nothing. Children carry the names of the control's
// children ("MsFlexGrid1", "cboPagSelect", "cmdSiguiente"...).
#include "grid/KvDbGrid.h"  // QPointer<KvDbGrid> needs the whole class where moc compiles this header alone

#include <QPointer>
#include <QStringList>
#include <QWidget>

class FlexGridModelo;
class FrmCamposLogic;
class KvDbGrid;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolBar;
class QToolButton;
class QVBoxLayout;

class KvDbGridWidget : public QWidget {
    Q_OBJECT
public:
    // Shows `grilla` (not owned; the widget lets go of it when it is
    // destroyed first) and installs the column chooser dialog as its hook.
    explicit KvDbGridWidget(KvDbGrid& grilla, QWidget* parent = nullptr);
    ~KvDbGridWidget() override;

    KvDbGrid* logica() const { return grilla_.data(); }
    FlexGridModelo* modelo() const { return modelo_; }
    QTableView* MsFlexGrid1() const { return tabla_; }

    // The suite's Button argument: 1 left, 2 right, 4 middle.
    static int mascaraBoton(Qt::MouseButtons botones);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void construirGrilla();
    void construirComandos();
    void construirFiltros();
    void atajosDelTeclado();
    void construirEstado();
    void conectarLogica();
    void conectarAcciones();

    // ---- mirrors of the logic's state ----
    void mostrarTodo();
    void mostrarPaginas();
    void mostrarCamposFiltro();
    void mostrarRegistros();
    void mostrarMenus();
    void mostrarBarras();
    void mostrarTxtEdit();
    void mostrarOcupado(bool ocupado);
    void mostrarOrden(bool visible);
    void aplicarAncho(int columnaGrilla);
    void aplicarAnchos();
    void mostrarActual();
    void darFocoAGrilla();
    void soltarGrilla();

    // ---- relays of the inner grid ----
    void alCambiarActual();
    bool teclaEnGrilla(QEvent* evento);
    bool teclaEnRegistros(QEvent* evento);
    bool eventoTxtEdit(QEvent* evento);

    void mostrarSelector(FrmCamposLogic& logica);

    QPointer<KvDbGrid> grilla_;
    FlexGridModelo* modelo_ = nullptr;
    QVBoxLayout* capa_ = nullptr;

    QTableView* tabla_ = nullptr;
    QLineEdit* txtEdit_ = nullptr;

    QFrame* comandos_ = nullptr;
    QComboBox* cboPagSelect_ = nullptr;
    QLabel* lblPaginas_ = nullptr;
    QToolButton* primero_ = nullptr;
    QToolButton* anterior_ = nullptr;
    QToolButton* siguiente_ = nullptr;
    QToolButton* ultimo_ = nullptr;
    QPushButton* columnas_ = nullptr;
    QToolBar* toolbar2_ = nullptr;
    QMenu* menuOrden_ = nullptr;
    QToolButton* ordenN_ = nullptr;
    QToolButton* ordenAsc_ = nullptr;
    QToolButton* ordenDesc_ = nullptr;

    QFrame* filtros_ = nullptr;
    QComboBox* cboFiltroCampo_ = nullptr;
    QLineEdit* txtBuscar_ = nullptr;
    QComboBox* cboRegistros_ = nullptr;
    QToolBar* toolbar1_ = nullptr;
    QMenu* menuBuscar_ = nullptr;

    QStatusBar* estado_ = nullptr;
    QLabel* panelEstado_ = nullptr;
    QLabel* panelAviso_ = nullptr;  // the search that found nothing
    QProgressBar* pbar_ = nullptr;
    QPushButton* cancelar_ = nullptr;

    QStringList paginasMostradas_;
    bool sincronizando_ = false;  // the view is being brought in line with the model
    bool cursorEspera_ = false;
};
