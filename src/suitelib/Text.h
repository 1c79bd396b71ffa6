#pragma once
// Small text and value helpers the whole program shares.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace suite {

// Doubles every single quote, for a value placed between quotes in SQL.
QString sqlQuote(const QString& value);

// The leading number of a text ("12abc" 12, " 1.0" 1, "-3,5" -3, "1e3" 1000,
// "abc" 0): what the suite's Val() gives. Blanks before the number are skipped;
// "." is the only decimal separator.
double leadingNumber(const QString& text);

// Is this a date? Day-month-year with "/" or "-" (two- or four-digit year;
// 00-29 are 2000-2029, 30-99 are 1930-1999), optionally followed by a time
// hh:mm[:ss]; or ISO yyyy-mm-dd[ hh:mm[:ss[.fff]]]. Blanks around are ignored;
// the date must exist (31/02 is not a date).
bool isDate(const QString& text);
// The date (and time) such a text names; nullopt when isDate is false.
std::optional<QDateTime> parseDate(const QString& text);

// Case-insensitive comparison that also folds accented capitals
// ("Recepción" equals "RECEPCIÓN").
bool equalsNoCase(const QString& a, const QString& b);
bool containsNoCase(const QString& haystack, const QString& needle);
// 0-based position of the first case-insensitive occurrence at or after `from`, -1 if none.
qsizetype indexOfNoCase(const QString& haystack, const QString& needle, qsizetype from = 0);
// Replaces every case-insensitive occurrence.
QString replaceNoCase(const QString& text, const QString& find, const QString& replacement);

// A value shown as text: NULL empty, dates dd/mm/yyyy (with " hh:mm:ss" when
// they carry a time), numbers without exponent, booleans "Verdadero"/"Falso".
QString displayText(const QVariant& value);

// Twips to pixels and back at the screen's logical dpi (15 twips a pixel at 96 dpi).
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);

// The folder for consultas.kvr, KVERR.LOG, CONSULTASLEN.KVR and settings,
// created when missing: CENDRAL_HOME when set, else the executable's folder
// when writable and not in a system prefix, else the user's data folder
// (ProgramFolder.h). Ends with a path separator.
QString programFolder();

// Windows-1252 bytes <-> text (the suite's files are in that code page).
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);

}  // namespace suite
