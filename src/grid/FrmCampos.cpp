/*
 * Builds the column chooser's widgets by hand, wires them to an FrmCamposLogic and keeps the two
 * in step both ways. The logic's listaCambiada and marcosCambiados signals rebuild the list and
 * the image frames. The list's selection and current-row changes go back to the logic one entry at
 * a time. reenviando_ breaks the loop between the two directions, and cerrando_ marks a close the
 * logic asked for so reject does not report it back. Pointer entry and exit over the close image
 * reach the logic through an event filter.
 */
#include "grid/FrmCampos.h"

#include "grid/IconosGrilla.h"
#include "grid/SelectorColumnas.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A flat 20 x 20 image button that takes no focus, so clicking it leaves keyboard focus where it
// was.
QToolButton* imagen(QWidget* padre, const char* nombre, const QIcon& icono, const QString& ayuda) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setIcon(icono);
    b->setIconSize(QSize(20, 20));
    b->setToolTip(ayuda);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The highlight frame of an image (shpSubir, shpBajar, Shape1).
void marcar(QToolButton* b, bool visible) {
    // An empty style sheet drops the frame and restores the button's default look.
    b->setStyleSheet(visible ? QStringLiteral("QToolButton { border: 1px solid palette(highlight); border-radius: 3px; }")
                             : QString());
}

}  // namespace

FrmCampos::FrmCampos(FrmCamposLogic& logica, QWidget* parent) : QDialog(parent), logica_(logica) {
    setObjectName(QStringLiteral("FrmCampos"));
    setWindowTitle(titulo());
    setModal(true);

    label1_ = new QLabel(QStringLiteral("Seleccionar Columnas"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    QFont negrita = label1_->font();
    negrita.setBold(true);
    label1_->setFont(negrita);
    cancelar_ = imagen(this, "ImgCancelar", iconosgrilla::cerrar(), QStringLiteral("Cerrar"));
    // The filter reports the pointer entering and leaving the close image; see eventFilter.
    cancelar_->installEventFilter(this);

    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("LstCampos"));
    lista_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista_->setMinimumSize(220, 240);
    subir_ = imagen(this, "ImgSubir", iconosgrilla::subir(), QStringLiteral("Subir"));
    bajar_ = imagen(this, "ImgBajar", iconosgrilla::bajar(), QStringLiteral("Bajar"));

    auto* label2 = new QLabel(QStringLiteral("Control o Mayúscula para selección Múltiple"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);

    aplicar_ = new QPushButton(QStringLiteral("&Aplicar Seleccón"), this);
    aplicar_->setObjectName(QStringLiteral("cmdAplicar"));
    // Enter applies, and Todas is kept from becoming the default button when it has focus.
    aplicar_->setDefault(true);
    todos_ = new QPushButton(QStringLiteral("&Todas"), this);
    todos_->setObjectName(QStringLiteral("cmdTodos"));
    todos_->setAutoDefault(false);

    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(label1_, 1);
    cabecera->addWidget(cancelar_);
    auto* mover = new QVBoxLayout;
    mover->addStretch(1);
    mover->addWidget(subir_);
    mover->addWidget(bajar_);
    mover->addStretch(1);
    auto* centro = new QHBoxLayout;
    centro->addWidget(lista_, 1);
    centro->addLayout(mover);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(aplicar_);
    botones->addWidget(todos_);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(cabecera);
    capa->addLayout(centro, 1);
    capa->addWidget(label2);
    capa->addLayout(botones);

    connect(&logica_, &FrmCamposLogic::listaCambiada, this, &FrmCampos::mostrarLista);
    connect(&logica_, &FrmCamposLogic::marcosCambiados, this, &FrmCampos::mostrarMarcos);
    connect(&logica_, &FrmCamposLogic::ocultar, this, [this] {
        // Also read by reject: if imgCancelar closes the dialog through this signal, reject sees
        // the flag and does not close it again.
        cerrando_ = true;
        // The logic's Cancelar flag picks the result, so exec() returns Rejected for a cancel and
        // Accepted otherwise.
        QDialog::done(logica_.Cancelar ? QDialog::Rejected : QDialog::Accepted);
    });

    connect(aplicar_, &QPushButton::clicked, &logica_, &FrmCamposLogic::cmdAplicar);
    connect(todos_, &QPushButton::clicked, &logica_, &FrmCamposLogic::cmdTodos);
    connect(cancelar_, &QToolButton::clicked, &logica_, &FrmCamposLogic::imgCancelar);
    // Press and hold moves until the release; the click after it moves once more.
    connect(subir_, &QToolButton::pressed, &logica_, &FrmCamposLogic::pulsarSubir);
    connect(subir_, &QToolButton::released, &logica_, &FrmCamposLogic::soltarSubir);
    connect(subir_, &QToolButton::clicked, &logica_, &FrmCamposLogic::imgSubir);
    connect(bajar_, &QToolButton::pressed, &logica_, &FrmCamposLogic::pulsarBajar);
    connect(bajar_, &QToolButton::released, &logica_, &FrmCamposLogic::soltarBajar);
    connect(bajar_, &QToolButton::clicked, &logica_, &FrmCamposLogic::imgBajar);
    connect(lista_, &QListWidget::itemSelectionChanged, this, &FrmCampos::alCambiarSeleccion);
    connect(lista_->selectionModel(), &QItemSelectionModel::currentChanged, this, &FrmCampos::alCambiarActual);

    mostrarLista();
    mostrarMarcos();
}

FrmCampos::~FrmCampos() = default;

void FrmCampos::reject() {
    // Escape or the window's close button: as the close image.
    if (!cerrando_) logica_.imgCancelar();
    // Checked again because imgCancelar may already have closed the dialog through ocultar.
    if (!cerrando_) QDialog::reject();
}

void FrmCampos::mostrarLista() {
    if (reenviando_) return;
    // The rollback restores the flag on every exit. While it is set, the selection signals that
    // clear() and setSelected raise are not sent back to the logic.
    const QScopedValueRollback<bool> reenviando(reenviando_, true);
    const auto& entradas = logica_.LstCampos();
    lista_->clear();
    for (const FrmCamposLogic::Entrada& e : entradas) {
        auto* item = new QListWidgetItem(e.texto, lista_);
        item->setSelected(e.seleccionada);
    }
    const int actual = logica_.actual();
    if (actual >= 0 && actual < lista_->count())
        lista_->selectionModel()->setCurrentIndex(lista_->model()->index(actual, 0), QItemSelectionModel::NoUpdate);
}

void FrmCampos::mostrarMarcos() {
    marcar(subir_, logica_.marcoSubirVisible());
    marcar(bajar_, logica_.marcoBajarVisible());
    marcar(cancelar_, logica_.marcoCerrarVisible());
}

void FrmCampos::alCambiarSeleccion() {
    if (reenviando_) return;
    const QScopedValueRollback<bool> reenviando(reenviando_, true);
    const auto& entradas = logica_.LstCampos();
    // Walks only up to the shorter of the list and the logic's entries, and sends only entries
    // whose state differs. Any listaCambiada emitted meanwhile is ignored by mostrarLista while
    // the flag is set.
    for (int i = 0; i < lista_->count() && i < static_cast<int>(entradas.size()); ++i) {
        const bool elegida = lista_->item(i)->isSelected();
        if (elegida != entradas[static_cast<size_t>(i)].seleccionada) logica_.setSeleccionada(i, elegida);
    }
}

void FrmCampos::alCambiarActual() {
    if (reenviando_) return;
    const QScopedValueRollback<bool> reenviando(reenviando_, true);
    // currentRow is -1 when no row is current, and it is passed on as is.
    logica_.setActual(lista_->currentRow());
}

bool FrmCampos::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == cancelar_) {
        if (evento->type() == QEvent::Enter) logica_.punteroSobreCerrar();
        else if (evento->type() == QEvent::Leave) logica_.punteroSobreFondo();
    }
    // The event always goes on, so the button keeps its own hover handling.
    return QDialog::eventFilter(objeto, evento);
}
