#pragma once
// Close-down and the small shared routines of the global module.
#include "ado/AdoError.h"

#include <QString>

class Sesion;

void CerrarSesion(Sesion& sesion);
void RegistrarEgreso(Sesion& sesion);
// 0 when the error was explained by one of its own messages, else the
// operator's choice in the error dialog: 3, 4 or 5 (0 for any other answer).
short MensajeError(Sesion& sesion, const ado::AdoError& error, const QString& campo);
// Returns after `milisegundos`, letting pending user-interface events run.
void Pausa(Sesion& sesion, short milisegundos);
QString FormatoFecha();  // "dd/mm/yy"
QString FormatoHora();   // "hh:mm"
