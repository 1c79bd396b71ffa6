#pragma once
// The session context: the shared objects of one run (database object, lookup
// settings, helper-library objects), created on first use and released at
// close-down in a fixed order. Passed by reference; there are no other globals.
#include "database/DB_Dll.h"
#include "suitelib/Interaction.h"
#include "suitelib/SuiteLib.h"

#include <QString>
#include <functional>
#include <memory>

// The three settings of the shared lookup object that start-up and the main
// window write. The lookup class derives from it; the program installs a
// factory that creates the real lookup object, so that start-up does not
// depend on the lookup dialogs.
struct AjustesConsultas {
    virtual ~AjustesConsultas() = default;
    QString gConnString;
    bool gUsarMascarasConsultas = false;
    QString gRutaMascaraConsultas;
};

class Sesion {
public:
    explicit Sesion(suite::Interaction& ui);
    ~Sesion();
    Sesion(const Sesion&) = delete;
    Sesion& operator=(const Sesion&) = delete;

    suite::Interaction& ui() { return ui_; }

    // Each created on first use.
    DB_Dll& db();
    AjustesConsultas& consultas();
    suite::LibUtilidades& utilidades();
    suite::LibCampos& campos();
    suite::LibProgreso& progreso();
    suite::LibEntorno& entorno();

    bool tieneDb() const { return db_ != nullptr; }
    bool tieneConsultas() const { return consultas_ != nullptr; }

    // Creates the shared lookup object; by default a plain settings holder.
    std::function<std::unique_ptr<AjustesConsultas>(Sesion&)> fabricaConsultas;

    // Close-down: LibUtilidades, LibProgreso, LibCampos, the database object,
    // LibEntorno, in that order. The lookup object is left to the end of the run.
    void liberarObjetos();
    // Names of the objects released, in order (for the close-down's tests).
    QStringList liberados;

    // The run's access-row number in CONTROL_ACCESO (0 when unknown).
    long idAcceso = 0;
    // Program folder, ending with a separator (suite::programFolder() by default).
    QString carpetaPrograma;
    // The help file set at start-up.
    QString archivoAyuda;

private:
    suite::Interaction& ui_;
    std::unique_ptr<DB_Dll> db_;
    std::unique_ptr<AjustesConsultas> consultas_;
    std::unique_ptr<suite::LibUtilidades> utilidades_;
    std::unique_ptr<suite::LibCampos> campos_;
    std::unique_ptr<suite::LibProgreso> progreso_;
    std::unique_ptr<suite::LibEntorno> entorno_;
};
