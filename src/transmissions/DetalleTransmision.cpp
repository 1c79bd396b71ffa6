// The detail of the selected exchange and the CONSULTAR action.
#include "startup/Sesion.h"
#include "suitelib/Text.h"
#include "transmissions/BotonesHerrabar.h"
#include "transmissions/ControlCendral.h"

void ControlCendral::MostrarDetalle(const ItemLista* /*item*/) {
    // The detail grid comes with the grid control; until then there is nothing to show.
}

void ControlCendral::ConsultarFecha() {
    const QString etiqueta = etiquetaFecha();
    AjustesConsultas& consultas = sesion_.consultas();
    consultas.gUsarMascarasConsultas = true;
    // The same file start-up writes: the name differs only in letter case,
    // which matters on a case-sensitive file system.
    consultas.gRutaMascaraConsultas =
        sesion_.utilidades().NormalizarCarpeta(sesion_.carpetaPrograma) + QStringLiteral("consultas.kvr");
    if (suite::equalsNoCase(etiqueta, QStringLiteral("FECHA"))) {
        QString actual = fecha_;
        fecha_ = sesion_.utilidades().PedirFecha(actual);
        emit fechaCambiada(fecha_);
    }
    FechaTeclaAbajo(teclas::Enter);
}
