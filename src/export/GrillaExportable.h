#pragma once
// What the spreadsheet export reads of a grid: the flex grid's rows, columns,
// widths and cell texts. The grid's cell model implements it.
#include <QString>

class GrillaExportable {
public:
    virtual ~GrillaExportable() = default;
    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    virtual long ColWidth(int col) const = 0;                // twips; -1 is the default width
    virtual QString TextMatrix(int row, int col) const = 0;
    virtual QString TextArray(int index) const = 0;          // index row * Cols + col
};
