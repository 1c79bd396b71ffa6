// KvDbGridWidget: the children, their mirrors of the logic's state and the
// forwarding of the bars' actions.
#include "grid/KvDbGridWidget.h"

#include "grid/FlexGridModelo.h"
#include "grid/FrmCampos.h"
#include "grid/IconosGrilla.h"
#include "grid/KvDbGrid.h"
#include "suitelib/Text.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The current cell keeps its own background (a painted difference, a found
// text) and shows a frame, as a flex grid's focus rectangle does.
class DelegadoCelda : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Clears the focus and selected flags so the base paint keeps the model's own background
    // instead of the palette highlight. Then, only for the view's current index, it draws a
    // 2-pixel frame in the highlight colour, inset by one pixel so the stroke stays inside the
    // cell.
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
        QStyleOptionViewItem o(opcion);
        o.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        QStyledItemDelegate::paint(p, o, indice);
        // o.widget is the view the option came from; when it is null or not an item view, no frame
        // is drawn.
        const auto* vista = qobject_cast<const QAbstractItemView*>(o.widget);
        if (vista && vista->currentIndex() == indice) {
            // save and restore keep the pen and brush changes from leaking into the next cell
            // painted with the same painter.
            p->save();
            QPen lapiz(o.palette.color(QPalette::Highlight), 2);
            p->setPen(lapiz);
            p->setBrush(Qt::NoBrush);
            p->drawRect(QRectF(o.rect).adjusted(1, 1, -1, -1));
            p->restore();
        }
    }
};

// Flat tool buttons that take no focus, so clicking one leaves the keyboard focus where the
// operator had it.
QToolButton* botonImagen(QWidget* padre, const char* nombre, const QIcon& icono, const QString& ayuda) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setIcon(icono);
    b->setToolTip(ayuda);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Raised styled panel that contains one bar; the bar is found by the object name given here.
QFrame* marco(QWidget* padre, const char* nombre) {
    auto* f = new QFrame(padre);
    f->setObjectName(QLatin1String(nombre));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

}  // namespace

// The order of steps matters. The model must exist before construirGrilla hands it to the table.
// Every child must exist before conectarLogica wires signals to it. mostrarTodo runs last to copy
// the logic's current state, because the widget never saw anything the logic emitted before this
// point.
KvDbGridWidget::KvDbGridWidget(KvDbGrid& grilla, QWidget* parent) : QWidget(parent), grilla_(&grilla) {
    setObjectName(QStringLiteral("KvDbGrid"));
    // The model wraps the logic's inner flex grid and is parented to this widget, so it is
    // destroyed together with the widget.
    modelo_ = new FlexGridModelo(grilla.MsFlexGrid(), this);

    construirGrilla();
    construirComandos();
    construirFiltros();
    construirEstado();

    // The layout starts empty; mostrarBarras, called from mostrarTodo, fills it in the order the
    // logic asks for.
    capa_ = new QVBoxLayout(this);
    capa_->setContentsMargins(0, 0, 0, 0);
    capa_->setSpacing(2);

    conectarLogica();
    conectarAcciones();
    // This is the hook through which the logic opens the column chooser; the destructor clears it
    // so the logic cannot call into a destroyed widget.
    grilla.mostrarSelectorColumnas = [this](FrmCamposLogic& l) { mostrarSelector(l); };
    mostrarTodo();
}

// Gives back the wait cursor if this widget had pushed one, otherwise the application would keep
// it after the grid is gone. grilla_ is a QPointer, so the hook is reset only while the logic
// still exists.
KvDbGridWidget::~KvDbGridWidget() {
    mostrarOcupado(false);
    if (grilla_) grilla_->mostrarSelectorColumnas = nullptr;
    // The model lets go of the grid itself when it goes.
}

// Slot for the logic's destroyed signal. Afterwards the widget is disabled, and every mirror and
// relay returns early because grilla_ no longer points to a live logic.
void KvDbGridWidget::soltarGrilla() {
    // The logic is going away before the widget: show nothing, send nothing.
    modelo_->soltar();
    // The cursor is restored here because a logic that no longer exists can never report that it
    // stopped being busy.
    mostrarOcupado(false);
    setEnabled(false);
}

// ---------------- children ----------------

void KvDbGridWidget::construirGrilla() {
    tabla_ = new QTableView(this);
    tabla_->setObjectName(QStringLiteral("MsFlexGrid1"));
    tabla_->setModel(modelo_);
    tabla_->setItemDelegate(new DelegadoCelda(tabla_));
    // The view only tracks a current index, which the delegate frames; it has no selection and no
    // editing of its own.
    tabla_->setSelectionMode(QAbstractItemView::NoSelection);
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setWordWrap(false);
    // Tab leaves the grid instead of moving from cell to cell.
    tabla_->setTabKeyNavigation(false);
    tabla_->setFocusPolicy(Qt::StrongFocus);
    QHeaderView* arriba = tabla_->horizontalHeader();
    arriba->setHighlightSections(false);
    arriba->setSectionsClickable(true);
    arriba->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    arriba->setStretchLastSection(false);
    // A minimum of 0 lets aplicarAncho give a column any pixel width derived from its twips.
    arriba->setMinimumSectionSize(0);
    QHeaderView* lado = tabla_->verticalHeader();
    lado->setHighlightSections(false);
    lado->setSectionsClickable(true);
    lado->setSectionResizeMode(QHeaderView::Fixed);
    // Rows keep one fixed height taken from the font: its height plus 6 pixels, e.g. 13 + 6 = 19.
    lado->setDefaultSectionSize(tabla_->fontMetrics().height() + 6);
    lado->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Key events arrive at the table and mouse events at its viewport, so eventFilter watches
    // both.
    tabla_->installEventFilter(this);
    tabla_->viewport()->installEventFilter(this);

    // The edit box holds nothing the operator needs (only its events are
    // relayed): while the logic shows it, it sits in the grid's empty corner
    // above the row numbers, where it hides no cell.
    txtEdit_ = new QLineEdit(tabla_);
    txtEdit_->setObjectName(QStringLiteral("txtEdit1"));
    txtEdit_->setFrame(false);
    txtEdit_->hide();
    // The edit box's events also pass through eventFilter, which is how they are relayed.
    txtEdit_->installEventFilter(this);
}

void KvDbGridWidget::construirComandos() {
    comandos_ = marco(this, "FrmComandos");
    auto* fila = new QHBoxLayout(comandos_);
    fila->setContentsMargins(4, 2, 4, 2);
    fila->setSpacing(4);

    auto* lblPagSelect = new QLabel(QStringLiteral("Página:"), comandos_);
    lblPagSelect->setObjectName(QStringLiteral("lblPagSelect"));
    cboPagSelect_ = new QComboBox(comandos_);
    cboPagSelect_->setObjectName(QStringLiteral("cboPagSelect"));
    // Room for five characters keeps the page list narrow.
    cboPagSelect_->setMinimumContentsLength(5);
    cboPagSelect_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblPagSelect->setBuddy(cboPagSelect_);
    lblPaginas_ = new QLabel(comandos_);
    lblPaginas_->setObjectName(QStringLiteral("lblPaginas"));

    const QStyle* s = style();
    primero_ = botonImagen(comandos_, "cmdPrimero", s->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("Primer Página"));
    anterior_ = botonImagen(comandos_, "cmdAnterior", s->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Página Anterior"));
    siguiente_ = botonImagen(comandos_, "cmdSiguiente", s->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Página Siguiente"));
    ultimo_ = botonImagen(comandos_, "cmdUltimo", s->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Última Página"));

    columnas_ = new QPushButton(QStringLiteral("Columnas"), comandos_);
    columnas_->setObjectName(QStringLiteral("cmdColumnas"));
    columnas_->setAutoDefault(false);
    columnas_->setFocusPolicy(Qt::NoFocus);

    toolbar2_ = new QToolBar(comandos_);
    toolbar2_->setObjectName(QStringLiteral("Toolbar2"));
    toolbar2_->setIconSize(QSize(16, 16));
    // The Orden action carries a two-entry menu whose texts mostrarMenus fills from the logic.
    // InstantPopup makes a click open the menu instead of triggering the action.
    QAction* orden = toolbar2_->addAction(iconosgrilla::opcionesOrden(), QStringLiteral("Orden"));
    orden->setObjectName(QStringLiteral("Orden"));
    orden->setToolTip(QStringLiteral("Opciones de Ordenamiento"));
    menuOrden_ = new QMenu(this);
    menuOrden_->setObjectName(QStringLiteral("menuOrden"));
    menuOrden_->addAction(QString())->setObjectName(QStringLiteral("ActualPage"));
    menuOrden_->addAction(QString())->setObjectName(QStringLiteral("AllPage"));
    orden->setMenu(menuOrden_);
    // widgetForAction may return null or a widget of another type; the cast guards both cases.
    if (auto* b = qobject_cast<QToolButton*>(toolbar2_->widgetForAction(orden))) b->setPopupMode(QToolButton::InstantPopup);

    ordenN_ = botonImagen(comandos_, "ImgOrdenN", iconosgrilla::ordenNatural(), QStringLiteral("Orden Natural"));
    ordenAsc_ = botonImagen(comandos_, "ImgOrdenAsc", iconosgrilla::ordenAscendente(), QStringLiteral("Orden Ascendente"));
    ordenDesc_ = botonImagen(comandos_, "ImgOrdenDesc", iconosgrilla::ordenDescendente(), QStringLiteral("Orden Descendente"));

    // Fixing the width to the size hint, after the action is added, keeps the toolbar from folding
    // it into an overflow menu.
    toolbar2_->setMinimumWidth(toolbar2_->sizeHint().width());
    toolbar2_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    fila->addWidget(lblPagSelect);
    fila->addWidget(cboPagSelect_);
    fila->addWidget(lblPaginas_);
    fila->addSpacing(6);
    // The stretch after the navigation buttons pushes Columnas, the ordering toolbar and the
    // ordering images to the right edge.
    for (QToolButton* b : {primero_, anterior_, siguiente_, ultimo_}) fila->addWidget(b);
    fila->addStretch(1);
    fila->addWidget(columnas_);
    fila->addWidget(toolbar2_);
    for (QToolButton* b : {ordenN_, ordenAsc_, ordenDesc_}) fila->addWidget(b);
}

void KvDbGridWidget::construirFiltros() {
    filtros_ = marco(this, "FrmFiltros");
    auto* fila = new QHBoxLayout(filtros_);
    fila->setContentsMargins(4, 2, 4, 2);
    fila->setSpacing(4);

    auto* label2 = new QLabel(QStringLiteral("Buscar por:"), filtros_);
    label2->setObjectName(QStringLiteral("Label2"));
    cboFiltroCampo_ = new QComboBox(filtros_);
    cboFiltroCampo_->setObjectName(QStringLiteral("CboFiltroCampo"));
    cboFiltroCampo_->setMinimumContentsLength(9);
    cboFiltroCampo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label2->setBuddy(cboFiltroCampo_);
    txtBuscar_ = new QLineEdit(filtros_);
    txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar_->setClearButtonEnabled(true);
    // Room for a code or a word; the bar must still fit a narrow window.
    txtBuscar_->setMinimumWidth(txtBuscar_->fontMetrics().horizontalAdvance(QLatin1Char('X')) * 6);

    auto* label1 = new QLabel(QStringLiteral("Registros:"), filtros_);
    label1->setObjectName(QStringLiteral("Label1"));
    cboRegistros_ = new QComboBox(filtros_);
    cboRegistros_->setObjectName(QStringLiteral("CboRegistros"));
    // Editable so the operator can type a page size; NoInsert keeps typed values out of the list,
    // which only the logic fills.
    cboRegistros_->setEditable(true);
    cboRegistros_->setInsertPolicy(QComboBox::NoInsert);
    cboRegistros_->setMinimumContentsLength(5);
    cboRegistros_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Pasted text obeys the same rule as typed keys: digits only.
    cboRegistros_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cboRegistros_));
    // A typed size is the operator's: "10" must not become "100" from the list.
    cboRegistros_->setCompleter(nullptr);
    // The box holds the focus and hands the keys to its line edit directly,
    // past the line edit's filters: both are watched.
    cboRegistros_->installEventFilter(this);
    cboRegistros_->lineEdit()->installEventFilter(this);
    label1->setBuddy(cboRegistros_);

    toolbar1_ = new QToolBar(filtros_);
    toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar1_->setIconSize(QSize(18, 18));
    // One row per Toolbar1 button: the key used as the action's object name, its icon, and its
    // text and tool tip.
    struct Boton {
        const char* clave;
        QIcon icono;
        const char* ayuda;
    };
    const Boton botones[] = {{"BUSCAR", iconosgrilla::buscar(), "Buscar"},
                             {"ACTUALIZAR", iconosgrilla::actualizar(), "Actualizar"},
                             {"AJUSTACOL", iconosgrilla::ajustarColumnas(), "Ajustar Columnas"},
                             {"Excel", iconosgrilla::excel(), "Exportar a Excel"}};
    for (const Boton& b : botones) {
        QAction* a = toolbar1_->addAction(b.icono, QString::fromUtf8(b.ayuda));
        // This object name is the key conectarAcciones later passes to toolbarButton, so renaming
        // it changes what the logic receives.
        a->setObjectName(QLatin1String(b.clave));
        a->setToolTip(QString::fromUtf8(b.ayuda));
    }
    menuBuscar_ = new QMenu(this);
    menuBuscar_->setObjectName(QStringLiteral("menuBuscar"));
    menuBuscar_->addAction(QString())->setObjectName(QStringLiteral("ActualPage"));
    menuBuscar_->addAction(QString())->setObjectName(QStringLiteral("AllPage"));
    // findChild finds the action by the key just set. MenuButtonPopup keeps a click on the button
    // triggering BUSCAR, while the arrow opens the menu.
    QAction* buscar = toolbar1_->findChild<QAction*>(QStringLiteral("BUSCAR"));
    buscar->setMenu(menuBuscar_);
    if (auto* b = qobject_cast<QToolButton*>(toolbar1_->widgetForAction(buscar))) b->setPopupMode(QToolButton::MenuButtonPopup);
    // atajosDelTeclado looks up txtBuscar_ and the Excel action, so it must run after both exist.
    atajosDelTeclado();

    // Every button of the bar stays on it: folded into a "»" menu on a
    // narrow screen, search and export would be hidden from the operator.
    toolbar1_->setMinimumWidth(toolbar1_->sizeHint().width());
    toolbar1_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    fila->addWidget(label2);
    fila->addWidget(cboFiltroCampo_);
    // A stretch of 1 gives the search box all spare width in the bar.
    fila->addWidget(txtBuscar_, 1);
    fila->addSpacing(6);
    fila->addWidget(label1);
    fila->addWidget(cboRegistros_);
    fila->addWidget(toolbar1_);
}

// The bars' buttons take no focus: an operator working from the keyboard
// reaches the search box and the export through these keys, from anywhere in
// the window that holds the grid.
void KvDbGridWidget::atajosDelTeclado() {
    // A window-wide shortcut only works on an action added to a widget in that window, so each
    // action is also added to this widget.
    const auto atajo = [this](QAction* a, const QKeySequence& teclas) {
        a->setShortcut(teclas);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    };
    // IrABuscar sits on no bar; it exists only to carry the Find key.
    auto* irABuscar = new QAction(this);
    irABuscar->setObjectName(QStringLiteral("IrABuscar"));
    atajo(irABuscar, QKeySequence::Find);
    connect(irABuscar, &QAction::triggered, this, [this] {
        txtBuscar_->setFocus(Qt::ShortcutFocusReason);
        txtBuscar_->selectAll();
    });
    // The tool tip names the Find key as the platform writes it.
    txtBuscar_->setToolTip(QStringLiteral("Texto a buscar; Intro busca (%1)")
                               .arg(irABuscar->shortcut().toString(QKeySequence::NativeText)));
    QAction* excel = toolbar1_->findChild<QAction*>(QStringLiteral("Excel"));
    // Ctrl+E belongs to the edit boxes here (end of line).
    atajo(excel, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    // Appends the key to the existing tip, e.g. "Exportar a Excel (Ctrl+Shift+E)".
    excel->setToolTip(excel->toolTip() + QStringLiteral(" (%1)").arg(excel->shortcut().toString(QKeySequence::NativeText)));
}

void KvDbGridWidget::construirEstado() {
    estado_ = new QStatusBar(this);
    estado_->setObjectName(QStringLiteral("StatusBar1"));
    estado_->setSizeGripEnabled(false);
    panelEstado_ = new QLabel(estado_);
    panelEstado_->setObjectName(QStringLiteral("Panel1"));
    // The status text can be selected with the mouse so the operator can copy it.
    panelEstado_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    estado_->addWidget(panelEstado_, 1);
    panelAviso_ = new QLabel(estado_);
    panelAviso_->setObjectName(QStringLiteral("Panel2"));
    estado_->addWidget(panelAviso_);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar carga..."), estado_);
    cancelar_->setObjectName(QStringLiteral("CmdCancel"));
    cancelar_->setAutoDefault(false);
    // Hidden until the logic's cancelarVisibleCambiado shows it.
    cancelar_->hide();
    pbar_ = new QProgressBar(estado_);
    pbar_->setObjectName(QStringLiteral("Pbar"));
    // The range 0 to 100 matches the value progresoCambiado sends; the text is hidden to fit the
    // 10-pixel height.
    pbar_->setRange(0, 100);
    pbar_->setTextVisible(false);
    pbar_->setFixedSize(140, 10);
    // Permanent widgets sit on the right edge and are not covered by temporary status messages.
    estado_->addPermanentWidget(cancelar_);
    estado_->addPermanentWidget(pbar_);
}

// ---------------- the logic's state ----------------

void KvDbGridWidget::conectarLogica() {
    // Signals that carry a value go straight to a child's setter. Those that carry none go to a
    // mostrar method that reads the logic again.
    KvDbGrid* g = grilla_.data();
    // Lets the widget stop showing and forwarding when the logic is destroyed first.
    connect(g, &QObject::destroyed, this, &KvDbGridWidget::soltarGrilla);
    connect(g, &KvDbGrid::paginasCambiadas, this, &KvDbGridWidget::mostrarPaginas);
    connect(g, &KvDbGrid::etiquetaCambiada, lblPaginas_, &QLabel::setText);
    connect(g, &KvDbGrid::camposFiltroCambiados, this, &KvDbGridWidget::mostrarCamposFiltro);
    connect(g, &KvDbGrid::registrosCambiados, this, &KvDbGridWidget::mostrarRegistros);
    connect(g, &KvDbGrid::textoBuscarCambiado, this, [this](const QString& t) {
        // The comparison breaks an echo: setText would emit textChanged, which calls setSearchText
        // again. It also keeps the cursor where the operator is typing when the logic only repeats
        // the same text.
        if (txtBuscar_->text() != t) txtBuscar_->setText(t);
    });
    connect(g, &KvDbGrid::progresoCambiado, pbar_, &QProgressBar::setValue);
    connect(g, &KvDbGrid::avisoCambiado, panelAviso_, &QLabel::setText);
    connect(g, &KvDbGrid::cancelarVisibleCambiado, cancelar_, &QWidget::setVisible);
    connect(g, &KvDbGrid::columnasVisibleCambiado, columnas_, &QWidget::setVisible);
    connect(g, &KvDbGrid::ordenVisibleCambiado, this, &KvDbGridWidget::mostrarOrden);
    connect(g, &KvDbGrid::menusCambiados, this, &KvDbGridWidget::mostrarMenus);
    connect(g, &KvDbGrid::estadoCambiado, panelEstado_, &QLabel::setText);
    connect(g, &KvDbGrid::habilitadoCambiado, this, &QWidget::setEnabled);
    connect(g, &KvDbGrid::ocupadoCambiado, this, &KvDbGridWidget::mostrarOcupado);
    connect(g, &KvDbGrid::txtEditCambiado, this, &KvDbGridWidget::mostrarTxtEdit);
    connect(g, &KvDbGrid::barrasCambiadas, this, &KvDbGridWidget::mostrarBarras);
    connect(g, &KvDbGrid::focoGrillaPedido, this, &KvDbGridWidget::darFocoAGrilla);

    // While the view re-reads the model its sections take default sizes: none is the operator's.
    connect(modelo_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { sincronizando_ = true; });
    // Once the reset ends, widths the operator drags are written back to the grid again.
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { sincronizando_ = false; });
    // A reset view has forgotten both column widths and the current cell, so both are applied
    // again.
    connect(modelo_, &FlexGridModelo::estructuraCambiada, this, [this] {
        aplicarAnchos();
        mostrarActual();
    });
    connect(modelo_, &FlexGridModelo::anchoCambiado, this, &KvDbGridWidget::aplicarAncho);
    connect(modelo_, &FlexGridModelo::actualCambiado, this, &KvDbGridWidget::mostrarActual);
}

// Copies all of the logic's state at once, for the constructor; afterwards each signal keeps its
// own part current. grilla_ is used without a check, so the logic must be alive here.
void KvDbGridWidget::mostrarTodo() {
    const KvDbGrid& g = *grilla_;
    mostrarPaginas();
    lblPaginas_->setText(g.lblPaginas());
    mostrarCamposFiltro();
    mostrarRegistros();
    txtBuscar_->setText(g.txtBuscar());
    pbar_->setValue(g.progreso());
    cancelar_->setVisible(g.cancelarVisible());
    columnas_->setVisible(g.columnasVisible());
    mostrarOrden(g.ordenVisible());
    mostrarMenus();
    panelEstado_->setText(g.textoEstado());
    panelAviso_->setText(g.avisoBusqueda());
    setEnabled(g.habilitado());
    mostrarOcupado(g.ocupado());
    mostrarTxtEdit();
    mostrarBarras();
    aplicarAnchos();
    mostrarActual();
}

void KvDbGridWidget::mostrarPaginas() {
    if (!grilla_) return;
    const KvDbGrid::Lista& l = grilla_->cboPagSelect();
    // The blocker keeps the rebuild and the reselection from emitting anything to the box's
    // listeners.
    const QSignalBlocker bloqueo(cboPagSelect_);
    // A page move changes only the choice; the list is rebuilt when it changed.
    if (l.items != paginasMostradas_) {
        cboPagSelect_->clear();
        cboPagSelect_->addItems(l.items);
        // paginasMostradas_ caches the last list shown; e.g. moving from page 2 to 3 keeps the
        // same items and only changes the index.
        paginasMostradas_ = l.items;
    }
    cboPagSelect_->setCurrentIndex(l.indice);
}

void KvDbGridWidget::mostrarCamposFiltro() {
    if (!grilla_) return;
    const KvDbGrid::Lista& l = grilla_->CboFiltroCampo();
    const QSignalBlocker bloqueo(cboFiltroCampo_);
    QStringList actuales;
    // Compares against the box's own items, since no cache is kept for this list.
    for (int i = 0; i < cboFiltroCampo_->count(); ++i) actuales << cboFiltroCampo_->itemText(i);
    if (actuales != l.items) {
        cboFiltroCampo_->clear();
        cboFiltroCampo_->addItems(l.items);
    }
    cboFiltroCampo_->setCurrentIndex(l.indice);
}

void KvDbGridWidget::mostrarRegistros() {
    if (!grilla_) return;
    const KvDbGrid::Lista& l = grilla_->CboRegistros();
    const QSignalBlocker bloqueo(cboRegistros_);
    QStringList actuales;
    for (int i = 0; i < cboRegistros_->count(); ++i) actuales << cboRegistros_->itemText(i);
    if (actuales != l.items) {
        cboRegistros_->clear();
        cboRegistros_->addItems(l.items);
    }
    cboRegistros_->setCurrentIndex(l.indice);
    // The edit text is set last because setCurrentIndex on an editable box replaces it with the
    // item's text; a typed size such as "37" that is not in the list must survive.
    cboRegistros_->setEditText(l.texto);
}

void KvDbGridWidget::mostrarMenus() {
    if (!grilla_) return;
    const QStringList buscar = grilla_->menuBuscar();
    const QStringList orden = grilla_->menuOrden();
    const QList<QAction*> b = menuBuscar_->actions();
    const QList<QAction*> o = menuOrden_->actions();
    // Each menu holds exactly the two actions made when it was built. value(i) yields an empty
    // string when the logic's list is shorter, so a one-entry list leaves AllPage blank.
    for (int i = 0; i < 2; ++i) {
        b[i]->setText(buscar.value(i));
        o[i]->setText(orden.value(i));
    }
}

void KvDbGridWidget::mostrarOrden(bool visible) {
    toolbar2_->setVisible(visible);
    for (QToolButton* b : {ordenN_, ordenAsc_, ordenDesc_}) b->setVisible(visible);
}

void KvDbGridWidget::mostrarBarras() {
    if (!grilla_) return;
    // The command bar goes above the grid only for 1, the filter bar below it
    // only for 2; on the same side the command bar comes first.
    const bool comandosArriba = grilla_->comandosArriba();
    const bool filtrosAbajo = grilla_->filtrosAbajo();
    // Removing all four and adding them back puts them in the requested order. E.g. with
    // comandosArriba false and filtrosAbajo true the order is grid, commands, filters, status;
    // only the grid gets stretch 1.
    for (QWidget* w : {static_cast<QWidget*>(comandos_), static_cast<QWidget*>(filtros_),
                       static_cast<QWidget*>(tabla_), static_cast<QWidget*>(estado_)})
        capa_->removeWidget(w);
    if (comandosArriba) capa_->addWidget(comandos_);
    if (!filtrosAbajo) capa_->addWidget(filtros_);
    capa_->addWidget(tabla_, 1);
    if (!comandosArriba) capa_->addWidget(comandos_);
    if (filtrosAbajo) capa_->addWidget(filtros_);
    capa_->addWidget(estado_);
}

void KvDbGridWidget::mostrarTxtEdit() {
    if (!grilla_) return;
    if (txtEdit_->text() != grilla_->txtEditTexto()) txtEdit_->setText(grilla_->txtEditTexto());
    const bool visible = grilla_->txtEditVisible();
    if (visible) {
        const int borde = tabla_->frameWidth();
        const QHeaderView* lado = tabla_->verticalHeader();
        const int ancho = lado->isVisible() ? lado->width() : 0;
        // The box covers the corner from inside the frame: as wide as the row numbers (0 when
        // hidden) and as tall as the column header. Each size is at least 1 pixel, and raise keeps
        // the box above the header and viewport.
        txtEdit_->setGeometry(borde, borde, std::max(ancho, 1), std::max(tabla_->horizontalHeader()->height(), 1));
        txtEdit_->raise();
    }
    txtEdit_->setVisible(visible);
}

void KvDbGridWidget::mostrarOcupado(bool ocupado) {
    // cursorEspera_ records whether this widget holds an override cursor, so pushes and restores
    // stay paired. A repeated true stacks no cursor, and a false without a push pops nothing.
    if (ocupado == cursorEspera_) return;
    cursorEspera_ = ocupado;
    if (ocupado) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

// columna is a grid column. The first columnasFijas of them are drawn by the vertical header, and
// the rest map to view column columna - f. E.g. with one fixed column, grid column 3 is view
// column 2. A width of 0 hides the column, AnchoPorDefecto uses the default size, and other values
// are converted from twips.
void KvDbGridWidget::aplicarAncho(int columna) {
    const FlexGrid* g = modelo_->grilla();
    if (!g || columna < 0 || columna >= g->Cols()) return;
    const long twips = g->ColWidth(columna);
    // While set, resizes caused here are not written back to the grid by the sectionResized relay.
    // The rollback restores the previous value on return, even when calls are nested.
    const QScopedValueRollback<bool> sincronizando(sincronizando_, true);
    const int f = modelo_->columnasFijas();
    if (columna < f) {
        QHeaderView* lado = tabla_->verticalHeader();
        // Every fixed column sets the same header in turn, so with several fixed columns the last
        // one applied decides.
        lado->setVisible(twips != 0);
        if (twips == FlexGrid::AnchoPorDefecto) {
            lado->setMinimumWidth(0);
            lado->setMaximumWidth(QWIDGETSIZE_MAX);
        } else if (twips > 0) {
            lado->setFixedWidth(suite::twipsToPixels(static_cast<double>(twips)));
        }
        // updateGeometries is a protected slot of the view, invoked by name so the viewport moves
        // to the new header width at once.
        QMetaObject::invokeMethod(tabla_, "updateGeometries");
    } else if (columna - f < modelo_->columnCount()) {
        const int c = columna - f;
        tabla_->setColumnHidden(c, twips == 0);
        if (twips != 0) {
            const int px = twips == FlexGrid::AnchoPorDefecto ? tabla_->horizontalHeader()->defaultSectionSize()
                                                              : suite::twipsToPixels(static_cast<double>(twips));
            tabla_->setColumnWidth(c, px);
        }
    }
}

void KvDbGridWidget::aplicarAnchos() {
    const FlexGrid* g = modelo_->grilla();
    if (!g) return;
    // With no fixed column, no call to aplicarAncho would touch the vertical header, so it is
    // hidden here.
    if (modelo_->columnasFijas() == 0) tabla_->verticalHeader()->hide();
    for (int c = 0; c < g->Cols(); ++c) aplicarAncho(c);
    // Header sizes may have changed, so a visible edit box is placed again over the corner.
    if (txtEdit_->isVisible()) mostrarTxtEdit();
}

void KvDbGridWidget::mostrarActual() {
    const FlexGrid* g = modelo_->grilla();
    // The flag stops re-entrant calls, such as one made during a reset or one caused by the view's
    // own currentChanged.
    if (!g || sincronizando_) return;
    const QScopedValueRollback<bool> sincronizando(sincronizando_, true);
    // A fixed cell (the header row, the row numbers) is never the view's current one.
    const QModelIndex i = modelo_->indiceDe(g->Row(), g->Col());
    QItemSelectionModel* sel = tabla_->selectionModel();
    if (i.isValid()) {
        // NoUpdate moves the current index without touching the selection, which the view does not
        // use.
        sel->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
        tabla_->scrollTo(i);
    } else {
        sel->clearCurrentIndex();
    }
    // The repaint makes the delegate's frame leave the old cell and appear on the new one.
    tabla_->viewport()->update();
}

void KvDbGridWidget::darFocoAGrilla() {
    // The grid takes the focus from its own children, or when nothing in the
    // window has it; it does not take it from another control the operator
    // is using (the main window's list while the operator walks it).
    QWidget* foco = window()->focusWidget();
    if (!foco || foco == this || isAncestorOf(foco)) tabla_->setFocus(Qt::OtherFocusReason);
}

// ---------------- the bars' actions ----------------

void KvDbGridWidget::conectarAcciones() {
    // Each relay checks grilla_ because the logic can be destroyed while the widget lives.
    // activated fires only on the operator's choice, so the mirrors' programmatic changes are not
    // sent back.
    connect(cboPagSelect_, &QComboBox::activated, this, [this](int i) {
        if (grilla_) grilla_->choosePage(i);
    });
    // Turns any argument-less KvDbGrid member into a slot that calls it on the live logic; despite
    // the name, it also serves Columnas, ordering and cancel.
    const auto pagina = [this](void (KvDbGrid::*accion)()) {
        return [this, accion] {
            if (grilla_) (grilla_.data()->*accion)();
        };
    };
    connect(primero_, &QToolButton::clicked, this, pagina(&KvDbGrid::firstPage));
    connect(anterior_, &QToolButton::clicked, this, pagina(&KvDbGrid::previousPage));
    connect(siguiente_, &QToolButton::clicked, this, pagina(&KvDbGrid::nextPage));
    connect(ultimo_, &QToolButton::clicked, this, pagina(&KvDbGrid::lastPage));
    connect(columnas_, &QPushButton::clicked, this, pagina(&KvDbGrid::columnsButton));
    connect(ordenN_, &QToolButton::clicked, this, pagina(&KvDbGrid::imgOrdenN));
    connect(ordenAsc_, &QToolButton::clicked, this, pagina(&KvDbGrid::ImgOrdenAsc_Click));
    connect(ordenDesc_, &QToolButton::clicked, this, pagina(&KvDbGrid::ImgOrdenDesc_Click));
    connect(cancelar_, &QPushButton::clicked, this, pagina(&KvDbGrid::cancelButton));

    // Menu entries reach the logic 1-based: ActualPage as 1, AllPage as 2.
    for (int i = 0; i < 2; ++i) {
        connect(menuBuscar_->actions()[i], &QAction::triggered, this, [this, i] {
            if (grilla_) grilla_->menuEntry(QStringLiteral("BUSCAR"), i + 1);
        });
        connect(menuOrden_->actions()[i], &QAction::triggered, this, [this, i] {
            if (grilla_) grilla_->menuEntry(QStringLiteral("Orden"), i + 1);
        });
    }
    // Only the four bar actions are relayed; IrABuscar belongs to this widget, not to the bar, and
    // is left out.
    for (QAction* a : toolbar1_->actions()) {
        connect(a, &QAction::triggered, this, [this, clave = a->objectName()] {
            if (grilla_) grilla_->toolbarButton(clave);
        });
    }

    connect(cboFiltroCampo_, &QComboBox::activated, this, [this](int i) {
        if (grilla_) grilla_->chooseSearchField(i);
    });
    connect(txtBuscar_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (grilla_) grilla_->setSearchText(t);
    });
    connect(txtBuscar_, &QLineEdit::returnPressed, this, [this] {
        // Intro reaches the logic's key handler as code 13, the carriage-return code.
        if (grilla_) grilla_->searchKeyDown(13);
    });
    connect(cboRegistros_, &QComboBox::activated, this, [this](int i) {
        if (grilla_) grilla_->choosePageSize(i);
    });
    // textEdited fires only for the operator's edits, not for setEditText in mostrarRegistros, so
    // the mirror never echoes back.
    connect(cboRegistros_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        if (grilla_) grilla_->setPageSizeText(t);
    });

    // The inner grid: the current cell and the clicks.
    connect(tabla_->selectionModel(), &QItemSelectionModel::currentChanged, this, &KvDbGridWidget::alCambiarActual);
    connect(tabla_, &QTableView::clicked, this, [this] {
        if (grilla_) grilla_->flexGridClick();
    });
    connect(tabla_, &QTableView::doubleClicked, this, [this] {
        if (grilla_) grilla_->flexGridDblClick();
    });
    // A header click makes a cell of that column (or row) the current one.
    connect(tabla_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // Keeps the current row, or row 0 when no cell is current (row -1). E.g. clicking column
        // 4's header with nothing current makes cell (0, 4) current.
        const int fila = std::max(tabla_->currentIndex().row(), 0);
        tabla_->selectionModel()->setCurrentIndex(modelo_->index(fila, c), QItemSelectionModel::NoUpdate);
    });
    connect(tabla_->verticalHeader(), &QHeaderView::sectionClicked, this, [this](int r) {
        const int columna = std::max(tabla_->currentIndex().column(), 0);
        tabla_->selectionModel()->setCurrentIndex(modelo_->index(r, columna), QItemSelectionModel::NoUpdate);
    });
    // A column the operator widens or narrows keeps that width in the grid.
    connect(tabla_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int nuevo) {
        // Widths set by aplicarAncho or by a reset are skipped, and so are zero widths. Others are
        // converted to twips and stored under the grid column that the view column maps to.
        if (sincronizando_ || !grilla_ || nuevo <= 0) return;
        grilla_->MsFlexGrid().SetColWidth(modelo_->columnaGrilla(c), static_cast<long>(suite::pixelsToTwips(nuevo)));
    });
}

// Runs the chooser as a modal dialog on the stack; it returns when the operator closes it.
void KvDbGridWidget::mostrarSelector(FrmCamposLogic& logica) {
    FrmCampos dialogo(logica, this);
    dialogo.exec();
}
