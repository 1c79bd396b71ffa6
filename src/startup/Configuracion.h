#pragma once
// System settings kept as rows of TA_CONFIGURACION.
#include <QString>

class DB_Dll;

// Returns VALOR of the row whose CLAVE is `clave` (trimmed) and puts its
// valoraux in `valorAux`; a single space when no row has that key.
QString LeerConfiguracion(DB_Dll& db, const QString& clave, QString& valorAux);
