#pragma once
// The screen's answers from Qt (see Pantalla.h): the primary screen, the
// application's font and the focus chain of the active window.
#include "suitelib/Pantalla.h"

namespace suite {

Pantalla pantallaQt();
// What the window's main (and the widget tests) call once, after creating the QApplication.
void instalarPantallaQt();

}  // namespace suite
