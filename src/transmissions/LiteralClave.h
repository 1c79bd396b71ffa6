#pragma once
// A key value written as an SQL literal that the connected engine reads back
// as the same value, for a statement that names a row by a value it read (the
// applications a transmission sent, deleted one by one). Records themselves
// are reached without literals: see AnulacionUbicacion.h.
#include <QString>
#include <QVariant>

class DB_Dll;

// The forms of literal the engines accept.
enum class DialectoLiteral {
    SqlServer,  // and any other ODBC source: dates 'yyyymmdd hh:mm:ss'
    Sqlite,     // dates as SQLite keeps them: 'yyyy-mm-dd hh:mm:ss'
    Oracle,     // dates 'dd/mm/yyyy' (the Oracle rewrite wraps them in TO_DATE)
};

DialectoLiteral dialectoDe(DB_Dll& db);

// The literal of `valor`, a value of a field of ADO type `tipoAdo`:
// - text types: between single quotes, with quotes inside doubled; NULL gives
//   NULL, for the caller to write "IS NULL" (a NULL equals no text);
// - dates: in the engine's form, quoted;
// - numbers: in decimal with "." as separator, no thousands separator;
//   Booleans 1 or 0;
// - NULL of any other type: empty (the key does not take part).
QString literalClave(const QVariant& valor, int tipoAdo, DialectoLiteral dialecto);
