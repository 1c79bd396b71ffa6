// The flex grid cell model on its own.
#include "grid/FlexGrid.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(FlexGrid, CellsTextArrayWidthsAndColours) {
    FlexGrid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedCols(), 1);
    g.SetCols(3);
    g.SetRows(4);
    g.SetTextMatrix(0, 1, "A");
    g.SetTextMatrix(2, 2, "x");
    EXPECT_EQ(g.TextArray(1), "A");          // row 0: the index is the column
    EXPECT_EQ(g.TextArray(2 * 3 + 2), "x");  // row * Cols + col
    g.SetTextArray(3 * 3 + 1, "y");
    EXPECT_EQ(g.TextMatrix(3, 1), "y");
    EXPECT_EQ(g.TextMatrix(9, 9), "");  // outside: nothing

    EXPECT_EQ(g.ColWidth(2), FlexGrid::AnchoPorDefecto);
    g.SetColWidth(2, 1200);
    g.SetRow(2);
    g.SetCol(2);
    g.SetCellBackColor(65280);
    EXPECT_EQ(g.CellBackColor(), 65280);
    EXPECT_EQ(g.colorEn(2, 2), 65280);
    EXPECT_EQ(g.colorEn(2, 1), FlexGrid::SinColor);
    EXPECT_EQ(FlexGrid::rgb(0, 255, 0), 65280);

    // Growing keeps what is there; shrinking keeps what remains.
    g.SetCols(5);
    EXPECT_EQ(g.TextMatrix(2, 2), "x");
    EXPECT_EQ(g.colorEn(2, 2), 65280);
    EXPECT_EQ(g.ColWidth(2), 1200);
    g.SetRows(2);
    EXPECT_EQ(g.TextMatrix(0, 1), "A");
    EXPECT_EQ(g.Row(), 1);  // the current row stays inside

    // Clear empties texts and colours, keeps the shape and widths.
    g.Clear();
    EXPECT_EQ(g.TextMatrix(0, 1), "");
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 5);
    EXPECT_EQ(g.ColWidth(2), 1200);

    g.SetRow(7);  // outside: ignored
    EXPECT_EQ(g.Row(), 1);
}

TEST(FlexGrid, ReportsEveryChange) {
    FlexGrid g;
    std::vector<FlexGrid::Cambio> cambios;
    g.setAlCambiar([&](const FlexGrid::Cambio& c) { cambios.push_back(c); });
    g.SetTextMatrix(1, 1, "a");
    g.SetColWidth(0, 10);
    g.SetCol(0);
    g.SetCellBackColor(1);
    g.Clear();
    ASSERT_EQ(cambios.size(), 5u);
    EXPECT_EQ(cambios[0].tipo, FlexGrid::Cambio::Celda);
    EXPECT_EQ(cambios[0].fila, 1);
    EXPECT_EQ(cambios[1].tipo, FlexGrid::Cambio::Ancho);
    EXPECT_EQ(cambios[1].columna, 0);
    EXPECT_EQ(cambios[2].tipo, FlexGrid::Cambio::Actual);
    EXPECT_EQ(cambios[3].tipo, FlexGrid::Cambio::Celda);
    EXPECT_EQ(cambios[3].columna, 0);
    EXPECT_EQ(cambios[4].tipo, FlexGrid::Cambio::Estructura);
}
