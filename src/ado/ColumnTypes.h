#pragma once
// How a column's ADO type code, defined size and values follow from what the
// engine declares: SQLite's declared type text, or the SQL type an ODBC driver
// reports. Private to the ADO layer (tests read it too).
#include "ado/Field.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace ado::detail {

// Size of TEXT, CLOB, BLOB and the other long kinds.
constexpr long kUnboundedSize = 1073741823;
// Size of a CHAR, VARCHAR, NVARCHAR or BINARY column declared without a length
// (what the SQLite ODBC driver reports for them too).
constexpr long kShortTextSize = 255;

// Dates travel as ISO text in SQLite: DATE columns read back as QDate,
// DATETIME/TIMESTAMP columns as QDateTime.
enum class ValueKind { Plain, Date, DateTime };

struct ColumnType {
    int type = adVarWChar;
    long size = kUnboundedSize;
    ValueKind kind = ValueKind::Plain;
    bool known = false;  // false: no declared type, take the class of the values
};

// From SQLite's declared type ("VARCHAR(40)", "NUMERIC(18,2)", "DATETIME"...).
ColumnType sqliteColumnType(const QString& declared);

// From an ODBC SQL type (SQL_INTEGER...) with the driver's type name and column size.
ColumnType odbcColumnType(int sqlType, const QString& typeName, long columnSize);

// The class of a value, for an expression without declared type: integer 3,
// real 5, text 202, blob 205, NULL 202.
ColumnType typeOfValue(const QVariant& value);

// The value as the column's type gives it: NULL as an invalid QVariant, numbers
// as numbers, dates as QDate/QDateTime, text as QString. A value that does not
// fit its column's type (SQLite allows it) is kept as stored.
QVariant normaliseValue(const QVariant& value, const ColumnType& type);

// "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss[.fff]]" (blank or "T" between); nullopt otherwise.
std::optional<QDateTime> parseIsoDateTime(const QString& text, bool* hasTime = nullptr);
// The same read through a regular expression alone (what the above falls back on).
std::optional<QDateTime> parseIsoDateTimeByPattern(const QString& text, bool* hasTime = nullptr);

bool isTextType(int adoType);
bool isBinaryType(int adoType);

}  // namespace ado::detail
