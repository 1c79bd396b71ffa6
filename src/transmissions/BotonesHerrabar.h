#pragma once
// The eight buttons of the toolbar: the key its event carries, the ordinal of
// its enabling property, the property's stored name, its caption and the
// function key that presses it. Key codes are the suite's (Windows) codes:
// F1 is 112, F9 120, F12 123.
#include <QString>
#include <array>

struct BotonHerrabar {
    int ordinal;           // 1..8, as the window addresses the enabling properties
    const char* clave;     // the key sent with the button event
    const char* propiedad; // the enabling property as the control stores it
    const char* texto;     // caption
    int tecla;             // function key code
    const char* nombreTecla;
};

namespace teclas {
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F3 = 114;
constexpr int F4 = 115;
constexpr int F5 = 116;
constexpr int F6 = 117;
constexpr int F7 = 118;
constexpr int F8 = 119;
constexpr int F9 = 120;  // the list load, never a toolbar button
constexpr int F10 = 121;
constexpr int F11 = 122;
constexpr int F12 = 123;
}  // namespace teclas

// By ordinal: 1 NUEVO, 2 CERRAR, 3 GRABAR, 4 PLANILLA, 5 CONSULTAR, 6 REPORTE,
// 7 BORRAR, 8 CANCELAR.
const std::array<BotonHerrabar, 8>& botonesHerrabar();
// nullptr when no button has that ordinal / key / function key.
const BotonHerrabar* botonPorOrdinal(int ordinal);
const BotonHerrabar* botonPorClave(const QString& clave);
const BotonHerrabar* botonPorTecla(int tecla);
