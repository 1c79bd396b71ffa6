#pragma once
// A grid made in the test: widths in twips and rows of cell texts (row 0 the headings).
#include "export/GrillaExportable.h"

#include <QStringList>
#include <utility>
#include <vector>

class GrillaPrueba : public GrillaExportable {
public:
    GrillaPrueba(std::vector<long> anchos, std::vector<QStringList> filas)
        : anchos_(std::move(anchos)), filas_(std::move(filas)) {}

    int Rows() const override { return static_cast<int>(filas_.size()); }
    int Cols() const override { return static_cast<int>(anchos_.size()); }
    long ColWidth(int col) const override { return anchos_.at(col); }
    QString TextMatrix(int row, int col) const override { return filas_.at(row).at(col); }
    QString TextArray(int index) const override { return TextMatrix(index / Cols(), index % Cols()); }

private:
    std::vector<long> anchos_;
    std::vector<QStringList> filas_;
};
