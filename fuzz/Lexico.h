#pragma once
// Token-level views of a statement that several SQL targets compare.
#include "ado/SqlTokens.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fuzz {

// Every literal, name and comment of the statement is closed: a statement
// that could be sent as it is.
bool lexicoCerrado(const QList<ado::sql::Token>& tokens);

// Every "(" has its ")" and every ")" its "(".
bool parentesisCerrados(const QList<ado::sql::Token>& tokens);

// A TOP where SQL Server takes none (not right after SELECT, DISTINCT, ALL,
// UPDATE, DELETE or INSERT): a statement neither engine accepts, which the
// rewrites may read differently on a second pass.
bool topFueraDeLugar(const QList<ado::sql::Token>& tokens);

// An ORDER BY or GROUP BY inside parentheses that open neither with it (OVER,
// WITHIN GROUP) nor with the SELECT of a sub-select (parentheses after a
// function's name are its arguments even so): a function's argument list, where
// SQL Server takes none and SQLite none in the functions the rewrites write
// (INSTR, SUBSTR, two-argument MAX). A rewrite that splits the arguments reads
// the terms differently from one that reads them as one list.
bool ordenEnArgumentos(const QList<ado::sql::Token>& tokens);

// TRAN or TRANSACTION right after another: both are reserved words, never a
// transaction's name, so "BEGIN TRAN TRAN x" is refused by SQL Server.
bool tranRepetido(const QList<ado::sql::Token>& tokens);

// The contents of the string literals and of the names (brackets or double quotes), in order.
QStringList literales(const QList<ado::sql::Token>& tokens);
QStringList nombres(const QList<ado::sql::Token>& tokens);

}  // namespace fuzz
