#pragma once
// Start-up: the parameter string, the one connection, the lookup settings and
// the default lookup definitions.
#include <QString>

class Sesion;

// Value of `clave` ("@Server", ...) in a parameter string: the first whole key
// found case-insensitively anywhere, up to the next ";", without the "=" that
// follows the key, trimmed. Every other character of the value is kept.
QString LeerParametro(const QString& parametros, const QString& clave);
// Host part of a server name as given: after the first "/", before the first ":".
QString NombreServidor(const QString& servidor);

enum class ResultadoInicio { Conectado, Terminar };
// `parametros` empty: the process command line (its arguments joined by blanks).
// Terminar when no connection could be opened (the program ends at once).
ResultadoInicio IniciarSesion(Sesion& sesion, const QString& parametros, QString& conexion, long cursor);
// Writes the seven default lookup definitions to the session's definitions file.
void DefinirConsultas(Sesion& sesion);
