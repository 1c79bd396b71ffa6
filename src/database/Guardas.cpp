#include "database/Guardas.h"

#include "ado/Connection.h"
#include "suitelib/SuiteLib.h"

#include <exception>

bool TransaccionGuardada::comenzar() {
    if (abierta_) return true;
    try {
        cnn_.BeginTrans();
        abierta_ = true;
    } catch (const std::exception&) {
    }
    return abierta_;
}

bool TransaccionGuardada::confirmar() {
    if (!abierta_) return false;
    try {
        cnn_.CommitTrans();
        abierta_ = false;
        return true;
    } catch (const std::exception&) {
    }
    // The refusal's entries stay for the caller: the rollback's own are not wanted.
    const ado::Errors errores = cnn_.GetErrors();
    deshacer();
    cnn_.GetErrors() = errores;
    return false;
}

void TransaccionGuardada::deshacer() {
    if (!abierta_) return;
    abierta_ = false;
    try {
        cnn_.RollbackTrans();
    } catch (const std::exception&) {
        // Already rolled back by the engine, or the connection is gone.
    }
}

ProgresoGuardado::ProgresoGuardado(suite::LibProgreso& progreso, const QString& titulo, bool flag)
    : progreso_(progreso) {
    progreso_.Abrir(titulo, flag);
}

ProgresoGuardado::~ProgresoGuardado() {
    if (progreso_.abierto()) progreso_.Cerrar();
}
