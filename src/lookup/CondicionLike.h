#pragma once
// The LIKE condition of the lookup dialogs' database filter.
#include <QString>

class DB_Dll;

// `campo like 'patron' `, the pattern's quotes doubled. Oracle's LIKE tells
// letters of different case apart, unlike the suite's other engines: there
// both sides are compared in upper case, so a filter finds the same rows.
QString condicionLike(const DB_Dll& db, const QString& campo, const QString& patron);
