// "Verificar recepciones" in the window (Ctrl+R), on a copy of the demo
// database: of its 27 receptions, 5002 differs on its detail's first page,
// 5003 in an amount, 5005 only at its log row 120 (past the first page).
#include "startup/Sesion.h"
#include "suitelib/ScriptedInteraction.h"
#include "support/DemoDb.h"
#include "support/QtPrinters.h"
#include "support/VerificadorSentencias.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/FrmControlCendral.h"
#include "transmissions/FrmVerificarRecepciones.h"
#include "transmissions/VerificacionVentana.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using verificacion::RecepcionConDiferencias;
using verificacion::VerificacionLista;
using verificacion::VerificacionVentana;

// The warning a displayed reception with differences raises; the tests below count it to check
// that each display warns exactly once.
const QString kAviso = QStringLiteral("Se detectaron diferencias en la recepción!!!");

// Each test gets its own copy of the demo database and a scripted interaction that records what is
// shown and answers from queued replies. The members are built in declaration order, and `sesion`
// takes `ui` by reference, so `ui` must stay declared above it.
struct Verificar : ::testing::Test {
    testsupport::TempDb base;
    QTemporaryDir carpeta;
    suite::ScriptedInteraction ui;
    Sesion sesion{ui};
    std::unique_ptr<ControlCendral> control;

    void SetUp() override {
        ASSERT_TRUE(testsupport::crearDemo(base));
        sesion.carpetaPrograma = carpeta.path();
        control = std::make_unique<ControlCendral>(sesion);
        // A failed load stops the test here, since every test needs the control connected and its
        // list read.
        ASSERT_TRUE(control->Cargar("@Server=sqlite;@DbName=" + base.path() + ";"));
        control->CargarTransmisiones();
        // Emptied after the list load so that every count in a test covers only what that test
        // did.
        ui.shown.clear();
    }
    // Reception numbers in the list's order, so comparisons check both which receptions were found
    // and their order.
    static QStringList numeros(const VerificacionLista& l) {
        QStringList n;
        for (const RecepcionConDiferencias& r : l.recepciones) n << r.recepcion;
        return n;
    }
    // Only progress updates, each as "text|title", for example "Verificando recepciones|10 de 27
    // recepciones". The open and close events are left out.
    QStringList progreso() const {
        QStringList p;
        for (const suite::Shown& s : ui.shown)
            if (s.kind == suite::Shown::ProgressUpdate) p << s.text + '|' + s.title;
        return p;
    }
    // Each comparison adds 0 or 1, so this counts the messages that are exactly the warning.
    int avisos() const {
        int n = 0;
        for (const suite::Shown& m : ui.messages()) n += m.text == kAviso;
        return n;
    }
    // Returns a reference, so there is no value to give back for a number that is absent. The
    // throw makes the test fail instead.
    const RecepcionConDiferencias& de(const VerificacionLista& l, const QString& numero) const {
        for (const RecepcionConDiferencias& r : l.recepciones)
            if (r.recepcion == numero) return r;
        throw std::runtime_error("no está " + numero.toStdString());
    }
};

TEST_F(Verificar, TheWholeListInGroupsWithProgressFindsDifferencesOnAnyPage) {
    // Groups of 10 over 27 receptions are checked as 10, 10 and 7. That gives one progress update
    // before the first group and one after each: 0, 10, 20 and 27.
    const std::optional<VerificacionLista> l = VerificacionVentana(*control).Verificar(10);
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(numeros(*l), (QStringList{"5002", "5003", "5005"}));
    EXPECT_FALSE(l->detenida);
    EXPECT_EQ(l->revisadas, 27);
    EXPECT_EQ(l->resumen(), QStringLiteral("3 de 27 recepciones con diferencias."));
    // 5005 differs only at a log row past the first page, so finding it shows that every page of a
    // reception is read.
    const RecepcionConDiferencias& ultima = de(*l, "5005");
    EXPECT_EQ(ultima.fecha, QStringLiteral("06/03/2026"));
    EXPECT_EQ(ultima.tablas, QStringList{"V_MV_STOCK"});
    EXPECT_EQ(ultima.filas, 1);
    // No question without a date, progress before the first group and after each.
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(progreso(), (QStringList{"Verificando recepciones|0 de 27 recepciones",
                                       "Verificando recepciones|10 de 27 recepciones",
                                       "Verificando recepciones|20 de 27 recepciones",
                                       "Verificando recepciones|27 de 27 recepciones"}));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.front().kind, suite::Shown::ProgressOpen);
    EXPECT_EQ(ui.shown.back().kind, suite::Shown::ProgressClose);
    // In groups or whole, the same receptions and rows as the headless tool's check.
    const auto entera = verificacion::verificarRecepciones(sesion.db(), {});
    ASSERT_TRUE(entera.has_value());
    long filas = 0;
    for (const RecepcionConDiferencias& r : l->recepciones) filas += r.filas;
    EXPECT_EQ(filas, static_cast<long>(entera->filas.size()));
    VerificacionLista enGrupos;
    enGrupos.recepciones = verificacion::agruparPorRecepcion(entera->filas);
    EXPECT_EQ(numeros(*l), numeros(enGrupos));
}

// With a date in the field, a Yes/No/Cancel question comes first. Yes limits the check to that
// day, No checks the whole list, and Cancel returns nothing without starting any progress.
TEST_F(Verificar, WithADateTheOperatorChoosesThatDayOrTheWholeList) {
    struct Caso {
        int respuesta;
        std::optional<QStringList> recepciones;  // nullopt: nothing to list
        QString mensaje;                         // after the question; empty: none
    };
    const QString pregunta = QStringLiteral("¿Verificar sólo las recepciones del 06/03/2026?\r\n"
                                            "Sí: las de ese día. No: todas las de la lista sin fecha.");
    const Caso casos[] = {
        {suite::vbYes, QStringList{"5005"}, {}},
        {suite::vbNo, QStringList{"5002", "5003", "5005"}, {}},
        {suite::vbCancel, std::nullopt, {}},
    };
    // Typed without leading zeros, the date still appears as 06/03/2026 in the question and in the
    // summary.
    control->setFecha(QStringLiteral("6/3/2026"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        ui.shown.clear();
        ui.messageAnswers = {c.respuesta};
        const std::optional<VerificacionLista> l = VerificacionVentana(*control).Verificar();
        ASSERT_EQ(l.has_value(), c.recepciones.has_value());
        if (l) {
            EXPECT_EQ(numeros(*l), *c.recepciones);
        }
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.messages()[0].text, pregunta);
        EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Verificar recepciones"));
        EXPECT_EQ(ui.messages()[0].style, suite::vbYesNoCancel + suite::vbQuestion);
        // Cancel checks nothing.
        EXPECT_EQ(progreso().isEmpty(), c.respuesta == suite::vbCancel);
    }
    ui.messageAnswers = {suite::vbYes};
    // A second check answered Yes. With one reception checked, the summary uses the singular and
    // names the day.
    EXPECT_EQ(VerificacionVentana(*control).Verificar()->resumen(),
              QStringLiteral("1 de 1 recepción del 06/03/2026 con diferencias."));
}

// No result window opens when nothing differs, only an informational message. With a date, it
// comes second, after the question.
TEST_F(Verificar, WhenNothingDiffersTheOperatorIsToldAndNoWindowOpens) {
    struct Caso {
        QString fecha;
        QString mensaje;
    };
    const Caso casos[] = {
        {"05/03/2026", "No hay diferencias: la recepción verificada del 05/03/2026 coincide con lo que informó su emisor."},
        {"01/01/2030", "No hay recepciones que verificar del 01/01/2030."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fecha.toStdString());
        ui.shown.clear();
        control->setFecha(c.fecha);
        ui.messageAnswers = {suite::vbYes};
        EXPECT_FALSE(VerificacionVentana(*control).Verificar().has_value());
        ASSERT_EQ(ui.messages().size(), 2u);
        EXPECT_EQ(ui.messages()[1].text, c.mensaje);
        EXPECT_EQ(ui.messages()[1].style, suite::vbOKOnly + suite::vbInformation);
    }
    // Several receptions that all agree.
    base.exec({"UPDATE MV_TRANSMISIONESLOG SET RegistrosEnviados = Registros, ImporteEnviado = Importe WHERE TIPO = 'R'"});
    ui.shown.clear();
    // Without a date no question is asked, so the only message is the all-agree one, counting the
    // 27 receptions.
    control->setFecha(QString());
    EXPECT_FALSE(VerificacionVentana(*control).Verificar().has_value());
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("No hay diferencias: las 27 recepciones verificadas coinciden con lo "
                                                    "que informaron sus emisores."));
}

TEST_F(Verificar, AStopKeepsWhatWasCheckedAndSaysHowFarItWent) {
    // Stopped after the first group of two (5001 agrees, 5002 differs).
    ui.stopAtUpdate = 2;
    // With groups of two, the first update reports 0 of 27 and the second comes after the first
    // group. Stopping at that second update leaves 2 receptions reviewed.
    std::optional<VerificacionLista> l = VerificacionVentana(*control).Verificar(2);
    ASSERT_TRUE(l.has_value());
    EXPECT_TRUE(l->detenida);
    EXPECT_EQ(numeros(*l), QStringList{"5002"});
    EXPECT_EQ(l->resumen(), QStringLiteral("Verificación detenida: 2 de 27 recepciones revisadas; 1 con diferencias."));
    EXPECT_EQ(progreso().size(), 2);
    EXPECT_EQ(ui.shown.back().kind, suite::Shown::ProgressClose);

    // Stopped before the first group: nothing found, and said so.
    ui.shown.clear();
    // The update counter carries over between calls, so it is reset before each new stop point.
    // Stopping at update 1 stops before any group is checked.
    ui.progressUpdates = 0;
    ui.stopAtUpdate = 1;
    EXPECT_FALSE(VerificacionVentana(*control).Verificar(2).has_value());
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text,
              QStringLiteral("Verificación detenida: se revisaron 0 de 27 recepciones, sin diferencias hasta ahí."));

    // A stop asked with the last group changes nothing: the check is whole.
    ui.shown.clear();
    ui.progressUpdates = 0;
    // Groups of 10 give four updates, so the fourth is the final one. A stop asked there finds
    // nothing left to skip.
    ui.stopAtUpdate = 4;
    l = VerificacionVentana(*control).Verificar(10);
    ASSERT_TRUE(l.has_value());
    EXPECT_FALSE(l->detenida);
    EXPECT_EQ(l->revisadas, 27);
}

TEST_F(Verificar, ChoosingAReceptionShowsItInTheListWithItsWarningOnce) {
    // A full check without a date, so `l` holds 5002, 5003 and 5005 to choose from.
    const std::optional<VerificacionLista> l = VerificacionVentana(*control).Verificar();
    ASSERT_TRUE(l.has_value());
    ui.shown.clear();
    VerificacionVentana v(*control);
    // Listed: selected, its detail shown from the whole reception, one warning.
    ASSERT_TRUE(v.Elegir(de(*l, "5005")));
    ASSERT_NE(control->itemSeleccionado(), nullptr);
    EXPECT_EQ(control->itemSeleccionado()->codigo(), QStringLiteral("5005"));
    EXPECT_EQ(control->itemSeleccionado()->tipo(), QStringLiteral("Recepción"));
    EXPECT_TRUE(control->KvDbGrid1().SQL().contains("NRORECEP ='5005'"));
    EXPECT_TRUE(control->diferenciasRecepcion());
    EXPECT_EQ(avisos(), 1);
    // Chosen again: it is the one shown, no second warning.
    ASSERT_TRUE(v.Elegir(de(*l, "5005")));
    EXPECT_EQ(avisos(), 1);
    ASSERT_TRUE(v.Elegir(de(*l, "5002")));
    EXPECT_EQ(control->itemSeleccionado()->codigo(), QStringLiteral("5002"));
    EXPECT_EQ(avisos(), 2);
}

TEST_F(Verificar, AReceptionOfAnotherDayLoadsTheListForItsDay) {
    const std::optional<VerificacionLista> l = VerificacionVentana(*control).Verificar();
    ASSERT_TRUE(l.has_value());
    // The list shows 04/03/2026 and starts on an exchange that is no reception.
    control->setFecha(QStringLiteral("04/03/2026"));
    control->CargarTransmisiones();
    QStringList fechas;
    // Connected after the list was loaded for 04/03, so only the date change made by `Elegir` is
    // recorded.
    QObject::connect(control.get(), &ControlCendral::fechaCambiada, [&](const QString& f) { fechas << f; });
    ui.shown.clear();
    // 5005 belongs to 06/03/2026. `Elegir` moves the date field to that day, reloads the list from
    // it and then selects the reception.
    ASSERT_TRUE(VerificacionVentana(*control).Elegir(de(*l, "5005")));
    EXPECT_EQ(control->fecha(), QStringLiteral("06/03/2026"));
    EXPECT_EQ(fechas, QStringList{"06/03/2026"});
    EXPECT_TRUE(control->consultaLista().contains("FECHA >= '2026-03-06'")) << control->consultaLista().toStdString();
    EXPECT_EQ(control->itemSeleccionado()->codigo(), QStringLiteral("5005"));
    // Only the chosen reception's warning: the load showed nothing of its own.
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(avisos(), 1);

    // Gone from the database since the check: said, nothing selected anew.
    base.exec({"UPDATE MV_TRANSMISIONES SET ANULADO = 1 WHERE TRANSMISION = 5002 AND TIPO = 'E'"});
    ui.shown.clear();
    // The exchange annulled after the check no longer loads into the list. `Elegir` then returns
    // false and tells the operator, with the message as the only output.
    EXPECT_FALSE(VerificacionVentana(*control).Elegir(de(*l, "5002")));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("La recepción 5002 ya no está en la lista de intercambios."));
}

TEST(VerificarSentencias, TheGroupStatementSuitsEveryServer) {
    // Numeric reception numbers go unquoted. A non-numeric one is quoted with its apostrophe
    // doubled, and the statement must raise no failures on either server's check.
    const QString s = verificacion::consultaDiferencias(QStringList{"5001", "5002", "A'1"});
    EXPECT_TRUE(s.endsWith("AND NroRecep IN (5001, 5002, 'A''1')")) << s.toStdString();
    for (testsupport::Servidor servidor : {testsupport::Servidor::SqlServer, testsupport::Servidor::Oracle})
        EXPECT_EQ(testsupport::fallasDeSentencia(s, servidor), QStringList());
}

TEST_F(Verificar, CtrlROpensTheResultWindowAndChoosingShowsTheReception) {
    FrmControlCendral ventana(sesion);
    ASSERT_TRUE(ventana.Cargar("@Server=sqlite;@DbName=" + base.path() + ";"));
    auto* accion = ventana.findChild<QAction*>(QStringLiteral("actVerificarRecepciones"));
    ASSERT_NE(accion, nullptr);
    EXPECT_EQ(accion->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_EQ(accion->text(), QStringLiteral("Verificar recepciones"));
    // The menu entry is in the list's context menu.
    EXPECT_TRUE(ventana.lvwControl()->actions().contains(accion));
    // No other action of the window takes the key.
    for (const QAction* a : ventana.findChildren<QAction*>())
        if (a != accion) {
            EXPECT_NE(a->shortcut(), accion->shortcut()) << a->text().toStdString();
        }

    ui.shown.clear();
    accion->trigger();
    // The result window is a child of the main window, which lets it be found here and counted for
    // reuse below.
    auto* frm = ventana.findChild<FrmVerificarRecepciones*>();
    ASSERT_NE(frm, nullptr);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Verificar recepciones"));
    EXPECT_EQ(frm->resumen()->text(), QStringLiteral("3 de 27 recepciones con diferencias."));
    QTreeWidget* filas = frm->lista();
    ASSERT_EQ(filas->topLevelItemCount(), 3);
    // The result list shows the reception number in column 0, its date in column 1 and its tables
    // in column 3.
    EXPECT_EQ(filas->topLevelItem(2)->text(0), QStringLiteral("5005"));
    EXPECT_EQ(filas->topLevelItem(2)->text(1), QStringLiteral("06/03/2026"));
    EXPECT_EQ(filas->topLevelItem(2)->text(3), QStringLiteral("V_MV_STOCK"));

    // Enter (or a double click) on 5005: the main list selects it and shows it, once the result list is done.
    filas->setCurrentItem(filas->topLevelItem(2));
    // Activating a row only posts the choice, so no warning appears until the posted events run. A
    // second flush must show nothing more.
    emit filas->itemActivated(filas->topLevelItem(2), 0);
    EXPECT_EQ(avisos(), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ventana.logica().itemSeleccionado()->codigo(), QStringLiteral("5005"));
    ASSERT_NE(ventana.lvwControl()->currentItem(), nullptr);
    EXPECT_EQ(ventana.lvwControl()->currentItem()->text(2), QStringLiteral("5005"));
    EXPECT_EQ(avisos(), 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(avisos(), 1);

    // A second Ctrl+R reuses the window.
    accion->trigger();
    // Triggered again, the action brings back the same result window instead of creating another.
    EXPECT_EQ(ventana.findChildren<FrmVerificarRecepciones*>().size(), 1);
}

}  // namespace
