/*
 * Keeps the enabled flags of ordinals 1 to 8 at index ordinal - 1 and turns a key or a function
 * key into ButtonClick with the button's key. Any other ordinal reads as disabled, and setting it
 * does nothing.
 */
#include "transmissions/HerrabarModelo.h"

bool HerrabarModelo::Habilitado(int ordinal) const {
    if (ordinal < 1 || ordinal > 8) return false;
    return habilitados_[static_cast<size_t>(ordinal - 1)];
}

void HerrabarModelo::SetHabilitado(int ordinal, bool habilitado) {
    if (ordinal < 1 || ordinal > 8) return;
    bool& actual = habilitados_[static_cast<size_t>(ordinal - 1)];
    // Setting the value a button already has emits nothing, so habilitacionCambiada fires only on
    // a real change.
    if (actual == habilitado) return;
    actual = habilitado;
    emit habilitacionCambiada(ordinal, habilitado);
}

bool HerrabarModelo::TeclaFuncion(int tecla) {
    const BotonHerrabar* b = botonPorTecla(tecla);
    if (!b || !Habilitado(b->ordinal)) return false;
    emit ButtonClick(QString::fromLatin1(b->clave));
    return true;
}

bool HerrabarModelo::Presionar(const QString& clave) {
    const BotonHerrabar* b = botonPorClave(clave);
    if (!b || !Habilitado(b->ordinal)) return false;
    emit ButtonClick(QString::fromLatin1(b->clave));
    return true;
}
