#pragma once
// Writing a file over a path the user named: only a regular file (or
// nothing) is ever replaced, never what a path may also name (a device, a
// named pipe, a folder, a link to somewhere else), and a replaced file keeps
// its permissions.
#include <QString>

namespace suite {

// Empty when `path` names a regular file or nothing at all (a new file may
// be made there); otherwise why not, as a Spanish sentence without the
// closing period: "«/dev/null» es un dispositivo, no un archivo común". A
// symbolic link is not followed: it is refused like the rest.
QString motivoNoEsArchivoComun(const QString& path);

// Moves the complete file `temporal` onto `destino` in one step, so that
// `destino` is never seen half written. An existing `destino` must be a
// regular file; its permissions, and its owner and group where the system
// allows, pass to the new file. A new `destino` gets the permissions of any
// newly created file (read and write as the umask allows). False, with the
// reason in `error`, when nothing was replaced; `temporal` is then left for
// the caller to remove.
bool reemplazarArchivo(const QString& temporal, const QString& destino, QString* error);

}  // namespace suite
