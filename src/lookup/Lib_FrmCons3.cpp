// The list dialog's load: statement, columns, rows, self-sorting, the
// incremental search and the database filter.
#include "lookup/Lib_FrmCons3.h"

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "lookup/CondicionFiltro.h"
#include "startup/Configuracion.h"
#include "suitelib/Pantalla.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>

using suite::containsNoCase;
using suite::equalsNoCase;
using suite::indexOfNoCase;

namespace {

// The table a statement reads: the word after its first "from".
QString tablaDeSentencia(const QString& sentencia) {
    const qsizetype p = indexOfNoCase(sentencia, QStringLiteral("from"));
    if (p < 0) return {};
    const qsizetype desde = p + 4;
    // Searching for a space from p + 5 skips the one right after "from", so the next space ends
    // the table name. For "select a from Clientes where x " the slice " Clientes" trims to
    // "Clientes". cargar appends a space, so a statement that ends in the table name still has a
    // space after it.
    const qsizetype espacio = sentencia.indexOf(QLatin1Char(' '), p + 5);
    return (espacio < 0 ? sentencia.mid(desde) : sentencia.mid(desde, espacio - desde)).trimmed();
}

// A value read as a currency amount; NULL is 0.
double comoImporte(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A value that doesn't convert directly falls back to the number at the start of its text.
    const double valor = ok ? d : suite::leadingNumber(v.toString());
    // Rounds to four decimals: 12.345678 becomes 123456.78, then 123457, then 12.3457.
    return std::nearbyint(valor * 10000.0) / 10000.0;
}

// Blank means invalid, NULL, or text that is empty once trimmed. leerFila uses this to skip
// colouring when colorStock gave no colour.
bool enBlanco(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }

// The screen width in pixels, converted to twips. It is the default value of the public
// anchoPantalla.
double pantallaPorDefecto() { return suite::pixelsToTwips(suite::anchoPantalla()); }

double anchoEnFuenteVentana(const QString& texto) {
    // The pixel width is rounded up to whole pixels before it is converted to twips.
    return suite::pixelsToTwips(static_cast<int>(std::ceil(suite::anchoTextoPixeles(texto))));
}

}  // namespace

Lib_FrmCons3::Lib_FrmCons3(DB_Dll& db, QString carpetaPrograma, QObject* parent)
    : QObject(parent), anchoPantalla(pantallaPorDefecto()), anchoTexto(anchoEnFuenteVentana), db_(db),
      ui_(db.ui()), util_(db.ui()), carpetaPrograma_(std::move(carpetaPrograma)) {
    // Box 0 exists from the start and is never removed, so layout code and the key handlers can
    // always index it. Encolumnar also numbers the later boxes' TabIndex from it.
    CajaConsulta caja0;
    caja0.Visible = true;
    cajas_.push_back(caja0);
    // Design-time places; Form_Resize recomputes them from the window's size.
    picFields = {0, 0, kAnchoVentana - kBordeAncho, 0};
    ListView1 = {0, kTopLista, kAnchoVentana - kBordeAncho - 20, 0};
    HScroll1 = {0, 0, kAnchoVentana - kBordeAncho, kAltoScroll};
    Frame1 = {0, 0, kAnchoVentana, kAltoMarco};
    CmdAceptar = {0, (kAltoMarco - kAltoBoton) / 2, kAnchoBoton, kAltoBoton};
    CmdCancelar = CmdAceptar;
    CmdNueva = CmdAceptar;
    // Box 0 starts 50 twips narrower than the list.
    cajas_[0].Width = ListView1.Width - 50;
    // Runs once here so every control has a geometry that matches the default window size before
    // the first load.
    Form_Resize();
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

void Lib_FrmCons3::Form_Load() {
    // cargado_ stays true until Form_Unload clears it.
    cargado_ = true;
    oculto_ = false;
    cargar();
}

// Runs at the first load, after every database filter and after CmdNueva.
void Lib_FrmCons3::cargar() {
    ado::Recordset rs;
    bool vacia = false;
    // The steps share rs and vacia by reference, and each error goes to DialogoError. Once vacia
    // is set, every later step returns at once, so an empty statement leaves no columns or rows.
    // The signals below still fire.
    suite::runSteps(
        {
            [&] { articulos_ = containsNoCase(SQL, QStringLiteral("articulos")); },
            [&] {
                // Each load starts from scratch: new result collections, no rows and no selection.
                // Encolumnar then rebuilds the columns.
                Valores = nuevaColeccion();
                Cantidades = nuevaColeccion();
                filas_.clear();
                seleccionada_ = -1;
            },
            [&] { vacia = SQL.trimmed().isEmpty(); },
            [&] {
                if (vacia) return;
                // The trailing space lets tablaDeSentencia find the end of a table name that
                // closes the statement.
                SQL += QLatin1Char(' ');
                tabla_ = tablaDeSentencia(SQL);
            },
            [&] {
                if (vacia) return;
                // Only the first non-empty statement is kept. CmdNueva_Click returns to it, which
                // drops every filter applied since.
                if (primera_.isEmpty()) primera_ = SQL;
                // base_ starts as the whole statement; Filtrar later cuts off its ORDER BY or
                // GROUP BY tail.
                base_ = SQL;
            },
            [&] {
                if (vacia) return;
                db_.AbrirRecordset(SQL, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
                // The checkbox mode is copied at every load, before Leer, because leerFila reads
                // the Checked state only when it is on.
                listaCheckboxes_ = CheckBoxes;
                // A failed open has already been reported by the database class.
                if (rs.State() == ado::adStateClosed) return;
                // Columns must exist before rows, since both read the same open recordset.
                Encolumnar(rs);
                Leer(rs, 1, 0);
            },
            [&] {
                // OrdenarPorLwv sorts by the first column in ascending order. A later ColumnClick
                // then toggles the order to descending.
                if (vacia || !OrdenarPorLwv) return;
                sorted_ = true;
                sortKey_ = 0;
                sortOrder_ = 0;
                ordenar();
            },
            [&] {
                if (vacia) return;
                // The first row is selected by default. A non-empty FiltroInicial then runs box
                // 0's incremental search, which may move the selection.
                if (!filas_.empty() && seleccionada_ < 0) seleccionada_ = 0;
                if (!FiltroInicial.trimmed().isEmpty() && !cajas_.empty()) CmbSearch_Change(0, FiltroInicial);
            },
            [&] {
                if (vacia) return;
                // The recordset is closed only when still open, because a failed open leaves it
                // closed.
                if (rs.State() != ado::adStateClosed) db_.CierraRecordset(rs);
                // Saved widths are read only once the columns exist, and the needed width is
                // computed after that.
                LeerAnchos();
                CalcularAncho();
            },
        },
        [this](const ado::AdoError& e) { return util_.DialogoError(e, {}, QStringLiteral("FORM_LOAD")); });
    // The window signals below are emitted even when the statement was empty or the open failed.
    util_.ConfigurarFormulario(nullptr, false);
    emit recargada();
    emit disposicionCambiada();
    if (seleccionada_ >= 0) emit seleccionCambiada(seleccionada_);
}

void Lib_FrmCons3::Encolumnar(ado::Recordset& rs) {
    try {
        columnas_.clear();
        // This detection by view or table name differs from articulos_, which only looks for
        // "articulos" anywhere in SQL.
        const bool listaArticulos = containsNoCase(SQL, QStringLiteral("V_MA_ARTICULOS")) ||
                                    containsNoCase(SQL, QStringLiteral("STK_MA_ARTICULOS"));
        double left = 0;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const ado::FieldInfo& campo = rs.FieldInfoAt(i);
            // The width is counted in characters: the defined size, 12 for currency or numeric,
            // and never more than 60. A text field of 100 becomes 60.
            long w = campo.definedSize;
            if (campo.type == ado::adCurrency || campo.type == ado::adNumeric) w = 12;
            w = std::min(w, 60L);
            // This method only appends boxes. Boxes beyond the current field count keep their
            // earlier state.
            if (i > 0 && static_cast<int>(cajas_.size()) <= i) {
                CajaConsulta nueva;
                nueva.TabIndex = cajas_[0].TabIndex + i;
                cajas_.push_back(nueva);
            }
            cajas_[i].campo = campo.name;
            cajas_[i].tipo = campo.type;
            cajas_[i].Visible = true;

            QString texto = campo.name;
            if (listaArticulos) {
                // Headers PRECIO1 to PRECIO8 take the name configured under NOM_PCLASE with the
                // same number.
                for (int n = 1; n <= 8; ++n) {
                    if (equalsNoCase(campo.name, QStringLiteral("PRECIO") + QString::number(n))) {
                        QString aux;
                        texto = LeerConfiguracion(db_, QStringLiteral("NOM_PCLASE") + QString::number(n), aux);
                    }
                }
            } else if (ValoresDefault == QStringLiteral("@10")) {
                // Outside article lists, ValoresDefault "@10" widens every column by 10
                // characters.
                w += 10;
            }
            ColumnaConsulta c;
            c.Text = texto;
            // The twip width is the width of w letters X in the window's font; w = 12 measures
            // twelve X's. The max guards a negative defined size.
            c.Width = anchoTexto(QString(std::max(0L, w), QLatin1Char('X')));
            // Each column starts where the previous one ends.
            c.Left = left;
            left += c.Width;
            columnas_.push_back(c);
        }
    } catch (const ado::AdoError& e) {
        // The error is shown, and any columns built before it remain.
        ui_.messageBox(e.Description());
    }
}

QVariant Lib_FrmCons3::colorStock(ado::Recordset& rs) const {
    // A recordset without these fields is simply not coloured.
    double p = 0, s = 0;
    try {
        p = comoImporte(rs.Fields(QStringLiteral("PUNTOPEDIDO")).Value());
        s = comoImporte(rs.Fields(QStringLiteral("Stock")).Value());
    } catch (const ado::AdoError& e) {
        // A missing field means no colour. Any other database error goes to the caller.
        if (e.Number() == ado::errItemNotFound) return {};
        throw;
    }
    // Levels by p and s: p = 0 with s > 0 gives level 1, s above p gives 2, s below p gives 3.
    // Everything else gives 4, such as p = s = 0 or p = s = 5.
    if (p == 0 && s > 0) return StkNivel1;
    if (p > 0 && s > p) return StkNivel2;
    if (p > 0 && s < p) return StkNivel3;
    return StkNivel4;
}

FilaConsulta Lib_FrmCons3::leerFila(ado::Recordset& rs) const {
    FilaConsulta fila;
    // Colour is looked up only for statements that mention articulos.
    const QVariant color = articulos_ ? colorStock(rs) : QVariant();
    // The first field is trimmed. The later fields go through TextoDisplay instead.
    fila.textos << suite::displayText(util_.NullSafe(rs.Fields(0).Value())).trimmed();
    if (listaCheckboxes_) {
        try {
            // The check is a substring test against ValoresDefault: with "A1;B2", a row whose
            // value is "A1" or "B" is checked.
            const QString valor = suite::displayText(rs.Fields(CampoDevuelto).Value()).trimmed();
            // A blank value is no default: it would "occur" within any text.
            fila.Checked = !valor.isEmpty() && ValoresDefault.contains(valor, Qt::CaseInsensitive);
        } catch (const ado::AdoError& e) {
            // When CampoDevuelto names no field, the rows stay unchecked.
            if (e.Number() != ado::errItemNotFound) throw;
        }
    }
    for (int k = 1; k < rs.FieldCount(); ++k) fila.textos << util_.TextoDisplay(util_.NullSafe(rs.Fields(k).Value()));
    // Bold and the colour apply only when MuestraStock is "SI" and colorStock returned a colour.
    if (articulos_ && equalsNoCase(MuestraStock.trimmed(), QStringLiteral("SI")) && !enBlanco(color)) {
        fila.Bold = true;
        fila.ForeColor = color;
    }
    return fila;
}

void Lib_FrmCons3::Leer(ado::Recordset& rs, long Cdesde, long Cuantas) {
    Q_UNUSED(Cdesde);
    Q_UNUSED(Cuantas);
    const auto alFallar = [this](const ado::AdoError& e) {
        return util_.DialogoError(e, {}, QStringLiteral("FORM_LOAD"));
    };
    while (!rs.Eof()) {
        // When runSteps reports failure, reading stops. The rows already added stay in the list.
        if (!suite::runSteps({[&] { filas_.push_back(leerFila(rs)); }}, alFallar)) return;
        rs.MoveNext();
    }
}

void Lib_FrmCons3::ordenar() {
    if (filas_.empty()) return;
    // The selected row is tracked by address, so its new index can be found after the reorder.
    const FilaConsulta* elegida = seleccionada_ >= 0 ? &filas_[seleccionada_] : nullptr;
    std::vector<int> orden(filas_.size());
    for (size_t i = 0; i < orden.size(); ++i) orden[i] = static_cast<int>(i);
    const int clave = sortKey_;
    const bool desc = sortOrder_ == 1;
    // A stable sort keeps rows with equal keys in their read order. A row with no cell at the key
    // sorts as empty text.
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        const QString ta = clave < filas_[a].textos.size() ? filas_[a].textos[clave] : QString();
        const QString tb = clave < filas_[b].textos.size() ? filas_[b].textos[clave] : QString();
        const int c = QString::compare(ta, tb, Qt::CaseInsensitive);
        return desc ? c > 0 : c < 0;
    });
    std::vector<FilaConsulta> nuevas;
    nuevas.reserve(filas_.size());
    int nuevaSel = -1;
    for (int i : orden) {
        // The addresses are compared before each move, while filas_ still holds the rows in their
        // old places.
        if (elegida == &filas_[i]) nuevaSel = static_cast<int>(nuevas.size());
        nuevas.push_back(std::move(filas_[i]));
    }
    filas_ = std::move(nuevas);
    seleccionada_ = nuevaSel;
}

void Lib_FrmCons3::ColumnClick(int columna) {
    if (columna < 0 || columna >= static_cast<int>(columnas_.size())) return;
    sortKey_ = columna;
    // Every click flips the order, whatever the column. After a load, the first click sorts
    // descending.
    sortOrder_ = sortOrder_ == 0 ? 1 : 0;
    sorted_ = true;
    ordenar();
    emit filasCambiadas();
    if (seleccionada_ >= 0) emit seleccionCambiada(seleccionada_);
}

int Lib_FrmCons3::IndiceColumna(const QString& Columna) const {
    const QString buscada = Columna.trimmed();
    for (size_t i = 0; i < columnas_.size(); ++i)
        if (equalsNoCase(columnas_[i].Text.trimmed(), buscada)) return static_cast<int>(i) + 1;
    return 0;
}

QString Lib_FrmCons3::valorEn(int fila, int columna) const {
    if (fila < 0 || fila >= static_cast<int>(filas_.size()) || columna < 1) return {};
    const QStringList& t = filas_[fila].textos;
    // Column 1 is textos[0]. A missing cell or a column of 0 gives empty text.
    return columna - 1 < t.size() ? t[columna - 1] : QString();
}

void Lib_FrmCons3::setListaCheckboxes(bool v) {
    listaCheckboxes_ = v;
    emit filasCambiadas();
}

void Lib_FrmCons3::seleccionar(int fila) {
    // An index past the end is ignored. Anything below -1 becomes -1, and an unchanged selection
    // emits nothing.
    if (fila >= static_cast<int>(filas_.size())) return;
    if (fila < -1) fila = -1;
    if (fila == seleccionada_) return;
    seleccionada_ = fila;
    emit seleccionCambiada(fila);
}

void Lib_FrmCons3::marcar(int fila, bool marcada) {
    if (fila < 0 || fila >= static_cast<int>(filas_.size())) return;
    // Nothing is emitted when the check is already in that state.
    if (filas_[fila].Checked == marcada) return;
    filas_[fila].Checked = marcada;
    emit filaCambiada(fila);
}

void Lib_FrmCons3::limpiarColumnas() {
    columnas_.clear();
    emit recargada();
}

void Lib_FrmCons3::agregarColumna(const QString& texto, double ancho) {
    ColumnaConsulta c;
    c.Text = texto;
    c.Width = ancho;
    // The new column starts where the last one ends.
    c.Left = columnas_.empty() ? 0 : columnas_.back().Left + columnas_.back().Width;
    columnas_.push_back(c);
    emit recargada();
}

void Lib_FrmCons3::agregarFila(const QString& texto, bool marcada) {
    FilaConsulta f;
    // A picker row has only its Text. The first row added becomes the selection when there was
    // none.
    f.textos << texto;
    f.Checked = marcada;
    filas_.push_back(f);
    if (seleccionada_ < 0) seleccionada_ = 0;
    emit recargada();
}

// ---------------- search boxes ----------------

void Lib_FrmCons3::CmbSearch_GotFocus(int i) {
    if (i >= 0 && i < static_cast<int>(cajas_.size())) cajaActual_ = i;
}

void Lib_FrmCons3::CmbSearch_Change(int i, const QString& texto) {
    if (i < 0 || i >= static_cast<int>(cajas_.size())) return;
    // The window is told only of a real change, but the search runs every time.
    const bool cambio = cajas_[i].Text != texto;
    cajas_[i].Text = texto;
    if (cambio) emit cajaCambiada(i);
    Busqueda(i);
}

void Lib_FrmCons3::Busqueda(int i) {
    const QString t = cajas_[i].Text.trimmed();
    for (size_t f = 0; f < filas_.size(); ++f) {
        // Box i searches textos[i], the text of column i + 1. Rows that are too short are skipped.
        if (i >= filas_[f].textos.size()) continue;
        const QString valor = filas_[f].textos[i].trimmed();
        // This is a prefix match on trimmed text. An empty box matches the first row that has the
        // cell. Finding a match emits the signal even when the row was already selected.
        if (equalsNoCase(valor.left(t.size()), t)) {
            seleccionada_ = static_cast<int>(f);
            emit seleccionCambiada(seleccionada_);  // the window also scrolls it into view
            return;
        }
    }
}

bool Lib_FrmCons3::CmbSearch_KeyDown(int i, int KeyCode) {
    switch (KeyCode) {
    case 116:  // F5
        Filtrar(i);
        return true;
    case 40: case 38: case 34: case 33:  // Down, Up, Page Down, Page Up
        emit focoALista();
        return true;
    default:
        return false;
    }
}

void Lib_FrmCons3::setAnchoCaja0(double ancho) {
    if (!cajas_.empty()) cajas_[0].Width = ancho;
    emit disposicionCambiada();
}

void Lib_FrmCons3::Filtrar(int i) {
    if (i < 0 || i >= static_cast<int>(cajas_.size())) return;
    cola_.clear();
    // The ORDER BY tail is kept as cola_ and re-added after the new condition.
    const qsizetype pOrden = indexOfNoCase(SQL, QStringLiteral("order by"));
    if (pOrden >= 0) {
        cola_ = SQL.mid(pOrden);
        base_ = SQL.left(pOrden);
    }
    const qsizetype pGrupo = indexOfNoCase(SQL, QStringLiteral("group by"));
    // GROUP BY is checked second and overrides: for "... where a group by b order by c ", base_
    // ends before "group" and cola_ is "group by b order by c ".
    if (pGrupo >= 0) {
        const QString grupo = SQL.mid(pGrupo);
        if (!grupo.trimmed().isEmpty()) cola_ = grupo;
        base_ = SQL.left(pGrupo);
    }
    if (pOrden < 0 && pGrupo < 0) base_ = SQL;

    QString prefijo;
    // The field is qualified with the table name. v_ma_articulos is checked last, so it wins when
    // both names appear.
    if (containsNoCase(base_, QStringLiteral("stk_ma_articulos."))) prefijo = QStringLiteral("stk_ma_articulos.");
    if (containsNoCase(base_, QStringLiteral("v_ma_articulos."))) prefijo = QStringLiteral("v_ma_articulos.");

    // Any "where" in the statement, in any case, makes the condition join with " and ".
    const QString union_ =
        containsNoCase(SQL, QStringLiteral("where")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    const QString campo = cajas_[i].campo;
    const QString& texto = cajas_[i].Text;
    std::optional<QString> condicion;
    // Date columns try condicionFecha first. When it gives no condition, the LIKE pattern is used
    // instead.
    if (DB_Dll::adodate(cajas_[i].tipo)) condicion = condicionFecha(db_, prefijo + campo, texto);
    if (!condicion) {
        // With CfgUsaConsultaLIKE the text may occur anywhere. Otherwise * becomes % and a final %
        // is added, so "ab*c" gives "ab%c%".
        const QString patron = CfgUsaConsultaLIKE ? QStringLiteral("%") + texto + QStringLiteral("%")
                                                  : util_.Reemplazar(texto, QStringLiteral("*"), QStringLiteral("%")) +
                                                        QStringLiteral("%");
        condicion = condicionLike(db_, prefijo + campo, patron);
    }
    // The new statement becomes SQL, so a second F5 adds its condition to the first.
    const QString nueva = base_ + union_ + *condicion + cola_;
    // The box is emptied and the window told, because the rows now come from the filtered
    // statement.
    cajas_[i].Text.clear();
    emit cajaCambiada(i);
    SQL = nueva;
    base_ = nueva;
    // primera_ is left untouched, so CmdNueva can still undo the filters.
    cargar();
}

void Lib_FrmCons3::CmdNueva_Click() {
    // Restores the first statement, dropping every filter, then puts the focus on box 0.
    SQL = primera_;
    cargar();
    cajaActual_ = 0;
    emit focoACaja(0);
}
