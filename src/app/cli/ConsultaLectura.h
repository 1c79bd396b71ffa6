#pragma once
// grilla and exportar only read: their statement must be one SELECT and
// nothing else. The check comes before any connection is opened; the
// connection itself is opened read-only as well.
#include <QString>

namespace cli {

// When `sql` is one SELECT statement that only reads: the statement to run,
// which is `sql` without its closing ";" (and the blanks or comments after
// it). Otherwise an empty text, with why not in `motivo` (Spanish, to follow
// "sólo se admiten consultas SELECT que leen datos; ").
QString consultaDeLectura(const QString& sql, QString* motivo);

}  // namespace cli
