#pragma once
// Engine failures turned into Errors entries with the meanings the suite tests
// (SQL Server's native codes and the OLE DB numbers), whatever the engine.
// Private to the ADO layer (tests read it too).
#include "ado/Connection.h"
#include "ado/Errors.h"

#include <QString>

namespace ado::detail {

// A SQLite failure by its message and result code: unique or primary key 2627,
// NOT NULL 515, no such column 207, no such table 208 (SQL Server's numbers).
Error sqliteError(const QString& message, long resultCode, const QString& source);

// OLE DB number for an ODBC diagnostic: integrity 23xxx, missing table 42S02,
// other command-text states 42xxx/37000, everything else unspecified.
long numberForSqlState(const QString& sqlState, long nativeError);

// An ODBC message without the "[vendor][driver]" prefixes, as an OLE DB provider words it.
QString withoutOdbcPrefixes(const QString& message);

// The SQLite ODBC driver's message without the result code it appends ("... (19)").
QString withoutResultCode(const QString& message);

// Error.Source of the engine's failures.
QString sourceOf(Engine engine);

}  // namespace ado::detail
