/*
 * Each accessor builds its object on first call and returns that same object until liberarObjetos
 * resets it; after that, the next call builds a new one.
 */
#include "startup/Sesion.h"

#include "suitelib/Text.h"

Sesion::Sesion(suite::Interaction& ui) : carpetaPrograma(suite::programFolder()), ui_(ui) {}

// Members still held are destroyed in reverse declaration order, entorno_ first and db_ last;
// consultas_, which liberarObjetos leaves alone, always ends here.
Sesion::~Sesion() = default;

DB_Dll& Sesion::db() {
    if (!db_) {
        db_ = std::make_unique<DB_Dll>(ui_);
        // The folder is copied once, at creation; later changes to carpetaPrograma do not reach
        // this object.
        db_->carpetaPrograma = carpetaPrograma;
    }
    return *db_;
}

AjustesConsultas& Sesion::consultas() {
    if (!consultas_) {
        // A factory that is empty or returns null falls back to the plain settings holder.
        if (fabricaConsultas) consultas_ = fabricaConsultas(*this);
        if (!consultas_) consultas_ = std::make_unique<AjustesConsultas>();
    }
    return *consultas_;
}

suite::LibUtilidades& Sesion::utilidades() {
    if (!utilidades_) utilidades_ = std::make_unique<suite::LibUtilidades>(ui_);
    return *utilidades_;
}

suite::LibCampos& Sesion::campos() {
    if (!campos_) campos_ = std::make_unique<suite::LibCampos>();
    return *campos_;
}

suite::LibProgreso& Sesion::progreso() {
    if (!progreso_) progreso_ = std::make_unique<suite::LibProgreso>(ui_);
    return *progreso_;
}

suite::LibEntorno& Sesion::entorno() {
    if (!entorno_) entorno_ = std::make_unique<suite::LibEntorno>();
    return *entorno_;
}

void Sesion::liberarObjetos() {
    // The order matters to the suite: the helper objects that may still show
    // something go first, the connection next, the environment last.
    utilidades_.reset();
    liberados << QStringLiteral("LibUtilidades");
    progreso_.reset();
    liberados << QStringLiteral("LibProgreso");
    campos_.reset();
    liberados << QStringLiteral("LibCampos");
    db_.reset();
    liberados << QStringLiteral("DB_Dll");
    entorno_.reset();
    liberados << QStringLiteral("LibEntorno");
}
