#include "transmissions/FrmControlCendral.h"

#include "grid/KvDbGridWidget.h"
#include "startup/Sesion.h"
#include "suitelib/Teclas.h"
#include "suitelib/Text.h"
#include "transmissions/FrmVerificarRecepciones.h"
#include "transmissions/Herrabar.h"
#include "transmissions/ManualAyuda.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtMath>

namespace {
constexpr int kIndiceCarga = Qt::UserRole;  // an item's index in load order
}

FrmControlCendral::FrmControlCendral(Sesion& sesion, QWidget* parent) : QWidget(parent), logica_(sesion) {
    setObjectName(QStringLiteral("FrmControlCendral"));
    setWindowTitle(titulo());

    herrabar_ = new Herrabar(this);
    herrabar_->setModelo(&logica_.herramientas());

    marco_ = new QFrame(this);
    marco_->setObjectName(QStringLiteral("Frame1"));
    marco_->setFrameShape(QFrame::StyledPanel);
    etiquetaFecha_ = new QLabel(QStringLiteral("Fecha....:"), marco_);
    etiquetaFecha_->setObjectName(QStringLiteral("Label1"));
    fecha_ = new QLineEdit(marco_);
    fecha_->setObjectName(QStringLiteral("txtFields"));
    fecha_->setProperty("Tag", ControlCendral::etiquetaFecha());
    fecha_->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    fecha_->setToolTip(QStringLiteral("Fecha de las transmisiones; vacía para listarlas todas. [F5] Consultar"));
    fecha_->setMinimumWidth(fecha_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    fecha_->setMaximumWidth(fecha_->minimumWidth() + 24);
    etiquetaFecha_->setBuddy(fecha_);
    cargar_ = new QPushButton(QStringLiteral("[F9] Cargar"), marco_);
    cargar_->setObjectName(QStringLiteral("cmdCargar"));
    cargar_->setAutoDefault(false);
    auto* filaFecha = new QHBoxLayout(marco_);
    filaFecha->addWidget(etiquetaFecha_);
    filaFecha->addWidget(fecha_);
    filaFecha->addWidget(cargar_);
    filaFecha->addStretch(1);

    lista_ = new QTreeWidget(this);
    lista_->setObjectName(QStringLiteral("lvwControl"));
    lista_->setRootIsDecorated(false);
    lista_->setUniformRowHeights(true);
    lista_->setAllColumnsShowFocus(true);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setSortingEnabled(false);  // the logic keeps the order
    lista_->header()->setSectionsClickable(true);
    lista_->header()->setSectionsMovable(false);
    lista_->header()->setStretchLastSection(false);

    auto* detalle = new QGroupBox(QStringLiteral("Detalle"), this);
    detalle_ = detalle;
    lugarGrilla_ = new QWidget(detalle);
    lugarGrilla_->setObjectName(QStringLiteral("KvDbGrid1"));
    auto* capaGrilla = new QVBoxLayout(lugarGrilla_);
    capaGrilla->setContentsMargins(0, 0, 0, 0);
    auto* capaDetalle = new QVBoxLayout(detalle);
    capaDetalle->addWidget(lugarGrilla_);

    division_ = new QSplitter(Qt::Horizontal, this);
    division_->addWidget(lista_);
    division_->addWidget(detalle);
    division_->setStretchFactor(0, 0);
    division_->setStretchFactor(1, 1);
    division_->setChildrenCollapsible(false);

    estado_ = new QStatusBar(this);
    estado_->setObjectName(QStringLiteral("StatusBar1"));
    estado_->setSizeGripEnabled(false);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(6, 0, 6, 0);
    capa->addWidget(herrabar_);
    capa->addWidget(marco_);
    capa->addWidget(division_, 1);
    capa->addWidget(estado_);

    // Events go to the logic; its state comes back here.
    connect(cargar_, &QPushButton::clicked, &logica_, &ControlCendral::CargarTransmisiones);
    connect(fecha_, &QLineEdit::textEdited, &logica_, &ControlCendral::setFecha);
    connect(lista_->header(), &QHeaderView::sectionClicked, &logica_, &ControlCendral::ClickColumna);
    connect(lista_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual) {
        if (rellenando_ || !actual || detallePendiente_) return;
        // The detail may show a message box: it waits until the list is done
        // with the key or click that moved it. Shown from inside that
        // handling, the list would resume it after the box and select the
        // wrong row (or lose the mouse button's release).
        detallePendiente_ = true;
        QMetaObject::invokeMethod(this, &FrmControlCendral::mostrarItemActual, Qt::QueuedConnection);
    });
    connect(&logica_, &ControlCendral::listaCambiada, this, &FrmControlCendral::mostrarLista);
    connect(&logica_, &ControlCendral::fechaCambiada, fecha_, &QLineEdit::setText);
    connect(&logica_, &ControlCendral::focoEnLista, this, &FrmControlCendral::darFocoALista);
    connect(&logica_, &ControlCendral::estadoCambiado, estado_, [this](const QString& texto) {
        if (texto.isEmpty()) estado_->clearMessage();
        else estado_->showMessage(texto);
    });
    connect(&logica_, &ControlCendral::cursorEspera, this, [] { QApplication::setOverrideCursor(Qt::WaitCursor); });
    connect(&logica_, &ControlCendral::cursorNormal, this, [] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    });
    connect(&logica_, &ControlCendral::terminar, this, &FrmControlCendral::terminar);

    // The window sees key presses before its controls do; the same filter
    // follows the focus of the date field and the list.
    qApp->installEventFilter(this);

    // Ctrl+R: the reception check over the list.
    instalarVerificarRecepciones(*this);

    mostrarLista();
    colocarEnPantalla();
    ajustarAnchoLista();
}

FrmControlCendral::~FrmControlCendral() {
    qApp->removeEventFilter(this);
    herrabar_->setModelo(nullptr);
}

bool FrmControlCendral::Cargar(const QString& parametros) {
    if (!logica_.Cargar(parametros, this)) return false;
    // The grid works on the connection: it comes once there is one.
    if (!grilla_) {
        grilla_ = new KvDbGridWidget(logica_.KvDbGrid1(), lugarGrilla_);
        lugarGrilla_->layout()->addWidget(grilla_);
    }
    // The operator starts at the date (and with it CONSULTAR): the field has
    // the focus the moment the window shows, with no click into it first.
    fecha_->setFocus(Qt::OtherFocusReason);
    return true;
}

bool FrmControlCendral::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(objeto);
        // Only the first delivery of a key to this window (not its propagation
        // to parents, nor keys of dialogs above it).
        QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // F1 in any window of the program: the manual at that window's page.
        if (w && w == destino && suite::codigoTecla(*static_cast<QKeyEvent*>(evento)) == 112) {
            abrirAyuda(ayuda::paginaDe(w->window()->objectName()));
            return true;
        }
        if (w && w == destino && w->window() == this) {
            const int tecla = suite::codigoTecla(*static_cast<QKeyEvent*>(evento));
            if (tecla != 0 && logica_.TeclaPresionada(tecla)) return true;
            if (w == fecha_) {
                if (tecla != 0) logica_.FechaTeclaAbajo(tecla);
                const QString texto = static_cast<QKeyEvent*>(evento)->text();
                if (texto.size() == 1 && texto[0].isPrint()) {
                    const QChar c = logica_.FechaTeclaPresionada(texto[0], fecha_);
                    if (c.isNull()) return true;
                    if (c != texto[0]) {
                        fecha_->insert(QString(c));
                        logica_.setFecha(fecha_->text());
                        return true;
                    }
                }
            }
        }
        return false;
    }
    if (objeto == fecha_) {
        if (evento->type() == QEvent::FocusIn) logica_.FechaRecibeFoco();
        else if (evento->type() == QEvent::FocusOut) logica_.FechaPierdeFoco();
    } else if (objeto == lista_ && evento->type() == QEvent::FocusIn) {
        // The operator moving to the list shows its selected exchange; the
        // window getting its focus back (after a message box, Alt+Tab, a menu)
        // is no move, and must not show the detail and its warnings again.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) logica_.ListaRecibeFoco();
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmControlCendral::colocarEnPantalla() {
    // Most of a 1280x800 screen: a reception's detail has nine columns.
    QSize tamano(1260, 760);
    // The window manager's title bar and borders come on top: on a 768-pixel
    // screen the status line at the bottom must still show. The window is
    // placed, not left to the window manager, which would put it below the
    // top edge and push that line off the screen.
    const QScreen* pantalla = screen();
    if (!pantalla) {
        resize(tamano);
        return;
    }
    // The window manager draws them in the screen's own pixels: under a
    // scale factor they take fewer of the window's.
    const qreal escala = std::max<qreal>(1, pantalla->devicePixelRatio());
    const QSize marcoGestor(qCeil(16 / escala), qCeil(48 / escala));
    const QRect disponible = pantalla->availableGeometry();
    // On a short screen (a large scale factor) the detail needs every line:
    // the toolbar keeps its icons and tells its buttons' names in tooltips,
    // the date's frame and the detail's box give up their margins.
    if (disponible.height() < 600) {
        herrabar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
        herrabar_->setIconSize(QSize(16, 16));
        layout()->setSpacing(2);
        marco_->layout()->setContentsMargins(4, 1, 4, 1);
        detalle_->setFlat(true);
        detalle_->layout()->setContentsMargins(0, 0, 0, 0);
    }
    tamano = tamano.boundedTo(disponible.size() - marcoGestor);
    resize(tamano);
    const QSize hueco = disponible.size() - tamano - marcoGestor;
    move(disponible.topLeft() + QPoint(std::max(0, hueco.width() / 2), std::max(0, hueco.height() / 2)));
}

void FrmControlCendral::mostrarLista() {
    rellenando_ = true;
    const auto& columnas = logica_.columnas();
    QStringList titulos;
    for (const ColumnaLista& c : columnas) titulos << c.titulo;
    lista_->clear();
    lista_->setColumnCount(static_cast<int>(columnas.size()));
    lista_->setHeaderLabels(titulos);

    const auto& items = logica_.items();
    QTreeWidgetItem* actual = nullptr;
    QList<QTreeWidgetItem*> filas;
    for (int indice : logica_.ordenVisible()) {
        auto* fila = new QTreeWidgetItem;
        const ItemLista& it = items[static_cast<size_t>(indice)];
        for (int c = 0; c < ControlCendral::kColumnas; ++c) fila->setText(c, it.SubItems[static_cast<size_t>(c)]);
        fila->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        fila->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        fila->setData(0, kIndiceCarga, indice);
        if (indice == logica_.seleccionado()) actual = fila;
        filas << fila;
    }
    lista_->addTopLevelItems(filas);

    // The indicator first: a header measures its room with the arrow in.
    const int columna = logica_.columnaOrden();
    lista_->header()->setSortIndicatorShown(columna > 0);
    if (columna > 0)
        lista_->header()->setSortIndicator(columna, logica_.ordenDescendente() ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Widths as the window was designed, in twips; a column never cuts its
    // header or its contents.
    for (int c = 0; c < static_cast<int>(columnas.size()); ++c) {
        const int twips = columnas[static_cast<size_t>(c)].anchoTwips;
        lista_->setColumnHidden(c, twips == 0);
        if (twips == 0) continue;
        const int diseno = suite::twipsToPixels(twips);
        lista_->resizeColumnToContents(c);
        lista_->setColumnWidth(c, std::max(diseno, lista_->columnWidth(c)));
    }
    if (actual) lista_->setCurrentItem(actual, 1);
    rellenando_ = false;
    ajustarAnchoLista();
}

void FrmControlCendral::ajustarAnchoLista() {
    // The list is as wide as its visible columns, up to two fifths of the window
    // (past that it scrolls): operators read an exchange's count and responsible
    // at a glance, and the detail's grid keeps the larger share.
    int ancho = 2 * lista_->frameWidth() + lista_->verticalScrollBar()->sizeHint().width() + 2;
    for (int c = 0; c < lista_->columnCount(); ++c)
        if (!lista_->isColumnHidden(c)) ancho += lista_->columnWidth(c);
    QList<int> tamanos = division_->sizes();
    const int total = tamanos.value(0) + tamanos.value(1);
    ancho = std::min(ancho, (total > 0 ? total : width()) * 2 / 5);
    if (total <= 0) {
        division_->setSizes({ancho, std::max(1, width() - ancho)});
    } else if (tamanos.value(0) < ancho) {
        division_->setSizes({ancho, std::max(1, total - ancho)});
    }
}

void FrmControlCendral::mostrarItemActual() {
    detallePendiente_ = false;
    const QTreeWidgetItem* actual = lista_->currentItem();
    if (!actual) return;
    const int indice = actual->data(0, kIndiceCarga).toInt();
    // The row may have come back to the exchange shown (or a reload may have
    // shown it already): then there is nothing new to show.
    if (indice == logica_.seleccionado()) logica_.ListaRecibeFoco();
    else logica_.ClickItem(indice);
}

void FrmControlCendral::darFocoALista() {
    lista_->setFocus(Qt::OtherFocusReason);
    // While the window is not active (a dialog has just closed) the focus
    // event comes only on activation, which shows nothing: the list shows its
    // selected exchange now. When the event came, this changes nothing.
    logica_.ListaRecibeFoco();
}

void FrmControlCendral::abrirAyuda(const QString& pagina) {
    Sesion& s = logica_.sesion();
    const QString archivo = ayuda::archivoAyuda(QCoreApplication::applicationDirPath(), ayuda::carpetaFuentes(),
                                                s.archivoAyuda, pagina);
    if (archivo.isEmpty()) {
        s.ui().messageBox(QStringLiteral("No se encontró el manual del programa (share/cendral/manual junto a la "
                                         "carpeta del programa) ni el archivo de ayuda:\r\n") +
                              s.archivoAyuda,
                          suite::vbInformation, QStringLiteral("Aviso al Operador"));
    } else if (!s.ui().openDocument(archivo, false)) {
        s.ui().messageBox(QStringLiteral("No hay una aplicación que abra el manual del programa:\r\n") + archivo,
                          suite::vbInformation, QStringLiteral("Aviso al Operador"));
    }
}

void FrmControlCendral::terminar() {
    hide();
    QCoreApplication::quit();
}

void FrmControlCendral::closeEvent(QCloseEvent* evento) {
    logica_.Descargar();
    evento->accept();
}
