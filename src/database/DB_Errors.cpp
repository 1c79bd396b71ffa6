// The class's error dialog and its log KVERR.LOG.
#include "database/DB_Dll.h"

#include "suitelib/Text.h"

#include <QFile>

namespace {

// Turns the button the user pressed into the Spanish word written to the log. A code not listed
// here logs an empty word.
QString palabraRespuesta(int respuesta) {
    switch (respuesta) {
    case suite::vbRetry: return QStringLiteral("Reintentar");
    case suite::vbIgnore: return QStringLiteral("Ignorar");
    case suite::vbAbort: return QStringLiteral("Abortar");
    case suite::vbCancel: return QStringLiteral("Cancelar");
    case suite::vbYes: return QStringLiteral("Sí");
    case suite::vbNo: return QStringLiteral("No");
    default: return QString();
    }
}

// One write of the whole line on a file opened for appending, so that lines of
// two programs logging at the same moment never mix.
void anotar(const QString& ruta, const QString& linea) {
    QFile archivo(ruta);
    // When the file cannot be opened, the line is dropped without notice. TratamientoErrores still
    // returns the user's answer.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
    // The line is written as Windows-1252 text ending in CRLF.
    archivo.write(suite::toCp1252(linea + QStringLiteral("\r\n")));
    archivo.close();
}

}  // namespace

int DB_Dll::TratamientoErrores(const ado::AdoError& CodErr, std::optional<int> Botones,
                               const std::optional<QString>& Rutina) {
    // A folder with no trailing separator gets "/", so "C:\App" gives "C:\App/KVERR.LOG". A
    // non-empty gLogErr is used as the complete log path instead.
    QString carpeta = carpetaPrograma.isEmpty() ? suite::programFolder() : carpetaPrograma;
    if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\'))) carpeta += QLatin1Char('/');
    const QString ruta = gLogErr.isEmpty() ? carpeta + QStringLiteral("KVERR.LOG") : gLogErr;

    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(CodErr.Number()) +
                            QStringLiteral(") ") + ocultarPassword(CodErr.Description()).trimmed();
    const QString rutina = Rutina ? QStringLiteral(" - ") + *Rutina : QString();
    const QString titulo = CodErr.Source() + rutina + QStringLiteral(" Aviso al operador!!! ");
    // With no Botones given, the dialog offers Abort, Retry and Ignore with the critical icon.
    const int estilo = Botones.value_or(suite::vbAbortRetryIgnore + suite::vbCritical);
    // Error number 0 returns 0 with no dialog and no log line.
    if (CodErr.Number() == 0) return 0;

    const int respuesta = ui_.messageBox(mensaje, estilo, titulo);
    // A test may clear clock; the current time is used then.
    const QDateTime ahora = clock ? clock() : QDateTime::currentDateTime();
    // Timestamps are written month-day-year. The routine is trimmed, so " - X" appears as "- X"
    // after "Rutina:".
    const QString linea = ahora.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + QStringLiteral(" Rutina: ") +
                          rutina.trimmed() + QStringLiteral(" Mensaje ") + mensaje.trimmed() +
                          QStringLiteral(" Respondió : ") + palabraRespuesta(respuesta);
    anotar(ruta, linea);
    return respuesta;
}
