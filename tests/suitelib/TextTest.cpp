/*
 * Tests suitelib's text helpers mostly through tables of cases, where each case array is walked
 * and every failure names its input in the streamed message. The search test uses QString::indexOf
 * as the reference at every start index instead of a fixed table of answers. The twip test adapts
 * to the primary screen's logical DPI. The program-folder test changes CENDRAL_HOME under a guard
 * that restores it when the test ends.
 */
#include "suitelib/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace suite;

// Accepted forms are day-first dates with / or -, one- or two-digit day and month, and a two- or
// four-digit year, with an optional time to the second. The year-first ISO form is also accepted,
// with a space before the time and optional milliseconds. Surrounding spaces are allowed.
TEST(IsDate, AcceptsDayMonthYearAndIsoOnly) {
    const char* accepted[] = {
        "05/03/2007", "5/3/07", "05-03-2007", "29/02/2024", " 05/03/2007 ", "31/12/1999 23:59",
        "01/01/2000 8:05:09", "2024-02-29", "2024-02-29 13:45", "2024-02-29 13:45:10", "2024-02-29 13:45:10.123",
    };
    for (const char* text : accepted)
        EXPECT_TRUE(isDate(QString::fromUtf8(text))) << text;

    // Refused cases cover impossible days (31 February, and 29 February in 2023), month 13, day
    // zero, a missing year, mixed or dotted separators, and a slash-separated year-first form.
    // They also cover hour 25, minute 60, the ISO T separator, trailing text and three- or
    // one-digit years.
    const char* refused[] = {
        "", "abc", "31/02/2007", "29/02/2023", "05/13/2007", "00/03/2007", "05/03", "2007", "05.03.2007",
        "05/03-2007", "2024/02/29", "05/03/207", "05/03/2007 25:00", "05/03/2007 10:60", "2024-02-29T13:45",
        "DD/MM/YYYY", "05/03/2007x", "1/1/1 10:00",
    };
    for (const char* text : refused)
        EXPECT_FALSE(isDate(QString::fromUtf8(text))) << text;
}

// Two-digit years split at 30: 07 and 29 become 2007 and 2029, while 30 becomes 1930. The day
// comes before the month, so 05/03/07 is 5 March.
TEST(IsDate, ReadsDayFirstAndTwoDigitYearsInTheWindowsWindow) {
    struct Case {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"05/03/07", QDateTime(QDate(2007, 3, 5), QTime(0, 0))},
        {"31/12/29", QDateTime(QDate(2029, 12, 31), QTime(0, 0))},
        {"01/01/30", QDateTime(QDate(1930, 1, 1), QTime(0, 0))},
        {"08-12-2026 10:05", QDateTime(QDate(2026, 12, 8), QTime(10, 5))},
        {"2026-12-08 10:05:07", QDateTime(QDate(2026, 12, 8), QTime(10, 5, 7))},
    };
    for (const Case& c : cases) {
        const auto parsed = parseDate(QString::fromUtf8(c.text));
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
    // April has 30 days, so 31/04/2007 gives no value even though its form matches.
    EXPECT_FALSE(parseDate(QStringLiteral("31/04/2007")).has_value());
}

// Leading whitespace is skipped and reading stops at the first character that cannot continue the
// number. -3,5 gives -3 because the comma ends it, 1.2.3 gives 1.2, and 12e gives 12 because the
// exponent has no digits. Text with no number gives 0.
TEST(LeadingNumber, ReadsWhatValReads) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"12abc", 12},  {" 1", 1},     {"1.0", 1},     {"  -3.5x", -3.5}, {"+7", 7},   {"-3,5", -3},
        {".5", 0.5},    {"1.2.3", 1.2}, {"abc", 0},    {"", 0},           {"-", 0},    {"1e3", 1000},
        {"2E-2", 0.02}, {"12e", 12},    {"\t\n42", 42}, {"1 2", 1},       {"-0", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// The ASCII fast path must find exactly what QString's own search finds.
TEST(NoCase, SearchAgreesWithQtOnEveryStart) {
    // The haystacks mix plain ASCII with accented and other non-ASCII letters, so the start
    // positions fall on both kinds of stretch; the empty haystack and the empty needle are
    // included.
    const QStringList haystacks = {QStringLiteral("update @Admin_MA_CUENTAS set x=1 where a='Ñandú' AND transmision = 3"),
                                   QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("\u212Aey TRANS"),
                                   QStringLiteral("árbol ÁRBOL"), QString()};
    const QStringList needles = {QStringLiteral("TRANS"), QStringLiteral("@admin_"), QStringLiteral("where"),
                                 QStringLiteral("key"), QStringLiteral("ñandú"), QStringLiteral("árbol"), QString()};
    for (const QString& h : haystacks)
        for (const QString& n : needles)
            for (qsizetype from = -3; from <= h.size() + 1; ++from)
                EXPECT_EQ(indexOfNoCase(h, n, from), h.indexOf(n, from, Qt::CaseInsensitive))
                    << h.toStdString() << " / " << n.toStdString() << " from " << from;
}

TEST(NoCase, FoldsAccentedCapitals) {
    EXPECT_TRUE(equalsNoCase(QStringLiteral("Recepción"), QStringLiteral("RECEPCIÓN")));
    EXPECT_TRUE(equalsNoCase(QStringLiteral("ñandú"), QStringLiteral("ÑANDÚ")));
    EXPECT_TRUE(equalsNoCase(QStringLiteral("Código"), QStringLiteral("cÓDIGO")));
    // Folding case does not strip accents: an unaccented o does not match Ó.
    EXPECT_FALSE(equalsNoCase(QStringLiteral("Recepcion"), QStringLiteral("RECEPCIÓN")));
    EXPECT_FALSE(equalsNoCase(QStringLiteral("abc"), QStringLiteral("abcd")));

    EXPECT_TRUE(containsNoCase(QStringLiteral("select * from V_MA_ARTÍCULOS"), QStringLiteral("artículos")));
    // In "a WHERE b where c" the first match is at index 2, before the start of 3, so the second
    // match at index 10 is returned.
    EXPECT_EQ(indexOfNoCase(QStringLiteral("a WHERE b where c"), QStringLiteral("where"), 3), 10);
    EXPECT_EQ(indexOfNoCase(QStringLiteral("abc"), QStringLiteral("x")), -1);
    EXPECT_EQ(replaceNoCase(QStringLiteral("Año año AÑO"), QStringLiteral("año"), QStringLiteral("x")),
              QStringLiteral("x x x"));
    // An empty needle replaces nothing and leaves the text as it was.
    EXPECT_EQ(replaceNoCase(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
}

TEST(SqlQuote, DoublesSingleQuotesOnly) {
    EXPECT_EQ(sqlQuote(QStringLiteral("O'Brien")), QStringLiteral("O''Brien"));
    // Each quote is doubled on its own, so two quotes become four.
    EXPECT_EQ(sqlQuote(QStringLiteral("''")), QStringLiteral("''''"));
    EXPECT_EQ(sqlQuote(QStringLiteral("sin comillas \"x\"")), QStringLiteral("sin comillas \"x\""));
    EXPECT_EQ(sqlQuote(QString()), QString());
}

TEST(Cp1252, RoundTripsSpanishLettersAndTheEuro) {
    const QString text = QStringLiteral("ÁÉÍÓÚÑáéíóúñ€");
    // Each of the thirteen characters becomes exactly one byte.
    const QByteArray bytes = toCp1252(text);
    EXPECT_EQ(bytes, QByteArray("\xC1\xC9\xCD\xD3\xDA\xD1\xE1\xE9\xED\xF3\xFA\xF1\x80"));
    EXPECT_EQ(fromCp1252(bytes), text);

    // Every byte reads back to itself.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // Decoding all 256 byte values and encoding them again must give back the same bytes, so each
    // byte maps to a character that encodes back to that byte.
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);

    // What the code page cannot hold becomes "?", one per character.
    EXPECT_EQ(toCp1252(QStringLiteral("a漢b😀")), QByteArray("a?b?"));
    EXPECT_EQ(fromCp1252(QByteArray("\x93ok\x94")), QStringLiteral("“ok”"));
}

// Dates show day first, and a date-time at midnight shows as the date alone, otherwise with the
// time to the second. Doubles are rounded to fewer digits than their binary value holds, so 0.1 +
// 0.2 shows as 0.3, 1e20 is written out in full and negative zero shows as 0. Null values, typed
// or untyped, show as empty text, and strings keep their spaces.
TEST(DisplayText, ShowsValuesAsTheGridShowsThem) {
    struct Case {
        QVariant value;
        QString expected;
    } cases[] = {
        {QVariant(), QString()},
        {QVariant(QMetaType::fromType<int>()), QString()},
        {QVariant(QDate(2007, 3, 5)), QStringLiteral("05/03/2007")},
        {QVariant(QDateTime(QDate(2007, 3, 5), QTime(0, 0))), QStringLiteral("05/03/2007")},
        {QVariant(QDateTime(QDate(2007, 3, 5), QTime(14, 30, 5))), QStringLiteral("05/03/2007 14:30:05")},
        {QVariant(0.1 + 0.2), QStringLiteral("0.3")},
        {QVariant(1e20), QStringLiteral("100000000000000000000")},
        {QVariant(-1.25), QStringLiteral("-1.25")},
        {QVariant(-0.0), QStringLiteral("0")},
        {QVariant(true), QStringLiteral("Verdadero")},
        {QVariant(false), QStringLiteral("Falso")},
        {QVariant(qlonglong(1234567890123)), QStringLiteral("1234567890123")},
        {QVariant(QStringLiteral("  texto ")), QStringLiteral("  texto ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(displayText(c.value), c.expected) << c.value.typeName();
}

// Conversion uses 1440 twips per inch at the screen's logical DPI, so at 96 dpi one pixel is 1440
// / 96 = 15 twips. The round trip must return the same whole pixel count at any DPI.
TEST(Twips, FifteenAPixelAtNinetySixDpi) {
    for (int px : {0, 1, 7, 100, 1234})
        EXPECT_EQ(twipsToPixels(pixelsToTwips(px)), px);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the test expects 96 dpi.
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    EXPECT_EQ(twipsToPixels(1440), qRound(dpi));
    // Exact values are checked only at 96 dpi, where 15 twips make one pixel and 100 pixels make
    // 1500 twips.
    if (qFuzzyCompare(dpi, 96.0)) {
        EXPECT_EQ(twipsToPixels(15), 1);
        EXPECT_DOUBLE_EQ(pixelsToTwips(100), 1500.0);
    }
}

namespace {

// Sets CENDRAL_HOME for one test and puts back what was there.
class HomeVariable {
public:
    // The guard keeps both whether the variable was set and its value, because an unset variable
    // differs from one set to empty text and the destructor must put back the right state.
    HomeVariable() : had_(qEnvironmentVariableIsSet("CENDRAL_HOME")), old_(qgetenv("CENDRAL_HOME")) {}
    ~HomeVariable() {
        if (had_)
            qputenv("CENDRAL_HOME", old_);
        else
            qunsetenv("CENDRAL_HOME");
    }

private:
    bool had_;
    QByteArray old_;
};

}  // namespace

// When the variable is set it wins, its missing folders are created, and the answer is absolute
// and ends with a slash. With the variable unset, the answer still exists and ends with a slash.
TEST(ProgramFolder, HomeVariableFirstAndCreated) {
    HomeVariable keep;
    QTemporaryDir tmp;
    // The a/b folders do not exist yet, so the exists check shows that programFolder creates them.
    const QString home = tmp.path() + QStringLiteral("/a/b");
    qputenv("CENDRAL_HOME", home.toLocal8Bit());
    EXPECT_EQ(programFolder(), QDir(home).absolutePath() + QLatin1Char('/'));
    EXPECT_TRUE(QDir(home).exists());

    qunsetenv("CENDRAL_HOME");
    const QString folder = programFolder();
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QDir(folder).exists());
    // The test program's own folder is writable, so it is the one chosen.
    EXPECT_EQ(folder, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}
