#include "export/LibroExcel.h"

#include "suitelib/ReemplazoArchivo.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <xlsxwriter.h>

#include <algorithm>

namespace exportacion {

static_assert(LibroExcel::kFilasMaximas == LXW_ROW_MAX && LibroExcel::kColumnasMaximas == LXW_COL_MAX);

namespace {

constexpr double kTamanoLetra = 8;
constexpr lxw_color_t kGris = 0xC0C0C0;   // colour index 15 of the spreadsheet's palette
constexpr lxw_color_t kAzul = 0x0000FF;
constexpr double kAltoFila = 11.25;       // the height the spreadsheet gives a row of size-8 text
constexpr qsizetype kLargoMaximo = 32767; // characters a cell holds

// Excel cuts a text at 32,767 characters; cut it ourselves (never inside a
// surrogate pair) rather than lose the whole cell.
QByteArray textoCelda(const QString& texto) {
    if (texto.size() <= kLargoMaximo) return texto.toUtf8();
    qsizetype largo = kLargoMaximo;
    if (texto.at(largo - 1).isHighSurrogate()) --largo;
    return texto.left(largo).toUtf8();
}

}  // namespace

double LibroExcel::anchoEnCaracteres(long twips) {
    if (twips == -1) return LXW_DEF_COL_WIDTH;
    return std::clamp(static_cast<double>(twips) / 90.0, 0.0, 255.0);
}

LibroExcel::LibroExcel(const QString& archivo) : archivo_(archivo) {
    // Only a regular file is replaced: a device, a pipe or a folder of that
    // name stays as it is.
    motivo_ = suite::motivoNoEsArchivoComun(archivo);
    if (!motivo_.isEmpty()) {
        motivo_ += QStringLiteral("; no se reemplazó");
        return;
    }
    // Claim a free temporary name in the destination folder: this also proves
    // that the folder exists and accepts files before any work is done.
    const QFileInfo destino(archivo);
    QTemporaryFile reserva(destino.absolutePath() + QStringLiteral("/.") + destino.completeBaseName() +
                           QStringLiteral(".XXXXXX.tmp"));
    reserva.setAutoRemove(false);
    if (!reserva.open()) return;
    temporal_ = reserva.fileName();
    reserva.close();

    const QByteArray nombre = QFile::encodeName(temporal_);
    // Rows are written in order, so each can go to disk as soon as it is
    // complete: a large page needs no more memory than a small one.
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    libro_ = workbook_new_opt(nombre.constData(), &opciones);
    if (!libro_) {
        QFile::remove(temporal_);
        return;
    }
    hoja_ = workbook_add_worksheet(libro_, "Hoja1");
    formatoDatos_ = workbook_add_format(libro_);
    formatoEncabezado_ = workbook_add_format(libro_);
    formatoFecha_ = workbook_add_format(libro_);
    formatoFechaHora_ = workbook_add_format(libro_);
    if (!hoja_ || !formatoDatos_ || !formatoEncabezado_ || !formatoFecha_ || !formatoFechaHora_) {
        lxw_workbook_free(libro_);
        libro_ = nullptr;
        QFile::remove(temporal_);
        return;
    }
    format_set_font_size(formatoDatos_, kTamanoLetra);
    format_set_font_size(formatoFecha_, kTamanoLetra);
    format_set_num_format(formatoFecha_, "dd/mm/yyyy");
    format_set_font_size(formatoFechaHora_, kTamanoLetra);
    format_set_num_format(formatoFechaHora_, "dd/mm/yyyy hh:mm:ss");
    format_set_font_size(formatoEncabezado_, kTamanoLetra);
    format_set_border(formatoEncabezado_, LXW_BORDER_THIN);
    format_set_pattern(formatoEncabezado_, LXW_PATTERN_SOLID);
    format_set_bg_color(formatoEncabezado_, kGris);
    format_set_font_color(formatoEncabezado_, kAzul);

    // Rows as high as size-8 text needs (the columns get the size-8 format
    // with the headings).
    worksheet_set_default_row(hoja_, kAltoFila, LXW_FALSE);
}

LibroExcel::~LibroExcel() {
    if (libro_) {
        lxw_workbook_free(libro_);
        QFile::remove(temporal_);
    }
}

void LibroExcel::FormatearEncabezados(const QStringList& encabezados, const std::vector<long>& anchosTwips) {
    if (!libro_) return;
    const int n = static_cast<int>(std::min<qsizetype>(encabezados.size(), LXW_COL_MAX));
    for (int k = 0; k < n; ++k) {
        const QByteArray texto = textoCelda(encabezados.at(k));
        const lxw_error e = texto.isEmpty() ? worksheet_write_blank(hoja_, 0, static_cast<lxw_col_t>(k), formatoEncabezado_)
                                            : worksheet_write_string(hoja_, 0, static_cast<lxw_col_t>(k),
                                                                     texto.constData(), formatoEncabezado_);
        if (e != LXW_NO_ERROR) fallo_ = true;
    }
    // Font size 8 for the whole sheet, empty cells included: every column
    // carries the size-8 format, the exported ones with their grid width.
    // (Column ranges must not overlap in the file.)
    for (int k = 0; k < n; ++k) {
        const auto col = static_cast<lxw_col_t>(k);
        const long twips = k < static_cast<int>(anchosTwips.size()) ? anchosTwips[k] : -1;
        if (worksheet_set_column(hoja_, col, col, anchoEnCaracteres(twips), formatoDatos_) != LXW_NO_ERROR)
            fallo_ = true;
    }
    if (n < LXW_COL_MAX)
        worksheet_set_column(hoja_, static_cast<lxw_col_t>(n), LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, formatoDatos_);
}

void LibroExcel::Escribir(int fila, int columna, const QString& texto, TipoCelda tipo) {
    if (!libro_ || fila < 1 || columna < 1) return;
    if (fila > LXW_ROW_MAX || columna > LXW_COL_MAX) {
        fallo_ = true;  // beyond what a sheet holds: the workbook would be incomplete
        return;
    }
    const auto r = static_cast<lxw_row_t>(fila - 1);
    const auto c = static_cast<lxw_col_t>(columna - 1);
    if (tipo == TipoCelda::Numero) {
        if (const std::optional<double> n = numeroDeTexto(texto)) {
            if (worksheet_write_number(hoja_, r, c, *n, formatoDatos_) != LXW_NO_ERROR) fallo_ = true;
            return;
        }
    } else if (tipo == TipoCelda::Fecha) {
        if (const std::optional<Fecha> f = fechaDeTexto(texto)) {
            lxw_datetime dt{f->dia.year(), f->dia.month(), f->dia.day(), f->hora.hour(), f->hora.minute(),
                            static_cast<double>(f->hora.second())};
            if (worksheet_write_datetime(hoja_, r, c, &dt, f->conHora ? formatoFechaHora_ : formatoFecha_) !=
                LXW_NO_ERROR)
                fallo_ = true;
            return;
        }
    }
    // An empty text still gets its size-8 cell, for readers that ignore column formats.
    const QByteArray utf8 = textoCelda(texto);
    const lxw_error e = utf8.isEmpty() ? worksheet_write_blank(hoja_, r, c, formatoDatos_)
                                       : worksheet_write_string(hoja_, r, c, utf8.constData(), formatoDatos_);
    if (e != LXW_NO_ERROR) fallo_ = true;
}

bool LibroExcel::Guardar() {
    if (!libro_) return false;
    const lxw_error e = workbook_close(libro_);  // frees the workbook whatever happens
    libro_ = nullptr;
    if (e != LXW_NO_ERROR || fallo_) {
        QFile::remove(temporal_);
        return false;
    }
    // Replace the destination in one step (an earlier file of the same name
    // stays intact until the new one is complete).
    if (!suite::reemplazarArchivo(temporal_, archivo_, &motivo_)) {
        QFile::remove(temporal_);
        return false;
    }
    return true;
}

}  // namespace exportacion
