#pragma once
// The SQL Server constructs that Oracle spells differently, rewritten on the
// tokens of the statement so that nothing inside a quoted literal or a
// comment is ever taken for SQL.
#include <QString>

// The statement `sql` in Oracle's dialect:
// - SELECT TOP n: the limit is applied after the ordering, grouping or
//   DISTINCT of that SELECT ("SELECT * FROM (...) WHERE ROWNUM <= n"); a
//   SELECT without any of them takes "ROWNUM <= n" in its own WHERE;
// - [name]: a plain name unquoted, so that Oracle reads it in upper case as it
//   stores names created without quotes; any other name (blanks, other
//   characters, a reserved word) between double quotes as written;
// - day-month-year (or ISO) date literals: TO_DATE with their mask, the time
//   kept when they carry one; the literals given to TO_DATE or TO_TIMESTAMP
//   stay as they are;
// - LEN, SUBSTRING, ISNULL, CHARINDEX (its two first arguments swapped, as
//   InStr takes them), CONVERT to text (style 103 as 'DD/MM/YYYY') or to a
//   number;
// - after the first WHERE, "= ''" becomes IS NULL and "<> ''" IS NOT NULL
//   (Oracle keeps an empty text as NULL).
// An unclosed literal throws AdoError 5.
QString traducirAOracle(const QString& sql);

// A bracketed name's content as Oracle must read it (see above).
QString nombreOracle(const QString& nombre);
