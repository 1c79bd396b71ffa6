#pragma once
// The paged grid's inner flex grid as a plain cell model: rows, columns, one
// fixed header row and a fixed column on the left, cell texts, column widths
// in twips, per-cell background colours and the current cell. Grid logic reads
// and writes this model only; a widget mirrors it through the change handler.
#include "export/GrillaExportable.h"

#include <QString>
#include <functional>
#include <vector>

namespace ado {
class Recordset;
}

class FlexGrid : public GrillaExportable {
public:
    // Colours are OLE colour numbers as the suite writes them: red + 256 * green + 65536 * blue.
    static constexpr long SinColor = -1;  // the grid's own background
    static constexpr long rgb(int r, int g, int b) { return r + 256L * g + 65536L * b; }
    static constexpr long AnchoPorDefecto = -1;  // ColWidth of a column never sized

    // What changed, for a view that mirrors the model.
    struct Cambio {
        enum Tipo {
            Estructura,  // rows, columns, every text, width and colour may have changed
            Celda,       // text or colour of cell (fila, columna)
            Ancho,       // width of column `columna`
            Actual,      // current cell (Row, Col)
        } tipo;
        int fila = -1;
        int columna = -1;
    };

    FlexGrid();

    // ---- GrillaExportable ----
    int Rows() const override { return rows_; }
    int Cols() const override { return cols_; }
    long ColWidth(int col) const override;
    QString TextMatrix(int row, int col) const override;
    QString TextArray(int index) const override;

    // ---- the rest of the flex grid ----
    // Resizing keeps the cells that remain; new cells are empty.
    void SetRows(int rows);
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row);  // ignored outside 0..Rows-1
    void SetCol(int col);  // ignored outside 0..Cols-1
    void SetTextMatrix(int row, int col, const QString& text);
    void SetTextArray(int index, const QString& text);
    void SetColWidth(int col, long twips);
    // Background colour of the current cell.
    long CellBackColor() const { return colorEn(row_, col_); }
    void SetCellBackColor(long color);
    long colorEn(int row, int col) const;
    // Empties every cell's text and colour; rows, columns and widths stay.
    void Clear();

    // The recordset binding: row 0 gets the field names from column FixedCols
    // on, one row per record below it, texts as the grid displays values. The
    // recordset's position moves; column widths of columns that remain stay.
    void enlazar(ado::Recordset& rs);

    // Width of a column in twips as shown: the default width for -1.
    long anchoVisible(int col, long anchoPorDefecto) const;

    // The view's hook; called after every change.
    void setAlCambiar(std::function<void(const Cambio&)> fn) { alCambiar_ = std::move(fn); }

private:
    bool dentro(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
    size_t idx(int row, int col) const { return static_cast<size_t>(row) * cols_ + col; }
    void redimensionar(int rows, int cols);
    void avisar(Cambio::Tipo t, int fila = -1, int columna = -1);

    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    std::vector<QString> textos_;
    std::vector<long> colores_;
    std::vector<long> anchos_;
    std::function<void(const Cambio&)> alCambiar_;
};
