/*
 * Adapts a FlexGrid to QAbstractTableModel by shifting coordinates. Model row r is grid row r + 1,
 * and model column c is grid column c + columnasFijas(). Grid row 0 therefore feeds the horizontal
 * header, and grid column 0, when fixed, the vertical header. The hook installed in the
 * constructor turns each Cambio into a reset, a header or data change, or one of the model's own
 * signals. soltar drops the pointer, after which every query returns empty, and the destructor
 * unhooks the callback if the grid is still held.
 */
#include "grid/FlexGridModelo.h"

#include <QBrush>
#include <algorithm>

namespace {

// A flex grid aligns numbers to the right and texts to the left.
bool pareceNumero(const QString& texto) {
    if (texto.isEmpty()) return false;
    bool ok = false;
    // Alignment depends only on whether the whole text parses as a double: "12.5" goes right, "12
    // kg" left.
    texto.toDouble(&ok);
    return ok;
}

}  // namespace

FlexGridModelo::FlexGridModelo(FlexGrid& grilla, QObject* parent) : QAbstractTableModel(parent), grilla_(&grilla) {
    // The hook holds this model's pointer; the destructor removes it so the grid does not call a
    // destroyed model.
    grilla_->setAlCambiar([this](const FlexGrid::Cambio& c) { alCambiar(c); });
}

FlexGridModelo::~FlexGridModelo() {
    if (grilla_) grilla_->setAlCambiar(nullptr);
}

void FlexGridModelo::soltar() {
    if (!grilla_) return;
    // The grid may already be gone: it is not touched again.
    beginResetModel();
    grilla_ = nullptr;
    endResetModel();
}

std::optional<QColor> FlexGridModelo::colorOle(long color) {
    if (color < 0) return std::nullopt;
    // Splits the OLE number into bytes with red lowest: 255 + 256 * 128 gives red 255, green 128,
    // blue 0.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// Only one fixed column maps to the vertical header; with FixedCols 2 the second fixed column
// appears as an ordinary model column.
int FlexGridModelo::columnasFijas() const { return grilla_ && grilla_->FixedCols() > 0 ? 1 : 0; }

int FlexGridModelo::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !grilla_) return 0;
    // Rows below the fixed rows: with 1 fixed row and 11 rows, the model has 10.
    return std::max(grilla_->Rows() - grilla_->FixedRows(), 0);
}

int FlexGridModelo::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !grilla_) return 0;
    return std::max(grilla_->Cols() - columnasFijas(), 0);
}

QModelIndex FlexGridModelo::indiceDe(int filaGrilla, int columnaGrilla) const {
    return index(filaGrilla - 1, columnaGrilla - columnasFijas());
}

QVariant FlexGridModelo::data(const QModelIndex& indice, int role) const {
    if (!grilla_ || !indice.isValid()) return {};
    const int fila = filaGrilla(indice.row());
    const int columna = columnaGrilla(indice.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const QString texto = grilla_->TextMatrix(fila, columna);
        // An empty cell gives no tooltip at all rather than an empty one.
        if (role == Qt::ToolTipRole && texto.isEmpty()) return {};
        return texto;
    }
    case Qt::BackgroundRole:
        if (auto c = colorOle(grilla_->colorEn(fila, columna))) return QBrush(*c);
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::Alignment((pareceNumero(grilla_->TextMatrix(fila, columna)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant FlexGridModelo::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!grilla_ || section < 0) return {};
    const bool horizontal = orientation == Qt::Horizontal;
    const int fila = horizontal ? 0 : filaGrilla(section);
    const int columna = horizontal ? columnaGrilla(section) : 0;
    // Without a fixed column there is no row-number column to read, so vertical headers are blank.
    if (!horizontal && columnasFijas() == 0) return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return grilla_->TextMatrix(fila, columna);
    case Qt::BackgroundRole:
        if (auto c = colorOle(grilla_->colorEn(fila, columna))) return QBrush(*c);
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((horizontal ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter));
    default:
        return {};
    }
}

Qt::ItemFlags FlexGridModelo::flags(const QModelIndex& indice) const {
    if (!indice.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FlexGridModelo::alCambiar(const FlexGrid::Cambio& cambio) {
    switch (cambio.tipo) {
    case FlexGrid::Cambio::Estructura:
        // The grid has already changed: the view re-reads everything.
        beginResetModel();
        endResetModel();
        // Emitted after the reset so listeners already see the new shape.
        emit estructuraCambiada();
        break;
    case FlexGrid::Cambio::Celda: {
        const int f = columnasFijas();
        // Grid row 0 is the horizontal header and a cell in the fixed column is the vertical
        // header. With a fixed column, cell (3, 0) updates vertical section 2, while (3, 4)
        // updates model index (2, 3).
        if (cambio.fila == 0) {
            if (cambio.columna >= f) emit headerDataChanged(Qt::Horizontal, cambio.columna - f, cambio.columna - f);
        } else if (cambio.columna < f) {
            emit headerDataChanged(Qt::Vertical, cambio.fila - 1, cambio.fila - 1);
        } else {
            const QModelIndex i = indiceDe(cambio.fila, cambio.columna);
            emit dataChanged(i, i, {Qt::DisplayRole, Qt::BackgroundRole, Qt::TextAlignmentRole, Qt::ToolTipRole});
        }
        break;
    }
    case FlexGrid::Cambio::Ancho:
        emit anchoCambiado(cambio.columna);
        break;
    case FlexGrid::Cambio::Actual:
        emit actualCambiado();
        break;
    }
}
