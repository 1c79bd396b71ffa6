// cendral-cli demo ARCHIVO [--escala N] [--reemplazar]
#include "app/cli/Comando.h"
#include "demo/DemoDatabase.h"
#include "suitelib/ReemplazoArchivo.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace cli {

namespace {

int ejecutarDemo(Contexto& ctx) {
    const QString quien = QStringLiteral("cendral-cli demo");
    const QString archivo = ctx.args.posicionales().front();
    QString error;
    int escala = 1;
    if (!ctx.args.entero(QStringLiteral("--escala"), 1, demo::escalaMaxima, 1, &escala, &error)) {
        ctx.errores << quien << ": " << error << "\nUso: cendral-cli demo ARCHIVO [--escala N] [--reemplazar]\n"
                    << Qt::flush;
        return UsoIncorrecto;
    }
    const bool reemplazar = ctx.args.tiene(QStringLiteral("--reemplazar"));
    if (const QString motivo = suite::motivoNoEsArchivoComun(archivo); !motivo.isEmpty()) {
        ctx.errores << quien << ": " << motivo << "; no se escribe una base de datos en su lugar.\n" << Qt::flush;
        return Fallo;
    }
    if (!reemplazar && QFileInfo::exists(archivo)) {
        ctx.errores << quien << ": " << QStringLiteral("el archivo «%1» ya existe; no se reemplazó. ").arg(archivo)
                    << "Use --reemplazar para escribirlo de nuevo.\n"
                    << Qt::flush;
        return Fallo;
    }
    QElapsedTimer reloj;
    reloj.start();
    demo::ResumenDemo r;
    if (!crearBaseDemo(archivo, escala, &error, reemplazar, &r)) {
        ctx.errores << quien << ": " << error << '\n' << Qt::flush;
        return Fallo;
    }
    ctx.errores << QStringLiteral("Base de demostración creada en %1 (escala %2): %3 intercambios, %4 filas de detalle, "
                                  "%5 registros en las tablas con transmisión (%6 transmitidos), %7 s.\n")
                       .arg(archivo)
                       .arg(r.escala)
                       .arg(r.intercambios)
                       .arg(r.filasLog)
                       .arg(r.registros)
                       .arg(r.marcados)
                       .arg(QString::number(reloj.elapsed() / 1000.0, 'f', 2))
                << Qt::flush;
    return Hecho;
}

}  // namespace

Comando comandoDemo() {
    Comando c;
    c.nombre = QStringLiteral("demo");
    c.sinopsis = QStringLiteral("demo ARCHIVO [--escala N] [--reemplazar]");
    c.resumen = QStringLiteral("crea una base de demostración en un archivo SQLite");
    c.ayuda = QStringLiteral(
        "Crea en ARCHIVO una base SQLite de demostración de \"Distribuidora del Sur S.A.\"\n"
        "con todas las tablas que el programa lee o escribe: transmisiones,\n"
        "retransmisiones, envíos de maestros y recepciones de varias fechas de 2026,\n"
        "con su detalle por tabla (algunas recepciones con diferencias, algunos\n"
        "intercambios anulados), los registros que llevan el número de transmisión,\n"
        "cuentas, artículos, clientes, los usuarios admin (administrador) y operador, y\n"
        "la configuración de las consultas. La misma escala da siempre el mismo contenido.\n"
        "\n"
        "  --escala N     multiplica el volumen por N, de 1 a %1 (por omisión 1): unas\n"
        "                 1.000 filas de detalle y 100 registros de la transmisión más\n"
        "                 grande por unidad; con 1000, alrededor de un millón de filas.\n"
        "  --reemplazar   escribe ARCHIVO de nuevo si ya existe. Sin esta opción un\n"
        "                 archivo existente no se toca y el comando termina con estado 1.\n"
        "                 El archivo anterior se reemplaza sólo cuando el nuevo está completo,\n"
        "                 y conserva sus permisos. Sólo se reemplaza un archivo común: una\n"
        "                 carpeta, un dispositivo, una tubería o un enlace simbólico no se tocan.\n"
        "\n"
        "Al terminar escribe un resumen de una línea en la salida de errores.\n"
        "\n"
        "Para abrir la ventana sobre la base creada:\n"
        "  cendral \"@Server=sqlite;@DbName=ARCHIVO;@Usuario=admin;\"\n"
        "\n"
        "Ejemplos:\n"
        "  cendral-cli demo demo.db\n"
        "  cendral-cli demo grande.db --escala 1000 --reemplazar\n")
                  .arg(demo::escalaMaxima);
    c.opciones = {{QStringLiteral("--escala"), true}, {QStringLiteral("--reemplazar"), false}};
    c.minimoPosicionales = c.maximoPosicionales = 1;
    c.nombresPosicionales = {QStringLiteral("el nombre del ARCHIVO")};
    c.usaBase = false;
    c.ejecutar = ejecutarDemo;
    return c;
}

}  // namespace cli
