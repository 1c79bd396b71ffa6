#pragma once
// The conditions the lookup dialogs' database filter adds to their statement.
#include <QString>
#include <optional>

class DB_Dll;

// `campo like 'patron' `, the pattern's quotes doubled. Oracle's LIKE tells
// letters of different case apart, unlike the suite's other engines: there
// both sides are compared in upper case, so a filter finds the same rows.
QString condicionLike(const DB_Dll& db, const QString& campo, const QString& patron);

// For a date column, when the operator typed a date: the rows of that day
// (or of that moment, when a time was typed too), the date written in the
// engine's own form. A LIKE on a date column compares the engine's text form
// of the date, which no typed date matches. Nothing when `texto` is no date.
std::optional<QString> condicionFecha(const DB_Dll& db, const QString& campo, const QString& texto);
