/*
 * Builds the non-modal result window of the reception check and the Ctrl+R action that fills it.
 * instalarVerificarRecepciones adds one action to the main window and to its list's context menu;
 * triggering it runs VerificacionVentana::Verificar, then reuses the window's
 * FrmVerificarRecepciones child or creates it the first time, and refills it through mostrar.
 * Choosing a row with Enter, a double click or Ver goes through elegir, which emits elegida with
 * the row's index one turn of the event loop later. The main window looks that index up in the
 * stored result and hands the reception to VerificacionVentana::Elegir.
 */
#include "transmissions/FrmVerificarRecepciones.h"

#include "transmissions/FrmControlCendral.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Rows keep an index, not the reception: the elegida handler looks it up in the copy that
// resultado() returns.
constexpr int kIndice = Qt::UserRole;  // the row's place in resultado().recepciones
}

FrmVerificarRecepciones::FrmVerificarRecepciones(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmVerificarRecepciones"));
    setWindowTitle(verificacion::VerificacionVentana::titulo());
    setModal(false);

    resumen_ = new QLabel(this);
    resumen_->setObjectName(QStringLiteral("lblResumen"));
    resumen_->setWordWrap(true);
    auto* ayuda = new QLabel(QStringLiteral("Intro o doble clic: ver la recepción en la lista."), this);

    lista_ = new QTreeWidget(this);
    lista_->setObjectName(QStringLiteral("lvwRecepciones"));
    lista_->setRootIsDecorated(false);
    lista_->setUniformRowHeights(true);
    lista_->setAllColumnsShowFocus(true);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setHeaderLabels({QStringLiteral("RECEPCIÓN"), QStringLiteral("FECHA"), QStringLiteral("FILAS"),
                             QStringLiteral("TABLAS CON DIFERENCIAS")});
    lista_->header()->setStretchLastSection(true);

    auto* botones = new QDialogButtonBox(this);
    QPushButton* ver = botones->addButton(QStringLiteral("&Ver"), QDialogButtonBox::ActionRole);
    QPushButton* cerrar = botones->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    // Enter belongs to the list (its activation): no button takes it as well.
    for (QPushButton* b : {ver, cerrar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(resumen_);
    capa->addWidget(lista_, 1);
    capa->addWidget(ayuda);
    capa->addWidget(botones);

    connect(lista_, &QTreeWidget::itemActivated, this, [this] { elegir(); });
    connect(ver, &QPushButton::clicked, this, [this] { elegir(); });
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(720, 360);
}

void FrmVerificarRecepciones::mostrar(const verificacion::VerificacionLista& resultado) {
    // The stored copy is what row indices point into; each call replaces the copy and all rows
    // together.
    resultado_ = resultado;
    resumen_->setText(resultado_.resumen());
    lista_->clear();
    QList<QTreeWidgetItem*> filas;
    for (size_t i = 0; i < resultado_.recepciones.size(); ++i) {
        const verificacion::RecepcionConDiferencias& r = resultado_.recepciones[i];
        auto* fila = new QTreeWidgetItem(
            QStringList{r.recepcion, r.fecha, QString::number(r.filas), r.tablas.join(QStringLiteral(", "))});
        fila->setData(0, kIndice, static_cast<int>(i));
        fila->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        fila->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        filas << fila;
    }
    lista_->addTopLevelItems(filas);
    // Only the first three columns fit their contents; the fourth takes the stretch of the
    // header's last section.
    for (int c = 0; c < 3; ++c) lista_->resizeColumnToContents(c);
    // An empty result leaves no current row, so elegir then does nothing.
    if (!filas.isEmpty()) lista_->setCurrentItem(filas.front());
    lista_->setFocus(Qt::OtherFocusReason);
}

void FrmVerificarRecepciones::elegir() {
    const QTreeWidgetItem* actual = lista_->currentItem();
    if (!actual) return;
    const int indice = actual->data(0, kIndice).toInt();
    // The main window may show a message box (the reception's warning): it
    // waits until the list here is done with the key or the double click.
    QMetaObject::invokeMethod(this, [this, indice] { emit elegida(indice); }, Qt::QueuedConnection);
}

void instalarVerificarRecepciones(FrmControlCendral& ventana) {
    auto* accion = new QAction(verificacion::VerificacionVentana::titulo(), &ventana);
    accion->setObjectName(QStringLiteral("actVerificarRecepciones"));
    accion->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Active while the focus is anywhere in the main window; the result dialog is a window of its
    // own and does not take the shortcut.
    accion->setShortcutContext(Qt::WindowShortcut);
    ventana.addAction(accion);
    // The menu entry: the list's context menu.
    ventana.lvwControl()->addAction(accion);
    ventana.lvwControl()->setContextMenuPolicy(Qt::ActionsContextMenu);

    QObject::connect(accion, &QAction::triggered, &ventana, [&ventana, accion] {
        // The progress window lets events run: no second check inside the first.
        accion->setEnabled(false);
        const std::optional<verificacion::VerificacionLista> resultado =
            verificacion::VerificacionVentana(ventana.logica()).Verificar();
        accion->setEnabled(true);
        // With no value from Verificar the result window is left as it was.
        if (!resultado) return;
        // One result window per main window: it is created once and kept, so the elegida
        // connection below is made only once and never duplicated.
        auto* frm = ventana.findChild<FrmVerificarRecepciones*>();
        if (!frm) {
            frm = new FrmVerificarRecepciones(&ventana);
            QObject::connect(frm, &FrmVerificarRecepciones::elegida, &ventana, [&ventana, frm](int indice) {
                const auto& recepciones = frm->resultado().recepciones;
                // The index was read before a queued turn; a result shown in between may have
                // fewer rows, so an index out of range is dropped.
                if (indice < 0 || indice >= static_cast<int>(recepciones.size())) return;
                verificacion::VerificacionVentana(ventana.logica()).Elegir(recepciones[static_cast<size_t>(indice)]);
            });
        }
        frm->mostrar(*resultado);
        frm->show();
        frm->raise();
        frm->activateWindow();
    });
}
