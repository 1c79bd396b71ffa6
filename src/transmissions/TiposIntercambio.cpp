/*
 * Holds the four exchange kinds in one static table built on the first call, and looks them up by
 * TIPO letter or by list label. The lookups skip the reception entry and fall back to it, so any
 * unknown letter or label, including "E" or an empty one, resolves to reception.
 */
#include "transmissions/TiposIntercambio.h"

#include "suitelib/Text.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSinEfecto = QStringLiteral("Esta acción posiblemente no causará ningún efecto sobre los registros afectados.");
const QString kEnviados = QStringLiteral("registros_enviados");
const QString kRecibidos = QStringLiteral("registros_recibidos");
const QString kEnvio = QStringLiteral("responsable_envio");
const QString kRecepcion = QStringLiteral("responsable_recepcion");

}  // namespace

const std::array<TipoIntercambio, 4>& tiposIntercambio() {
    // A function-local static, so the returned references stay valid for the whole program.
    static const std::array<TipoIntercambio, 4> tipos{{
        {QStringLiteral("T"), QStringLiteral("Transmisión"), kEnviados, kEnvio,
         QStringLiteral("Está seguro que desea eliminar la transmisión de datos seleccionada?"), QStringLiteral("T")},
        {QStringLiteral("R"), QStringLiteral("ReTransmisión"), kEnviados, kEnvio,
         QStringLiteral("Está seguro que desea eliminar la ReTransmisión de datos seleccionada?") + kCrLf + kSinEfecto,
         QStringLiteral("R")},
        {QStringLiteral("M"), QStringLiteral("Maestros"), kRecibidos, kRecepcion,
         QStringLiteral("Está seguro que desea eliminar la Transmisión de Maestros seleccionada?") + kCrLf + kSinEfecto,
         QStringLiteral("M")},
        {QStringLiteral("E"), QStringLiteral("Recepción"), kRecibidos, kRecepcion,
         QStringLiteral("Está seguro que desea eliminar la recepción de datos seleccionada?"), QString()},
    }};
    return tipos;
}

// Index 3 depends on the table's order, with reception last.
const TipoIntercambio& tipoRecepcion() { return tiposIntercambio()[3]; }

const TipoIntercambio& tipoPorLetra(const QString& letra) {
    for (const TipoIntercambio& t : tiposIntercambio())
        if (!t.recepcion() && suite::equalsNoCase(letra, t.letra)) return t;
    return tipoRecepcion();
}

const TipoIntercambio& tipoPorEtiqueta(const QString& etiqueta) {
    for (const TipoIntercambio& t : tiposIntercambio())
        if (!t.recepcion() && suite::equalsNoCase(etiqueta, t.etiqueta)) return t;
    return tipoRecepcion();
}
