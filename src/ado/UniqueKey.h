#pragma once
// What the dialect rewrites ask the engine before they read the grid's pages
// with OFFSET (see OffsetPaging.h).
#include <QString>
#include <functional>

namespace ado {

// Whether `column` of `table` holds a distinct, non-null value on every row
// (names without brackets or quotes).
using UniqueKeyCheck = std::function<bool(const QString& table, const QString& column)>;

}  // namespace ado
