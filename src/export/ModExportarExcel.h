#pragma once
// The grid's export to a spreadsheet workbook: the visible columns of the
// grid, a formatted heading row and the trimmed cell texts (numbers and dates
// as such), written as an .xlsx file and shown with the desktop's
// spreadsheet application.
#include "export/GrillaExportable.h"
#include "suitelib/Interaction.h"

#include <QDateTime>
#include <QString>

class Sesion;

namespace ModExportarExcel {

struct ExportResult {
    bool saved = false;     // the workbook was written completely
    bool opened = false;    // the desktop's spreadsheet application took it
    bool tooLarge = false;  // more rows or columns than a sheet holds: nothing was written
    QString path;           // the workbook's full path (also when it could not be written)
    QString reason;         // why it was not written, when known (Spanish, no closing period)
    int columns = 0;        // exported columns
    int rows = 0;           // data rows below the heading row
};

// Exports the grid to a new workbook in the user's documents folder (or the
// program folder), named after the table and the time, and opens it; with
// `VistaPrevia` the application is asked to show it for printing. Says where
// the file is when nothing could open it, and says so clearly when it could
// not be written.
ExportResult ExportarGrilla(const GrillaExportable& grilla, bool VistaPrevia, suite::Interaction& ui,
                            const QString& nombreTabla);
// The same with the session's shared progress window.
ExportResult ExportarGrilla(const GrillaExportable& grilla, bool VistaPrevia, Sesion& sesion,
                            const QString& nombreTabla);

// Exports the grid to `archivo` (replaced if it is a regular file; a
// device, pipe or folder of that name is refused) and opens nothing: for the
// headless tool. A file that cannot be written is reported.
ExportResult ExportarGrillaEnArchivo(const GrillaExportable& grilla, const QString& archivo, suite::Interaction& ui);

// Columns 50 twips wide or narrower are hidden and stay out; -1 is the
// grid's default width and is exported.
bool ColumnaExportada(long anchoTwips);

// "TABLA_yyyyMMdd_hhmmss.xlsx", with the table name reduced to letters,
// digits and underscores (nothing that could name another folder).
QString NombreArchivo(const QString& nombreTabla, const QDateTime& momento);

// The user's documents folder, created when missing; the program folder
// when there is none or it does not accept files.
QString CarpetaExportacion();

// `nombre` in `carpeta`, or with "_2", "_3"... before the extension when a
// file of that name is already there (an earlier export is never replaced).
QString RutaLibre(const QString& carpeta, const QString& nombre);

}  // namespace ModExportarExcel
