#include "suitelib/ReemplazoArchivo.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace suite {

namespace {

QString clase(mode_t modo) {
    if (S_ISDIR(modo)) return QStringLiteral("una carpeta");
    if (S_ISLNK(modo)) return QStringLiteral("un enlace simbólico");
    if (S_ISFIFO(modo)) return QStringLiteral("una tubería con nombre (FIFO)");
    if (S_ISCHR(modo) || S_ISBLK(modo)) return QStringLiteral("un dispositivo");
    if (S_ISSOCK(modo)) return QStringLiteral("un socket");
    return QStringLiteral("un objeto especial");
}

// After a failed call: the system's own words for errno, with the file.
QString noSePuso(const QString& destino) {
    return QStringLiteral("no se pudo poner el archivo nuevo en lugar de «%1» (%2)")
        .arg(destino, QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

QString motivoNoEsArchivoComun(const QString& path) {
    struct stat st {};
    // Nothing there (or nothing that can be seen): creating the file will
    // tell whether the folder takes it.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return QStringLiteral("«%1» es %2, no un archivo común").arg(path, clase(st.st_mode));
}

bool reemplazarArchivo(const QString& temporal, const QString& destino, QString* error) {
    const QByteArray tmp = QFile::encodeName(temporal);
    const QByteArray dst = QFile::encodeName(destino);
    const auto fallar = [&](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    struct stat st {};
    if (::lstat(dst.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return fallar(QStringLiteral("«%1» es %2, no un archivo común").arg(destino, clase(st.st_mode)));
        // Owner first: changing it may clear the set-id bits the mode restores.
        struct stat nuevo {};
        if (::stat(tmp.constData(), &nuevo) == 0 && (nuevo.st_uid != st.st_uid || nuevo.st_gid != st.st_gid)) {
            if (::chown(tmp.constData(), st.st_uid, st.st_gid) != 0 &&
                ::chown(tmp.constData(), static_cast<uid_t>(-1), st.st_gid) != 0) {
                // Not allowed: the new file stays ours, with the old permissions.
            }
        }
        if (::chmod(tmp.constData(), st.st_mode & 07777) != 0) return fallar(noSePuso(destino));
    } else {
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        if (::chmod(tmp.constData(), 0666 & ~mascara) != 0) return fallar(noSePuso(destino));
    }
    if (std::rename(tmp.constData(), dst.constData()) != 0) return fallar(noSePuso(destino));
    return true;
}

}  // namespace suite
