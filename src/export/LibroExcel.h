#pragma once
// One new workbook with one sheet, written with libxlsxwriter: the heading
// row and its formats, the cells, the column widths, and the file itself.
// Rows and columns are numbered from 1, as the spreadsheet numbers them.
//
// The workbook is written beside its destination under a temporary name and
// moved into place only when complete, so a failed export never leaves a
// broken file nor destroys an earlier one of the same name.
#include "export/TipoCelda.h"

#include <QString>
#include <QStringList>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace exportacion {

class LibroExcel {
public:
    // Prepares the workbook for `archivo`. The folder must exist and accept
    // files, and `archivo` must be a regular file or nothing; valido() says
    // whether that is so, motivo() why not when it is known.
    explicit LibroExcel(const QString& archivo);
    ~LibroExcel();
    LibroExcel(const LibroExcel&) = delete;
    LibroExcel& operator=(const LibroExcel&) = delete;

    bool valido() const { return libro_ != nullptr; }
    // Why the workbook cannot be or was not written, when known (a Spanish
    // sentence without its closing period); empty otherwise.
    QString motivo() const { return motivo_; }

    // Called once, before the cells. Heading row: texts as given, continuous
    // thin borders, grey fill, blue font; grid widths in twips become
    // character widths (twips / 90); font size 8 on every column.
    void FormatearEncabezados(const QStringList& encabezados, const std::vector<long>& anchosTwips);
    // A data cell. With the type Numero or Fecha, a text that reads as one
    // is written as a number or as a date (day/month/year, with the time when
    // it has one); anything else is written as text.
    void Escribir(int fila, int columna, const QString& texto, TipoCelda tipo = TipoCelda::Texto);
    // Writes the file and puts it in place of `archivo`, whose permissions it
    // keeps. False when it could not be written completely.
    bool Guardar();

    // What one sheet holds, the heading row included.
    static constexpr int kFilasMaximas = 1048576;
    static constexpr int kColumnasMaximas = 16384;

    // Character width of a grid width in twips, within what the spreadsheet
    // accepts. The grid's default width (-1) gets the spreadsheet's own
    // default, which is about as wide.
    static double anchoEnCaracteres(long twips);

private:
    QString archivo_;
    QString temporal_;
    lxw_workbook* libro_ = nullptr;
    lxw_worksheet* hoja_ = nullptr;
    lxw_format* formatoEncabezado_ = nullptr;
    lxw_format* formatoDatos_ = nullptr;
    lxw_format* formatoFecha_ = nullptr;
    lxw_format* formatoFechaHora_ = nullptr;
    bool fallo_ = false;
    QString motivo_;
};

}  // namespace exportacion
