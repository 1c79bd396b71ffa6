/*
 * Runs the reception check from the main window. Verificar asks about the day, binds the session's
 * progress window to verificarRecepciones as its Avance, and groups the differing rows by
 * reception for the result window. When there is nothing to list, it tells the operator instead.
 * Elegir finds a chosen reception in ControlCendral's list, reloading the list for the reception's
 * date when it is absent, and selects it. Both work only through control_, its session and its
 * signals.
 */
#include "transmissions/VerificacionVentana.h"

#include "startup/Sesion.h"
#include "suitelib/Text.h"
#include "transmissions/Cantidades.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/TiposIntercambio.h"

#include <QSignalBlocker>

namespace verificacion {

namespace {

const QString kFormatoDia = QStringLiteral("dd/MM/yyyy");

QString nRecepciones(long n) { return cantidad(n, "recepción", "recepciones"); }

// "5002", "5002.0" and " 5002" are one reception.
bool mismoNumero(const QString& a, const QString& b) {
    // Numbers compare by value, so "5002.0" equals " 5002". If either side is not a number, the
    // trimmed texts are compared ignoring case.
    bool okA = false, okB = false;
    const double na = a.trimmed().toDouble(&okA);
    const double nb = b.trimmed().toDouble(&okB);
    if (okA && okB) return na == nb;
    return suite::equalsNoCase(a.trimmed(), b.trimmed());
}

// The index in the list's load order of reception `codigo`; -1 when not listed.
int indiceEnLista(const ControlCendral& control, const QString& codigo) {
    const QString etiqueta = tipoRecepcion().etiqueta;
    const auto& items = control.items();
    // Only reception entries are matched, so a transmission with the same number is never picked.
    // The first match wins.
    for (size_t i = 0; i < items.size(); ++i)
        if (suite::equalsNoCase(items[i].tipo(), etiqueta) && mismoNumero(items[i].codigo(), codigo))
            return static_cast<int>(i);
    return -1;
}

}  // namespace

QString VerificacionLista::resumen() const {
    const QString donde = dia ? QStringLiteral(" del ") + dia->toString(kFormatoDia) : QString();
    const long con = static_cast<long>(recepciones.size());
    // For example, with revisadas 500, total 1200 and 3 receptions in the list, a stopped check
    // reports 500 of 1200 revisadas with 3 con diferencias. An unstopped one reports 3 of 1200.
    if (detenida)
        return QStringLiteral("Verificación detenida: %1 de %2%3 revisadas; %4 con diferencias.")
            .arg(miles(revisadas), nRecepciones(total), donde, miles(con));
    return QStringLiteral("%1 de %2%3 con diferencias.").arg(miles(con), nRecepciones(total), donde);
}

std::vector<RecepcionConDiferencias> agruparPorRecepcion(const std::vector<FilaDiferente>& filas) {
    std::vector<RecepcionConDiferencias> r;
    for (const FilaDiferente& f : filas) {
        // The rows come grouped by reception.
        if (r.empty() || r.back().recepcion != f.recepcion) r.push_back({f.recepcion, f.fecha, {}, 0});
        RecepcionConDiferencias& rec = r.back();
        ++rec.filas;
        // Tables are kept once each, ignoring case, in their first spelling.
        if (!rec.tablas.contains(f.tabla, Qt::CaseInsensitive)) rec.tablas << f.tabla;
    }
    return r;
}

std::optional<VerificacionLista> VerificacionVentana::Verificar(long porConsulta) {
    Sesion& sesion = control_.sesion();
    suite::Interaction& ui = sesion.ui();
    VerificacionLista lista;

    // Only a date that parses prompts the question. Otherwise the period stays open and the whole
    // list is checked.
    if (const auto dia = suite::parseDate(control_.fecha())) {
        const QString texto = dia->date().toString(kFormatoDia);
        const int respuesta = ui.messageBox(QStringLiteral("¿Verificar sólo las recepciones del %1?\r\n"
                                                           "Sí: las de ese día. No: todas las de la lista sin fecha.")
                                                .arg(texto),
                                            suite::vbYesNoCancel + suite::vbQuestion, titulo());
        // Cancel ends without checking anything. No leaves dia empty, which means the whole list.
        if (respuesta == suite::vbCancel) return std::nullopt;
        if (respuesta == suite::vbYes) lista.dia = dia->date();
    }
    // Both ends on the same day give "FECHA >= day AND FECHA < day+1", so the whole day is covered
    // at any stored time.
    Periodo periodo;
    periodo.desde = lista.dia;
    periodo.hasta = lista.dia;

    emit control_.cursorEspera();
    suite::LibProgreso& progreso = sesion.progreso();
    progreso.Abrir(QStringLiteral("Verificando recepciones..."));
    // The callback reads the stop button. verificarRecepciones calls it before the first group and
    // after each one.
    const Avance avance = [&](long revisadas, long total) {
        bool parar = false;
        progreso.Actualizar(parar, QStringLiteral("Verificando recepciones"),
                            QStringLiteral("%1 de %2").arg(miles(revisadas), nRecepciones(total)));
        return parar;
    };
    const std::optional<Resultado> r = verificarRecepciones(sesion.db(), periodo, avance, porConsulta);
    // Closed and the cursor restored before any message box, on failure as well as success.
    progreso.Cerrar();
    emit control_.cursorNormal();

    if (!r) {
        // The database layer has said why.
        ui.messageBox(QStringLiteral("No se pudo completar la verificación de las recepciones."),
                      suite::vbOKOnly + suite::vbExclamation, titulo());
        return std::nullopt;
    }
    lista.revisadas = r->recepciones;
    lista.total = r->delPeriodo;
    lista.detenida = r->detenida;
    lista.recepciones = agruparPorRecepcion(r->filas);
    if (!lista.recepciones.empty()) return lista;

    const QString donde = lista.dia ? QStringLiteral(" del ") + lista.dia->toString(kFormatoDia) : QString();
    QString texto;
    // The message is chosen in order: stopped first, then no receptions, one, or many.
    if (lista.detenida)
        texto = QStringLiteral("Verificación detenida: se revisaron %1 de %2%3, sin diferencias hasta ahí.")
                    .arg(miles(lista.revisadas), nRecepciones(lista.total), donde);
    else if (lista.total == 0)
        texto = QStringLiteral("No hay recepciones que verificar%1.").arg(donde);
    else if (lista.total == 1)
        texto = QStringLiteral("No hay diferencias: la recepción verificada%1 coincide con lo que informó su emisor.")
                    .arg(donde);
    else
        texto = QStringLiteral("No hay diferencias: las %1 recepciones verificadas%2 coinciden con lo que informaron "
                               "sus emisores.")
                    .arg(miles(lista.total), donde);
    ui.messageBox(texto, suite::vbOKOnly + suite::vbInformation, titulo());
    return std::nullopt;
}

bool VerificacionVentana::Elegir(const RecepcionConDiferencias& r) {
    int indice = indiceEnLista(control_, r.recepcion);
    // The list is reloaded only when the reception's date parses; otherwise the reception goes
    // straight to the not-found message.
    if (indice < 0 && suite::parseDate(r.fecha)) {
        // The list shows another day (or nothing yet): it is loaded for the
        // reception's day, as F9 would. Quietly: the load would show its
        // first exchange, and a warning about another reception.
        {
            // Silences control_'s signals during the reload. The date and state signals are then
            // emitted once by hand, after the blocker's scope ends.
            const QSignalBlocker callado(&control_);
            control_.setFecha(r.fecha);
            control_.CargarTransmisiones();
        }
        emit control_.fechaCambiada(control_.fecha());
        emit control_.estadoCambiado(control_.textoEstado());
        indice = indiceEnLista(control_, r.recepcion);
        // If the reception is still absent, the views are refreshed to the reloaded list before
        // the message.
        if (indice < 0) emit control_.listaCambiada();
    }
    if (indice < 0) {
        control_.sesion().ui().messageBox(
            QStringLiteral("La recepción %1 ya no está en la lista de intercambios.").arg(r.recepcion),
            suite::vbOKOnly + suite::vbInformation, titulo());
        return false;
    }
    // Selection, then refresh, then focus, so the detail opens for the reception now selected.
    control_.Seleccionar(indice);
    emit control_.listaCambiada();
    // As the operator moving to it: the detail, unless it is the one shown.
    control_.ListaRecibeFoco();
    return true;
}

}  // namespace verificacion
