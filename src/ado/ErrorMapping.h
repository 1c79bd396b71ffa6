#pragma once
// Engine failures turned into Errors entries with the meanings the suite tests
// (SQL Server's native codes and the OLE DB numbers), whatever the engine.
// Private to the ADO layer (tests read it too).
#include "ado/Connection.h"
#include "ado/Errors.h"

#include <QString>

namespace ado::detail {

// A SQLite failure by its message and result code: unique or primary key 2627,
// NOT NULL 515, no such column 207, no such table 208 (SQL Server's numbers);
// a database locked by another connection past the busy time-out is timeoutError.
Error sqliteError(const QString& message, long resultCode, const QString& source);

// OLE DB number for an ODBC diagnostic: integrity 23xxx, missing table 42S02,
// other command-text states 42xxx/37000, everything else unspecified.
long numberForSqlState(const QString& sqlState, long nativeError);

// An ODBC diagnostic of a server engine as an Errors entry. Oracle's codes
// take SQL Server's meaning, so that callers test one set: ORA-00904 (invalid
// identifier) is 207, ORA-00942 208, ORA-00001 2627, ORA-01400 515, ORA-02291
// and ORA-02292 547. PostgreSQL's SQLSTATEs likewise: 42703 is 207, 42P01 208,
// 23505 2627, 23502 515, 23503 and 23514 547. A time-out (HYT00, SQL
// Server's lock time-out 1222, Oracle's cancel 1013, PostgreSQL's cancelled
// statement 57014 and refused lock 55P03) is timeoutError.
Error odbcError(const QString& sqlState, long nativeError, const QString& message, Engine engine);

// A statement that waited for another session longer than the command
// time-out and was not applied: hrTimeout, SQLSTATE HYT00, with a message
// that tells the operator what happened.
Error timeoutError(long nativeError, const QString& source);

// An ODBC message without the "[vendor][driver]" prefixes, as an OLE DB provider words it.
QString withoutOdbcPrefixes(const QString& message);

// The SQLite ODBC driver's message without the result code it appends ("... (19)").
QString withoutResultCode(const QString& message);

// Error.Source of the engine's failures.
QString sourceOf(Engine engine);

}  // namespace ado::detail
