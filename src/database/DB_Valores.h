#pragma once
// A statement sent with its values apart from its text, for callers that
// must reach exactly the record they read: the engine compares each value as
// it keeps it, with no text form (date format, decimal digits, letter case)
// in between.
#include "ado/Connection.h"
#include "database/ResultadoSQL.h"

#include <QString>
#include <QVariantList>
#include <vector>

class DB_Dll;

// EjecutaConsultaSQL for a statement whose "?" markers take `Valores` in
// order: the "@Admin_" prefixes go, Oracle gets its dialect, failures are
// shown and left in the connection's Errors exactly as EjecutaConsultaSQL
// leaves them. Never throws.
ResultadoSQL EjecutaConsultaSQLConValores(DB_Dll& db, QString& SentenciaSQL, const QVariantList& Valores,
                                          long& RecordsAffected);

// Several such statements at once, in one round trip where the engine takes
// them so (ado::Connection::ExecuteBatch); `afectados` gets the rows each
// reached, in order. Shows nothing: a failed batch is for the caller to
// send again statement by statement, which tells which one fails and why.
// Never throws; on failure the result carries the engine's first error.
ResultadoSQL EjecutaLoteSQLConValores(DB_Dll& db, std::vector<ado::ParameterisedStatement> lote,
                                      std::vector<long>& afectados);
