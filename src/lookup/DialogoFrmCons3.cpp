/*
 * Shows the lookup dialog whose state lives in Lib_FrmCons3. The constructor builds the list,
 * search boxes, horizontal bar and buttons; user actions are forwarded to the logic, and the
 * dialog redraws from the logic's signals. Geometry flows both ways in twips: aplicarDisposicion
 * places widgets from the logic's rectangles, and resizeEvent writes the window size back and
 * calls Form_Resize. sincronizando_ is set while the dialog writes into its own widgets, so the Qt
 * signals this causes are not relayed to the logic; aplicando_ does the same for resizes during
 * layout. The dialog closes when the logic emits ocultar.
 */
#include "lookup/DialogoFrmCons3.h"

#include "lookup/Lib_FrmCons3.h"
#include "lookup/ColorSuite.h"
#include "suitelib/Teclas.h"
#include "suitelib/Text.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>

namespace {

// The logic measures in twips and the widgets in pixels; these two convert between them.
int px(double twips) { return suite::twipsToPixels(twips); }
double tw(int pixels) { return suite::pixelsToTwips(pixels); }

// The fixed top of every search box within the strip, in twips.
constexpr double kTopCajas = 60;
const QColor kFondoFoco(0, 255, 255);

}  // namespace

DialogoFrmCons3::DialogoFrmCons3(Lib_FrmCons3& logica, QWidget* parent) : QDialog(parent), f_(logica) {
    setWindowTitle(f_.Caption);
    setObjectName(QStringLiteral("Lib_FrmCons3"));

    tira_ = new QWidget(this);
    tira_->setObjectName(QStringLiteral("picFields"));
    lista_ = new QTreeWidget(tira_);
    lista_->setObjectName(QStringLiteral("ListView1"));
    lista_->setRootIsDecorated(false);
    lista_->setItemsExpandable(false);
    lista_->setUniformRowHeights(true);
    lista_->setAllColumnsShowFocus(true);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSortingEnabled(false);  // the logic sorts
    lista_->header()->setSectionsClickable(true);
    lista_->header()->setSectionsMovable(false);
    lista_->header()->setStretchLastSection(false);
    lista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont fuente = lista_->font();
    fuente.setBold(true);
    fuente.setPointSize(10);
    lista_->setFont(fuente);
    // The columns are sized in the window's font: the headers keep it, so their titles fit.
    QFont fuenteVentana = font();
    fuenteVentana.setBold(false);
    fuenteVentana.setPointSizeF(fuenteVentana.pointSizeF());
    lista_->header()->setFont(fuenteVentana);
    // The list's keys pass through eventFilter first so the logic's KeyDown can take them.
    lista_->installEventFilter(this);

    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName(QStringLiteral("HScroll1"));

    marco_ = new QFrame(this);
    marco_->setObjectName(QStringLiteral("Frame1"));
    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), marco_);
    cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), marco_);
    nueva_ = new QPushButton(QStringLiteral("&Nueva Busqueda"), marco_);
    for (QPushButton* b : {aceptar_, cancelar_, nueva_}) {
        // No button is the default, so Enter never presses Aceptar through the dialog; eventFilter
        // handles Enter instead.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(aceptar_, &QPushButton::clicked, &f_, &Lib_FrmCons3::CmdAceptar_Click);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(nueva_, &QPushButton::clicked, &f_, &Lib_FrmCons3::CmdNueva_Click);
    // The bar's pixel value is passed to the logic in twips.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) { f_.HScroll1_Change(tw(v)); });
    connect(lista_->header(), &QHeaderView::sectionClicked, &f_, &Lib_FrmCons3::ColumnClick);
    connect(lista_->header(), &QHeaderView::sectionResized, this, [this](int i, int, int nuevo) {
        // Section resizes made while rebuilding are not reported back.
        if (!sincronizando_) f_.setAnchoColumna(i, tw(nuevo));
    });
    connect(lista_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual) {
        // A missing current item is reported as -1.
        if (!sincronizando_) f_.seleccionar(actual ? lista_->indexOfTopLevelItem(actual) : -1);
    });
    connect(lista_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int columna) {
        // Only a checkbox change in column 0 of a list with checkboxes counts; pintarFila's writes
        // happen while sincronizando_ is set.
        if (sincronizando_ || columna != 0 || !f_.listaCheckboxes()) return;
        f_.marcar(lista_->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });
    connect(lista_, &QTreeWidget::itemDoubleClicked, this, [this] { f_.CmdAceptar_Click(); });

    connect(&f_, &Lib_FrmCons3::recargada, this, &DialogoFrmCons3::reconstruir);
    connect(&f_, &Lib_FrmCons3::filasCambiadas, this, &DialogoFrmCons3::reconstruir);
    connect(&f_, &Lib_FrmCons3::filaCambiada, this, &DialogoFrmCons3::actualizarFila);
    connect(&f_, &Lib_FrmCons3::seleccionCambiada, this, &DialogoFrmCons3::mostrarSeleccion);
    connect(&f_, &Lib_FrmCons3::cajaCambiada, this, &DialogoFrmCons3::mostrarCaja);
    connect(&f_, &Lib_FrmCons3::focoACaja, this, [this](int i) {
        asegurarCajas();
        if (i >= 0 && i < static_cast<int>(cajas_.size())) cajas_[i]->setFocus();
    });
    connect(&f_, &Lib_FrmCons3::focoALista, this, [this] { lista_->setFocus(); });
    connect(&f_, &Lib_FrmCons3::disposicionCambiada, this, &DialogoFrmCons3::aplicarDisposicion);
    // cancelando_, set by reject, makes the close a rejection; any other ocultar accepts.
    connect(&f_, &Lib_FrmCons3::ocultar, this, [this] { QDialog::done(cancelando_ ? QDialog::Rejected : QDialog::Accepted); });

    reconstruir();
    aplicarDisposicion();
    mostrarSeleccion(f_.seleccionada());
    lista_->setFocus();
}

DialogoFrmCons3::~DialogoFrmCons3() = default;

// An index out of range gives null.
QComboBox* DialogoFrmCons3::CmbSearch(int i) const {
    return i >= 0 && i < static_cast<int>(cajas_.size()) ? cajas_[i] : nullptr;
}

// QDialog calls reject for Escape, and the Cancelar button is connected to it. The logic's cancel
// runs only if it has not hidden yet, and the dialog closes itself if ocultar has not already
// closed it.
void DialogoFrmCons3::reject() {
    cancelando_ = true;
    if (!f_.oculto()) f_.CmdCancelar_Click();
    if (isVisible()) QDialog::done(QDialog::Rejected);
}

// One combo box per element of the logic's CmbSearch array.
void DialogoFrmCons3::asegurarCajas() {
    const auto& cajas = f_.cajas();
    // Boxes are only ever added, so their count grows to match the logic's array.
    while (cajas_.size() < cajas.size()) {
        const int i = static_cast<int>(cajas_.size());
        auto* caja = new QComboBox(tira_);
        caja->setObjectName(QStringLiteral("CmbSearch%1").arg(i));
        caja->setEditable(true);
        caja->setInsertPolicy(QComboBox::NoInsert);
        caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
        caja->lineEdit()->setAutoFillBackground(true);
        caja->installEventFilter(this);
        caja->lineEdit()->installEventFilter(this);
        // i is captured by value, which ties each box to its index in the logic's array.
        connect(caja, &QComboBox::editTextChanged, this, [this, i](const QString& texto) {
            if (!sincronizando_) f_.CmbSearch_Change(i, texto);
        });
        cajas_.push_back(caja);
        caja->show();
    }
    // The tab order runs from the list through the boxes in index order.
    QWidget::setTabOrder(lista_, cajas_.front());
    for (size_t i = 1; i < cajas_.size(); ++i) QWidget::setTabOrder(cajas_[i - 1], cajas_[i]);
}

void DialogoFrmCons3::mostrarCaja(int i) {
    asegurarCajas();
    if (i < 0 || i >= static_cast<int>(cajas_.size())) return;
    const QString& texto = f_.cajas()[i].Text;
    if (cajas_[i]->currentText() == texto) return;
    // setEditText fires editTextChanged; the flag keeps that from reaching CmbSearch_Change.
    sincronizando_ = true;
    cajas_[i]->setEditText(texto);
    sincronizando_ = false;
}

void DialogoFrmCons3::colorearCajas() {
    for (size_t i = 0; i < cajas_.size(); ++i) {
        QPalette p = cajas_[i]->lineEdit()->palette();
        // Only the box recorded as focused gets the cyan background; with cajaConFoco_ at -1 every
        // box is white.
        p.setColor(QPalette::Base, static_cast<int>(i) == cajaConFoco_ ? kFondoFoco : QColor(Qt::white));
        cajas_[i]->lineEdit()->setPalette(p);
    }
}

void DialogoFrmCons3::pintarFila(QTreeWidgetItem* item, int fila) {
    const FilaConsulta& datos = f_.filas()[fila];
    // At least one column is painted, matching the column count reconstruir sets.
    const int columnas = std::max<int>(1, static_cast<int>(f_.columnas().size()));
    const QColor color = colorSuite(datos.ForeColor);
    for (int c = 0; c < columnas; ++c) {
        // A row with fewer texts than columns leaves the extra columns blank.
        item->setText(c, c < datos.textos.size() ? datos.textos[c] : QString());
        // A blank or unreadable ForeColor clears the foreground, so the list's default colour
        // shows.
        if (color.isValid())
            item->setForeground(c, color);
        else
            item->setData(c, Qt::ForegroundRole, QVariant());
        // The list's font is already bold; a stock row keeps it, the others too.
        QFont fuente = lista_->font();
        fuente.setBold(true);
        item->setFont(c, fuente);
    }
    if (f_.listaCheckboxes()) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, datos.Checked ? Qt::Checked : Qt::Unchecked);
    } else {
        // Without checkboxes the check-state data is removed, so no box is drawn.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        item->setData(0, Qt::CheckStateRole, QVariant());
    }
}

void DialogoFrmCons3::reconstruir() {
    // The whole rebuild runs with sincronizando_ set, so clearing, section resizes and
    // current-item changes report nothing to the logic.
    sincronizando_ = true;
    setWindowTitle(f_.Caption);
    asegurarCajas();
    for (size_t i = 0; i < cajas_.size(); ++i) {
        cajas_[i]->setVisible(f_.cajas()[i].Visible);
        if (cajas_[i]->currentText() != f_.cajas()[i].Text) cajas_[i]->setEditText(f_.cajas()[i].Text);
    }
    lista_->clear();
    const auto& columnas = f_.columnas();
    QStringList titulos;
    for (const ColumnaConsulta& c : columnas) titulos << c.Text;
    lista_->setColumnCount(std::max<int>(1, static_cast<int>(columnas.size())));
    lista_->setHeaderLabels(titulos.isEmpty() ? QStringList{QString()} : titulos);
    for (size_t c = 0; c < columnas.size(); ++c) lista_->header()->resizeSection(static_cast<int>(c), px(columnas[c].Width));
    // The option pickers have one column: it fills the list.
    lista_->header()->setStretchLastSection(f_.SQL.trimmed().isEmpty() && columnas.size() == 1);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(f_.filas().size()));
    for (size_t fila = 0; fila < f_.filas().size(); ++fila) {
        auto* item = new QTreeWidgetItem;
        pintarFila(item, static_cast<int>(fila));
        items << item;
    }
    lista_->addTopLevelItems(items);
    if (f_.ordenada())
        lista_->header()->setSortIndicator(f_.SortKey(), f_.SortOrder() == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    lista_->header()->setSortIndicatorShown(f_.ordenada());
    sincronizando_ = false;
    // The selection is shown after the flag is cleared; mostrarSeleccion sets the flag again
    // itself.
    mostrarSeleccion(f_.seleccionada());
}

void DialogoFrmCons3::actualizarFila(int fila) {
    QTreeWidgetItem* item = lista_->topLevelItem(fila);
    // A row missing from either the list or the logic is ignored.
    if (!item || fila >= static_cast<int>(f_.filas().size())) return;
    sincronizando_ = true;
    pintarFila(item, fila);
    sincronizando_ = false;
}

void DialogoFrmCons3::mostrarSeleccion(int fila) {
    sincronizando_ = true;
    QTreeWidgetItem* item = fila >= 0 ? lista_->topLevelItem(fila) : nullptr;
    if (item) {
        lista_->setCurrentItem(item);
        lista_->scrollToItem(item);
    } else {
        // With no row (-1 or past the end), the list is left with no current item.
        lista_->clearSelection();
        lista_->setCurrentItem(nullptr);
    }
    sincronizando_ = false;
}

void DialogoFrmCons3::aplicarDisposicion() {
    // Re-entry is refused. A resize event delivered during the layout returns early in
    // resizeEvent, instead of writing the size back.
    if (aplicando_) return;
    aplicando_ = true;
    // The logic's window size includes the borders, so kBordeAncho and kBordeAlto are subtracted
    // for the client area; resizeEvent adds them back.
    const QSize cliente(px(f_.ventana.Width - Lib_FrmCons3::kBordeAncho),
                        px(f_.ventana.Height - Lib_FrmCons3::kBordeAlto));
    if (size() != cliente) resize(cliente);

    const auto rect = [](const GeometriaConsulta& g) {
        return QRect(px(g.Left), px(g.Top), std::max(0, px(g.Width)), std::max(0, px(g.Height)));
    };
    tira_->setGeometry(rect(f_.picFields));
    // The list's top is the fixed kTopLista, not ListView1.Top.
    lista_->setGeometry(QRect(px(f_.ListView1.Left), px(Lib_FrmCons3::kTopLista), std::max(0, px(f_.ListView1.Width)),
                              std::max(0, px(f_.ListView1.Height))));
    asegurarCajas();
    for (size_t i = 0; i < cajas_.size(); ++i) {
        const CajaConsulta& c = f_.cajas()[i];
        cajas_[i]->setGeometry(px(c.Left), px(kTopCajas), std::max(0, px(c.Width)), px(Lib_FrmCons3::kAltoCaja));
        cajas_[i]->setVisible(c.Visible);
    }
    // The bar runs over the part of the strip that does not fit in the window.
    const int sobrante = std::max(0, px(f_.picFields.Width) - cliente.width());
    {
        // Signals are blocked so that setting the range and value sends nothing back to
        // HScroll1_Change.
        const QSignalBlocker bloqueo(scroll_);
        scroll_->setRange(0, sobrante);
        scroll_->setPageStep(std::max(1, cliente.width()));
        scroll_->setSingleStep(std::max(1, px(600)));
        // The logic's value is clamped to the new range.
        scroll_->setValue(std::min(px(f_.HScroll1Value), sobrante));
    }
    scroll_->setGeometry(rect(f_.HScroll1));
    scroll_->setEnabled(sobrante > 0);
    // raise puts the bar, and later the frame, above their siblings, the strip included.
    scroll_->raise();
    marco_->setGeometry(rect(f_.Frame1));
    aceptar_->setGeometry(rect(f_.CmdAceptar));
    cancelar_->setGeometry(rect(f_.CmdCancelar));
    nueva_->setGeometry(rect(f_.CmdNueva));
    nueva_->setVisible(f_.CmdNuevaVisible);
    marco_->raise();
    aplicando_ = false;
}

void DialogoFrmCons3::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    if (aplicando_) return;
    // The new client size goes back to twips with the borders added, so Form_Resize works from the
    // logic's own units.
    f_.ventana.Width = tw(evento->size().width()) + Lib_FrmCons3::kBordeAncho;
    f_.ventana.Height = tw(evento->size().height()) + Lib_FrmCons3::kBordeAlto;
    f_.Form_Resize();
}

int DialogoFrmCons3::indiceCaja(QObject* objeto) const {
    for (size_t i = 0; i < cajas_.size(); ++i)
        if (objeto == cajas_[i] || objeto == cajas_[i]->lineEdit()) return static_cast<int>(i);
    return -1;
}

bool DialogoFrmCons3::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const int shift = suite::mascaraShift(tecla->modifiers());
        if (shift & 6) return false;  // Ctrl and Alt combinations stay the list's own
        const int codigo = suite::codigoTecla(*tecla);
        // The key is consumed only when the logic's KeyDown returns true.
        return codigo != 0 && f_.ListView1_KeyDown(codigo, shift);
    }
    const int i = indiceCaja(objeto);
    if (i < 0) return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        cajaConFoco_ = i;
        f_.CmbSearch_GotFocus(i);
        colorearCajas();
    } else if (evento->type() == QEvent::FocusOut) {
        // The record is cleared only when this box is the one recorded, so a focus already
        // recorded for another box is kept.
        if (cajaConFoco_ == i) cajaConFoco_ = -1;
        colorearCajas();
    } else if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const int codigo = suite::codigoTecla(*tecla);
        // Enter picks the row the search found, as it does in the list.
        if (codigo == 13) {
            f_.CmdAceptar_Click();
            return true;
        }
        // Other keys are consumed when CmbSearch_KeyDown returns true; otherwise the box handles
        // them itself.
        if (codigo != 0 && f_.CmbSearch_KeyDown(i, codigo)) return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
