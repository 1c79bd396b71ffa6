#pragma once
// Reads a workbook back with a real reader (openpyxl under Debian's Python)
// and returns what it found as JSON:
//   sheet, max_row, max_column, default_row_height,
//   cells: {"A1": {value, type, number_format, fill, fill_type, font_color, size,
//                  border: {left, right, top, bottom}}},
//   (type is openpyxl's: "s" text, "n" number, "d" date, whose value is an ISO text)
//   columns: {"A": {min, max, width, size}}
// An "error" member says what went wrong when the reader could not run.
#include <QJsonObject>
#include <QString>

namespace lector {

QJsonObject leerLibro(const QString& archivo);

}  // namespace lector
