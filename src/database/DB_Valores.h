#pragma once
// A statement sent with its values apart from its text, for callers that
// must reach exactly the record they read: the engine compares each value as
// it keeps it, with no text form (date format, decimal digits, letter case)
// in between.
#include <QString>
#include <QVariantList>

class DB_Dll;

// EjecutaConsultaSQL for a statement whose "?" markers take `Valores` in
// order: the "@Admin_" prefixes go, Oracle gets its dialect, failures are
// shown and left in the connection's Errors exactly as EjecutaConsultaSQL
// leaves them. Never throws.
void EjecutaConsultaSQLConValores(DB_Dll& db, QString& SentenciaSQL, const QVariantList& Valores,
                                  long& RecordsAffected);
