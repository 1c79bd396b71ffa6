// cendral-cli auditoria [--desde DD/MM/AAAA] [--hasta DD/MM/AAAA]
#include "app/cli/Comando.h"
#include "suitelib/Text.h"
#include "transmissions/Auditoria.h"

namespace cli {

namespace {

// Every message this command writes on standard error starts with this prefix.
const QString kQuien = QStringLiteral("cendral-cli auditoria");

// Leaves `dia` empty and returns true when the option is absent, so a missing bound means no limit
// on that side. On a value `suite::parseDate` rejects, it writes the reason and returns false. On
// success only the date part is kept, so the time of day plays no part in the filter.
bool leerDia(Contexto& ctx, const QString& opcion, std::optional<QDate>& dia) {
    if (!ctx.args.tiene(opcion)) return true;
    const QString texto = ctx.args.valor(opcion).trimmed();
    const std::optional<QDateTime> fecha = suite::parseDate(texto);
    if (!fecha) {
        ctx.errores << kQuien << ": " << opcion << " debe ser una fecha DD/MM/AAAA: «" << texto << "».\n" << Qt::flush;
        return false;
    }
    dia = fecha->date();
    return true;
}

// The two bounds are read and checked before the log is touched. Both are optional, but when both
// are given a `--desde` later than `--hasta` is wrong usage (exit 2), not an empty listing.
int ejecutarAuditoria(Contexto& ctx) {
    std::optional<QDate> desde, hasta;
    if (!leerDia(ctx, QStringLiteral("--desde"), desde) || !leerDia(ctx, QStringLiteral("--hasta"), hasta))
        return UsoIncorrecto;
    if (desde && hasta && *desde > *hasta) {
        ctx.errores << kQuien << ": la fecha --desde es posterior a --hasta.\n" << Qt::flush;
        return UsoIncorrecto;
    }
    // A log that cannot be read (no value from `leerArchivo`) is a failure, exit 1. An empty list
    // of lines is still success.
    const QString archivo = auditoria::ruta(QString());
    const std::optional<std::vector<auditoria::Linea>> lineas = auditoria::leerArchivo(archivo, desde, hasta);
    if (!lineas) {
        ctx.errores << kQuien << ": no se pudo leer " << archivo << ".\n" << Qt::flush;
        return Fallo;
    }
    // The title line is always written, even when no line falls in the range. That way a script
    // reading standard output always gets the column names first.
    ctx.salida << auditoria::titulos().join(QLatin1Char('\t')) << '\n';
    for (const auditoria::Linea& l : *lineas) ctx.salida << auditoria::texto(l) << '\n';
    ctx.salida.flush();
    return Hecho;
}

}  // namespace

Comando comandoAuditoria() {
    Comando c;
    c.nombre = QStringLiteral("auditoria");
    c.sinopsis = QStringLiteral("auditoria [--desde DD/MM/AAAA] [--hasta DD/MM/AAAA]");
    c.resumen = QStringLiteral("muestra el registro de eliminaciones y anulaciones");
    c.ayuda = QStringLiteral(
        "Muestra AUDITORIA.LOG, de la carpeta del programa: cada eliminación o anulación\n"
        "confirmada, en la ventana o con \"eliminar\", deja en él una línea. Las columnas,\n"
        "separadas por tabuladores después de la línea de títulos, son FECHA (AAAA-MM-DD\n"
        "hh:mm:ss), USUARIO, SERVIDOR, BASE, TIPO y CÓDIGO del intercambio, RESULTADO\n"
        "(hecha, detenida, fallida o hecha con registros conservados) y REGISTROS: los\n"
        "registros vueltos a 0 en cada tabla y las aplicaciones eliminadas. Nunca se anota\n"
        "una contraseña. Sin el archivo, sólo se escribe la línea de títulos.\n"
        "\n"
        "  --desde DD/MM/AAAA   sólo las líneas de ese día en adelante\n"
        "  --hasta DD/MM/AAAA   sólo las líneas hasta ese día, inclusive\n"
        "\n"
        "Ejemplo:\n"
        "  cendral-cli auditoria --desde 01/03/2026\n");
    // Both options take a value. With `usaBase` false and `aceptaParametros` left false, the
    // dispatcher refuses `--db` and `--parametros` for this command.
    c.opciones = {{QStringLiteral("--desde"), true}, {QStringLiteral("--hasta"), true}};
    c.usaBase = false;
    c.ejecutar = ejecutarAuditoria;
    return c;
}

}  // namespace cli
