/*
 * Turns command-line arguments into one run of the suite's lookup. leerPedido parses them into a
 * Pedido. consultaDesdeLinea opens a Sesion from the parameter string and replaces the lookup
 * object's mostrarList and mostrarArbol hooks with ones that show the dialogs modally and record
 * whether one showed and was cancelled. It then calls ConsultaSearch and prints what was picked.
 * The local programarCaptura arms the same kind of screenshot timers as the window's, on the
 * dialog.
 */
#include "ConsultaDesdeLinea.h"

#include "lookup/DialogoFrmCons3.h"
#include "lookup/DialogoFrmCons3Tree.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suitelib/QtInteraction.h"

#include <QComboBox>
#include <QDialog>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

namespace {

struct Pedido {
    QString tabla;
    QString campo;
    bool arbol = false;
    bool checks = false;
    QString parametros;
};

void imprimir(const QString& linea) {
    std::fputs((linea + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
}

void uso() {
    std::fputs("Uso: cendral --consulta TABLA [--campo CAMPO] [--arbol] [--checks] [\"@Server=...;@DbName=...;\"]\n"
               "  TABLA: tabla, vista o sentencia SELECT completa (para el árbol: código y descripción).\n",
               stderr);
}

// Returns nullopt when no argument is --consulta, so the caller goes on to the window; argument 0
// is the program and is skipped. Flags may come in any order, and a repeated one keeps its last
// value. Every other word is joined with single blanks into parametros: `--consulta CLIENTES
// @Server=a; @DbName=b;` gives tabla CLIENTES and parametros "@Server=a; @DbName=b;".
std::optional<Pedido> leerPedido(const QStringList& argumentos, bool& error) {
    error = false;
    if (!argumentos.contains(QStringLiteral("--consulta"))) return std::nullopt;
    Pedido p;
    QStringList resto;
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        if (a == QLatin1String("--consulta") || a == QLatin1String("--campo")) {
            // A flag with no value after it is a usage error; the partial Pedido is returned with
            // error set.
            if (i + 1 >= argumentos.size()) {
                error = true;
                return p;
            }
            (a == QLatin1String("--consulta") ? p.tabla : p.campo) = argumentos[++i];
        } else if (a == QLatin1String("--arbol")) {
            p.arbol = true;
        } else if (a == QLatin1String("--checks")) {
            p.checks = true;
        } else {
            resto << a;
        }
    }
    p.parametros = resto.join(QLatin1Char(' '));
    error = p.tabla.trimmed().isEmpty();
    return p;
}

// What a window would return from a tree of that statement.
QString campoDeArbol(const QString& sentencia) {
    // Checked in this order, so a statement naming both tables returns IDFAMILIA; matching ignores
    // case.
    if (sentencia.contains(QLatin1String("FAMILIAS"), Qt::CaseInsensitive)) return QStringLiteral("IDFAMILIA");
    if (sentencia.contains(QLatin1String("POSICIONES"), Qt::CaseInsensitive)) return QStringLiteral("IDPOSICION");
    return QStringLiteral("CODIGO");
}

// With CENDRAL_CAPTURA set: type the search text, save the image, cancel.
void programarCaptura(QDialog& dialogo, QComboBox* caja) {
    const QString archivo = qEnvironmentVariable("CENDRAL_CAPTURA");
    if (archivo.isEmpty()) return;
    const QString buscar = qEnvironmentVariable("CENDRAL_CAPTURA_BUSCAR");
    QTimer::singleShot(300, &dialogo, [caja, buscar] {
        if (caja && !buscar.isEmpty()) {
            caja->setFocus();
            caja->setEditText(buscar);
        }
    });
    QTimer::singleShot(900, &dialogo, [&dialogo, archivo] {
        if (!dialogo.grab().save(archivo)) std::fprintf(stderr, "No se pudo guardar %s\n", qPrintable(archivo));
        dialogo.reject();
    });
}

}  // namespace

std::optional<int> consultaDesdeLinea(const QStringList& argumentos) {
    bool error = false;
    const std::optional<Pedido> pedido = leerPedido(argumentos, error);
    if (!pedido) return std::nullopt;
    if (error) {
        uso();
        return 2;
    }

    suite::QtInteraction ui;
    Sesion sesion(ui);
    instalarConsultas(sesion);
    QString conexion;
    if (IniciarSesion(sesion, pedido->parametros, conexion, 3) == ResultadoInicio::Terminar) return 1;
    auto* consultas = dynamic_cast<Lib_ClsCons3*>(&sesion.consultas());
    if (!consultas) return 1;
    consultas->gConnString = sesion.db().gConnString;

    bool mostrado = false;
    bool cancelado = false;
    // Both hooks capture the locals by reference, so they are valid only while this function runs.
    consultas->mostrarLista = [&](Lib_FrmCons3& f) {
        mostrado = true;
        // Without --campo the picked value is the row's first column.
        if (f.CampoDevuelto.trimmed().isEmpty() && !f.columnas().empty()) f.CampoDevuelto = f.columnas().front().Text;
        DialogoFrmCons3 dialogo(f);
        programarCaptura(dialogo, dialogo.CmbSearch(0));
        cancelado = dialogo.exec() == QDialog::Rejected;
    };
    consultas->mostrarArbol = [&](Lib_FrmCons3Tree& f) {
        mostrado = true;
        DialogoFrmCons3Tree dialogo(f);
        programarCaptura(dialogo, dialogo.CmbSearch());
        cancelado = dialogo.exec() == QDialog::Rejected;
    };
    consultas->CampoDevuelto = pedido->campo;
    // Only a tree with no --campo gets its field from campoDeArbol; a list with none takes its
    // first column in the hook above.
    if (pedido->arbol && pedido->campo.isEmpty()) consultas->CampoDevuelto = campoDeArbol(pedido->tabla);
    consultas->Checks = pedido->checks;
    consultas->ConsultaSearch(pedido->tabla, nullptr, {}, nullptr, nullptr, {}, pedido->arbol);

    // mostrado stays false when ConsultaSearch showed no dialog, which is the "nothing to pick"
    // case of exit status 1.
    if (!mostrado || cancelado) return 1;
    if (pedido->checks) {
        for (const QString& v : textosDe(consultas->Valores)) imprimir(v);
    } else {
        imprimir(consultas->ValorDevuelto.toString());
    }
    return 0;
}
