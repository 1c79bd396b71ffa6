#include "suitelib/Text.h"

#include "suitelib/Pantalla.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace suite {

QString sqlQuote(const QString& value) {
    QString quoted = value;
    return quoted.replace(QLatin1Char('\''), QLatin1String("''"));
}

// Val(): blanks, an optional sign, digits with at most one ".", an optional
// exponent; whatever follows is ignored. Read with the C locale on purpose:
// the suite's Val never honours the user's decimal comma.
double leadingNumber(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^[ \t\r\n]*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0.0;
    bool ok = false;
    const double value = QLocale::c().toDouble(m.captured(1), &ok);
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value == 0.0 ? 0.0 : value;  // no "-0"
}

namespace {

// Two-digit years follow the Windows default window the suite's users had:
// 00-29 are 2000-2029, 30-99 are 1930-1999.
int expandYear(const QString& digits) {
    const int y = digits.toInt();
    if (digits.size() > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

std::optional<QTime> timeOf(const QString& h, const QString& m, const QString& s, const QString& ms = {}) {
    if (h.isEmpty())
        return QTime(0, 0);
    // Fractions of a second (as engines print them) are kept to the millisecond.
    const int msec = ms.isEmpty() ? 0 : QString(ms + QStringLiteral("00")).left(3).toInt();
    const QTime t(h.toInt(), m.toInt(), s.isEmpty() ? 0 : s.toInt(), msec);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

}  // namespace

std::optional<QDateTime> parseDate(const QString& text) {
    // d/m/yy[yy] or d-m-yy[yy] (one separator throughout), optional h:mm[:ss].
    static const QRegularExpression dmy(QStringLiteral(
        R"(^(\d{1,2})([/-])(\d{1,2})\2(\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    // yyyy-mm-dd, optional hh:mm[:ss[.fff]] (what SQLite and SQL Server print).
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,7}))?)?)?$)"));

    const QString t = text.trimmed();
    QDate date;
    std::optional<QTime> time;
    if (const auto m = dmy.match(t); m.hasMatch()) {
        date = QDate(expandYear(m.captured(4)), m.captured(3).toInt(), m.captured(1).toInt());
        time = timeOf(m.captured(5), m.captured(6), m.captured(7));
    } else if (const auto m2 = iso.match(t); m2.hasMatch()) {
        date = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
        time = timeOf(m2.captured(4), m2.captured(5), m2.captured(6), m2.captured(7));
    } else {
        return std::nullopt;
    }
    if (!date.isValid() || !time)
        return std::nullopt;
    return QDateTime(date, *time);
}

bool isDate(const QString& text) { return parseDate(text).has_value(); }

// QString's case-insensitive comparison folds case per character with the
// Unicode tables, so accented capitals ("Ó") meet their small letters.
bool equalsNoCase(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

namespace {

bool isAscii(QStringView s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

char16_t foldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Every statement the program sends is searched for a handful of ASCII
// keywords ("TRANS", "@ADMIN_", "ORACLE"); QString's case-insensitive search
// builds a skip table per call, which dominated a per-record loop. An ASCII
// needle is compared with plain folding; a haystack character outside ASCII
// is folded with the Unicode tables, since a few of them fold to ASCII
// letters (the Kelvin sign to "k").
qsizetype indexOfAsciiNoCase(const QString& haystack, QStringView needle, qsizetype from) {
    const qsizetype n = needle.size(), h = haystack.size();
    if (n == 0) return haystack.indexOf(needle, from);  // Qt's own rules for empty texts
    if (from < 0) from = std::max<qsizetype>(0, h + from);
    const char16_t* hs = reinterpret_cast<const char16_t*>(haystack.constData());
    const char16_t first = foldAscii(needle[0].unicode());
    auto fold = [](char16_t c) {
        return c < 0x80 ? foldAscii(c) : char16_t(QChar(c).toCaseFolded().unicode());
    };
    for (qsizetype i = from; i + n <= h; ++i) {
        if (fold(hs[i]) != first) continue;
        qsizetype k = 1;
        while (k < n && fold(hs[i + k]) == foldAscii(needle[k].unicode())) ++k;
        if (k == n) return i;
    }
    return -1;
}

}  // namespace

bool containsNoCase(const QString& haystack, const QString& needle) { return indexOfNoCase(haystack, needle) >= 0; }

qsizetype indexOfNoCase(const QString& haystack, const QString& needle, qsizetype from) {
    if (isAscii(needle)) return indexOfAsciiNoCase(haystack, needle, from);
    return haystack.indexOf(needle, from, Qt::CaseInsensitive);
}

QString replaceNoCase(const QString& text, const QString& find, const QString& replacement) {
    if (find.isEmpty())
        return text;  // as the suite's Replace: nothing to look for, nothing changes
    QString result = text;
    return result.replace(find, replacement, Qt::CaseInsensitive);
}

namespace {

QString numberText(double d) {
    if (!std::isfinite(d))
        return QString::number(d);
    // 15 significant digits as the suite prints doubles, then written out
    // without an exponent and without trailing zeros.
    const double rounded = QLocale::c().toDouble(QString::number(d, 'g', 15));
    if (rounded == 0.0)
        return QStringLiteral("0");
    return QLocale::c().toString(rounded, 'f', QLocale::FloatingPointShortest);
}

QString dateTimeText(const QDateTime& dt) {
    if (!dt.isValid())
        return {};
    QString s = dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (dt.time() != QTime(0, 0))
        s += dt.time().toString(QStringLiteral(" HH:mm:ss"));
    return s;
}

}  // namespace

QString displayText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips * puntosPorPulgada() / 1440.0)); }

double pixelsToTwips(int pixels) { return pixels * 1440.0 / puntosPorPulgada(); }

// Windows-1252 by a table of our own rather than the ICU-backed named codec:
// the files must read the same on a Qt built without ICU. Bytes 0x80-0x9F
// differ from Latin-1; the five bytes Windows leaves unassigned pass through
// as the C1 controls of the same value, as Windows itself converts them.
namespace {

constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char cp1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';  // not in the code page
}

}  // namespace

QByteArray toCp1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;  // one character outside the code page, one "?"
        bytes.append(cp1252Byte(c.unicode()));
    }
    return bytes;
}

QString fromCp1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        text.append(QChar(u >= 0x80 && u < 0xA0 ? kCp1252High[u - 0x80] : char16_t(u)));
    }
    return text;
}

}  // namespace suite
