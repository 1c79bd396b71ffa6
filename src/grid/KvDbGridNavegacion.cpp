// KvDbGrid: the navigation bar, the page list, the keys on the grid, the page
// size, the filter-bar toolbar and the column chooser's sequence.
#include "grid/KvDbGrid.h"

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "grid/SelectorColumnas.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"

using suite::equalsNoCase;

namespace {
// Windows virtual-key codes, compared in keyDown and searchKeyDown.
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kArriba = 38;
constexpr int kAbajo = 40;
constexpr int kEnter = 13;
}  // namespace

// ---------------- page list ----------------

void KvDbGrid::seleccionarPagina(int indice) {
    // Out-of-range indexes and the index already chosen are ignored, so reselecting the current
    // page does not reload it.
    if (indice < 0 || indice >= cboPagSelect_.items.size() || indice == cboPagSelect_.indice) return;
    cboPagSelect_.indice = indice;
    cboPagSelect_.texto = cboPagSelect_.items.at(indice);
    emit paginasCambiadas();
    alElegirPagina();
}

void KvDbGrid::alElegirPagina() {
    // The current page is taken from the chosen entry's text.
    paginaActual_ = static_cast<long>(suite::leadingNumber(cboPagSelect_.texto));
    mostrarEtiqueta();
    // While sinRecarga_ is set, only the label and the page list follow the page.
    if (!sinRecarga_) CargarGrid();
}

// Unlike seleccionarPagina, this always reloads, even for the page already shown.
void KvDbGrid::choosePage(int indice) {
    if (indice < 0 || indice >= cboPagSelect_.items.size()) return;
    if (indice != cboPagSelect_.indice) {
        cboPagSelect_.indice = indice;
        cboPagSelect_.texto = cboPagSelect_.items.at(indice);
        emit paginasCambiadas();
    }
    alElegirPagina();
}

// ---------------- navigation buttons ----------------

void KvDbGrid::firstPage() {
    // The buttons only move paginaActual_; mostrarEtiqueta then selects the page in the list,
    // which reloads the grid.
    if (paginaActual_ < 2) return;
    paginaActual_ = 1;
    mostrarEtiqueta();
}

void KvDbGrid::previousPage() {
    if (paginaActual_ < 2) return;
    --paginaActual_;
    mostrarEtiqueta();
}

void KvDbGrid::nextPage() {
    // At the last page nothing happens, and the same holds while ultimaPagina_ is 0.
    if (paginaActual_ >= ultimaPagina_) return;
    ++paginaActual_;
    mostrarEtiqueta();
}

void KvDbGrid::lastPage() {
    if (paginaActual_ >= ultimaPagina_) return;
    paginaActual_ = ultimaPagina_;
    mostrarEtiqueta();
}

// ---------------- keys on the grid ----------------

void KvDbGrid::keyDown(int keyCode, int shift) {
    short k = static_cast<short>(keyCode), s = static_cast<short>(shift);
    // The key is signalled first, whatever it is; only PageUp, PageDown and the two arrows page.
    emit MSFlexGridKeyDown(k, s);
    switch (k) {
    case kPageDown:
        nextPage();
        break;
    case kPageUp:
        previousPage();
        break;
    case kAbajo:
        // Down on the last row (Row() + 1 == Rows()) must be pressed twice to go to the next page.
        // The first press only counts, and any up press resets the count.
        contadorArriba_ = 0;
        if (grilla_.Rows() == grilla_.Row() + 1) {
            if (contadorAbajo_ == 1) {
                nextPage();
                contadorAbajo_ = 0;
            } else {
                ++contadorAbajo_;
            }
        }
        break;
    case kArriba:
        contadorAbajo_ = 0;
        // The same two-press rule applies to Up on the first data row.
        if (grilla_.Row() == 1) {
            if (contadorArriba_ == 1) {
                previousPage();
                contadorArriba_ = 0;
            } else {
                ++contadorArriba_;
            }
        }
        break;
    default:
        break;
    }
}

// ---------------- page size ----------------

bool KvDbGrid::pageSizeKeyPress(QChar tecla) const { return QStringLiteral("0123456789").contains(tecla); }

// Only stores the typed text; the size changes when pageSizeEnter or pageSizeLeave runs.
void KvDbGrid::setPageSizeText(const QString& texto) { cboRegistros_.texto = texto; }

void KvDbGrid::aplicarTamanoPagina() {
    // The size is kept between 1 and 2000: "0" becomes 1 and "3500" becomes 2000, each with a
    // notice. The record count is not reset, so CargarPaginas only redraws the pages.
    const double v = suite::leadingNumber(cboRegistros_.texto);
    if (v < 1) {
        db_.ui().messageBox(QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página."),
                            suite::vbInformation, QStringLiteral("Aviso al Usuario"));
        setPageSize(1);
    } else if (v > 2000) {
        db_.ui().messageBox(QStringLiteral("El tamaño de la página en registros no puede superar los 2000 por página."),
                            suite::vbInformation, QStringLiteral("Aviso al Usuario"));
        setPageSize(2000);
    } else {
        setPageSize(static_cast<long>(v));
    }
    cancelarCarga_ = false;
    CargarPaginas();
}

void KvDbGrid::pageSizeEnter() {
    aplicarTamanoPagina();
    emit focoGrillaPedido();
}

void KvDbGrid::pageSizeLeave() {
    const QString texto = cboRegistros_.texto.trimmed();
    if (texto.isEmpty()) {
        // Nothing typed: the box shows the size in use again.
        cboRegistros_.texto = QString::number(pageSize_);
        emit registrosCambiados();
        return;
    }
    // A value equal to the size in use, such as "20" with pageSize_ 20, reloads nothing.
    if (suite::leadingNumber(texto) == static_cast<double>(pageSize_)) return;
    aplicarTamanoPagina();
}

void KvDbGrid::seleccionarRegistros(int indice) {
    // Choosing the size already selected, or an index outside the list, does nothing.
    if (indice < 0 || indice >= cboRegistros_.items.size() || indice == cboRegistros_.indice) return;
    cboRegistros_.indice = indice;
    cboRegistros_.texto = cboRegistros_.items.at(indice);
    emit registrosCambiados();
    alElegirRegistros();
}

void KvDbGrid::alElegirRegistros() {
    setPageSize(static_cast<long>(suite::leadingNumber(cboRegistros_.texto)));
    cancelarCarga_ = false;
    CargarPaginas();
}

void KvDbGrid::choosePageSize(int indice) {
    // Unlike seleccionarRegistros, this reapplies the size even when the index is unchanged.
    if (indice < 0 || indice >= cboRegistros_.items.size()) return;
    cboRegistros_.indice = indice;
    cboRegistros_.texto = cboRegistros_.items.at(indice);
    emit registrosCambiados();
    alElegirRegistros();
}

// ---------------- filter bar ----------------

void KvDbGrid::chooseSearchField(int indice) {
    // Only the field is set; no search runs until search() is called.
    if (indice < 0 || indice >= cboFiltroCampo_.items.size()) return;
    cboFiltroCampo_.indice = indice;
    cboFiltroCampo_.texto = cboFiltroCampo_.items.at(indice);
    emit camposFiltroCambiados();
}

void KvDbGrid::setSearchText(const QString& texto) { txtBuscar_ = texto; }

void KvDbGrid::searchKeyDown(int keyCode) {
    // Enter runs the search; other keys are ignored.
    if (keyCode == kEnter) search();
}

void KvDbGrid::toolbarButton(const QString& clave) {
    // Keys compare case-insensitively, and an unknown key does nothing. ACTUALIZAR drops the
    // search, its notice and the count, then recounts.
    if (equalsNoCase(clave, QStringLiteral("BUSCAR"))) {
        search();
    } else if (equalsNoCase(clave, QStringLiteral("ACTUALIZAR"))) {
        filtroBusqueda_.clear();
        setAvisoBusqueda(QString());
        totalRegistros_ = 0;
        cancelarCarga_ = false;
        CargarPaginas();
    } else if (equalsNoCase(clave, QStringLiteral("AJUSTACOL"))) {
        AjustarColumnas();
        emit AjustarColumnasEvento();
    } else if (equalsNoCase(clave, QStringLiteral("Excel"))) {
        // Export happens only when the exportarGrilla callback is set.
        if (exportarGrilla) exportarGrilla(grilla_, true);
    }
}

// CargarPaginas reads this flag right after its first step; the loaders clear it.
void KvDbGrid::cancelButton() { cancelarCarga_ = true; }

// ---------------- column chooser ----------------

void KvDbGrid::columnsButton() {
    // The dialog receives every query field as a bar-separated list with a closing bar, the same
    // form CargarCampos splits.
    FrmCamposLogic dialogo(pausa);
    // Every failing step is skipped.
    auto saltar = [](const ado::AdoError&) { return static_cast<int>(suite::vbIgnore); };
    // Starts as cancelled, so a failed step, or a dialog never hidden, changes nothing.
    bool cancelado = true;
    suite::runSteps({[&] {
        QString todas = camposConsulta_;
        todas.replace(QStringLiteral(", "), QStringLiteral("|")).replace(QLatin1Char(','), QLatin1Char('|'));
        dialogo.gCampos = todas + QLatin1Char('|');
        dialogo.gOrdinalSel = ordinalSel_;
        dialogo.gCamposSel = camposElegidos_;
        dialogo.abrir();
        // Closed any other way than by applying or cancelling counts as cancelled.
        QObject::connect(&dialogo, &FrmCamposLogic::ocultar, &dialogo, [&] { cancelado = dialogo.Cancelar; });
        if (mostrarSelectorColumnas) mostrarSelectorColumnas(dialogo);
    }},
                    saltar);
    // Only an applied choice goes on to rebuild the fields and reload.
    if (cancelado) return;

    ado::Recordset rs;
    const QString clave = primaryKey_.isEmpty() ? QStringLiteral("ID") : primaryKey_;
    suite::runSteps(
        {[&] {
             // The previous choice is cleared before the new one is read.
             setCamposSel(QString());
             camposElegidos_.clear();
         },
         [&] {
             // One row of the chosen fields is read from the table, only for their names and
             // types.
             db_.AbrirRecordset(QStringLiteral("SELECT TOP 1 ") + kvgrid::listaCamposExterna(dialogo.gCamposSel, QString(), mapaAlias_, oracle()) +
                                    QStringLiteral(" FROM ") + tablaConsulta_,
                                rs);
         },
         [&] {
             if (rs.State() != ado::adStateOpen)
                 throw ado::AdoError(ado::errObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
             QString sel;
             for (int i = 0; i < rs.FieldCount(); ++i) {
                 const ado::FieldInfo& f = rs.FieldInfoAt(i);
                 const QString corchetes = QLatin1Char('[') + f.name + QLatin1Char(']');
                 if (f.type == ado::adDBTimeStamp) {
                     // The same separators as in CargarCampos: "," before a date field, ", "
                     // before others.
                     if (!camposElegidos_.isEmpty()) camposElegidos_ += QLatin1Char(',');
                     camposElegidos_ += corchetes;
                     sel += (sel.isEmpty() ? QStringLiteral(" ") : QStringLiteral(", ")) + kvgrid::columnaFecha(f.name, formatDate_);
                 } else {
                     if (!camposElegidos_.isEmpty()) camposElegidos_ += QStringLiteral(", ");
                     camposElegidos_ += corchetes;
                     if (!sel.isEmpty()) sel += QStringLiteral(", ");
                     sel += corchetes;
                 }
             }
             camposSel_ = sel;
         },
         [&] {
             db_.CierraRecordset(rs);
             // The key is appended last to both lists, matching CargarCampos.
             setCamposSel(camposSel_ + (camposSel_.isEmpty() ? QString() : QStringLiteral(", ")) + clave);
             camposElegidos_ += (camposElegidos_.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
         },
         [&] { setOrdinalSel(dialogo.gOrdinalSel); },
         [&] { CargarCampos(); },
         [&] { setOrdenSent(0); },
         [&] { CargarGrid(); }},
        saltar);
    // Closed again whatever step stopped the sequence.
    db_.CierraRecordset(rs);
}
