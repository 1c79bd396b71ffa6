#pragma once
// For screenshots of the running window (documentation, visual checks under
// Xvfb): CENDRAL_CAPTURA=FILE.png loads the list, saves the window's image to
// FILE.png and closes the program. Nothing happens without the variable.
class QWidget;

void programarCaptura(QWidget& ventana);
