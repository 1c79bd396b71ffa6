/*
 * Keeps one installed set of screen answers and gives the fixed value wherever a function is empty
 * or, for dpi and width, answers zero or less.
 */
#include "suitelib/Pantalla.h"

namespace suite {

namespace {

Pantalla& instalada() {
    static Pantalla pantalla;
    return pantalla;
}

}  // namespace

void instalarPantalla(Pantalla pantalla) { instalada() = std::move(pantalla); }

double puntosPorPulgada() {
    const double dpi = instalada().puntosPorPulgada ? instalada().puntosPorPulgada() : 0.0;
    // Qt's answers return 0 when there is no screen, so that case falls back here too.
    return dpi > 0 ? dpi : 96.0;
}

int anchoPantalla() {
    const int ancho = instalada().anchoDisponible ? instalada().anchoDisponible() : 0;
    return ancho > 0 ? ancho : 1280;
}

double anchoTextoPixeles(const QString& texto) {
    if (instalada().anchoTexto) return instalada().anchoTexto(texto);
    return 8.0 * static_cast<double>(texto.size());
}

void pasarAlSiguienteCampo() {
    if (instalada().siguienteCampo) instalada().siguienteCampo();
}

}  // namespace suite
