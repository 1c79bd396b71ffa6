// Deleting the selected exchange (BORRAR, GRABAR).
#include "transmissions/ControlCendral.h"

void ControlCendral::EliminarSeleccion() {
    // Not written yet: the deletion and the annulment it calls come next.
}
