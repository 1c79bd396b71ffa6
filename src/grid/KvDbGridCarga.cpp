// KvDbGrid: checking the statement, reading its fields, counting its pages and
// loading one page into the flex grid, then fitting widths, bringing the bars
// in line and numbering the rows.
#include "grid/KvDbGrid.h"

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"

using suite::containsNoCase;

namespace {

// Title of the notice box that LoadKvDBGrid shows when it refuses a statement.
const QString kTituloAviso = QStringLiteral("Aviso al Usuario");
// Appended under the refusal text in that notice.
const QString kSegundaLinea = QStringLiteral("De persistir el inconveniente comuníquese con el administrador del sistema.");

// Reading a recordset that did not open fails as ADO fails on a closed object.
void exigirAbierto(const ado::Recordset& rs) {
    // CargarCampos and CargarPaginas call this before reading fields or counting. A failed open
    // then becomes an AdoError that their step handler answers, instead of a read of a closed
    // recordset.
    if (rs.State() != ado::adStateOpen)
        throw ado::AdoError(ado::errObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

// An unknown column: SQL Server's "Invalid column name", Oracle's ORA-00904.
constexpr long kColumnaDesconocida = 207;
// CargarGrid compares the first native error code with these two. On a match it drops the paged
// statement and opens the plain one.
constexpr long kIdentificadorInvalidoOracle = 904;

// The page list breathes after this many pages.
constexpr long kPaginasPorRespiro = 4096;

}  // namespace

// Passes the error to the database utility's error dialog and returns that dialog's answer as the
// step handler's result.
int KvDbGrid::manejarError(const ado::AdoError& e) { return db_.util().DialogoError(e); }

// The engine test that the search, ordering and field-list builders use to choose Oracle forms.
bool KvDbGrid::oracle() const { return db_.isOracle(); }

void KvDbGrid::setAvisoBusqueda(const QString& texto) {
    // Only a real change is stored and signalled, so clearing a notice that is already empty emits
    // nothing.
    if (avisoBusqueda_ == texto) return;
    avisoBusqueda_ = texto;
    emit avisoCambiado(avisoBusqueda_);
}

long KvDbGrid::numeroPaginaElegida() const {
    // The page wanted is the leading number of the page list's text. Anything under 1 becomes 1,
    // so the page statement never asks for page 0 or a negative page.
    const long n = static_cast<long>(suite::leadingNumber(cboPagSelect_.texto));
    return n < 1 ? 1 : n;
}

// ---------------- LoadKvDBGrid ----------------

void KvDbGrid::LoadKvDBGrid() {
    // The check runs before any state is touched, so a refused statement leaves the grid as it
    // was. The match is case-insensitive and needs the spaces around the word, so " JOIN " is
    // caught.
    for (const auto& [palabra, nombre] : {std::pair{QStringLiteral(" join "), QStringLiteral("JOIN")},
                                          std::pair{QStringLiteral(" group by "), QStringLiteral("GROUP BY")}}) {
        if (containsNoCase(sql_, palabra)) {
            db_.ui().messageBox(QStringLiteral("El objeto KvDbGrid no admite la palabra reservada ''") + nombre +
                                    QStringLiteral("'' dentro de la sentencia SQL de selección.\r\n") + kSegundaLinea,
                                suite::vbInformation, kTituloAviso);
            return;
        }
    }
    // The alias map is taken from the statement as given. expresionSql later uses it in the
    // search, the ordering and the outer field list.
    mapaAlias_.construir(sql_);

    setHabilitado(true);
    // Signalled only when the columns button's visibility really changes.
    if (cmdColumnasVisible_ != columnas_) {
        cmdColumnasVisible_ = columnas_;
        emit columnasVisibleCambiado(columnas_);
    }
    // ordenVisible_ must be the opposite of ocultarOrdenar_. Only when they are equal (out of
    // step) is it flipped and signalled.
    if (ordenVisible_ == ocultarOrdenar_) {
        ordenVisible_ = !ocultarOrdenar_;
        emit ordenVisibleCambiado(ordenVisible_);
    }

    sql_ += QLatin1Char(' ');
    // The table name is read here; columnsButton later uses it for its one-row probe.
    tablaConsulta_ = kvgrid::tablaConsulta(sql_);

    // Everything tied to a previous statement is reset: page 1, no last page, no search, no
    // notice, order column 0 and no date columns. CargarCampos then rebuilds camposFecha_ from the
    // new fields.
    totalRegistros_ = 0;
    paginaActual_ = 1;
    ultimaPagina_ = 0;
    filtroBusqueda_.clear();
    setAvisoBusqueda(QString());
    columnaOrden_ = 0;
    clausulaWhere_.clear();
    camposFecha_.clear();

    if (sql_.trimmed().isEmpty()) {
        // No statement yet: an empty grid on its one page, and nothing sent to the database.
        grilla_.Clear();
        grilla_.SetRows(2);
        grilla_.SetCols(2);
        // Index -1 with an empty text, so the seleccionarPagina(0) in mostrarEtiqueta is not
        // rejected as already chosen.
        cboPagSelect_ = Lista{{QStringLiteral("1")}, -1, QString()};
        emit paginasCambiadas();
        // While sinRecarga_ is set, alElegirPagina only updates the label and never calls
        // CargarGrid on the empty statement.
        sinRecarga_ = true;
        mostrarEtiqueta();
        sinRecarga_ = false;
        return;
    }

    // Fields come first because campos_ and camposFecha_ feed CargarGrid and the search. Clearing
    // cancelarCarga_ keeps an earlier cancel from stopping this load.
    CargarCampos();
    cancelarCarga_ = false;
    CargarPaginas();
}

// ---------------- CargarCampos ----------------

void KvDbGrid::CargarCampos() {
    // One recordset serves every step. It is closed in its own step and again after them, so it is
    // closed even when a step fails.
    ado::Recordset rs;
    auto manejador = [this](const ado::AdoError& e) { return manejarError(e); };
    // Without a primary key the key column is taken to be ID.
    const QString clave = primaryKey_.isEmpty() ? QStringLiteral("ID") : primaryKey_;
    // With no column choice, every readable field goes into the filter list. With a choice, the
    // list is built from camposElegidos_ in the last steps.
    const bool sinEleccion = camposSel_.trimmed().isEmpty();
    suite::runSteps(
        {[&] {
             camposConsulta_.clear();
             cboFiltroCampo_ = Lista{{QStringLiteral("Todos")}, -1, QString()};
             emit camposFiltroCambiados();
         },
         [&] {
             campos_.clear();
             // The fields are all that is read here: one row is enough.
             db_.AbrirRecordset(kvgrid::sentenciaSonda(sql_), rs);
         },
         [&] {
             exigirAbierto(rs);
             // The recordset position i is what camposFecha_ records. A timestamp at position 3
             // adds "|3|", which the search finds by asking for "|" + position + "|".
             for (int i = 0; i < rs.FieldCount(); ++i) {
                 const ado::FieldInfo& f = rs.FieldInfoAt(i);
                 // Long text and long binary fields are left out everywhere: filter list, query
                 // fields and page fields.
                 if (f.type == ado::adLongVarWChar || f.type == ado::adLongVarBinary) continue;
                 if (sinEleccion) cboFiltroCampo_.items << f.name;
                 const QString corchetes = QLatin1Char('[') + f.name + QLatin1Char(']');
                 // A date field keeps its bare bracketed name in camposConsulta_, but its page
                 // field goes through columnaFecha with formatDate_. It is joined with "," where
                 // other fields use ", "; columnsButton turns both separators into "|".
                 if (f.type == ado::adDBTimeStamp) {
                     camposFecha_ += QLatin1Char('|') + QString::number(i) + QLatin1Char('|');
                     if (!camposConsulta_.isEmpty()) camposConsulta_ += QLatin1Char(',');
                     camposConsulta_ += corchetes;
                     // Without a choice, the first date column starts the list with a space. With
                     // a choice, the extra true argument goes to columnaFecha.
                     if (sinEleccion)
                         campos_ += (campos_.isEmpty() ? QStringLiteral(" ") : QStringLiteral(", ")) +
                                    kvgrid::columnaFecha(f.name, formatDate_);
                     else
                         campos_ += (campos_.isEmpty() ? QString() : QStringLiteral(",")) +
                                    kvgrid::columnaFecha(f.name, formatDate_, true);
                 } else {
                     if (!camposConsulta_.isEmpty()) camposConsulta_ += QStringLiteral(", ");
                     camposConsulta_ += corchetes;
                     if (!campos_.isEmpty()) campos_ += QStringLiteral(", ");
                     campos_ += corchetes;
                 }
             }
         },
         [&] {
             // The key is always the last column of a page.
             campos_ += (campos_.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
             // The key is appended even when no field was readable, so both lists then hold the
             // key alone, for example "ID".
             camposConsulta_ += (camposConsulta_.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
         },
         [&] { db_.CierraRecordset(rs); },
         [&] {
             // With no column choice the filter list is already complete.
             if (sinEleccion) return;
             // The search fields of a column choice: its names, the key (its last) left out.
             QString resto = camposElegidos_;
             // Both separators become bars. For example, "[A], [B],[ID]" turns into
             // "[A]|[B]|[ID]".
             resto.replace(QStringLiteral(", "), QStringLiteral("|")).replace(QLatin1Char(','), QLatin1Char('|'));
             bool agregados = false;
             // With a closing bar added, each pass takes the text before the next bar and strips
             // the brackets. "[A]|[B]|[ID]|" yields A, B and ID, and the loop stops once the
             // remainder is empty.
             if (!resto.trimmed().isEmpty()) {
                 resto += QLatin1Char('|');
                 while (!resto.trimmed().isEmpty()) {
                     const qsizetype barra = resto.indexOf(QLatin1Char('|'));
                     QString nombre = resto.left(barra);
                     cboFiltroCampo_.items << nombre.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
                     resto = resto.mid(barra + 1);
                     agregados = true;
                 }
             }
             // A choice restored from the store but not made since leaves "Todos" alone.
             if (agregados) cboFiltroCampo_.items.removeLast();
         },
         [&] { emit camposFiltroCambiados(); }},
        manejador);
    // Closed and signalled again after the steps, whichever step stopped them.
    db_.CierraRecordset(rs);
    emit camposFiltroCambiados();
}

// ---------------- CargarPaginas ----------------

void KvDbGrid::mostrarSoloEncabezados(ado::Recordset& rs, bool fijarColumnas) {
    // The grid is emptied before the headers of an empty result are written.
    grilla_.Clear();
    if (fijarColumnas) {
        // Growing one column per field from 2 ends with field count + 2 columns: the fixed ordinal
        // column, one per field, and one more with no header. Three fields give 5 columns.
        grilla_.SetCols(2);
        grilla_.SetFixedCols(1);
        for (int i = 0; i < rs.FieldCount(); ++i) {
            grilla_.SetCols(i + 3);
            grilla_.SetTextMatrix(0, i + 1, rs.FieldInfoAt(i).name);
        }
    } else {
        // The page's own fields, the key last.
        grilla_.SetCols(rs.FieldCount() + grilla_.FixedCols());
        for (int i = 0; i < rs.FieldCount(); ++i) grilla_.SetTextMatrix(0, i + 1, rs.FieldInfoAt(i).name);
    }
    // A header row plus one blank row, cleared in every column, so the grid still has a data row
    // to stand on.
    grilla_.SetRows(2);
    for (int c = 0; c < grilla_.Cols(); ++c) grilla_.SetTextMatrix(1, c, QString());
}

void KvDbGrid::construirPaginas(long paginas) {
    // A fresh Lista leaves the text empty, which makes alinearBarras pick a page afterwards.
    cboPagSelect_ = Lista{};
    cboPagSelect_.items.reserve(static_cast<qsizetype>(paginas));
    for (long p = 1; p <= paginas; ++p) {
        cboPagSelect_.items << QString::number(p);
        // Events are processed every 4096 entries, so a very long page list does not freeze the
        // window while it is built.
        if (p % kPaginasPorRespiro == 0) procesarEventos();
    }
    emit paginasCambiadas();
}

void KvDbGrid::CargarPaginas() {
    auto manejador = [this](const ado::AdoError& e) { return manejarError(e); };
    ado::Recordset rs;
    bool seguir = suite::runSteps({[&] {
                                       // Processing events here lets a pending click on cancel set
                                       // cancelarCarga_ before the check below.
                                       procesarEventos();
                                       setProgreso(30);
                                       setCancelarVisible(true);
                                   }},
                                  manejador);
    if (!seguir) return;
    // A cancelled load hides the cancel button, clears the progress and changes nothing else.
    if (cancelarCarga_) {
        setCancelarVisible(false);
        setProgreso(0);
        return;
    }

    long paginas = 0;
    seguir = suite::runSteps(
        {[&] {
             // A known total is reused, so a new page size only redraws the page list. The search,
             // ACTUALIZAR and LoadKvDBGrid set the total to 0 to force a recount.
             if (totalRegistros_ != 0) return;
             // Counted by the engine: the records themselves are never fetched for counting.
             totalRegistros_ = contar(filtroBusqueda_, rs);
             if (totalRegistros_ == 0 && !filtroBusqueda_.trimmed().isEmpty()) {
                 // The search found nothing: the grid goes back to every row,
                 // and says so, lest the full list be taken for the result.
                 filtroBusqueda_.clear();
                 setAvisoBusqueda(QStringLiteral("La búsqueda no encontró registros"));
                 totalRegistros_ = contar(QString(), rs);
             }
             // Even the unfiltered statement has no rows: only its field names are shown, through
             // the full statement.
             if (totalRegistros_ == 0) {
                 filtroBusqueda_.clear();
                 // No rows to fetch: the statement gives its field names alone.
                 db_.AbrirRecordset(sql_, rs);
                 exigirAbierto(rs);
                 mostrarSoloEncabezados(rs, true);
                 procesarEventos();
             }
         },
         [&] { db_.CierraRecordset(rs); },
         [&] {
             setProgreso(70);
             // Pages round up: 45 records at 20 per page give (45 + 19) / 20 = 3. A size of 0
             // means one page, and no records mean 0 pages.
             if (totalRegistros_ > 0) paginas = pageSize_ > 0 ? (totalRegistros_ + pageSize_ - 1) / pageSize_ : 1;
             construirPaginas(paginas);
         },
         [&] {
             setProgreso(90);
             // With 0 pages the current page drops to 0; mostrarEtiqueta below raises it back to
             // 1.
             if (paginaActual_ > paginas) paginaActual_ = paginas;
             ultimaPagina_ = paginas;
             // An empty page list still offers page 1.
             if (cboPagSelect_.items.isEmpty()) {
                 cboPagSelect_.items << QStringLiteral("1");
                 emit paginasCambiadas();
             }
             procesarEventos();
             setProgreso(100);
         },
         [&] {
             // The grid reloads here, through mostrarEtiqueta and seleccionarPagina, but only when
             // the page index differs from the list's current one.
             mostrarEtiqueta();
             procesarEventos();
             setCancelarVisible(false);
         }},
        manejador);
    // Busy state and recordset are released whatever step stopped the sequence.
    setOcupado(false);
    db_.CierraRecordset(rs);
}

long KvDbGrid::contar(const QString& filtro, ado::Recordset& rs) {
    // Busy is shown only while the count statement opens.
    setOcupado(true);
    procesarEventos();
    // sentenciaConteo wraps the statement and the given filter; an empty filter counts the whole
    // statement.
    db_.AbrirRecordset(kvgrid::sentenciaConteo(sql_, filtro, oracle()), rs);
    procesarEventos();
    setOcupado(false);
    exigirAbierto(rs);
    // The count is the first field of the first row; no row counts as 0.
    const long total = rs.Eof() ? 0 : static_cast<long>(rs.Fields(0).Value().toLongLong());
    db_.CierraRecordset(rs);
    return total;
}

// ---------------- CargarGrid ----------------

void KvDbGrid::CargarGrid() {
    // Building the statement is its own phase. If it fails, the error dialog is shown and nothing
    // is sent to the database.
    QString sentencia;
    const bool armada = suite::runSteps(
        {[&] {
             setProgreso(10);
             // construirOrden reads the grid's current column header, so it must run before the
             // grid is refilled.
             construirOrden();
             setProgreso(20);
             clausulaWhere_ = kvgrid::clausulaWhere(sql_, filtroBusqueda_);
             setProgreso(30);
             const bool enOracle = oracle();
             // camposSel_ and campos_ are both handed to listaCamposExterna, with the alias map,
             // to build the outer field list.
             const QString campos = kvgrid::listaCamposExterna(camposSel_, campos_, mapaAlias_, enOracle);
             setProgreso(40);
             // The page number comes from the page list's text, not from paginaActual_.
             kvgrid::DatosPagina d{sql_, primaryKey_, pageSize_, numeroPaginaElegida(), clausulaWhere_, orderBy_,
                                   filtroBusqueda_, enOracle};
             sentencia = kvgrid::sentenciaPagina(campos, d);
             // sentenciaPagina may change the key inside d, and the new value is kept for later
             // loads.
             primaryKey_ = d.primaryKey;
             // The last statement sent is kept in ultimaSentencia_.
             ultimaSentencia_ = sentencia;
         }},
        [this](const ado::AdoError& e) { return manejarError(e); });
    if (!armada) return;

    // From here a failing step is skipped and the next one runs.
    auto saltar = [](const ado::AdoError&) { return static_cast<int>(suite::vbIgnore); };
    ado::Recordset rs;
    bool leida = false;
    suite::runSteps({[&] {
                         setProgreso(50);
                         db_.AbrirRecordset(sentencia, rs);
                         setProgreso(60);
                     },
                     [&] {
                         // An open recordset is enough to go on to fill the grid.
                         if (rs.State() == ado::adStateOpen) {
                             leida = true;
                             return;
                         }
                         // Only the first error's native code is checked; with no errors it is 0.
                         ado::Errors& errores = db_.gCnn().GetErrors();
                         const long nativo = errores.Count() > 0 ? errores.Item(0).NativeError : 0;
                         if (nativo == kColumnaDesconocida || nativo == kIdentificadorInvalidoOracle) {
                             // An unknown column in the page statement: the whole result, unpaged.
                             errores.Clear();
                             // leida is true only if this unpaged open succeeds.
                             db_.AbrirRecordset(sql_, rs);
                             leida = rs.State() == ado::adStateOpen;
                         }
                     }},
                    saltar);
    // Both the paged and the unpaged open failed, so the grid keeps what it showed.
    if (!leida) {
        // The page cannot be read: the grid keeps what it showed.
        setProgreso(0);
        return;
    }
    suite::runSteps({[&] {
                         // Eof together with Bof means no rows. The search is dropped and the
                         // total zeroed, so the next CargarPaginas recounts, and only the page's
                         // own headers are shown.
                         if (rs.Eof() && rs.Bof()) {
                             filtroBusqueda_.clear();
                             totalRegistros_ = 0;
                             mostrarSoloEncabezados(rs, false);
                         } else {
                             // The rows of the open recordset go into the grid through enlazar.
                             grilla_.enlazar(rs);
                         }
                     },
                     [&] {
                         db_.CierraRecordset(rs);
                         setProgreso(70);
                     },
                     [&] {
                         // Widths are fitted only when anchoColFijo_ is not set.
                         if (!anchoColFijo_) AjustarColumnas();
                     },
                     [&] {
                         setProgreso(80);
                         alinearBarras();
                     },
                     [&] {
                         setProgreso(90);
                         AsignarOrdinal();
                         setProgreso(100);
                     },
                     [&] {
                         cancelarCarga_ = false;
                         // The page number is narrowed to short for the CargarPagina signal.
                         short pagina = static_cast<short>(paginaActual_);
                         emit CargarPagina(pagina);
                         setProgreso(0);
                     }},
                    saltar);
    db_.CierraRecordset(rs);
}

// ---------------- after a page load ----------------

void KvDbGrid::AjustarColumnas() {
    // Each column's width follows its longest text in characters. An 8-character column gets the
    // width of "XXXXXXXX" plus 500; from 20 characters up, 500 is subtracted instead.
    for (int c = 0; c < grilla_.Cols(); ++c) {
        qsizetype largo = grilla_.TextMatrix(0, c).size();
        for (int r = 1; r < grilla_.Rows(); ++r) largo = std::max(largo, grilla_.TextMatrix(r, c).size());
        const long ancho = TextWidth(QString(largo, QLatin1Char('X')));
        grilla_.SetColWidth(c, largo < 20 ? ancho + 500 : ancho - 500);
    }
}

void KvDbGrid::alinearBarras() {
    // With no size shown and pageSize_ 0, the first size entry is chosen. Its nested CargarPaginas
    // recounts pages, but sinRecarga_ keeps the page list from loading the grid again inside this
    // load.
    if (cboRegistros_.texto.isEmpty() && pageSize_ == 0) {
        sinRecarga_ = true;
        seleccionarRegistros(0);
        sinRecarga_ = false;
    } else {
        // The box shows pageSize_; its index is -1 when that size is not among the list's entries.
        cboRegistros_.texto = QString::number(pageSize_);
        cboRegistros_.indice = static_cast<int>(cboRegistros_.items.indexOf(cboRegistros_.texto));
        emit registrosCambiados();
    }
    // A page list with no text selects the current page, or the index before the last page when
    // the current page is past it.
    if (cboPagSelect_.texto.isEmpty())
        seleccionarPagina(static_cast<int>(paginaActual_ > ultimaPagina_ ? ultimaPagina_ - 1 : paginaActual_ - 1));
    if (cboFiltroCampo_.texto.isEmpty()) chooseSearchField(0);
    // The header cell of the ordered column is coloured, one colour for ascending (1) and another
    // for descending (2). An order column outside the grid is skipped.
    if (columnaOrden_ < grilla_.Cols()) {
        grilla_.SetRow(0);
        grilla_.SetCol(columnaOrden_);
        if (ordenSent_ == 1) grilla_.SetCellBackColor(FlexGrid::rgb(217, 246, 210));
        if (ordenSent_ == 2) grilla_.SetCellBackColor(FlexGrid::rgb(238, 214, 238));
    }
    // Columns left at width 0 get twice their header length in X's. This runs before the key
    // column is hidden, so the key stays hidden.
    for (int c = 0; c < grilla_.Cols(); ++c) {
        if (grilla_.ColWidth(c) == 0)
            grilla_.SetColWidth(c, TextWidth(QString(2 * grilla_.TextMatrix(0, c).size(), QLatin1Char('X'))));
    }
    // The key, always last, is never shown.
    if (grilla_.Cols() > 0) grilla_.SetColWidth(grilla_.Cols() - 1, 0);
}

void KvDbGrid::AsignarOrdinal() {
    // The first row of a page follows the rows of the earlier pages. Page 3 at 20 per page gives a
    // base of 40, so rows are numbered 41 to 60.
    const long base = paginaActual_ * pageSize_ - pageSize_;
    for (int r = 1; r < grilla_.Rows(); ++r) grilla_.SetTextMatrix(r, 0, QString::number(r + base));
    // The width covers the digits of Rows() + base plus one more. 21 rows plus base 40 give 61,
    // two digits, so three X's.
    const qsizetype cifras = QString::number(grilla_.Rows() + base).size();
    grilla_.SetColWidth(0, TextWidth(QString(cifras + 1, QLatin1Char('X'))));
    // The current row leaves the header row so that the grid has a data row in focus.
    if (grilla_.Row() == 0) grilla_.SetRow(1);
    emit focoGrillaPedido();
}

void KvDbGrid::mostrarEtiqueta() {
    // A zero page or zero last page shows as 1, so the label never reads "0 de 0".
    if (paginaActual_ == 0) paginaActual_ = 1;
    if (ultimaPagina_ == 0) ultimaPagina_ = 1;
    lblPaginas_ = QStringLiteral("        Página        ") + QString::number(paginaActual_) + QStringLiteral(" de ") +
                  QString::number(ultimaPagina_);
    emit etiquetaCambiada(lblPaginas_);
    seleccionarPagina(static_cast<int>(paginaActual_ - 1));
}
