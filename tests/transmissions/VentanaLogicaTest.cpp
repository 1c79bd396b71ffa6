// The window's logic: toolbar states and dispatch, keys, the date field, unload.
#include "BaseTransmisiones.h"
#include "transmissions/BotonesHerrabar.h"
#include "transmissions/ControlCendral.h"

#include <QPointer>
#include <functional>
#include <utility>
#include <set>

namespace {

using prueba::BaseTransmisiones;

// Records each emission of a signal with its first argument.
template <typename Objeto, typename Senal>
std::shared_ptr<QStringList> escuchar(Objeto* o, Senal s) {
    auto vistas = std::make_shared<QStringList>();
    QObject::connect(o, s, o, [vistas](auto&&... args) {
        QStringList a;
        ((a << QVariant::fromValue(args).toString()), ...);
        *vistas << (a.isEmpty() ? QString() : a.front());
    });
    return vistas;
}

// Sees the calls into the detail and deletion that the window makes.
class ControlObservado : public ControlCendral {
public:
    using ControlCendral::ControlCendral;
    QStringList detalles;  // codes shown ("-" for none)
    int eliminaciones = 0;
    bool grabandoAlEliminar = false;
    bool fallarAlEliminar = false;

    // Runs while a detail is shown, as the events a grid load lets run.
    std::function<void()> alMostrar;

    int enCurso = 0;

    void MostrarDetalle(const ItemLista* item) override {
        // A display inside another one is marked.
        detalles << (enCurso > 0 ? QStringLiteral("dentro ") : QString()) + (item ? item->codigo() : QStringLiteral("-"));
        ++enCurso;
        if (auto f = std::exchange(alMostrar, nullptr)) f();
        --enCurso;
    }
    void EliminarSeleccion() override {
        ++eliminaciones;
        grabandoAlEliminar = grabando();
        if (fallarAlEliminar) setFallo(true);
    }
};

struct Ventana : BaseTransmisiones {
    std::unique_ptr<ControlObservado> control;
    void SetUp() override {
        BaseTransmisiones::SetUp();
        control = std::make_unique<ControlObservado>(sesion);
        ASSERT_TRUE(control->Cargar(parametros()));
    }
    std::array<bool, 8> estados() {
        std::array<bool, 8> e{};
        for (int i = 1; i <= 8; ++i) e[static_cast<size_t>(i - 1)] = control->herramientas().Habilitado(i);
        return e;
    }
    // Closes the active recordset so that a later Inicializa shows by reopening it.
    void olvidarRecordset() {
        if (control->recordsetActivo().State() != ado::adStateClosed) control->recordsetActivo().Close();
    }
    bool reinicializado() { return control->recordsetActivo().State() != ado::adStateClosed; }
};

using E = std::array<bool, 8>;
//                    NUEVO  CERRAR GRABAR PLANI  CONSU  REPOR  BORRAR CANCEL
constexpr E kInicio = {false, true, false, false, false, false, false, false};
constexpr E kConLista = {false, true, false, false, false, false, true, false};

TEST_F(Ventana, LoadOpensTheActiveTableAndSetsTheToolbar) {
    EXPECT_EQ(control->tablaActiva(), QStringLiteral("MV_TRANSMISIONES"));
    EXPECT_NE(control->recordsetActivo().State(), ado::adStateClosed);
    EXPECT_EQ(control->recordsetActivo().LockType(), ado::adLockOptimistic);
    EXPECT_EQ(estados(), kInicio);  // nothing listed yet: nothing to delete
    EXPECT_EQ(sesion.consultas().gConnString, sesion.db().gConnString);

    control->CargarTransmisiones();
    EXPECT_EQ(estados(), kConLista);
    control->Inicializa();
    EXPECT_EQ(estados(), kConLista);

    // The date field holds CONSULTAR on while it has the focus.
    control->FechaRecibeFoco();
    EXPECT_TRUE(control->herramientas().Habilitado(5));
    control->Inicializa();
    EXPECT_TRUE(control->herramientas().Habilitado(5));
    control->FechaPierdeFoco();
    EXPECT_EQ(estados(), kConLista);
}

TEST_F(Ventana, F9LoadsAndOtherKeysGoToTheToolbar) {
    auto foco = escuchar(control.get(), &ControlCendral::focoEnLista);
    EXPECT_TRUE(control->TeclaPresionada(teclas::F9));
    EXPECT_EQ(control->items().size(), 6u);
    EXPECT_EQ(foco->size(), 1);
    // Taking the focus shows the selected exchange, the first one shown.
    control->ListaRecibeFoco();
    EXPECT_EQ(control->detalles, QStringList({"104"}));
    control->ClickItem(3);
    EXPECT_EQ(control->detalles, QStringList({"104", "103"}));

    struct Caso {
        int tecla;
        bool usada;
        int eliminaciones;
    };
    const Caso casos[] = {
        {teclas::F4, true, 1},    // BORRAR, enabled now that the list has rows
        {teclas::F2, false, 1},   // NUEVO is off
        {teclas::F3, false, 1},   // GRABAR is off
        {teclas::F5, false, 1},   // CONSULTAR only from the date field
        {teclas::F11, false, 1},  // no button
        {'A', false, 1},
        {teclas::Enter, false, 1},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(control->TeclaPresionada(c.tecla), c.usada) << c.tecla;
        EXPECT_EQ(control->eliminaciones, c.eliminaciones) << c.tecla;
    }
    EXPECT_FALSE(control->descargado());
    auto fin = escuchar(control.get(), &ControlCendral::terminar);
    EXPECT_TRUE(control->TeclaPresionada(teclas::F12));  // CERRAR
    EXPECT_TRUE(control->descargado());
    EXPECT_EQ(fin->size(), 1);
}

TEST_F(Ventana, TheListShowsADetailOnceUntilTheSelectionOrTheListChanges) {
    control->CargarTransmisiones();
    control->ListaRecibeFoco();
    // Coming back to the list with the same exchange selected shows nothing again.
    control->ListaRecibeFoco();
    control->ListaRecibeFoco();
    EXPECT_EQ(control->detalles, QStringList({"104"}));
    // Another exchange selected (by the keyboard) is shown when the list takes the focus.
    control->Seleccionar(1);
    control->ListaRecibeFoco();
    control->ListaRecibeFoco();
    EXPECT_EQ(control->detalles, QStringList({"104", "101"}));
    // A click shows what it clicks, the same item too.
    control->ClickItem(1);
    EXPECT_EQ(control->detalles, QStringList({"104", "101", "101"}));
    control->ListaRecibeFoco();
    EXPECT_EQ(control->detalles.size(), 3);
    // A load reads the rows again: the focus shows the selected one afresh.
    control->CargarTransmisiones();
    control->ListaRecibeFoco();
    control->ListaRecibeFoco();
    EXPECT_EQ(control->detalles, QStringList({"104", "101", "101", "104"}));
    // An empty list shows the empty detail once.
    control->setFecha(QStringLiteral("01/01/2000"));
    control->CargarTransmisiones();
    control->ListaRecibeFoco();
    control->ListaRecibeFoco();
    EXPECT_EQ(control->detalles.back(), QStringLiteral("-"));
    EXPECT_EQ(control->detalles.size(), 5);
}

TEST_F(Ventana, AMoveWhileADetailLoadsIsShownAfterIt) {
    control->CargarTransmisiones();
    // While 104 loads the operator moves to 101, then to 103: the last one is
    // shown after 104's display, not inside it.
    control->alMostrar = [&] {
        control->ClickItem(1);
        control->ClickItem(3);
        control->ListaRecibeFoco();
    };
    control->ListaRecibeFoco();
    EXPECT_EQ(control->detalles, QStringList({"104", "103"}));
    // Moving back to the one being shown needs no second display.
    control->alMostrar = [&] {
        control->ClickItem(1);
        control->ClickItem(0);
    };
    control->ClickItem(0);
    EXPECT_EQ(control->detalles, QStringList({"104", "103", "104"}));
}

TEST_F(Ventana, ToolbarDispatch) {
    control->CargarTransmisiones();
    struct Caso {
        const char* clave;
        int eliminaciones;
        bool reinicia;
        bool falla = false;
    };
    const Caso casos[] = {
        {"NUEVO", 0, false},    {"nuevo", 0, false},  {"PLANILLA", 0, false}, {"REPORTE", 0, false},
        {"BORRAR", 1, false},   {"Borrar", 1, false}, {"CANCELAR", 0, true},  {"GRABAR", 1, true},
        {"GRABAR", 1, false, true},  // a failed deletion leaves the window as it is
        {"OTRA", 0, false},
    };
    for (const Caso& c : casos) {
        olvidarRecordset();
        control->eliminaciones = 0;
        control->fallarAlEliminar = c.falla;
        control->setFallo(true);
        control->BotonHerramienta(QString::fromUtf8(c.clave));
        EXPECT_EQ(control->eliminaciones, c.eliminaciones) << c.clave;
        EXPECT_EQ(reinicializado(), c.reinicia) << c.clave;
        EXPECT_FALSE(control->grabando()) << c.clave;
    }
    // GRABAR validates (clearing the failed flag) and deletes while saving.
    control->fallarAlEliminar = false;
    control->setFallo(true);
    control->BotonHerramienta(QStringLiteral("GRABAR"));
    EXPECT_TRUE(control->grabandoAlEliminar);
    EXPECT_FALSE(control->fallo());
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(control->descargado());
}

TEST_F(Ventana, ConsultarFillsTheDateFromThePrompt) {
    auto fecha = escuchar(control.get(), &ControlCendral::fechaCambiada);
    auto foco = escuchar(control.get(), &ControlCendral::focoEnLista);
    control->setFecha(QStringLiteral("01/01/2024"));
    ui.dateAnswers = {QStringLiteral("05/03/2024"), QString()};
    control->BotonHerramienta(QStringLiteral("CONSULTAR"));
    EXPECT_EQ(control->fecha(), QStringLiteral("05/03/2024"));
    // The day picked is loaded at once, as F9 would, and the list takes the focus.
    EXPECT_EQ(control->items().size(), 2u);
    EXPECT_TRUE(control->consultaLista().contains(QStringLiteral("'2024-03-05'")));
    EXPECT_EQ(foco->size(), 1);
    ASSERT_EQ(fecha->size(), 1);
    EXPECT_EQ(fecha->front(), QStringLiteral("05/03/2024"));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.front().kind, suite::Shown::Date);
    EXPECT_EQ(ui.shown.front().text, QStringLiteral("01/01/2024"));
    EXPECT_TRUE(sesion.consultas().gUsarMascarasConsultas);
    EXPECT_EQ(sesion.consultas().gRutaMascaraConsultas, carpeta.path() + "/consultas.kvr");
    control->CargarTransmisiones();
    EXPECT_EQ(control->items().size(), 2u);

    // A prompt left without a date empties the field and loads nothing.
    const QString consulta = control->consultaLista();
    const auto focos = foco->size();
    control->BotonHerramienta(QStringLiteral("CONSULTAR"));
    EXPECT_EQ(control->fecha(), QString());
    EXPECT_EQ(control->consultaLista(), consulta);
    EXPECT_EQ(control->items().size(), 2u);
    EXPECT_EQ(foco->size(), focos);
}

TEST_F(Ventana, UnloadClosesDownOnceInOrder) {
    auto fin = escuchar(control.get(), &ControlCendral::terminar);
    auto cursor = escuchar(control.get(), &ControlCendral::cursorNormal);
    QPointer<KvDbGrid> grilla(&control->KvDbGrid1());
    bool grillaAntesDeLaBase = false;
    QObject::connect(grilla.data(), &QObject::destroyed, [&] { grillaAntesDeLaBase = sesion.liberados.isEmpty(); });
    control->BotonHerramienta(QStringLiteral("CERRAR"));
    EXPECT_EQ(control->recordsetActivo().State(), ado::adStateClosed);
    EXPECT_TRUE(grilla.isNull());
    EXPECT_FALSE(control->tieneGrilla());
    EXPECT_TRUE(grillaAntesDeLaBase);
    EXPECT_EQ(sesion.liberados, QStringList({"LibUtilidades", "LibProgreso", "LibCampos", "DB_Dll", "LibEntorno"}));
    EXPECT_EQ(fin->size(), 1);
    EXPECT_EQ(cursor->size(), 1);
    control->Descargar();  // closing the window afterwards does not close down again
    EXPECT_EQ(sesion.liberados.size(), 5);
    EXPECT_EQ(fin->size(), 1);
}

TEST_F(Ventana, CerrarRecordsTheExitWhenTheAccessRowIsKnown) {
    base.exec({"CREATE TABLE CONTROL_ACCESO (ID INTEGER PRIMARY KEY, EGRESO VARCHAR(20))",
               "INSERT INTO CONTROL_ACCESO VALUES (5, NULL)", "INSERT INTO CONTROL_ACCESO VALUES (6, NULL)"});
    Sesion otra(ui);
    otra.carpetaPrograma = carpeta.path();
    ControlCendral c(otra);
    ASSERT_TRUE(c.Cargar(parametros() + "@IdAcceso=6;"));
    c.BotonHerramienta(QStringLiteral("CERRAR"));
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NULL"), "1");
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE ID = 6 AND EGRESO IS NOT NULL"), "1");
}

TEST_F(Ventana, NoConnectionMeansTheProgramEnds) {
    Sesion otra(ui);
    otra.carpetaPrograma = carpeta.path();
    otra.db().pedirAcceso = [](DatosAcceso&) { return false; };
    ControlCendral c(otra);
    EXPECT_FALSE(c.Cargar(QStringLiteral("@DbName=x;")));
}

TEST(Herrabar, FunctionKeysAndOrdinals) {
    // Every button has its own function key, and none takes F1 or F9.
    std::set<int> teclasUsadas;
    for (int ordinal = 1; ordinal <= 8; ++ordinal) {
        const BotonHerrabar* b = botonPorOrdinal(ordinal);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->tecla, teclas::F1);
        EXPECT_NE(b->tecla, teclas::F9);
        EXPECT_TRUE(teclasUsadas.insert(b->tecla).second);
        EXPECT_EQ(botonPorTecla(b->tecla), b);
        EXPECT_EQ(botonPorClave(QString::fromLatin1(b->clave).toLower()), b);
    }
    const char* orden[] = {"NUEVO", "CERRAR", "GRABAR", "PLANILLA", "CONSULTAR", "REPORTE", "BORRAR", "CANCELAR"};
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(botonPorOrdinal(i + 1)->clave, orden[i]);
    EXPECT_EQ(botonPorOrdinal(0), nullptr);
    EXPECT_EQ(botonPorOrdinal(9), nullptr);

    HerrabarModelo m;
    auto clic = escuchar(&m, &HerrabarModelo::ButtonClick);
    EXPECT_FALSE(m.TeclaFuncion(teclas::F4));  // all off by design
    m.SetHabilitado(7, true);
    EXPECT_TRUE(m.TeclaFuncion(teclas::F4));
    EXPECT_FALSE(m.Presionar(QStringLiteral("CERRAR")));
    ASSERT_EQ(clic->size(), 1);
    EXPECT_EQ(clic->front(), QStringLiteral("BORRAR"));
}

}  // namespace
