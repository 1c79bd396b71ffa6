#include "transmissions/ControlCendral.h"

#include "startup/Cierre.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"

namespace {

// Ordinals of the toolbar's enabling properties (BotonesHerrabar.h).
constexpr int kCerrar = 2;
constexpr int kConsultar = 5;
constexpr int kBorrar = 7;

}  // namespace

ControlCendral::ControlCendral(Sesion& sesion, QObject* parent) : QObject(parent), sesion_(sesion) {
    connect(&herramientas_, &HerrabarModelo::ButtonClick, this, &ControlCendral::BotonHerramienta);
    // The headers show from the start, so the empty list reads as a list.
    crearColumnas();
}

ControlCendral::~ControlCendral() = default;

bool ControlCendral::Cargar(const QString& parametros, QWidget* ventana) {
    ventana_ = ventana;
    QString conexion;
    if (IniciarSesion(sesion_, parametros, conexion, ado::adUseClient) == ResultadoInicio::Terminar) return false;
    sesion_.consultas().gConnString = sesion_.db().gConnString;
    sesion_.utilidades().ConfigurarFormulario(ventana_, 0);
    sesion_.utilidades().Reset(0);
    Inicializa();
    return true;
}

void ControlCendral::Inicializa() {
    tablaActiva_ = QStringLiteral("MV_TRANSMISIONES");
    AbrirRecordset(tablaActiva_);
    sesion_.campos().InicializarCampos(ventana_);
    DetalleOn(false);
}

void ControlCendral::DetalleOn(bool /*Off*/) {
    for (int ordinal = 1; ordinal <= 8; ++ordinal) herramientas_.SetHabilitado(ordinal, false);
    herramientas_.SetHabilitado(kCerrar, true);
    // CONSULTAR belongs to the date field: keep it while the field has the focus,
    // so a re-initialisation from the keyboard does not take it away.
    herramientas_.SetHabilitado(kConsultar, fechaConFoco_);
    actualizarBorrar();
}

void ControlCendral::actualizarBorrar() { herramientas_.SetHabilitado(kBorrar, !items_.empty()); }

bool ControlCendral::Datosvalidos() {
    fallo_ = false;
    return true;
}

void ControlCendral::AbrirRecordset(const QString& TablaActiva) {
    DB_Dll& db = sesion_.db();
    suite::runSteps(
        {[&] {
            db.AbrirRecordset(QStringLiteral("SELECT * FROM ") + TablaActiva, activo_, &db.gCnn(), ado::adOpenDynamic,
                              ado::adLockOptimistic, -1, true);
        }},
        [&](const ado::AdoError& e) {
            return sesion_.utilidades().DialogoError(e, {}, QStringLiteral("AbrirRecordset"));
        });
}

void ControlCendral::setTextoEstado(const QString& texto) {
    if (texto == textoEstado_) return;
    textoEstado_ = texto;
    emit estadoCambiado(textoEstado_);
}

void ControlCendral::CampoValida(const QString& /*Texto*/) {}

void ControlCendral::VerRelacion() {}

void ControlCendral::setFecha(const QString& texto) { fecha_ = texto; }

void ControlCendral::FechaRecibeFoco() {
    fechaConFoco_ = true;
    herramientas_.SetHabilitado(kConsultar, true);
}

void ControlCendral::FechaPierdeFoco() {
    fechaConFoco_ = false;
    herramientas_.SetHabilitado(kConsultar, false);
}

void ControlCendral::FechaTeclaAbajo(int tecla) { sesion_.campos().CampoKeyDown(tecla); }

QChar ControlCendral::FechaTeclaPresionada(QChar caracter, QWidget* campo) {
    return sesion_.campos().FiltroTecla(campo, caracter);
}

bool ControlCendral::TeclaPresionada(int tecla) {
    if (tecla == teclas::F9) {
        CargarTransmisiones();
        return true;
    }
    return herramientas_.TeclaFuncion(tecla);
}

void ControlCendral::BotonHerramienta(const QString& clave) {
    const QString k = clave.toUpper();
    if (k == QLatin1String("BORRAR")) {
        EliminarSeleccion();
    } else if (k == QLatin1String("GRABAR")) {
        grabando_ = true;
        if (Datosvalidos()) EliminarSeleccion();
        if (!fallo_) Inicializa();
        grabando_ = false;
    } else if (k == QLatin1String("CONSULTAR")) {
        ConsultarFecha();
    } else if (k == QLatin1String("CERRAR")) {
        Descargar();
    } else if (k == QLatin1String("CANCELAR")) {
        Inicializa();
        grabando_ = false;
    }
    // NUEVO, PLANILLA and REPORTE have nothing to do in this window.
}

void ControlCendral::Descargar() {
    if (descargado_) return;
    descargado_ = true;
    // Every step runs whatever happened to the one before.
    const auto paso = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    paso([&] { emit cursorNormal(); });
    paso([&] {
        if (activo_.State() != ado::adStateClosed) activo_.Close();
    });
    // The grid reads through the database object: it goes before the session
    // releases that object (its widget lets go of it).
    paso([&] { grilla_.reset(); });
    paso([&] { CerrarSesion(sesion_); });
    paso([&] { emit terminar(); });
}
