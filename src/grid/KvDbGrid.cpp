// KvDbGrid: creation, properties, menus, Inicializa and the relayed events.
#include "grid/KvDbGrid.h"

#include "database/DB_Dll.h"
#include "export/ModExportarExcel.h"
#include "suitelib/Pantalla.h"
#include "suitelib/Text.h"

#include <QElapsedTimer>
#include <QThread>
#include <cmath>

namespace {

// The marker put before the chosen entry of a two-entry drop-down. marcarMenu and elegirMenu move
// it between the entries, and elegirMenu treats an entry as already chosen when it contains the
// "»" character anywhere.
const QString kMarca = QStringLiteral("» ");

// Twips of a text in the application's font (Pantalla.h: without a window,
// an average letter of 8 pixels).
long anchoTextoPorDefecto(const QString& texto) {
    // The pixel width is rounded to whole pixels before the twips conversion, so 12.6 pixels count
    // as 13.
    const int pixeles = static_cast<int>(std::lround(suite::anchoTextoPixeles(texto)));
    return static_cast<long>(suite::pixelsToTwips(pixeles));
}

}  // namespace

// The constructor first installs the replaceable hooks, then the children's design-time texts,
// then the values of a new control. A later restaurarAjustes call overrides those values.
KvDbGrid::KvDbGrid(DB_Dll& db, QObject* parent) : QObject(parent), db_(db) {
    TextWidth = anchoTextoPorDefecto;
    // The hook reads tablaConsulta_ through this at call time, so an export always names the table
    // of the most recent load.
    exportarGrilla = [this](const GrillaExportable& grilla, bool vistaPrevia) {
        ModExportarExcel::ExportarGrilla(grilla, vistaPrevia, db_.ui(), tablaConsulta_);
    };
    // The wait runs in 5 ms sleeps and processes the UI's events before each one, so the window
    // stays responsive during the chooser's press-and-hold. The last step can run a little past
    // ms.
    pausa = [this](int ms) {
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < ms) {
            db_.ui().processEvents();
            QThread::msleep(5);
        }
    };

    // Design-time texts of the children.
    lblPaginas_ = QStringLiteral("        Página        1 de 2");
    // Index 0 holds entry 1 and index 1 holds entry 2, matching the Find and Order values 1 and 2
    // that marcarMenu and elegirMenu subtract 1 from.
    menuBuscar_ = {QStringLiteral("  Buscar en Página Actual"), QStringLiteral("  Buscar en todas las Páginas")};
    menuOrden_ = {QStringLiteral("  Ordemaniento Individual"), QStringLiteral("  Ordenamiento Múltiple")};
    cboRegistros_.items = {QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1000"), QStringLiteral("2000")};

    // Creation.
    paginaActual_ = 1;
    camposSel_.clear();
    cboRegistros_.texto.clear();
    // The member is set directly, so no habilitadoCambiado is emitted during construction.
    // setHabilitado would only emit on a change.
    habilitado_ = false;

    // A new control's values; a stored form overrides them with restaurarAjustes.
    sql_.clear();
    // These are the same values restaurarAjustes uses as read defaults for absent keys. For Find,
    // Order and the two bar alignments they are also guardarAjustes' write defaults.
    primaryKey_ = QStringLiteral("ID");
    find_ = 2;
    order_ = 1;
    alignCommandBar_ = 2;
    alignFilterBar_ = 1;
    pageSize_ = 5;
    formatDate_ = 103;
}

KvDbGrid::~KvDbGrid() = default;

QStringList KvDbGrid::nombresEventos() {
    return {QStringLiteral("CargarPagina"),        QStringLiteral("AjustarColumnas"),
            QStringLiteral("MsFlexGridClick"),     QStringLiteral("MsFlexGridDblClick"),
            QStringLiteral("MsFlexGridGotFocus"),  QStringLiteral("MsFlexGridLostFocus"),
            QStringLiteral("MsFlexGridEnterCell"), QStringLiteral("MSFlexGridKeyDown"),
            QStringLiteral("MSFlexGridKeyPress"),  QStringLiteral("MSFlexGridLeaveCell"),
            QStringLiteral("MSFlexGridMouseDown"), QStringLiteral("MSFlexGridRowColChange"),
            QStringLiteral("MSFlexGridKeyUp"),     QStringLiteral("txtEditChange"),
            QStringLiteral("txtEditClick"),        QStringLiteral("txtEditDblClick"),
            QStringLiteral("txtEditGotFocus"),     QStringLiteral("txtEditLostFocus"),
            QStringLiteral("txtEditKeyDown"),      QStringLiteral("txtEditKeyPress"),
            QStringLiteral("txtEditMouseDown")};
}

// ---------------- properties ----------------

QString KvDbGrid::ConString() const { return db_.gConnString; }

void KvDbGrid::setConString(const QString& valor) {
    // The value is used only when no connection is open yet. ConString() reads the database
    // object's gConnString, so while a connection is open a new value is not applied and the
    // getter keeps returning the open connection's string.
    if (!db_.gOpenFlag) db_.OpenServerADODB(false, 3, valor, true, true);
    marcar("ConString");
}

void KvDbGrid::setSQL(const QString& valor) {
    // SQL() returns the value with its blank, so "SELECT * FROM T" reads back as "SELECT * FROM T
    // ". restaurarAjustes assigns sql_ directly, which means a save followed by a restore does not
    // add a second blank.
    sql_ = valor + QLatin1Char(' ');
    marcar("SQL");
}

void KvDbGrid::setPrimaryKey(const QString& valor) {
    primaryKey_ = valor;
    marcar("PrimaryKey");
}

void KvDbGrid::setFind(int valor) {
    // Values other than 1 or 2 return silently, with no menu change and no change mark. marcarMenu
    // relies on this because it indexes the two-entry list with valor - 1.
    if (valor != 1 && valor != 2) return;
    find_ = valor;
    marcarMenu(menuBuscar_, valor);
    marcar("Find");
}

void KvDbGrid::setOrder(int valor) {
    if (valor != 1 && valor != 2) return;
    order_ = valor;
    marcarMenu(menuOrden_, valor);
    marcar("Order");
}

// Any value is kept. comandosArriba() only tests for 1 and filtrosAbajo() only tests for 2, and
// barrasCambiadas lets the widget lay the bars out again.
void KvDbGrid::setAlignCommandBar(long valor) {
    alignCommandBar_ = valor;
    emit barrasCambiadas();
    marcar("AlignCommandBar");
}

void KvDbGrid::setAlignFilterBar(long valor) {
    alignFilterBar_ = valor;
    emit barrasCambiadas();
    marcar("AlignFilterBar");
}

void KvDbGrid::setPageSize(long valor) {
    pageSize_ = valor;
    marcar("PageSize");
}

void KvDbGrid::setAnchoColFijo(bool valor) {
    anchoColFijo_ = valor;
    marcar("AnchoColFijo");
}

void KvDbGrid::setCamposSel(const QString& valor) {
    camposSel_ = valor;
    marcar("CamposSel");
}

void KvDbGrid::setCampos(const QString& valor) {
    campos_ = valor;
    marcar("Campos");
}

void KvDbGrid::setOrdinalSel(const QString& valor) {
    ordinalSel_ = valor;
    marcar("OrdinalSel");
}

void KvDbGrid::setColumnas(bool valor) {
    columnas_ = valor;
    marcar("Columnas");
}

void KvDbGrid::setOcultarOrdenar(bool valor) {
    ocultarOrdenar_ = valor;
    marcar("OcultarOrdenar");
}

void KvDbGrid::setOrderBy(const QString& valor) {
    orderBy_ = valor;
    marcar("OrderBy");
}

void KvDbGrid::setOrdenSent(int valor) {
    ordenSent_ = valor;
    marcar("OrdenSent");
}

void KvDbGrid::setFormatDate(int valor) {
    formatDate_ = valor;
    marcar("FormatDate");
}

// ---------------- the two drop-down menus ----------------

void KvDbGrid::marcarMenu(QStringList& menu, int valor) {
    // For valor 2, elegida is 1 and otra is 0. Entry 2 becomes "» " plus its trimmed text, and
    // entry 1 loses any marker and its leading blanks. menusCambiados is emitted even when nothing
    // changed.
    const int elegida = valor - 1;
    const int otra = valor == 1 ? 1 : 0;
    auto limpio = [](QString t) { return t.remove(kMarca).trimmed(); };
    menu[elegida] = kMarca + limpio(menu[elegida]);
    menu[otra] = limpio(menu[otra]);
    emit menusCambiados();
}

// Returns false when the entry already carries the marker, so menuEntry leaves find_ or order_
// untouched and no signal is sent. The other entry's marker is replaced by two blanks rather than
// trimmed. Unlike setFind and setOrder, this path emits no propiedadCambiada.
bool KvDbGrid::elegirMenu(QStringList& menu, int entrada) {
    if (entrada != 1 && entrada != 2) return false;
    QString& elegida = menu[entrada - 1];
    if (elegida.contains(QStringLiteral("»"))) return false;
    elegida = kMarca + elegida.trimmed();
    menu[entrada == 1 ? 1 : 0].replace(kMarca, QStringLiteral("  "));
    emit menusCambiados();
    return true;
}

void KvDbGrid::menuEntry(const QString& boton, int entrada) {
    // Button names are compared without regard to case, and buttons other than these two are
    // ignored.
    if (suite::equalsNoCase(boton, QStringLiteral("BUSCAR"))) {
        if (elegirMenu(menuBuscar_, entrada)) find_ = entrada;
    } else if (suite::equalsNoCase(boton, QStringLiteral("Orden"))) {
        if (elegirMenu(menuOrden_, entrada)) order_ = entrada;
    }
}

// ---------------- Inicializa ----------------

void KvDbGrid::Inicializa() {
    grilla_.Clear();
    setHabilitado(false);
    txtEditTexto_.clear();
    txtEditVisible_ = false;
    emit txtEditCambiado();
    // This goes through the setter, so resetting the ordering to 3 also raises the "OrdenSent"
    // change mark.
    setOrdenSent(3);
}

// ---------------- children ----------------

void KvDbGrid::setProgreso(int valor) {
    // These setters emit only when the value changes, so repeating a value sends nothing.
    // setTextoEstado, by contrast, emits on every call.
    if (progreso_ == valor) return;
    progreso_ = valor;
    emit progresoCambiado(valor);
}

void KvDbGrid::setCancelarVisible(bool v) {
    if (cmdCancelVisible_ == v) return;
    cmdCancelVisible_ = v;
    emit cancelarVisibleCambiado(v);
}

void KvDbGrid::setOcupado(bool v) {
    if (ocupado_ == v) return;
    ocupado_ = v;
    emit ocupadoCambiado(v);
}

void KvDbGrid::setHabilitado(bool v) {
    if (habilitado_ == v) return;
    habilitado_ = v;
    emit habilitadoCambiado(v);
}

void KvDbGrid::setTextoEstado(const QString& t) {
    textoEstado_ = t;
    emit estadoCambiado(t);
}

void KvDbGrid::procesarEventos() { db_.ui().processEvents(); }

kvgrid::Disposicion KvDbGrid::redimensionar(const kvgrid::Medidas& medidas) const {
    // The layout depends only on the two bar alignments and the given measures; no member changes.
    return kvgrid::calcularDisposicion(alignCommandBar_, alignFilterBar_, medidas);
}

// ---------------- relayed events ----------------

int KvDbGrid::flexGridKeyPress(int keyAscii) {
    // The key is narrowed to short and passed by reference, so handlers may change it. The return
    // value is what they left; for example, a handler that sets KeyAscii to 0 makes this return 0.
    short k = static_cast<short>(keyAscii);
    emit MSFlexGridKeyPress(k);
    return k;
}

void KvDbGrid::flexGridMouseDown(int button, int shift, float x, float y) {
    // Handlers may change button, shift, x and y, but those changes are discarded because nothing
    // is returned.
    short b = static_cast<short>(button), s = static_cast<short>(shift);
    emit MSFlexGridMouseDown(b, s, x, y);
}

int KvDbGrid::flexGridKeyUp(int keyCode, int shift) {
    short k = static_cast<short>(keyCode), s = static_cast<short>(shift);
    emit MSFlexGridKeyUp(k, s);
    return k;
}

void KvDbGrid::editChange(const QString& texto) {
    // The text is stored before the event so that handlers reading txtEditTexto() see the new
    // text.
    txtEditTexto_ = texto;
    emit txtEditChange();
}

int KvDbGrid::editKeyDown(int keyCode, int shift) {
    short k = static_cast<short>(keyCode), s = static_cast<short>(shift);
    emit txtEditKeyDown(k, s);
    return k;
}

int KvDbGrid::editKeyPress(int keyAscii) {
    short k = static_cast<short>(keyAscii);
    emit txtEditKeyPress(k);
    return k;
}

void KvDbGrid::editMouseMove(int button, int shift, float x, float y) {
    // The edit box's MouseMove is relayed as the control's txtEditMouseDown.
    short b = static_cast<short>(button), s = static_cast<short>(shift);
    emit txtEditMouseDown(b, s, x, y);
}
