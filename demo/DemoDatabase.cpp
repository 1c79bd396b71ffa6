#include "demo/DemoDatabase.h"

#include "demo/EsquemaSql.h"
#include "demo/Generador.h"
#include "demo/Sqlite.h"
#include "suitelib/ReemplazoArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <stdexcept>

namespace demo {

QString esquemaSql() { return QString::fromUtf8(kEsquemaSql); }

namespace {

QStringList creados(const QString& clase) {
    static const QRegularExpression re(QStringLiteral("^CREATE\\s+(TABLE|VIEW)\\s+(\\w+)"),
                                       QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QStringList nombres;
    for (auto it = re.globalMatch(esquemaSql()); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).compare(clase, Qt::CaseInsensitive) == 0) nombres << m.captured(2);
    }
    return nombres;
}

// Builds the whole database on the empty file `ruta`.
ResumenDemo generar(const QString& ruta, int escala) {
    ResumenDemo r;
    r.escala = escala;
    ArchivoSqlite db(ruta);
    // A new file written in one go: nothing to recover if it fails, the file
    // is thrown away.
    db.ejecutar(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -262144"));
    db.ejecutar(QStringLiteral("BEGIN"));
    db.ejecutar(esquemaSql());
    {
        Generador g(db, escala);
        g.generar();
    }
    db.ejecutar(QStringLiteral("COMMIT"));
    r.intercambios = db.contar(QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONES"));
    r.filasLog = db.contar(QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONESLOG"));
    for (const QString& t : tablasConTransmision()) {
        r.registros += db.contar(QStringLiteral("SELECT COUNT(*) FROM ") + t);
        r.marcados += db.contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRANSMISION <> 0").arg(t));
    }
    return r;
}

}  // namespace

QStringList tablasDemo() { return creados(QStringLiteral("TABLE")); }
QStringList vistasDemo() { return creados(QStringLiteral("VIEW")); }

}  // namespace demo

bool crearBaseDemo(const QString& archivo, int escala, QString* error, bool reemplazar, demo::ResumenDemo* resumen) {
    auto fallar = [&](const QString& mensaje) {
        if (error) *error = mensaje;
        return false;
    };
    if (escala < 1 || escala > demo::escalaMaxima)
        return fallar(QStringLiteral("La escala debe ser un número entero entre 1 y %1.").arg(demo::escalaMaxima));
    if (archivo.trimmed().isEmpty()) return fallar(QStringLiteral("Falta el nombre del archivo de la base de demostración."));
    const QFileInfo destino(archivo);
    // Only a regular file is ever replaced: a device, a pipe, a folder or a
    // link named here stays as it is.
    if (const QString motivo = suite::motivoNoEsArchivoComun(archivo); !motivo.isEmpty())
        return fallar(motivo + QStringLiteral("; no se reemplazó."));
    if (destino.exists() && !reemplazar)
        return fallar(QStringLiteral("El archivo «%1» ya existe; no se reemplazó.").arg(archivo));
    const QDir carpeta = destino.absoluteDir();
    if (!carpeta.exists()) return fallar(QStringLiteral("La carpeta «%1» no existe.").arg(carpeta.path()));

    // Built beside the destination under a temporary name, so that a failure
    // leaves nothing behind and an existing file is replaced only by a
    // complete one.
    QTemporaryFile temporal(carpeta.filePath(QStringLiteral(".%1.XXXXXX").arg(destino.fileName())));
    if (!temporal.open())
        return fallar(QStringLiteral("No se puede escribir en la carpeta «%1»: %2").arg(carpeta.path(), temporal.errorString()));
    const QString ruta = temporal.fileName();
    temporal.close();

    demo::ResumenDemo r;
    try {
        r = demo::generar(ruta, escala);
    } catch (const std::exception& e) {
        return fallar(QString::fromUtf8(e.what()));
    }
    QString motivo;
    if (!suite::reemplazarArchivo(ruta, destino.absoluteFilePath(), &motivo))
        return fallar(QStringLiteral("No se pudo guardar «%1»: %2.").arg(archivo, motivo));
    temporal.setAutoRemove(false);  // it is the database now
    if (resumen) *resumen = r;
    return true;
}
