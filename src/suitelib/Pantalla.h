#pragma once
// What the logic asks of the screen, without linking a graphical toolkit: the
// logical dots per inch, the width the screen leaves to windows, a text's
// width in the application's font, and the move of the keyboard to the next
// field. The window's main installs the Qt answers (instalarPantallaQt in
// suitelib/PantallaQt.h); without them (the headless tool) the answers are
// fixed: 96 dpi, a screen 1280 pixels wide, 8 pixels a character, and no
// field to move to.
#include <QString>
#include <functional>

namespace suite {

struct Pantalla {
    std::function<double()> puntosPorPulgada;
    std::function<int()> anchoDisponible;                 // pixels
    std::function<double(const QString&)> anchoTexto;     // pixels, fractions kept
    std::function<void()> siguienteCampo;
};

// Replaces the answers; an empty function gives back the fixed one.
void instalarPantalla(Pantalla pantalla);

double puntosPorPulgada();
int anchoPantalla();
double anchoTextoPixeles(const QString& texto);
void pasarAlSiguienteCampo();

}  // namespace suite
