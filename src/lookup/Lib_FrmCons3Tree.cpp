/*
 * Turns the rows of SQL into a code tree and carries it through selection, checks, search and
 * accept. Nodes live in nodos_ by index with the root first, and porClave_ maps each case-folded
 * key to its index. Form_Load resets both and calls ArmarTreeVAutomatico, which reads every row
 * and hangs each one under the node whose key is the longest that begins its own. The search box
 * selects by prefix or, on F5, narrows SQL at the database and loads again. Accept fills
 * ValorDevuelto or Valores according to CampoDevuelto; accept and cancel both end in the ocultar
 * signal.
 */
#include "lookup/Lib_FrmCons3Tree.h"

#include "ado/Recordset.h"
#include "lookup/CondicionFiltro.h"
#include "database/DB_Dll.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"

#include <utility>

using suite::containsNoCase;
using suite::equalsNoCase;
using suite::indexOfNoCase;

namespace {

constexpr long kClaveRepetida = 35602;  // the key is already in the tree's collection

// Because keys are case-folded, codes "ab" and "AB" fall on the same entry, and the second one
// counts as repeated.
QString plegada(const QString& key) { return key.toCaseFolded(); }

}  // namespace

Lib_FrmCons3Tree::Lib_FrmCons3Tree(DB_Dll& db, QObject* parent) : QObject(parent), db_(db), util_(db.ui()) {}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

void Lib_FrmCons3Tree::Form_Load() {
    oculto_ = false;
    cancelado_ = false;
    bool armado = true;
    // The steps run in order: a fresh Valores, an empty tree, the checkbox mode copied from
    // CheckBoxes, then the build. Any AdoError goes to the error dialog.
    const bool seguir = suite::runSteps(
        {
            [&] { Valores = nuevaColeccion(); },
            [&] {
                nodos_.clear();
                porClave_.clear();
                seleccionado_ = -1;
            },
            [&] { treeCheckboxes_ = CheckBoxes; },
            [&] { armado = ArmarTreeVAutomatico(); },
        },
        [this](const ado::AdoError& e) { return util_.DialogoError(e, {}, QStringLiteral("FORM_LOAD")); });
    // An aborted step or a failed build leaves through CmdCancelar_Click, so the caller sees a
    // cancel.
    if (!seguir || !armado) CmdCancelar_Click();
}

bool Lib_FrmCons3Tree::ArmarTreeVAutomatico() {
    Repetidos repetidos;
    const bool seguir = suite::runSteps(
        {[&] {
            armar(repetidos);
            // One report for all of them: the rows are already in memory, and
            // the operator's answer holds for every repeated code alike.
            if (repetidos.cuantos > 0)
                throw ado::AdoError(kClaveRepetida, QStringLiteral("La clave no es única en la colección"));
        }},
        [&](const ado::AdoError& e) {
            QString extra;
            if (e.Number() == kClaveRepetida && repetidos.cuantos > 0)
                extra = QStringLiteral("Filas con código repetido: %1 (la primera con el código %2)")
                            .arg(repetidos.cuantos)
                            .arg(repetidos.primero);
            return util_.DialogoError(e, extra, QStringLiteral("ArmarTreeVAutomatico"));
        });
    // The window reloads whatever was built, even after an error; the selection is announced only
    // on success.
    emit recargado();
    if (seguir) emit seleccionCambiada(seleccionado_);
    return seguir;
}

// Builds the whole tree again from the statement; a row whose code is already
// in the tree is left out and counted.
void Lib_FrmCons3Tree::armar(Repetidos& repetidos) {
    repetidos = {};
    nodos_.clear();
    porClave_.clear();
    NodoConsulta raiz;
    // Every key is "A" plus the code, so the root's key begins all of them and makes the root the
    // parent of last resort.
    raiz.Key = QStringLiteral("A");
    raiz.Text = QStringLiteral("Consulta...");
    raiz.Expanded = true;
    nodos_.push_back(raiz);
    porClave_.insert(plegada(raiz.Key), 0);
    seleccionado_ = 0;

    // All rows are read first; the tree is built from memory.
    std::vector<std::pair<QString, QString>> filas;
    ado::Recordset rs;
    db_.AbrirRecordset(SQL, rs, &db_.gCnn(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    if (rs.State() != ado::adStateClosed) {
        for (; !rs.Eof(); rs.MoveNext()) {
            // Field 0 is the code and field 1, when present, is the description. Nulls become
            // empty text and both are trimmed.
            const QString codigo = suite::displayText(util_.NullSafe(rs.Fields(0).Value())).trimmed();
            const QString descripcion =
                rs.FieldCount() > 1 ? suite::displayText(util_.NullSafe(rs.Fields(1).Value())).trimmed() : QString();
            filas.emplace_back(codigo, descripcion);
        }
        db_.CierraRecordset(rs);
    }
    for (const auto& [codigo, descripcion] : filas) {
        if (agregarNodo(codigo, descripcion)) continue;
        // Only the first repeated code is kept; it is taken when the count goes from 0 to 1.
        if (repetidos.cuantos++ == 0) repetidos.primero = codigo;
    }
}

bool Lib_FrmCons3Tree::agregarNodo(const QString& codigo, const QString& descripcion) {
    NodoConsulta nodo;
    nodo.Key = QStringLiteral("A") + codigo;
    nodo.Text = codigo + QStringLiteral(" - ") + descripcion;
    const QString clave = plegada(nodo.Key);
    if (porClave_.contains(clave)) return false;
    // The parent: the node with the longest key that begins the new key (the root always does).
    int padre = 0;
    // Beginnings of the key are tried from longest to shortest. With codes 1, 10, 101 and 2 in
    // that order, A101 finds A10, A10 finds A1, and A2 finds only A. A code read before its prefix
    // code therefore hangs higher up.
    for (qsizetype largo = clave.size() - 1; largo >= 1; --largo) {
        const auto it = porClave_.constFind(clave.left(largo));
        if (it != porClave_.constEnd()) {
            padre = it.value();
            break;
        }
    }
    nodo.Parent = padre;
    const int indice = static_cast<int>(nodos_.size());
    nodos_.push_back(nodo);
    // Nodes are only appended or cleared, so the indexes in hijos and porClave_ stay valid.
    nodos_[padre].hijos.push_back(indice);
    porClave_.insert(clave, indice);
    return true;
}

QString Lib_FrmCons3Tree::codigoDe(int nodo) const {
    if (nodo < 0 || nodo >= static_cast<int>(nodos_.size())) return {};
    // The root's code is empty, because its key is just "A".
    return nodos_[nodo].Key.mid(1);
}

int Lib_FrmCons3Tree::indiceDe(const QString& key) const { return porClave_.value(plegada(key), -1); }

void Lib_FrmCons3Tree::seleccionar(int nodo) {
    // -1 clears the selection. Selecting the same node again sends no signal.
    if (nodo < -1 || nodo >= static_cast<int>(nodos_.size()) || nodo == seleccionado_) return;
    seleccionado_ = nodo;
    emit seleccionCambiada(nodo);
}

void Lib_FrmCons3Tree::TreeV_NodeCheck(int nodo, bool marcado) {
    if (nodo < 0 || nodo >= static_cast<int>(nodos_.size())) return;
    nodos_[nodo].Checked = marcado;
    // The node's own flag is set in either mode; its subtree follows only in checkbox mode.
    if (treeCheckboxes_) marcarHijos(nodo, 1);
    emit nodosCambiados();
}

// Each level copies its parent's state, down to six levels below the node checked.
void Lib_FrmCons3Tree::marcarHijos(int nodo, int nivel) {
    for (int hijo : nodos_[nodo].hijos) {
        nodos_[hijo].Checked = nodos_[nodo].Checked;
        if (nivel < 6) marcarHijos(hijo, nivel + 1);
    }
}

void Lib_FrmCons3Tree::CmbSearch_Change(const QString& texto) {
    if (textoCaja_ != texto) {
        textoCaja_ = texto;
        emit cajaCambiada();
    }
    // The root is no row of the statement: the search starts after it.
    for (size_t i = 1; i < nodos_.size(); ++i) {
        const QString& t = nodos_[i].Text;
        // Text is "code - description", so it is split at the first hyphen. Text with no hyphen is
        // all code.
        const qsizetype guion = t.indexOf(QLatin1Char('-'));
        const QString codigo = (guion < 0 ? t : t.left(guion)).trimmed();
        const QString descripcion = guion < 0 ? QString() : t.mid(guion + 1).trimmed();
        // A match is a case-insensitive prefix of the code or of a non-empty description. The
        // first match in index order wins and is announced even if it was already selected.
        if (equalsNoCase(codigo.left(texto.size()), texto) ||
            (!descripcion.isEmpty() && equalsNoCase(descripcion.left(texto.size()), texto))) {
            // The window scrolls the selected node into view, opening its ancestors.
            for (int p = nodos_[i].Parent; p >= 0; p = nodos_[p].Parent) nodos_[p].Expanded = true;
            seleccionado_ = static_cast<int>(i);
            emit seleccionCambiada(seleccionado_);
            return;
        }
    }
}

bool Lib_FrmCons3Tree::CmbSearch_KeyDown(int KeyCode) {
    switch (KeyCode) {
    // These are the codes that codigoTeclaSuite produces; F5 is 112 + 4.
    case 116:  // F5
        Filtrar();
        return true;
    case 40: case 38: case 34: case 33:  // Down, Up, Page Down, Page Up
        emit focoAlArbol();
        return true;
    default:
        return false;
    }
}

void Lib_FrmCons3Tree::Filtrar() {
    campoCaja_ = QStringLiteral("Descripcion");
    cola_.clear();
    // The condition must come before ORDER BY, so the statement is split at its first "order by".
    // For example, "select c, d from t order by c" becomes "select c, d from t where <condition>
    // order by c". The condition is the one condicionLike builds on Descripcion, with the text
    // between percent signs.
    const qsizetype pOrden = indexOfNoCase(SQL, QStringLiteral("order by"));
    if (pOrden >= 0) {
        cola_ = SQL.mid(pOrden);
        base_ = SQL.left(pOrden);
    } else {
        base_ = SQL;
    }
    const QString union_ =
        containsNoCase(SQL, QStringLiteral("where")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    const QString nueva = base_ + union_ +
                          condicionLike(db_, campoCaja_, QStringLiteral("%") + textoCaja_ + QStringLiteral("%")) + cola_;
    textoCaja_.clear();
    emit cajaCambiada();
    // SQL itself is replaced, so each further F5 adds one more condition joined with " and ".
    SQL = nueva;
    base_ = nueva;
    Form_Load();
}

void Lib_FrmCons3Tree::CmdNueva_Click() {
    // The same statement is read again; an abort at this point leaves as a cancel.
    if (!ArmarTreeVAutomatico()) CmdCancelar_Click();
}

QVariant Lib_FrmCons3Tree::buscarValor(const QString& tabla, const QString& codigo, const QString& campo,
                                        bool& hallado) {
    ado::Recordset rs;
    hallado = db_.ExisteEnTabla(tabla, codigo, campo, &rs);
    QVariant valor = QString();
    // The value comes from the field named by CampoDevuelto in the row that ExisteEnTabla found.
    // It is an empty string when no row was found.
    if (hallado) valor = util_.NullSafe(rs.Fields(CampoDevuelto).Value());
    if (rs.State() != ado::adStateClosed) db_.CierraRecordset(rs);
    return valor;
}

void Lib_FrmCons3Tree::aceptar() {
    const bool familia = equalsNoCase(CampoDevuelto, QStringLiteral("IDFAMILIA"));
    const bool posicion = equalsNoCase(CampoDevuelto, QStringLiteral("IDPOSICION"));
    const bool codigo = equalsNoCase(CampoDevuelto, QStringLiteral("CODIGO"));
    bool hallado = false;
    // In checkbox mode, each checked node in index order adds to Valores. Family and code lookups
    // add the code itself; positions are added only when MA_POSICIONES has them. Any other
    // CampoDevuelto adds nothing.
    if (treeCheckboxes_) {
        if (!Valores) Valores = nuevaColeccion();
        for (size_t i = 0; i < nodos_.size(); ++i) {
            if (!nodos_[i].Checked) continue;
            const QString c = codigoDe(static_cast<int>(i));
            if (familia || codigo) {
                Valores->append(c.trimmed());
            } else if (posicion) {
                const QVariant v = buscarValor(QStringLiteral("MA_POSICIONES"), c, QStringLiteral("IDPOSICION"), hallado);
                if (hallado) Valores->append(v);
            }
        }
        return;
    }
    if (seleccionado_ < 0) return;
    const QString c = codigoDe(seleccionado_);
    if (familia) {
        // With a single node, the code is looked up according to the kind of value requested. A
        // code not found in TA_CCOSTO is tried in MA_CUENTAS. Not found gives an empty string, and
        // any other CampoDevuelto leaves ValorDevuelto unchanged.
        ValorDevuelto = buscarValor(QStringLiteral("@admin_V_TA_FAMILIAS"), c, QStringLiteral("IDFAMILIA"), hallado);
    } else if (posicion) {
        ValorDevuelto = buscarValor(QStringLiteral("MA_POSICIONES"), c, QStringLiteral("IDPOSICION"), hallado);
    } else if (codigo) {
        QVariant v = buscarValor(QStringLiteral("TA_CCOSTO"), c, QStringLiteral("CODIGO"), hallado);
        if (!hallado) v = buscarValor(QStringLiteral("MA_CUENTAS"), c, QStringLiteral("CODIGO"), hallado);
        ValorDevuelto = v;
    }
}

void Lib_FrmCons3Tree::CmdAceptar_Click() {
    const bool seguir = suite::runSteps(
        {[this] { aceptar(); }},
        [this](const ado::AdoError& e) { return util_.DialogoError(e, {}, QStringLiteral("CmdAceptar_Click")); });
    // An error in aceptar leaves the dialog shown.
    if (!seguir) return;
    ocultarse();
}

void Lib_FrmCons3Tree::CmdCancelar_Click() {
    // cancelado_ distinguishes this hide from an accept; all outputs are emptied.
    cancelado_ = true;
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    ocultarse();
}

void Lib_FrmCons3Tree::ocultarse() {
    oculto_ = true;
    emit ocultar();
}

void Lib_FrmCons3Tree::Form_Unload() {
    nodos_.clear();
    porClave_.clear();
    seleccionado_ = -1;
    // recargado lets the window mirror the now empty tree.
    emit recargado();
}
