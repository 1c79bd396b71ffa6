// What the engines report, mapped to ADO's codes: ODBC SQL types, SQLite
// declarations the fixture tables do not cover, SQLSTATEs and messages.
#include "ado/AdoError.h"
#include "ado/ColumnTypes.h"
#include "ado/ErrorMapping.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace {

using ado::detail::kShortTextSize;
using ado::detail::kUnboundedSize;

// One column as an ODBC driver describes it (SQL type code, type name, column size), with the ADO
// type code and defined size expected for it.
struct OdbcTypeCase {
    int sqlType;
    const char* typeName;
    long columnSize;
    int type;
    long size;
};

// odbcColumnType takes the driver's SQL type code, type name and column size and gives an ADO type
// code, a defined size and a value kind. The name matters where codes are shared: SQL_DECIMAL
// named "decimal" gives adNumeric with size 19, but "money" and "smallmoney" give adCurrency with
// size 8. Long types keep a reported size of 2147483647 or 1073741823, while the rows reporting
// 8190 get kUnboundedSize instead.
TEST(EngineMapping, OdbcSqlTypesBecomeAdoCodes) {
    const OdbcTypeCase cases[] = {
        {SQL_INTEGER, "int", 10, ado::adInteger, 4},
        {SQL_BIGINT, "bigint", 19, ado::adBigInt, 8},
        {SQL_SMALLINT, "smallint", 5, ado::adSmallInt, 2},
        {SQL_TINYINT, "tinyint", 3, ado::adUnsignedTinyInt, 1},
        {SQL_REAL, "real", 24, ado::adSingle, 4},
        {SQL_FLOAT, "float", 53, ado::adDouble, 8},
        {SQL_DOUBLE, "double", 53, ado::adDouble, 8},
        {SQL_DECIMAL, "decimal", 18, ado::adNumeric, 19},
        {SQL_NUMERIC, "numeric", 18, ado::adNumeric, 19},
        {SQL_DECIMAL, "money", 19, ado::adCurrency, 8},
        {SQL_DECIMAL, "smallmoney", 10, ado::adCurrency, 8},
        {SQL_BIT, "bit", 1, ado::adBoolean, 2},
        {SQL_TYPE_DATE, "date", 10, ado::adDBTimeStamp, 16},
        {SQL_TYPE_TIMESTAMP, "datetime", 23, ado::adDBTimeStamp, 16},
        {SQL_CHAR, "char", 3, ado::adChar, 3},
        {SQL_WCHAR, "nchar", 5, ado::adWChar, 5},
        {SQL_VARCHAR, "varchar", 40, ado::adVarChar, 40},
        {SQL_WVARCHAR, "nvarchar", 60, ado::adVarWChar, 60},
        {SQL_LONGVARCHAR, "text", 2147483647, ado::adLongVarChar, 2147483647},
        {SQL_WLONGVARCHAR, "ntext", 1073741823, ado::adLongVarWChar, 1073741823},
        {SQL_LONGVARBINARY, "image", 2147483647, ado::adLongVarBinary, 2147483647},
        // PostgreSQL's driver gives its own buffer size for a long text.
        {SQL_WLONGVARCHAR, "text", 8190, ado::adLongVarWChar, kUnboundedSize},
        {SQL_LONGVARBINARY, "bytea", 8190, ado::adLongVarBinary, kUnboundedSize},
        {SQL_VARBINARY, "varbinary", 16, ado::adVarBinary, 16},
    };
    // Each case is traced by its type name, so a failed expectation says which row broke.
    for (const OdbcTypeCase& c : cases) {
        SCOPED_TRACE(c.typeName);
        const auto t = ado::detail::odbcColumnType(c.sqlType, QString::fromLatin1(c.typeName), c.columnSize);
        EXPECT_EQ(t.type, c.type);
        EXPECT_EQ(t.size, c.size);
    }
    // Both kinds get adDBTimeStamp with size 16, so only kind tells a date from a date with a
    // time. An empty name is passed, so the SQL type code alone decides the kind here.
    EXPECT_EQ(ado::detail::odbcColumnType(SQL_TYPE_DATE, QString(), 10).kind, ado::detail::ValueKind::Date);
    EXPECT_EQ(ado::detail::odbcColumnType(SQL_TYPE_TIMESTAMP, QString(), 23).kind, ado::detail::ValueKind::DateTime);
}

// A type as declared in a SQLite table, with the ADO type code and defined size expected for it.
struct DeclCase {
    const char* declared;
    int type;
    long size;
};

// sqliteColumnType reads the declared text itself. Case and the spaces around the parentheses do
// not matter ("varchar(20)" and "VARCHAR ( 20 )" both give 20), and MAX gives the long type with
// kUnboundedSize. A bare CHAR gets kShortTextSize, and NUMERIC(18, 2) gets size 19 whatever its
// precision. The last five rows follow SQLite's affinity rules: a name holding INT is an integer,
// one holding CHAR is text, FLOA is floating point, and anything else is numeric.
TEST(EngineMapping, SqliteDeclarationsBeyondTheCommonOnes) {
    const DeclCase cases[] = {
        {"varchar(20)", ado::adVarChar, 20},
        {"VARCHAR ( 20 )", ado::adVarChar, 20},
        {"VARCHAR(MAX)", ado::adLongVarChar, kUnboundedSize},
        {"NVARCHAR(MAX)", ado::adLongVarWChar, kUnboundedSize},
        {"CHAR", ado::adChar, kShortTextSize},
        {"UNSIGNED BIG INT", ado::adBigInt, 8},
        {"DOUBLE PRECISION", ado::adDouble, 8},
        {"NUMERIC(18, 2)", ado::adNumeric, 19},
        {"SMALLDATETIME", ado::adDBTimeStamp, 16},
        {"VARBINARY(16)", ado::adVarBinary, 16},
        {"LONGTEXT", ado::adLongVarWChar, kUnboundedSize},
        // Names SQLite knows only by affinity.
        {"MEDIUMINTEGER", ado::adInteger, 4},
        {"CHARACTER VARYING(12)", ado::adVarChar, 12},
        {"STRINGCHAR(9)", ado::adVarWChar, 9},
        {"FLOATING", ado::adDouble, 8},
        {"DINERO", ado::adNumeric, 19},
    };
    for (const DeclCase& c : cases) {
        SCOPED_TRACE(c.declared);
        const auto t = ado::detail::sqliteColumnType(QString::fromLatin1(c.declared));
        // Every listed declaration must be known. Callers should read type and size only when
        // known is set.
        EXPECT_TRUE(t.known);
        EXPECT_EQ(t.type, c.type);
        EXPECT_EQ(t.size, c.size);
    }
    // A null declaration is not known.
    EXPECT_FALSE(ado::detail::sqliteColumnType(QString()).known);
}

// parseIsoDateTime accepts year-month-day with an optional time after "T" or a space, and reports
// through the optional pointer whether a time was present. The loop shows what it refuses: a day
// the month lacks, day/month/year order, hour 25, digits with no separators, empty text and
// trailing characters.
TEST(EngineMapping, OnlyIsoDatesAreDates) {
    // hasTime starts true, so the next check proves the function writes false rather than leaving
    // the flag alone.
    bool hasTime = true;
    EXPECT_EQ(ado::detail::parseIsoDateTime(QStringLiteral("2024-03-05"), &hasTime),
              QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_FALSE(hasTime);
    // A one-digit fraction is tenths, so ".5" becomes 500 ms.
    EXPECT_EQ(ado::detail::parseIsoDateTime(QStringLiteral("2024-03-05T10:20:30.5"), &hasTime),
              QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 500)));
    EXPECT_TRUE(hasTime);
    // The pointer may be left out, and seconds are optional.
    EXPECT_EQ(ado::detail::parseIsoDateTime(QStringLiteral("2024-03-05 10:20")),
              QDateTime(QDate(2024, 3, 5), QTime(10, 20)));
    for (const char* text : {"2024-02-30", "05/03/2024", "2024-03-05 25:00", "20240305", "", "2024-03-05x"})
        EXPECT_FALSE(ado::detail::parseIsoDateTime(QString::fromLatin1(text)).has_value()) << text;

    // A date column holding text that is no date keeps the text.
    ado::detail::ColumnType date = ado::detail::sqliteColumnType(QStringLiteral("DATE"));
    // Text in a DATE column that does not parse stays the same string; it becomes neither null nor
    // an invalid date.
    EXPECT_EQ(ado::detail::normaliseValue(QStringLiteral("05/03/2024"), date), QVariant(QStringLiteral("05/03/2024")));
    // Text with a date and a time, read in a DATE column, becomes a QDate, so 08:00:00 is dropped.
    EXPECT_EQ(ado::detail::normaliseValue(QStringLiteral("2024-03-05 08:00:00"), date), QVariant(QDate(2024, 3, 5)));
}

// Dates read from SQLite are parsed by hand in their usual forms; whatever
// the text, the result is the one the pattern gives.
TEST(EngineMapping, DatesReadByHandAsByThePattern) {
    // The texts probe one- and two-digit months, days and hours; fractions of one, three, nine and
    // ten digits or none; hours, minutes and seconds just past their range; leap and non-leap
    // February 29; spaces before, after or doubled; a lower-case "t"; a comma before the fraction;
    // and digits written as escapes.
    const QStringList texts = {
        u"2024-03-05"_qs, u"2024-3-5"_qs, u"2024-03-5"_qs, u"2024-12-31 23:59:59"_qs, u"2024-03-05T10:20:30"_qs,
        u"2024-03-05 10:20"_qs, u"2024-03-05 1:02"_qs, u"2024-03-05 10:20:30.5"_qs, u"2024-03-05 10:20:30.123"_qs,
        u"2024-03-05 10:20:30.123456789"_qs, u"2024-03-05 10:20:30.1234567890"_qs, u"2024-03-05 10:20:30."_qs,
        u"2024-03-05 10:20:3"_qs, u"2024-03-05 10:2"_qs, u"2024-03-05 100:20"_qs, u"2024-03-05 24:00:00"_qs,
        u"2024-03-05 23:60"_qs, u"2024-03-05 23:59:60"_qs, u"2026-02-30"_qs, u"2024-02-29"_qs, u"2023-02-29"_qs,
        u"2024-13-01"_qs, u"2024-00-10"_qs, u"0000-01-01"_qs, u"2024-03-05 "_qs, u" 2024-03-05"_qs,
        u"2024-03-05  10:20"_qs, u"2024-03-05T"_qs, u"2024-03-05 10:20:30 "_qs, u"2024-03-05\n"_qs,
        u"2024-03-05 10:20\n"_qs, u"2024-003-05"_qs, u"20240-03-05"_qs, u"2024/03/05"_qs, u"2024-03-05x"_qs,
        u"2024-03-05 10:20:30,5"_qs, u"2024-03-05t10:20"_qs, u"24-03-05"_qs, u""_qs, u"-"_qs,
        QStringLiteral("\u0662\u0660\u0662\u0664-03-05"), QStringLiteral("2024-03-05 1\u0660:20"),
        QStringLiteral("\uff12\uff10\uff12\uff14-03-05"),
    };
    // Both parsers must agree on whether each text parses and, when both succeed, on the value and
    // on hasTime.
    for (const QString& text : texts) {
        // The flags are reset on every text, so a true left over from the text before cannot hide
        // a disagreement.
        bool handTime = false, patternTime = false;
        const auto byHand = ado::detail::parseIsoDateTime(text, &handTime);
        const auto byPattern = ado::detail::parseIsoDateTimeByPattern(text, &patternTime);
        EXPECT_EQ(byHand.has_value(), byPattern.has_value()) << text.toStdString();
        // The values are compared only when both parsed; a mismatch in whether they parsed was
        // already reported just above.
        if (byHand && byPattern) {
            EXPECT_EQ(*byHand, *byPattern) << text.toStdString();
            EXPECT_EQ(handTime, patternTime) << text.toStdString();
        }
    }
    bool hasTime = false;
    // Seven fraction digits are accepted and cut to milliseconds, so .1234567 gives 123 ms.
    EXPECT_EQ(ado::detail::parseIsoDateTime(u"2024-03-05 10:20:30.1234567"_qs, &hasTime),
              QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 123)));
    EXPECT_TRUE(hasTime);
    EXPECT_FALSE(ado::detail::parseIsoDateTime(u"2026-02-30"_qs).has_value());
    // Ten fraction digits are refused, where seven were accepted above.
    EXPECT_FALSE(ado::detail::parseIsoDateTime(u"2024-03-05 10:20:30.1234567890"_qs).has_value());
}

// An ODBC SQLSTATE and native error, with the provider number expected for them.
struct StateCase {
    const char* state;
    long native;
    long number;
};

// numberForSqlState maps 23000 to hrIntegrity and 42S02 to hrNoSuchTable. It maps 42S22, 42000 and
// 37000 to hrCommandText, and every other state listed here to hrUnspecified.
TEST(EngineMapping, OdbcStatesGiveTheProviderNumbers) {
    const StateCase cases[] = {
        {"23000", 2627, ado::hrIntegrity},    {"23000", 515, ado::hrIntegrity},
        {"42S02", 208, ado::hrNoSuchTable},   {"42S22", 207, ado::hrCommandText},
        {"42000", 102, ado::hrCommandText},   {"37000", 156, ado::hrCommandText},
        {"08S01", 20009, ado::hrUnspecified}, {"HY000", 0, ado::hrUnspecified},
        {"01000", 8152, ado::hrUnspecified},
    };
    // The two 23000 rows differ only in their native number and get the same result, so the native
    // number does not change the mapping for that state.
    for (const StateCase& c : cases)
        EXPECT_EQ(ado::detail::numberForSqlState(QString::fromLatin1(c.state), c.native), c.number) << c.state;

    // The leading bracketed tags are removed; the message keeps its quotes and final period.
    EXPECT_EQ(ado::detail::withoutOdbcPrefixes(
                  QStringLiteral("[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_T'.")),
              QStringLiteral("Violation of PRIMARY KEY constraint 'PK_T'."));
    // The trailing result code in parentheses is dropped, together with the space before it.
    EXPECT_EQ(ado::detail::withoutResultCode(QStringLiteral("no such table: T (1)")), QStringLiteral("no such table: T"));

    // SQLite's older wordings mean the same.
    EXPECT_EQ(ado::detail::sqliteError(QStringLiteral("column ID is not unique"), 19, QString()).NativeError, 2627);
    EXPECT_EQ(ado::detail::sqliteError(QStringLiteral("T.A may not be NULL"), 19, QString()).NativeError, 515);
    // SQLite result code 787 with this message gives hrIntegrity.
    EXPECT_EQ(ado::detail::sqliteError(QStringLiteral("FOREIGN KEY constraint failed"), 787, QString()).Number,
              ado::hrIntegrity);
    // A file locked by another connection past the busy wait is a time-out.
    const ado::Error busy = ado::detail::sqliteError(QStringLiteral("database is locked"), 5, QStringLiteral("SQLite"));
    // SQLite result code 5 ("database is locked") becomes SQLSTATE HYT00 and hrTimeout, and the
    // native error keeps the 5.
    EXPECT_EQ(busy.SQLState, QStringLiteral("HYT00"));
    EXPECT_EQ(busy.Number, ado::hrTimeout);
    EXPECT_EQ(busy.NativeError, 5);
}

}  // namespace
