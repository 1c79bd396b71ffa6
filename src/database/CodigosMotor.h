#pragma once
// What an engine's error means to the program, in one place. The connection
// gives every engine's failures SQL Server's native numbers and the ODBC
// SQLSTATEs (see src/ado/ErrorMapping.cpp); the tests below also take an
// engine's own code where a driver passes it through untouched.
#include "ado/Errors.h"

namespace codigos {

// Chosen as a deadlock victim, or the transaction could not be serialised:
// the engine has thrown the transaction away and the work can be done again.
bool esInterbloqueo(const ado::Error& e);
// The command time-out ran out, or the wait for a lock did: nothing applied.
bool esTiempoAgotado(const ado::Error& e);
// A column the table or view does not have.
bool esColumnaDesconocida(const ado::Error& e);
// A table or view the database does not have.
bool esTablaInexistente(const ado::Error& e);
// No room left: a full disk, database file, filegroup, log or tablespace.
bool esDiscoLleno(const ado::Error& e);
// Text cut to the column's size: a warning the program lets pass.
bool esTruncado(const ado::Error& e);
// The Oracle provider's informational entry after a script: not a failure.
bool esAvisoOracle(const ado::Error& e);

}  // namespace codigos
