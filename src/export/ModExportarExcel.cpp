/*
 * Exports a grid to a one-sheet workbook, either under a free, time-stamped name in the user's
 * documents folder or in a file given by the caller, and tells the user when it fails.
 * escribirLibro fixes the exported columns from their widths, refuses a grid larger than a sheet,
 * chooses each column's cell type from all of its texts, and then writes row by row under a
 * progress window before saving. Grid row 0 supplies the headings and every later row is data. The
 * public entry points differ only in where the progress window comes from and in how the
 * destination is chosen.
 */
#include "export/ModExportarExcel.h"

#include "database/Guardas.h"
#include "export/LibroExcel.h"
#include "startup/Sesion.h"
#include "suitelib/SuiteLib.h"
#include "suitelib/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <vector>

namespace ModExportarExcel {

namespace {

const QString kTitulo = QStringLiteral("Aviso al Usuario");
const QString kProgreso = QStringLiteral("Exportando a Excel");
const QString kEspere = QStringLiteral("Espere Por Favor");
const QString kCrLf = QStringLiteral("\r\n");

// The suite's Trim: blanks only, at both ends.
QString recortar(const QString& texto) {
    // Only spaces are removed, not tabs: "  a\t " gives "a\t", because the scan from the end stops
    // at the tab.
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && texto.at(inicio) == u' ') ++inicio;
    while (fin > inicio && texto.at(fin - 1) == u' ') --fin;
    return texto.mid(inicio, fin - inicio);
}

QString mostrable(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// Writes the workbook; shows only the progress window.
ExportResult escribirLibro(const GrillaExportable& grilla, const QString& archivo, suite::Interaction& ui,
                           suite::LibProgreso& progreso) {
    ExportResult resultado;
    resultado.path = QFileInfo(archivo).absoluteFilePath();

    // filas counts the heading row 0, so a grid with one row exports headings and no data.
    const int filas = grilla.Rows();
    const int cols = grilla.Cols();

    // The exported columns, fixed once: a column resized while the export
    // runs must not shift data under the wrong heading.
    std::vector<int> columnas;
    QStringList encabezados;
    std::vector<long> anchos;
    for (int c = 0; c < cols; ++c) {
        const long ancho = grilla.ColWidth(c);
        if (!ColumnaExportada(ancho)) continue;
        columnas.push_back(c);
        // With no rows at all there is no heading text to read, so every heading is empty.
        encabezados << (filas > 0 ? grilla.TextArray(c) : QString());
        anchos.push_back(ancho);
    }
    resultado.columns = static_cast<int>(columnas.size());
    using exportacion::LibroExcel;
    // Checked before LibroExcel is built, so a grid that is too large never claims a temporary
    // file. The row limit includes the heading row, just as filas does.
    if (filas > LibroExcel::kFilasMaximas || resultado.columns > LibroExcel::kColumnasMaximas) {
        ui.messageBox(QStringLiteral("La grilla tiene más filas o columnas de las que admite una hoja de Excel") +
                          kCrLf + QStringLiteral("(1.048.576 filas y 16.384 columnas). No se exportó."),
                      suite::vbOKOnly | suite::vbCritical, kTitulo);
        resultado.tooLarge = true;
        return resultado;
    }

    LibroExcel libro(resultado.path);
    if (!libro.valido()) {
        resultado.reason = libro.motivo();
        return resultado;
    }
    libro.FormatearEncabezados(encabezados, anchos);

    // Numbers and dates go in as such, decided per column from all its texts
    // (a code column with "0012" stays text).
    std::vector<exportacion::TipoDeColumna> tipos(columnas.size());
    // This first full pass must finish before any cell is written, because a column's type depends
    // on every one of its texts.
    for (int r = 1; r < filas; ++r)
        for (std::size_t k = 0; k < columnas.size(); ++k) tipos[k].observar(recortar(grilla.TextMatrix(r, columnas[k])));

    // Closed however the writing ends: a workbook that throws leaves no window behind.
    const ProgresoGuardado ventana(progreso, kProgreso);
    for (int r = 1; r < filas; ++r) {
        std::size_t k = 0;
        // Every grid column is visited so that progress moves for each cell. k follows the
        // ascending columnas list, so with columns 0 and 2 exported, grid column 2 lands in sheet
        // column 2.
        for (int c = 0; c < cols; ++c) {
            // Events run inside the loop, so the grid can change size between cells; the bounds
            // test on the next line depends on this.
            ui.processEvents();
            // The grid may have been reloaded with fewer cells meanwhile.
            const bool existe = r < grilla.Rows() && c < grilla.Cols();
            const QString texto = existe ? recortar(grilla.TextMatrix(r, c)) : QString();
            bool cancelar = false;  // the export runs to the end whatever the window says
            progreso.Actualizar(cancelar, kProgreso, kEspere, texto);
            if (k < columnas.size() && columnas[k] == c) {
                // Sheet row 1 holds the headings, so grid row 1 goes to sheet row 2.
                libro.Escribir(r + 1, static_cast<int>(k + 1), texto, tipos[k].tipo());
                ++k;
            }
        }
    }
    resultado.rows = filas > 1 ? filas - 1 : 0;
    resultado.saved = libro.Guardar();
    if (!resultado.saved) resultado.reason = libro.motivo();
    return resultado;
}

void avisarNoGuardado(suite::Interaction& ui, const ExportResult& r) {
    // When LibroExcel gives no reason, the folder is the likely cause, since the constructor's
    // temporary file tests it.
    const QString porque = r.reason.isEmpty()
                               ? QStringLiteral("Verifique que la carpeta exista y permita grabar archivos.")
                               : r.reason + QLatin1Char('.');
    ui.messageBox(QStringLiteral("No se pudo guardar el archivo de Excel:") + kCrLf + mostrable(r.path) + kCrLf + porque,
                  suite::vbOKOnly | suite::vbCritical, kTitulo);
}

}  // namespace

// Widths of 50 twips or less count as hidden columns. -1, the grid's default width, is exported.
bool ColumnaExportada(long anchoTwips) { return anchoTwips > 50 || anchoTwips == -1; }

QString NombreArchivo(const QString& nombreTabla, const QDateTime& momento) {
    const auto valida = [](QChar ch) { return ch.isLetterOrNumber() || ch == u'_'; };
    // Anything else becomes one underscore, except at the ends, where it goes
    // ("[dbo].[T]" gives "dbo_T", "../x" gives "x").
    qsizetype inicio = 0, fin = nombreTabla.size();
    while (inicio < fin && !valida(nombreTabla.at(inicio))) ++inicio;
    while (fin > inicio && !valida(nombreTabla.at(fin - 1))) --fin;
    QString base;
    for (qsizetype i = inicio; i < fin; ++i) {
        const QChar ch = nombreTabla.at(i);
        if (valida(ch))
            base += ch;
        else if (!base.endsWith(u'_'))
            base += u'_';
    }
    // The cut can leave a trailing underscore; only an empty result falls back to "Exportacion".
    base = base.left(64);
    if (base.isEmpty()) base = QStringLiteral("Exportacion");
    return base + u'_' + momento.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".xlsx");
}

QString CarpetaExportacion() {
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder is created when it is missing. When it is unavailable or not writable,
    // the program folder is used instead.
    if (!documentos.isEmpty() && QDir().mkpath(documentos) && QFileInfo(documentos).isWritable())
        return QDir::cleanPath(documentos);
    return QDir::cleanPath(suite::programFolder());
}

QString RutaLibre(const QString& carpeta, const QString& nombre) {
    const QDir dir(carpeta);
    const QFileInfo info(nombre);
    const QString base = info.completeBaseName();
    const QString sufijo = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString ruta = dir.filePath(nombre);
    // When "a.xlsx" exists the next tries are "a_2.xlsx", then "a_3.xlsx", and so on. A name
    // without a suffix gets none.
    for (int n = 2; QFileInfo::exists(ruta); ++n) ruta = dir.filePath(base + u'_' + QString::number(n) + sufijo);
    return ruta;
}

namespace {

ExportResult exportarADocumentos(const GrillaExportable& grilla, bool VistaPrevia, suite::Interaction& ui,
                                 suite::LibProgreso& progreso, const QString& nombreTabla) {
    const QString ruta =
        RutaLibre(CarpetaExportacion(), NombreArchivo(nombreTabla, QDateTime::currentDateTime()));
    ExportResult resultado = escribirLibro(grilla, ruta, ui, progreso);
    if (!resultado.saved) {
        // A grid that is too large has already shown its own message, so no second warning is
        // given.
        if (!resultado.tooLarge) avisarNoGuardado(ui, resultado);
        return resultado;
    }
    resultado.opened = ui.openDocument(resultado.path, VistaPrevia);
    // When the document cannot be opened, the path is still shown so that the saved file can be
    // found.
    if (!resultado.opened)
        ui.messageBox(QStringLiteral("El archivo se guardó en:") + kCrLf + mostrable(resultado.path),
                      suite::vbOKOnly | suite::vbInformation, kTitulo);
    return resultado;
}

}  // namespace

ExportResult ExportarGrilla(const GrillaExportable& grilla, bool VistaPrevia, suite::Interaction& ui,
                            const QString& nombreTabla) {
    // A progress object of its own is created, shown through the given interaction.
    suite::LibProgreso progreso(ui);
    return exportarADocumentos(grilla, VistaPrevia, ui, progreso, nombreTabla);
}

ExportResult ExportarGrilla(const GrillaExportable& grilla, bool VistaPrevia, Sesion& sesion,
                            const QString& nombreTabla) {
    // The session's own interaction and progress window are used instead of new ones.
    return exportarADocumentos(grilla, VistaPrevia, sesion.ui(), sesion.progreso(), nombreTabla);
}

ExportResult ExportarGrillaEnArchivo(const GrillaExportable& grilla, const QString& archivo, suite::Interaction& ui) {
    suite::LibProgreso progreso(ui);
    ExportResult resultado = escribirLibro(grilla, archivo, ui, progreso);
    // The caller chose the file, so nothing is opened afterwards and the result is returned as it
    // stands.
    if (!resultado.saved && !resultado.tooLarge) avisarNoGuardado(ui, resultado);
    return resultado;
}

}  // namespace ModExportarExcel
