/*
 * Keeps the flex grid's cells in two row-major vectors, texts and colours, indexed row * cols_ +
 * col, plus one width per column. Each setter checks bounds, changes the model and then calls
 * avisar, so a registered view hears of each change only after it has happened. redimensionar is
 * the one place rows_ and cols_ change. The constructor, SetRows, SetCols and enlazar all go
 * through it, and it also reclamps the fixed column count and the current cell.
 */
#include "grid/FlexGrid.h"

#include "ado/Recordset.h"
#include "suitelib/Text.h"

#include <algorithm>

// Starts as 2 x 2, so the fixed row and fixed column (both 1 by default) leave one ordinary cell.
FlexGrid::FlexGrid() { redimensionar(2, 2); }

void FlexGrid::avisar(Cambio::Tipo t, int fila, int columna) {
    if (alCambiar_) alCambiar_(Cambio{t, fila, columna});
}

void FlexGrid::redimensionar(int rows, int cols) {
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    std::vector<QString> textos(static_cast<size_t>(rows) * cols);
    std::vector<long> colores(textos.size(), SinColor);
    // Only the overlap of the old and new shapes is copied, and idx still reads with the old cols_
    // until it is reassigned below. For example, 3 x 4 to 2 x 5 copies rows 0 to 1 and columns 0
    // to 3, each to i * 5 + j.
    const int r = std::min(rows, rows_);
    const int c = std::min(cols, cols_);
    for (int i = 0; i < r; ++i) {
        for (int j = 0; j < c; ++j) {
            const size_t desde = idx(i, j);
            const size_t hacia = static_cast<size_t>(i) * cols + j;
            textos[hacia] = std::move(textos_[desde]);
            colores[hacia] = colores_[desde];
        }
    }
    textos_ = std::move(textos);
    colores_ = std::move(colores);
    anchos_.resize(static_cast<size_t>(cols), AnchoPorDefecto);
    rows_ = rows;
    cols_ = cols;
    // With any columns at all, at least one stays non-fixed: with 3 columns FixedCols is at most
    // 2.
    fixedCols_ = std::min(fixedCols_, std::max(cols_ - 1, 0));
    if (row_ >= rows_) row_ = std::max(rows_ - 1, 0);
    if (col_ >= cols_) col_ = std::max(cols_ - 1, 0);
}

long FlexGrid::ColWidth(int col) const {
    if (col < 0 || col >= cols_) return AnchoPorDefecto;
    return anchos_[static_cast<size_t>(col)];
}

QString FlexGrid::TextMatrix(int row, int col) const {
    return dentro(row, col) ? textos_[idx(row, col)] : QString();
}

// The flat index runs across each row: with 4 columns, index 9 is row 2, column 1.
QString FlexGrid::TextArray(int index) const {
    if (cols_ <= 0 || index < 0) return {};
    return TextMatrix(index / cols_, index % cols_);
}

void FlexGrid::SetRows(int rows) {
    redimensionar(rows, cols_);
    avisar(Cambio::Estructura);
}

void FlexGrid::SetCols(int cols) {
    redimensionar(rows_, cols);
    avisar(Cambio::Estructura);
}

void FlexGrid::SetFixedCols(int n) {
    fixedCols_ = std::clamp(n, 0, std::max(cols_ - 1, 0));
    avisar(Cambio::Estructura);
}

void FlexGrid::SetRow(int row) {
    if (row < 0 || row >= rows_) return;
    row_ = row;
    avisar(Cambio::Actual, row_, col_);
}

void FlexGrid::SetCol(int col) {
    if (col < 0 || col >= cols_) return;
    col_ = col;
    avisar(Cambio::Actual, row_, col_);
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (!dentro(row, col)) return;
    textos_[idx(row, col)] = text;
    avisar(Cambio::Celda, row, col);
}

void FlexGrid::SetTextArray(int index, const QString& text) {
    if (cols_ <= 0 || index < 0) return;
    SetTextMatrix(index / cols_, index % cols_, text);
}

void FlexGrid::SetColWidth(int col, long twips) {
    if (col < 0 || col >= cols_) return;
    anchos_[static_cast<size_t>(col)] = twips;
    // Row -1 marks a whole-column change rather than a single cell.
    avisar(Cambio::Ancho, -1, col);
}

void FlexGrid::SetCellBackColor(long color) {
    if (!dentro(row_, col_)) return;
    colores_[idx(row_, col_)] = color;
    avisar(Cambio::Celda, row_, col_);
}

long FlexGrid::colorEn(int row, int col) const {
    return dentro(row, col) ? colores_[idx(row, col)] : SinColor;
}

void FlexGrid::Clear() {
    std::fill(textos_.begin(), textos_.end(), QString());
    std::fill(colores_.begin(), colores_.end(), SinColor);
    avisar(Cambio::Estructura);
}

void FlexGrid::enlazar(ado::Recordset& rs) {
    const int campos = rs.FieldCount();
    const long registros = std::max(rs.RecordCount(), 0L);
    const int filaActual = row_;
    const int columnaActual = col_;
    // A fresh binding shows the records only: texts and colours start empty.
    textos_.assign(textos_.size(), QString());
    colores_.assign(colores_.size(), SinColor);
    // The shape is records plus the fixed rows by fields plus the fixed columns; since the texts
    // were blanked first, only empty cells are carried over.
    redimensionar(static_cast<int>(registros) + fixedRows_, campos + fixedCols_);
    for (int f = 0; f < campos; ++f) textos_[idx(0, f + fixedCols_)] = rs.FieldInfoAt(f).name;
    if (registros > 0) {
        rs.MoveFirst();
        // Stops at Eof or at the last row, whichever comes first.
        for (int r = fixedRows_; !rs.Eof() && r < rows_; ++r) {
            for (int f = 0; f < campos; ++f) textos_[idx(r, f + fixedCols_)] = suite::displayText(rs.Fields(f).Value());
            rs.MoveNext();
        }
    }
    // Keeps the previous current cell when it still fits, else clamps it into the non-fixed area.
    // The min and max keep clamp's low bound from passing its high one when rows_ is 0 or 1.
    row_ = std::clamp(filaActual, std::min(fixedRows_, rows_ - 1), std::max(rows_ - 1, 0));
    col_ = std::clamp(columnaActual, std::min(fixedCols_, cols_ - 1), std::max(cols_ - 1, 0));
    avisar(Cambio::Estructura);
}

long FlexGrid::anchoVisible(int col, long anchoPorDefecto) const {
    const long w = ColWidth(col);
    // A column never sized reports AnchoPorDefecto, which the caller's default replaces.
    return w == AnchoPorDefecto ? anchoPorDefecto : w;
}
