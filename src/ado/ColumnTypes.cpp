/*
 * Maps a column's declared type (a SQLite type name, an ODBC SQL type, or the type of a value
 * itself) to an ADO type code with a size and a ValueKind, and converts values to suit such a
 * type. The three mapping functions each build a ColumnType, and normaliseValue reads its type
 * code and kind to turn integers, doubles, booleans and ISO date text into the matching QVariant,
 * giving the value back unchanged when it cannot convert it. ISO date text first goes through a
 * hand reader that accepts ASCII digits only. Only when that reader declines the text is the
 * regular expression in parseIsoDateTimeByPattern used.
 */
#include "ado/ColumnTypes.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <limits>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace ado::detail {

namespace {

// Every type built here is marked known; sqliteColumnType returns a default-built ColumnType
// instead for an empty declaration.
ColumnType make(int type, long size, ValueKind kind = ValueKind::Plain) {
    ColumnType t;
    t.type = type;
    t.size = size;
    t.kind = kind;
    t.known = true;
    return t;
}

// Decides whether a whole number is stored as int or as qlonglong: 3000000000 is above the int
// maximum, so it stays a qlonglong.
bool fitsInt(qlonglong n) {
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

// Bool counts as an integer here, so asInteger(true) gives 1; typeOfValue tests Bool before
// calling this so that a bool still maps to adBoolean.
bool isIntegerVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::SChar: case QMetaType::Long: case QMetaType::ULong: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isFloatVariant(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// A floating value counts only when it is whole: 2.0 gives 2, 2.5 gives nothing. Text is trimmed
// and must be an integer literal, so " 42 " gives 42 while "4.0" gives nothing.
std::optional<qlonglong> asInteger(const QVariant& v) {
    if (isIntegerVariant(v)) return v.toLongLong();
    bool ok = false;
    if (isFloatVariant(v)) {
        const double d = v.toDouble();
        if (d == static_cast<double>(static_cast<qlonglong>(d))) return static_cast<qlonglong>(d);
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::QString) {
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

std::optional<double> asDouble(const QVariant& v) {
    if (isIntegerVariant(v) || isFloatVariant(v)) return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);  // "." as separator whatever the locale
        if (ok) return d;
    }
    return std::nullopt;
}

// Reads up to `most` ASCII digits at `pos`; false when fewer than `least`.
bool readDigits(QStringView text, qsizetype& pos, int least, int most, int& value) {
    // value starts from zero on each call; pos moves past every digit read, even when fewer than
    // `least` were found and the caller then gives up.
    int n = 0;
    value = 0;
    while (n < most && pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++n;
    }
    return n >= least;
}

bool readChar(QStringView text, qsizetype& pos, char16_t c) {
    // On a mismatch pos stays where it was.
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

struct IsoParts {
    QDate date;
    QTime time;
    // Records whether the text carried a time at all, so "2024-01-05 00:00" is kept apart from
    // "2024-01-05".
    bool withTime = false;
};

// The pattern's result for the text it takes, read by hand: the same grammar
// with ASCII digits only. `handled` is false for anything else (other digits,
// a trailing newline...), which is left to the pattern.
std::optional<IsoParts> parseIsoDirect(QStringView text, bool& handled) {
    handled = false;
    qsizetype pos = 0;
    int year = 0, month = 0, day = 0;
    if (!readDigits(text, pos, 4, 4, year) || !readChar(text, pos, u'-') || !readDigits(text, pos, 1, 2, month) ||
        !readChar(text, pos, u'-') || !readDigits(text, pos, 1, 2, day))
        return std::nullopt;
    const bool withTime = pos < text.size();
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (withTime) {
        // Date and time may be separated by a blank or by "T", and nothing else.
        if (text[pos] != u' ' && text[pos] != u'T') return std::nullopt;
        ++pos;
        // The hour takes one or two digits and the minute exactly two, so "9:05" is accepted and
        // "9:5" is not.
        if (!readDigits(text, pos, 1, 2, hour) || !readChar(text, pos, u':') || !readDigits(text, pos, 2, 2, minute))
            return std::nullopt;
        if (pos < text.size()) {
            if (!readChar(text, pos, u':') || !readDigits(text, pos, 2, 2, second)) return std::nullopt;
            if (pos < text.size()) {
                if (!readChar(text, pos, u'.')) return std::nullopt;
                const qsizetype start = pos;
                int ignored = 0;
                // Nine digits at most; only the milliseconds count.
                if (!readDigits(text, pos, 1, 9, ignored)) return std::nullopt;
                // Only the first three fraction digits count, padded with zeros: ".5" gives 500 ms
                // and ".123456" gives 123 ms.
                for (qsizetype k = start; k < start + 3; ++k)
                    msec = msec * 10 + (k < pos ? text[k].unicode() - u'0' : 0);
            }
        }
        // Leftover text after the time (a second fraction, a zone suffix) makes the whole text
        // fail here rather than falling to the pattern.
        if (pos != text.size()) return std::nullopt;
    }
    // Once the grammar has matched, handled is true even if the numbers name no real day:
    // "2024-02-30" returns nothing and the pattern is never tried.
    handled = true;
    IsoParts parts{QDate(year, month, day), QTime(0, 0), withTime};
    if (!parts.date.isValid()) return std::nullopt;
    if (withTime) {
        parts.time = QTime(hour, minute, second, msec);
        if (!parts.time.isValid()) return std::nullopt;
    }
    return parts;
}

// The hand-read forms first, the pattern for whatever else.
std::optional<IsoParts> parseIsoParts(const QString& text) {
    bool handled = false;
    auto direct = parseIsoDirect(text, handled);
    // A handled text returns the hand reader's result, including an empty one; the pattern runs
    // only on text the hand reader declined.
    if (handled) return direct;
    bool withTime = false;
    const auto dt = parseIsoDateTimeByPattern(text, &withTime);
    if (!dt) return std::nullopt;
    return IsoParts{dt->date(), dt->time(), withTime};
}

// A QDateTime always counts as having a time, even at midnight, and a QDate never does. Any other
// non-text value, and text that is not ISO, comes back unchanged.
QVariant dateValue(const QVariant& v, ValueKind kind) {
    QDateTime dt;
    bool hasTime = false;
    if (v.typeId() == QMetaType::QDateTime) {
        dt = v.toDateTime();
        hasTime = true;
    } else if (v.typeId() == QMetaType::QDate) {
        dt = QDateTime(v.toDate(), QTime(0, 0));
    } else if (v.typeId() == QMetaType::QString) {
        const auto parts = parseIsoParts(v.toString().trimmed());
        if (!parts) return v;
        // A date alone needs no local time worked out (the cost of a QDateTime).
        if (kind == ValueKind::Date || (kind == ValueKind::Plain && !parts->withTime)) return parts->date;
        dt = QDateTime(parts->date, parts->time);
        hasTime = parts->withTime;
    } else {
        return v;
    }
    switch (kind) {
    case ValueKind::Date: return dt.date();
    case ValueKind::DateTime: return dt;
    case ValueKind::Plain: break;
    }
    // A Plain column keeps the full date-time only when a time was present: "2024-01-05" gives a
    // QDate and "2024-01-05 10:30" a QDateTime.
    return hasTime ? QVariant(dt) : QVariant(dt.date());
}

}  // namespace

bool isTextType(int t) {
    return t == adChar || t == adWChar || t == adVarChar || t == adVarWChar || t == adLongVarChar ||
           t == adLongVarWChar || t == adBSTR;
}

bool isBinaryType(int t) {
    return t == adBinary || t == adVarBinary || t == adLongVarBinary;
}

ColumnType sqliteColumnType(const QString& declared) {
    // Uppercasing and collapsing inner blanks let "national  char" match "NATIONAL CHAR".
    const QString decl = declared.trimmed().toUpper().simplified();
    if (decl.isEmpty()) return ColumnType{};
    const qsizetype paren = decl.indexOf(u'(');
    const QString base = (paren < 0 ? decl : decl.left(paren)).trimmed();
    QStringList args;
    if (paren >= 0) {
        const qsizetype close = decl.indexOf(u')', paren);
        // The arguments run from the first "(" to the next ")", or to the end when it is missing.
        // "DECIMAL(10,2)" gives "10" and "2", yet only the first argument is ever used.
        args = decl.mid(paren + 1, (close < 0 ? decl.size() : close) - paren - 1).split(u',');
    }
    const QString first = args.isEmpty() ? QString() : args.first().trimmed();
    // "MAX" turns the variable-length types into their long forms of unbounded size, as in
    // "NVARCHAR(MAX)" giving adLongVarWChar.
    const bool isMax = first == u"MAX";
    bool hasLength = false;
    const long length = first.toLong(&hasLength);
    // The first argument sets the size only when it is a number: "VARCHAR(50)" gives adVarChar of
    // 50, while "VARCHAR(abc)" falls back to the short text size.
    const auto textSize = [&](long fallback) { return hasLength ? length : fallback; };
    const long shortText = kShortTextSize;

    const auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (base == QLatin1String(n)) return true;
        return false;
    };

    if (is({"INTEGER", "INT", "MEDIUMINT", "INT4"})) return make(adInteger, 4);
    if (is({"BIGINT", "INT8", "UNSIGNED BIG INT"})) return make(adBigInt, 8);
    if (is({"SMALLINT", "INT2"})) return make(adSmallInt, 2);
    if (is({"TINYINT"})) return make(adUnsignedTinyInt, 1);
    if (is({"REAL", "FLOAT", "DOUBLE", "DOUBLE PRECISION"})) return make(adDouble, 8);
    if (is({"DECIMAL", "NUMERIC"})) return make(adNumeric, 19);
    if (is({"MONEY", "SMALLMONEY"})) return make(adCurrency, 8);
    if (is({"BIT", "BOOLEAN", "BOOL"})) return make(adBoolean, 2);
    if (is({"DATE"})) return make(adDBTimeStamp, 16, ValueKind::Date);
    if (is({"DATETIME", "TIMESTAMP", "SMALLDATETIME", "DATETIME2"})) return make(adDBTimeStamp, 16, ValueKind::DateTime);
    if (is({"TIME"})) return make(adDBTime, 6);
    if (is({"UNIQUEIDENTIFIER", "GUID"})) return make(adGUID, 16);
    if (is({"CHAR", "CHARACTER"})) return make(adChar, textSize(shortText));
    if (is({"NCHAR", "NATIONAL CHAR", "NATIONAL CHARACTER", "NATIVE CHARACTER"})) return make(adWChar, textSize(shortText));
    if (is({"VARCHAR", "VARYING CHARACTER", "CHARACTER VARYING", "VARCHAR2"}))
        return isMax ? make(adLongVarChar, kUnboundedSize) : make(adVarChar, textSize(shortText));
    if (is({"NVARCHAR", "NATIONAL VARCHAR", "NVARCHAR2", "NATIONAL CHARACTER VARYING"}))
        return isMax ? make(adLongVarWChar, kUnboundedSize) : make(adVarWChar, textSize(shortText));
    if (is({"TEXT"})) return make(adVarWChar, textSize(kUnboundedSize));
    if (is({"CLOB", "NTEXT", "NCLOB", "LONGTEXT", "MEDIUMTEXT", "LONG VARCHAR"})) return make(adLongVarWChar, kUnboundedSize);
    if (is({"BLOB", "IMAGE", "LONGBLOB", "MEDIUMBLOB"})) return make(adLongVarBinary, kUnboundedSize);
    if (is({"BINARY"})) return make(adBinary, textSize(shortText));
    if (is({"VARBINARY"}))
        return isMax ? make(adLongVarBinary, kUnboundedSize) : make(adVarBinary, textSize(shortText));

    // Any other name: SQLite's own affinity rules decide.
    if (base.contains(u"INT")) return make(adInteger, 4);
    if (base.contains(u"CHAR")) return make(adVarWChar, textSize(shortText));
    if (base.contains(u"CLOB") || base.contains(u"TEXT")) return make(adVarWChar, textSize(kUnboundedSize));
    if (base.contains(u"BLOB")) return make(adLongVarBinary, kUnboundedSize);
    if (base.contains(u"REAL") || base.contains(u"FLOA") || base.contains(u"DOUB")) return make(adDouble, 8);
    // Any name no rule recognises falls back to a numeric column.
    return make(adNumeric, 19);
}

ColumnType odbcColumnType(int sqlType, const QString& typeName, long columnSize) {
    const QString name = typeName.trimmed().toLower();
    // A money type name takes precedence over whatever sqlType the driver reports.
    if (name == u"money" || name == u"smallmoney") return make(adCurrency, 8);
    // A zero or negative column size is read as unbounded.
    const long size = columnSize > 0 ? columnSize : kUnboundedSize;
    switch (sqlType) {
    case SQL_INTEGER: return make(adInteger, 4);
    case SQL_BIGINT: return make(adBigInt, 8);
    case SQL_SMALLINT: return make(adSmallInt, 2);
    case SQL_TINYINT: return make(adUnsignedTinyInt, 1);
    case SQL_REAL: return make(adSingle, 4);
    case SQL_FLOAT:
    case SQL_DOUBLE: return make(adDouble, 8);
    case SQL_DECIMAL:
    case SQL_NUMERIC: return make(adNumeric, 19);
    case SQL_BIT: return make(adBoolean, 2);
    case SQL_DATE:
    case SQL_TYPE_DATE: return make(adDBTimeStamp, 16, ValueKind::Date);
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: return make(adDBTimeStamp, 16, ValueKind::DateTime);
    case SQL_TIME:
    case SQL_TYPE_TIME: return make(adDBTime, 6);
    case SQL_GUID: return make(adGUID, 16);
    case SQL_CHAR: return make(adChar, size);
    case SQL_WCHAR: return make(adWChar, size);
    case SQL_VARCHAR: return make(adVarChar, size);
    case SQL_WVARCHAR: return make(adVarWChar, size);
    // A long type holds any length: a size below the unbounded one is the
    // driver's own buffer setting (PostgreSQL's MaxLongVarcharSize), not the column's.
    case SQL_LONGVARCHAR: return make(adLongVarChar, std::max(size, kUnboundedSize));
    case SQL_WLONGVARCHAR: return make(adLongVarWChar, std::max(size, kUnboundedSize));
    case SQL_BINARY: return make(adBinary, size);
    case SQL_VARBINARY: return make(adVarBinary, size);
    case SQL_LONGVARBINARY: return make(adLongVarBinary, std::max(size, kUnboundedSize));
    // Any SQL type not listed is treated as variable-length wide text.
    default: return make(adVarWChar, size);
    }
}

ColumnType typeOfValue(const QVariant& value) {
    // A null or invalid value has no type of its own and is treated as unbounded wide text.
    if (!value.isValid() || value.isNull()) return make(adVarWChar, kUnboundedSize);
    if (value.typeId() == QMetaType::Bool) return make(adBoolean, 2);
    if (isIntegerVariant(value)) return make(adInteger, 4);
    if (isFloatVariant(value)) return make(adDouble, 8);
    if (value.typeId() == QMetaType::QByteArray) return make(adLongVarBinary, kUnboundedSize);
    if (value.typeId() == QMetaType::QDate) return make(adDBTimeStamp, 16, ValueKind::Date);
    if (value.typeId() == QMetaType::QDateTime) return make(adDBTimeStamp, 16, ValueKind::DateTime);
    return make(adVarWChar, kUnboundedSize);
}

QVariant normaliseValue(const QVariant& value, const ColumnType& type) {
    // An invalid or null input always comes back as an invalid QVariant, whatever the column type.
    if (!value.isValid() || value.isNull()) return QVariant();
    switch (type.type) {
    case adSmallInt: case adInteger: case adTinyInt: case adUnsignedTinyInt:
    case adUnsignedSmallInt: case adUnsignedInt: {
        const auto n = asInteger(value);
        if (!n) return value;
        // Integers that do not fit an int stay 64-bit rather than being cut down.
        return fitsInt(*n) ? QVariant(static_cast<int>(*n)) : QVariant(*n);
    }
    case adBigInt: case adUnsignedBigInt: {
        const auto n = asInteger(value);
        return n ? QVariant(*n) : value;
    }
    case adSingle: case adDouble: case adCurrency: case adDecimal: case adNumeric: case adVarNumeric: {
        const auto d = asDouble(value);
        return d ? QVariant(*d) : value;
    }
    case adBoolean: {
        if (value.typeId() == QMetaType::Bool) return value;
        // Any nonzero integer is true, so 2 and the text "-1" both give true; text that is neither
        // an integer nor true/false comes back unchanged.
        if (const auto n = asInteger(value)) return QVariant(*n != 0);
        const QString s = value.toString().trimmed();
        if (s.compare(u"true", Qt::CaseInsensitive) == 0) return QVariant(true);
        if (s.compare(u"false", Qt::CaseInsensitive) == 0) return QVariant(false);
        return value;
    }
    case adDate: case adDBDate: case adDBTimeStamp:
        return dateValue(value, type.kind);
    default:
        // Text columns turn any value other than a string or a byte array into its string form;
        // every other type keeps the value as it was.
        if (isTextType(type.type) && value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
            return value.toString();
        return value;
    }
}

std::optional<QDateTime> parseIsoDateTimeByPattern(const QString& text, bool* hasTime) {
    // Has the same shape as the hand reader's grammar, but as a QRegularExpression its \d may also
    // match digits outside ASCII.
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?)?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    QTime time(0, 0);
    const bool withTime = m.hasCaptured(4);
    if (withTime) {
        // The fraction is padded with zeros and cut to three digits: "7" gives 700 ms, and no
        // fraction gives 0.
        const QString fraction = (m.captured(7) + QStringLiteral("000")).left(3);
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), fraction.toInt());
        if (!time.isValid()) return std::nullopt;
    }
    // hasTime is written only when the parse succeeds.
    if (hasTime) *hasTime = withTime;
    return QDateTime(date, time);
}

std::optional<QDateTime> parseIsoDateTime(const QString& text, bool* hasTime) {
    const auto parts = parseIsoParts(text);
    if (!parts) return std::nullopt;
    // A date without a time comes back at midnight with hasTime false, so callers must read
    // hasTime to tell it from an explicit 00:00.
    if (hasTime) *hasTime = parts->withTime;
    return QDateTime(parts->date, parts->time);
}

}  // namespace ado::detail
