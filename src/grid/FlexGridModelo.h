#pragma once
// The flex grid's cells as a Qt table model, for the grid widget's view. Row 0
// (the header row) becomes the horizontal header and the first fixed column
// (the row numbers) the vertical header, so both stay in place while the
// cells scroll, as a flex grid's fixed row and column do. Every change of the
// FlexGrid reaches the view through the model; the model writes nothing.
#include "grid/FlexGrid.h"

#include <QAbstractTableModel>
#include <QColor>
#include <optional>

class FlexGridModelo : public QAbstractTableModel {
    Q_OBJECT
public:
    // Listens to `grilla` until soltar() or the model's end.
    explicit FlexGridModelo(FlexGrid& grilla, QObject* parent = nullptr);
    ~FlexGridModelo() override;

    // Shows nothing from now on, without touching the grid again: for a grid
    // that is being destroyed (its changes stop with it).
    void soltar();
    const FlexGrid* grilla() const { return grilla_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Grid columns before the model's first: 1 when the grid has a fixed
    // column (shown as the vertical header), else 0.
    int columnasFijas() const;
    // Grid cell of a model index and back; nullopt outside the model.
    int filaGrilla(int filaModelo) const { return filaModelo + 1; }
    int columnaGrilla(int columnaModelo) const { return columnaModelo + columnasFijas(); }
    QModelIndex indiceDe(int filaGrilla, int columnaGrilla) const;

    // An OLE colour number as a Qt colour; nullopt for "no colour".
    static std::optional<QColor> colorOle(long color);

signals:
    void anchoCambiado(int columnaGrilla);  // ColWidth of that grid column
    void actualCambiado();                  // Row / Col
    void estructuraCambiada();              // everything may have changed

private:
    void alCambiar(const FlexGrid::Cambio& cambio);

    FlexGrid* grilla_;
};
