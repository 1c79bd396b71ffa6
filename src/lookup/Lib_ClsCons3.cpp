// The lookup class: its settings, the dialog it opens and the clean-up after
// it, and the two option pickers.
#include "lookup/Lib_ClsCons3.h"

#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "startup/Configuracion.h"
#include "suitelib/Text.h"

#include <algorithm>
#include <exception>

using suite::containsNoCase;
using suite::equalsNoCase;

namespace {

// The process-wide pair of viewers that each new lookup object copies at construction; empty
// functions mean that nothing is shown.
struct Dialogos {
    std::function<void(Lib_FrmCons3&)> lista;
    std::function<void(Lib_FrmCons3Tree&)> arbol;
};

Dialogos& dialogosInstalados() {
    // A function-local static exists from first use, whatever order the static objects are
    // initialised in.
    static Dialogos dialogos;
    return dialogos;
}

// A stock colour setting: the number 0 when not configured.
QVariant nivelStock(DB_Dll& db, const QString& clave) {
    QString aux;
    const QString valor = LeerConfiguracion(db, clave, aux);
    // A blank or whitespace-only setting gives the integer 0; any other text is kept as it is, as
    // a string.
    return valor.trimmed().isEmpty() ? QVariant(0) : QVariant(valor);
}

}  // namespace

Lib_ClsCons3::Lib_ClsCons3(Sesion& sesion) : sesion_(sesion) {
    CmpsDevueltos = nuevaColeccion();
    Valores = nuevaColeccion();
    DB_Dll& db = sesion_.db();
    QString aux;
    MuestraStock = LeerConfiguracion(db, QStringLiteral("MostrarStockenConsultas"), aux);
    StkNivel1 = nivelStock(db, QStringLiteral("Stk_Nivel1"));
    StkNivel2 = nivelStock(db, QStringLiteral("Stk_Nivel2"));
    StkNivel3 = nivelStock(db, QStringLiteral("Stk_Nivel3"));
    StkNivel4 = nivelStock(db, QStringLiteral("Stk_Nivel4"));
    // Only the text SI, in any case and with surrounding spaces trimmed, turns the like-search on.
    cfgUsaConsultaLike_ =
        equalsNoCase(LeerConfiguracion(db, QStringLiteral("UsaConsultaLike"), aux).trimmed(), QStringLiteral("SI"));

    // The viewers are copied now, so a later instalarDialogos call changes only the objects
    // created after it.
    mostrarLista = dialogosInstalados().lista;
    mostrarArbol = dialogosInstalados().arbol;
}

void Lib_ClsCons3::instalarDialogos(std::function<void(Lib_FrmCons3&)> lista,
                                    std::function<void(Lib_FrmCons3Tree&)> arbol) {
    dialogosInstalados() = {std::move(lista), std::move(arbol)};
}

Lib_ClsCons3::~Lib_ClsCons3() {
    CmpsDevueltos.reset();
    Valores.reset();
}

suite::LibUtilidades& Lib_ClsCons3::util() {
    // Created lazily on first use and kept for the life of the object.
    if (!util_) util_ = std::make_unique<suite::LibUtilidades>(sesion_.ui());
    return *util_;
}

void Lib_ClsCons3::ConsultaSearch(const QString& SQL, Coleccion* CmpsDevueltosLlamador, const QString& Clave,
                                  QString* CampoBusqueda, QString* Where, const QString& SentenciaOpcional,
                                  bool TreeView, const QString& ValoresDefault) {
    QString campoPropio, wherePropio;
    // An omitted by-reference argument is bound to a local, so the rest of the method can write to
    // it without checking.
    QString& campo = CampoBusqueda ? *CampoBusqueda : campoPropio;
    QString& condicion = Where ? *Where : wherePropio;
    QString sentencia;
    // When no statement can be built, the method returns before any dialog is shown and before the
    // caller's collection is emptied.
    if (!ArmarSentencia(SQL, campo, condicion, SentenciaOpcional, sentencia)) return;

    DB_Dll& db = sesion_.db();
    // A failure of the dialog itself must not keep the caller's outputs from being settled.
    const auto mostrar = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    if (TreeView) {
        Lib_FrmCons3Tree arbol(db);
        arbol.SQL = sentencia;
        arbol.CampoDevuelto = CampoDevuelto;
        arbol.CheckBoxes = Checks;
        Valores.reset();
        arbol.Form_Load();
        // A load the operator aborted leaves the lookup as a cancel does.
        if (!arbol.oculto())
            mostrar([&] {
                if (mostrarArbol) mostrarArbol(arbol);
            });
        // Results are copied back whether the dialog accepted, cancelled or threw. Checks applies
        // to a single lookup and is reset after every one.
        ValorDevuelto = arbol.ValorDevuelto;
        Valores = arbol.Valores;
        Checks = false;
        arbol.Form_Unload();
    } else {
        Lib_FrmCons3 lista(db, sesion_.carpetaPrograma);
        lista.StkNivel1 = StkNivel1;
        lista.StkNivel2 = StkNivel2;
        lista.StkNivel3 = StkNivel3;
        lista.StkNivel4 = StkNivel4;
        lista.MuestraStock = MuestraStock;
        lista.CfgUsaConsultaLIKE = cfgUsaConsultaLike_;
        // The list sorts itself only when the statement has no ORDER BY of its own; the built
        // statements add one whenever a search column is known.
        lista.OrdenarPorLwv = !containsNoCase(sentencia, QStringLiteral("ORDER BY"));
        lista.FiltroInicial = Clave;
        lista.CampoBusqueda = campo;
        lista.SQL = sentencia;
        lista.gConnString = gConnString;
        lista.CampoDevuelto = CampoDevuelto;
        lista.CheckBoxes = Checks;
        lista.UsaCantidades = UsaCantidades;
        lista.ValoresDefault = ValoresDefault;
        Valores.reset();
        Cantidades.reset();
        // The list gets the caller's collection when one was passed, and a default Coleccion
        // otherwise.
        lista.CmpsDevueltos = CmpsDevueltosLlamador ? *CmpsDevueltosLlamador : Coleccion();
        lista.Valores.reset();
        lista.Cantidades.reset();
        lista.Form_Load();
        mostrar([&] {
            if (mostrarLista) mostrarLista(lista);
        });
        Checks = false;
        Valores = lista.Valores;
        Cantidades = lista.Cantidades;
        ValorDevuelto = lista.ValorDevuelto;
        // The list's own fields are cleared before Form_Unload, once the results have been copied
        // out.
        lista.CampoDevuelto.clear();
        lista.Valores.reset();
        lista.Cantidades.reset();
        lista.Form_Unload();
    }

    CampoDevuelto.clear();
    // The caller's collection is emptied item by item and its handle reset, so the caller finds it
    // null after every lookup that got past ArmarSentencia.
    if (CmpsDevueltosLlamador && *CmpsDevueltosLlamador) {
        QVariantList& c = **CmpsDevueltosLlamador;
        while (!c.isEmpty()) c.removeFirst();
        CmpsDevueltosLlamador->reset();
    }
}

QString Lib_ClsCons3::CheckOpciones(const QString& Titulo, Coleccion* CmpsDevueltosLlamador, const QVariantList& Opc) {
    Q_UNUSED(CmpsDevueltosLlamador);
    return opciones(Titulo, Opc, true);
}

QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QVariantList& Opc) { return opciones(Titulo, Opc, false); }

QString Lib_ClsCons3::opciones(const QString& Titulo, const QVariantList& Opc, bool conChecks) {
    QVariantList lista = Opc;
    // A single option that is itself a list or string list is unwrapped; Opc = [["a","b"]] is
    // treated as the two options a and b.
    if (Opc.size() == 1 && (Opc[0].typeId() == QMetaType::QVariantList || Opc[0].typeId() == QMetaType::QStringList))
        lista = Opc[0].toList();

    QString resultado;
    try {
        Lib_FrmCons3 frm(sesion_.db(), sesion_.carpetaPrograma);
        frm.Form_Load();
        frm.Caption = Titulo;
        frm.CmdNuevaVisible = false;
        frm.OrdenarPorLwv = true;
        // The picker has no statement and no connection: its rows come only from the options added
        // below.
        frm.SQL.clear();
        frm.gConnString.clear();
        frm.CampoDevuelto = Titulo;
        frm.CheckBoxes = conChecks;
        frm.setListaCheckboxes(conChecks);

        frm.setAnchoCaja0(frm.ListView1.Width);
        frm.limpiarColumnas();
        frm.agregarColumna(Titulo, frm.ListView1.Width);
        qsizetype largo = Titulo.size();
        for (const QVariant& v : lista) {
            const QString opcion = v.toString();
            if (conChecks)
                frm.agregarFila(opcion.mid(1), opcion.startsWith(QLatin1Char('1')));
            else
                frm.agregarFila(opcion);
            // largo counts the whole option, including a check's state character.
            largo = std::max(largo, opcion.size());
        }
        // Never so narrow that the two buttons cannot stand side by side.
        const double minimo = 2 * Lib_FrmCons3::kAnchoBoton + 400 + Lib_FrmCons3::kBordeAncho;
        // The width is 120 twips per character of the longest text, never below the minimum; 30
        // characters give 3600 twips, which is then capped at the screen width.
        const double ancho = std::max(120.0 * static_cast<double>(largo), minimo);
        frm.ventana.Width = ancho >= frm.anchoPantalla ? frm.anchoPantalla : ancho;
        frm.Form_Resize();
        try {
            if (mostrarLista) mostrarLista(frm);
        } catch (const std::exception&) {
        }
        // The check picker leaves its result in Valores and returns the empty text; the menu
        // returns the picked row's value as text.
        if (conChecks)
            Valores = frm.Valores;
        else
            resultado = frm.ValorDevuelto.toString();
        frm.Form_Unload();
    } catch (const std::exception&) {
    }
    return resultado;
}

void instalarConsultas(Sesion& sesion) {
    // The factory creates a fresh Lib_ClsCons3 over the session it is called with.
    sesion.fabricaConsultas = [](Sesion& s) -> std::unique_ptr<AjustesConsultas> {
        return std::make_unique<Lib_ClsCons3>(s);
    };
}
