/*
 * Builds the tree lookup window over a Lib_FrmCons3Tree and keeps the two in step in both
 * directions. User edits, selection changes, checks, double clicks and Enter go to the logic's
 * handlers. The logic's signals come back to rebuild the items, refresh the checks, move the
 * current item, set the search text, move the focus or close the window. The sincronizando_ flag
 * is raised while the window writes logic state into widgets, so the widget signals this causes
 * are not sent back to the logic. items_ maps each node index to its item, so it must be rebuilt
 * whenever the node list is.
 */
#include "lookup/DialogoFrmCons3Tree.h"

#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup/ColorSuite.h"
#include "suitelib/Teclas.h"
#include "suitelib/Text.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Every geometry below is given in design-time twips and passes through the suite's
// twips-to-pixels helper here.
int px(double twips) { return suite::twipsToPixels(twips); }

// Design-time places, in twips, inside a client area of
// (kAnchoVentana - 120) x (kAltoVentana - 420).
constexpr double kMargen = 60;
constexpr double kAltoCaja = 315;
constexpr double kAltoMarco = 660;
constexpr double kAnchoBoton = 1800;
constexpr double kAltoBoton = 420;

}  // namespace

DialogoFrmCons3Tree::DialogoFrmCons3Tree(Lib_FrmCons3Tree& logica, QWidget* parent) : QDialog(parent), f_(logica) {
    setWindowTitle(f_.Caption);
    setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
    const double ancho = Lib_FrmCons3Tree::kAnchoVentana - 120;
    const double alto = Lib_FrmCons3Tree::kAltoVentana - 420;
    setFixedSize(px(ancho), px(alto));

    auto* tira = new QWidget(this);
    tira->setObjectName(QStringLiteral("picFields"));
    // The strip holds the search box and the tree and takes all but the bottom kAltoMarco twips,
    // which belong to the button frame.
    tira->setGeometry(0, 0, px(ancho), px(alto - kAltoMarco));
    caja_ = new QComboBox(tira);
    caja_->setObjectName(QStringLiteral("CmbSearch0"));
    caja_->setEditable(true);
    // NoInsert keeps Enter from adding the typed text as a combo entry; eventFilter takes Enter to
    // accept instead.
    caja_->setInsertPolicy(QComboBox::NoInsert);
    caja_->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    caja_->setGeometry(px(kMargen), px(kMargen), px(ancho - 2 * kMargen), px(kAltoCaja));
    caja_->installEventFilter(this);
    // The filter is installed on the line edit as well, because in an editable combo the typed
    // keys reach the line edit rather than the combo.
    caja_->lineEdit()->installEventFilter(this);

    arbol_ = new QTreeWidget(tira);
    arbol_->setObjectName(QStringLiteral("TreeV"));
    arbol_->setHeaderHidden(true);
    arbol_->setRootIsDecorated(true);
    arbol_->setUniformRowHeights(true);
    arbol_->setSelectionMode(QAbstractItemView::SingleSelection);
    arbol_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    arbol_->setExpandsOnDoubleClick(false);  // a double click accepts
    arbol_->header()->setStretchLastSection(true);
    // The tree starts one margin below the search box, at 2*60+315 = 435 twips, and fills the rest
    // of the strip less a bottom margin.
    const double topArbol = 2 * kMargen + kAltoCaja;
    arbol_->setGeometry(px(kMargen), px(topArbol), px(ancho - 2 * kMargen),
                        px(alto - kAltoMarco - topArbol - kMargen));
    arbol_->installEventFilter(this);

    marco_ = new QFrame(this);
    marco_->setObjectName(QStringLiteral("Frame1"));
    marco_->setGeometry(0, px(alto - kAltoMarco), px(ancho), px(kAltoMarco));
    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), marco_);
    cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), marco_);
    nueva_ = new QPushButton(QStringLiteral("&Nueva Busqueda"), marco_);
    // Buttons are centred vertically in the frame at (660-420)/2 = 120 twips; Aceptar sits 100
    // twips from the left, Cancelar is centred and Nueva ends 100 twips from the right.
    const double topBoton = (kAltoMarco - kAltoBoton) / 2;
    aceptar_->setGeometry(px(100), px(topBoton), px(kAnchoBoton), px(kAltoBoton));
    cancelar_->setGeometry(px((ancho - kAnchoBoton) / 2), px(topBoton), px(kAnchoBoton), px(kAltoBoton));
    nueva_->setGeometry(px(ancho - kAnchoBoton - 100), px(topBoton), px(kAnchoBoton), px(kAltoBoton));
    for (QPushButton* b : {aceptar_, cancelar_, nueva_}) {
        // No button is auto-default, so Enter in the search box or the tree never presses a button
        // by itself; eventFilter decides what Enter does.
        b->setAutoDefault(false);
        b->setDefault(false);
        // Enter on a button reached with Tab presses that button.
        b->installEventFilter(this);
    }

    // Aceptar and Nueva go straight to the logic; Cancelar goes through reject so that it takes
    // the same path as Esc and the close box.
    connect(aceptar_, &QPushButton::clicked, &f_, &Lib_FrmCons3Tree::CmdAceptar_Click);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(nueva_, &QPushButton::clicked, &f_, &Lib_FrmCons3Tree::CmdNueva_Click);
    connect(caja_, &QComboBox::editTextChanged, this, [this](const QString& texto) {
        if (!sincronizando_) f_.CmbSearch_Change(texto);
    });
    connect(arbol_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual) {
        // Each item carries its node index under UserRole; a null current item is passed on as -1.
        if (!sincronizando_) f_.seleccionar(actual ? actual->data(0, Qt::UserRole).toInt() : -1);
    });
    connect(arbol_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        // Check changes are forwarded only when the logic uses checkboxes and only when the item's
        // state differs from the node's, so repainting from the logic never loops back.
        if (sincronizando_ || !f_.treeCheckboxes()) return;
        const int nodo = item->data(0, Qt::UserRole).toInt();
        const bool marcado = item->checkState(0) == Qt::Checked;
        if (nodo >= 0 && nodo < static_cast<int>(f_.nodos().size()) && f_.nodos()[nodo].Checked != marcado)
            f_.TreeV_NodeCheck(nodo, marcado);
    });
    connect(arbol_, &QTreeWidget::itemDoubleClicked, this, [this] { f_.CmdAceptar_Click(); });

    connect(&f_, &Lib_FrmCons3Tree::recargado, this, &DialogoFrmCons3Tree::reconstruir);
    connect(&f_, &Lib_FrmCons3Tree::nodosCambiados, this, &DialogoFrmCons3Tree::actualizarMarcas);
    connect(&f_, &Lib_FrmCons3Tree::seleccionCambiada, this, &DialogoFrmCons3Tree::mostrarSeleccion);
    connect(&f_, &Lib_FrmCons3Tree::cajaCambiada, this, &DialogoFrmCons3Tree::mostrarCaja);
    connect(&f_, &Lib_FrmCons3Tree::focoAlArbol, this, [this] { arbol_->setFocus(); });
    // The logic hides itself to end the lookup; the dialog's result mirrors whether it ended
    // cancelled.
    connect(&f_, &Lib_FrmCons3Tree::ocultar, this, [this] { QDialog::done(f_.cancelado() ? QDialog::Rejected : QDialog::Accepted); });

    // The tree is filled from the nodes already loaded, and the focus goes to the search box.
    reconstruir();
    caja_->setFocus();
}

DialogoFrmCons3Tree::~DialogoFrmCons3Tree() = default;

void DialogoFrmCons3Tree::reject() {
    // The logic is cancelled only if it is still showing. When its ocultar signal has already
    // closed the dialog, isVisible is false and done is not called a second time.
    if (!f_.oculto()) f_.CmdCancelar_Click();
    if (isVisible()) QDialog::done(QDialog::Rejected);
}

void DialogoFrmCons3Tree::reconstruir() {
    sincronizando_ = true;
    arbol_->clear();
    items_.clear();
    const auto& nodos = f_.nodos();
    items_.reserve(nodos.size());
    for (size_t i = 0; i < nodos.size(); ++i) {
        const NodoConsulta& n = nodos[i];
        // A node becomes a child only when its Parent points to an earlier node, whose item
        // already exists in items_; any other Parent, such as -1 or a later index, puts it at the
        // top level.
        QTreeWidgetItem* item = n.Parent >= 0 && n.Parent < static_cast<int>(i)
                                    ? new QTreeWidgetItem(items_[n.Parent])
                                    : new QTreeWidgetItem(arbol_);
        item->setText(0, n.Text);
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        if (f_.treeCheckboxes()) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, n.Checked ? Qt::Checked : Qt::Unchecked);
        }
        items_.push_back(item);
    }
    // Expansion is applied in a second pass, once every item and all of its children are in the
    // tree.
    for (size_t i = 0; i < nodos.size(); ++i) items_[i]->setExpanded(nodos[i].Expanded);
    sincronizando_ = false;
    // The selection is restored after the flag is cleared; mostrarSeleccion raises the flag again
    // itself.
    mostrarSeleccion(f_.seleccionado());
}

void DialogoFrmCons3Tree::actualizarMarcas() {
    sincronizando_ = true;
    const auto& nodos = f_.nodos();
    // Only the check states are refreshed, item by index; the loop stops at the shorter of the
    // node list and items_.
    for (size_t i = 0; i < nodos.size() && i < items_.size(); ++i)
        items_[i]->setCheckState(0, nodos[i].Checked ? Qt::Checked : Qt::Unchecked);
    sincronizando_ = false;
}

void DialogoFrmCons3Tree::mostrarSeleccion(int nodo) {
    sincronizando_ = true;
    // An out-of-range node, such as -1 for no selection, leaves the current item as it is.
    // Otherwise each ancestor is expanded so that the item can be shown and scrolled to.
    if (nodo >= 0 && nodo < static_cast<int>(items_.size())) {
        for (QTreeWidgetItem* p = items_[nodo]->parent(); p; p = p->parent()) p->setExpanded(true);
        arbol_->setCurrentItem(items_[nodo]);
        arbol_->scrollToItem(items_[nodo]);
    }
    sincronizando_ = false;
}

void DialogoFrmCons3Tree::mostrarCaja() {
    // Returns early when the box already shows the logic's text, so text the user has just typed
    // is not written back into the box.
    if (caja_->currentText() == f_.textoCaja()) return;
    sincronizando_ = true;
    caja_->setEditText(f_.textoCaja());
    sincronizando_ = false;
}

bool DialogoFrmCons3Tree::eventFilter(QObject* objeto, QEvent* evento) {
    // Only key presses are handled here; every other event passes on unchanged.
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const int codigo = suite::codigoTecla(*tecla);
    if (objeto == arbol_) {
        // In the tree, Enter accepts; any other key keeps its default tree handling.
        if (codigo == 13) {
            f_.CmdAceptar_Click();
            return true;
        }
        return false;
    }
    if (auto* boton = qobject_cast<QPushButton*>(objeto);
        boton && (boton == aceptar_ || boton == cancelar_ || boton == nueva_)) {
        // Enter on a disabled button is not consumed, so the button's own handling applies.
        if (codigo == 13 && boton->isEnabled()) {
            boton->click();
            return true;
        }
        return false;
    }
    if (objeto == caja_ || objeto == caja_->lineEdit()) {
        if (evento->type() == QEvent::KeyPress && codigo == 13) {
            f_.CmdAceptar_Click();
            return true;
        }
        // Other keys go to the logic's key handler, and the box never sees a key the handler
        // reports as handled. A code of 0 is never passed to the logic.
        if (codigo != 0 && f_.CmbSearch_KeyDown(codigo)) return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
