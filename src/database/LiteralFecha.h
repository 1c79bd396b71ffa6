#pragma once
// Dates written into statements in a form each engine reads the same way
// whatever the session's language or date format. A date typed by the
// operator is parsed first (suite::parseDate) and then written through here.
#include <QDate>
#include <QDateTime>
#include <QString>

// The SQL spoken by the connected engine, as far as literals differ.
enum class DialectoSql {
    SqlServer,  // and any other ODBC source: 'yyyymmdd' and 'yyyymmdd hh:mm:ss'
    Oracle,     // TO_DATE('yyyy-mm-dd hh:mi:ss','YYYY-MM-DD HH24:MI:SS')
    Sqlite,     // the ISO text SQLite keeps: 'yyyy-mm-dd' and 'yyyy-mm-dd hh:mm:ss'
};

// The literal of a day (midnight). An invalid date gives NULL.
QString literalFecha(const QDate& fecha, DialectoSql dialecto);
// The literal of a moment, to the second (milliseconds only when there are
// some). An invalid moment gives NULL.
QString literalFecha(const QDateTime& momento, DialectoSql dialecto);
// "`campo` falls on `dia`", at any time of that day: the half-open range
// (campo >= dia AND campo < dia + 1), which an index on `campo` can serve.
// `campo` is written as given.
QString condicionDia(const QString& campo, const QDate& dia, DialectoSql dialecto);
