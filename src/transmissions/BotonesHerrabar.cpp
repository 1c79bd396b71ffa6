/*
 * Holds the toolbar's eight buttons in one static table and searches it linearly by ordinal, by
 * event key (ignoring letter case) or by function key code. Each lookup returns a pointer into
 * that table, which lives as long as the program, or nullptr when nothing matches.
 */
#include "transmissions/BotonesHerrabar.h"

#include "suitelib/Text.h"

// The function keys follow the order in which an operator meets the buttons;
// F1 stays the help and F9 the list load.
const std::array<BotonHerrabar, 8>& botonesHerrabar() {
    // Built once, on the first call. Each lookup returns the first match, so ordinals, keys and
    // function keys have to stay distinct.
    static const std::array<BotonHerrabar, 8> botones = {{
        {1, "NUEVO", "nuevoenabled", "Nuevo", teclas::F2, "F2"},
        {2, "CERRAR", "cerrarenabled", "Cerrar", teclas::F12, "F12"},
        {3, "GRABAR", "grabarenabled", "Grabar", teclas::F3, "F3"},
        {4, "PLANILLA", "planillaenabled", "Planilla", teclas::F6, "F6"},
        {5, "CONSULTAR", "consultaenabled", "Consultar", teclas::F5, "F5"},
        {6, "REPORTE", "reporteenabled", "Reporte", teclas::F7, "F7"},
        {7, "BORRAR", "borrarenabled", "Borrar", teclas::F4, "F4"},
        {8, "CANCELAR", "cancelarenabled", "Cancelar", teclas::F8, "F8"},
    }};
    return botones;
}

const BotonHerrabar* botonPorOrdinal(int ordinal) {
    for (const BotonHerrabar& b : botonesHerrabar())
        if (b.ordinal == ordinal) return &b;
    return nullptr;
}

const BotonHerrabar* botonPorClave(const QString& clave) {
    for (const BotonHerrabar& b : botonesHerrabar())
        if (suite::equalsNoCase(clave, QLatin1String(b.clave))) return &b;
    return nullptr;
}

const BotonHerrabar* botonPorTecla(int tecla) {
    for (const BotonHerrabar& b : botonesHerrabar())
        if (b.tecla == tecla) return &b;
    return nullptr;
}
