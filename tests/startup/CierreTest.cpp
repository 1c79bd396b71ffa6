// Close-down, the explanation of failed data operations and the small utilities.
#include "startup/Cierre.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suitelib/ScriptedInteraction.h"
#include "support/TempDb.h"
#include "support/VerificadorSentencias.h"

#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>

namespace {

const QString kConversion = QStringLiteral(
    "Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
    "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\nEn el campo: IMPORTE");

struct CasoMensaje {
    long nativo;  // 0: no entry in the connection's errors
    long numero;  // the run-time error's number
    const char* titulo;
    QString texto;
};

// Each case starts a fresh session and, when nativo is non-zero, puts an error with that native
// number in the connection's errors first. MensajeError must return 0 and show one critical
// message with the exact title and text. The first two titles differ only by a trailing space, and
// titles are compared exactly.
TEST(MensajeError, ExplainsConversionNullAndDuplicateKeyErrors) {
    const CasoMensaje casos[] = {
        {0, ado::errConversion, "Error en conversion de datos", kConversion},
        {1010, ado::hrIntegrity, "Error en conversion de datos ", kConversion},
        {515, ado::hrIntegrity, "Error en conversion de datos - NULOS NO PERMITIDO",
         QStringLiteral("Descripcion del Error: 515 - no admite nulos")},
        {2627, ado::hrIntegrity, "Clave Duplicada",
         QStringLiteral("Descripcion del Error: 2627 - no admite nulos\r\n\r\nLa grabacion se ha cancelado... Cambie el "
                        "campo principal e intente grabar nuevamente")},
    };
    for (const CasoMensaje& c : casos) {
        suite::ScriptedInteraction ui;
        Sesion sesion(ui);
        // With nativo 0 the connection's error list stays empty, so only the thrown error's number
        // can choose the message.
        if (c.nativo) {
            ado::Error e;
            e.NativeError = c.nativo;
            e.Number = ado::hrIntegrity;
            e.Description = QStringLiteral("no admite nulos");
            sesion.db().gCnn().GetErrors().Add(e);
        }
        // The explained text is built from the stored error's native number and description. For
        // example, 515 with "no admite nulos" gives "Descripcion del Error: 515 - no admite
        // nulos".
        EXPECT_EQ(MensajeError(sesion, ado::AdoError(c.numero, QStringLiteral("falla")), QStringLiteral("IMPORTE")), 0);
        const auto shown = ui.messages();
        ASSERT_EQ(shown.size(), 1u) << c.titulo;
        EXPECT_EQ(shown[0].title, QString::fromUtf8(c.titulo));
        EXPECT_EQ(shown[0].text, c.texto);
        EXPECT_EQ(suite::iconOf(shown[0].style), suite::vbCritical);
        if (c.nativo) {
            // After an explained error with an entry, the connection's error list is emptied.
            EXPECT_EQ(sesion.db().gCnn().GetErrors().Count(), 0) << "errors cleared";
        }
    }
}

// A native error outside the explained ones gets the abort/retry/ignore dialog. The returned value
// follows the scripted answer: Retry gives 4, Ignore gives 5, Abort gives 3.
TEST(MensajeError, OtherwiseTheLibraryDialogDecides) {
    const std::pair<int, short> respuestas[] = {
        {suite::vbRetry, 4}, {suite::vbIgnore, 5}, {suite::vbAbort, 3}};
    for (const auto& [respuesta, esperado] : respuestas) {
        suite::ScriptedInteraction ui;
        Sesion sesion(ui);
        ado::Error otro;
        otro.NativeError = 547;  // a foreign key: not one it explains
        sesion.db().gCnn().GetErrors().Add(otro);
        // The single scripted answer is what the one dialog receives.
        ui.messageAnswers = {respuesta};
        EXPECT_EQ(MensajeError(sesion, ado::AdoError(ado::hrIntegrity, QStringLiteral("falla")), QString()), esperado);
        const auto shown = ui.messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].title.contains(QStringLiteral("Actualizar Datos"))) << shown[0].title.toStdString();
        EXPECT_EQ(suite::buttonsOf(shown[0].style), suite::vbAbortRetryIgnore);
    }
}

// Temporary SQLite base with three access rows: 1 belongs to another user and is still open, 7 is
// open, 8 already has an exit. The fixed clock is set only after IniciarSesion succeeds.
struct CierreConBase : ::testing::Test {
    testsupport::TempDb base;
    QTemporaryDir carpeta;
    suite::ScriptedInteraction ui;
    Sesion sesion{ui};

    void iniciar(const QString& extra) {
        base.exec({"CREATE TABLE CONTROL_ACCESO (ID INTEGER PRIMARY KEY, USUARIO VARCHAR(30), EGRESO VARCHAR(20))",
                   "INSERT INTO CONTROL_ACCESO VALUES (1, 'otro', NULL)",
                   "INSERT INTO CONTROL_ACCESO VALUES (7, 'juan', NULL)",
                   "INSERT INTO CONTROL_ACCESO VALUES (8, 'juan', 'ya salió')"});
        sesion.carpetaPrograma = carpeta.path();
        QString conexion;
        ASSERT_EQ(IniciarSesion(sesion, "@Server=sqlite;@DbName=" + base.path() + ";" + extra, conexion, 3),
                  ResultadoInicio::Conectado);
        sesion.db().clock = [] { return QDateTime(QDate(2007, 3, 5), QTime(14, 30, 59)); };
    }
};

// With @IdAcceso=7, closing writes an exit only on row 7. Row 1 stays empty and row 8 keeps its
// earlier text. The three libraries opened here are released first, then DB_Dll and LibEntorno.
// The database is dropped and no message is shown.
TEST_F(CierreConBase, RecordsTheExitOfTheKnownAccessRowAndReleasesInOrder) {
    iniciar(QStringLiteral("@IdAcceso=7;"));
    sesion.utilidades();
    sesion.progreso();
    sesion.campos();
    CerrarSesion(sesion);
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NOT NULL AND ID = 7"), "1");
    EXPECT_EQ(base.scalar("SELECT EGRESO FROM CONTROL_ACCESO WHERE ID = 1"), "");
    EXPECT_EQ(base.scalar("SELECT EGRESO FROM CONTROL_ACCESO WHERE ID = 8"), QStringLiteral("ya salió"));
    EXPECT_EQ(sesion.liberados,
              QStringList({"LibUtilidades", "LibProgreso", "LibCampos", "DB_Dll", "LibEntorno"}));
    EXPECT_FALSE(sesion.tieneDb());
    EXPECT_TRUE(ui.messages().empty());
}

// With no access number, idAcceso is 0 and no update runs, so rows 1 and 7 stay null. Five
// releases are still recorded even though utilidades, progreso and campos were never called.
TEST_F(CierreConBase, WithoutTheAccessRowNumberSendsNothing) {
    iniciar(QString());
    EXPECT_EQ(sesion.idAcceso, 0);
    CerrarSesion(sesion);
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NULL"), "2");
    EXPECT_EQ(sesion.liberados.size(), 5);
}

// The exit time goes in the form each server reads one way only: a
// day-month text is read month first by an English session (FreeTDS logs in
// as us_english), which fails on a day above 12 and swaps the others.
TEST(RegistrarEgreso, WritesTheExitTimeInTheServersOwnForm) {
    struct Caso {
        QString cadena;
        QString enviada;
    };
    // The connection string chooses the form of the time. SQLOLEDB gets an unseparated '20070313
    // 14:30:00', and Oracle gets TO_DATE with an explicit mask. The clock's 14:30:59 is written as
    // 14:30:00, and the doubled spaces are part of the exact comparison.
    const Caso casos[] = {
        {"PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=sa;Pwd=;",
         "UPDATE CONTROL_ACCESO  SET EGRESO = '20070313 14:30:00' WHERE EGRESO IS NULL AND  ID = 42"},
        {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;",
         "UPDATE CONTROL_ACCESO  SET EGRESO = TO_DATE('2007-03-13 14:30:00','YYYY-MM-DD HH24:MI:SS') WHERE EGRESO IS "
         "NULL AND  ID = 42"},
    };
    for (const Caso& c : casos) {
        suite::ScriptedInteraction ui;
        Sesion sesion(ui);
        auto cnn = std::make_unique<testsupport::VerificadorSentencias>();
        // The raw pointer is taken before the move, so the recorded statements can still be read
        // once the session owns the connection.
        testsupport::VerificadorSentencias* servidor = cnn.get();
        servidor->abrirSinRegistrar(c.cadena);
        sesion.db().setConnection(std::move(cnn));
        sesion.db().gConnString = c.cadena;
        sesion.db().clock = [] { return QDateTime(QDate(2007, 3, 13), QTime(14, 30, 59)); };
        sesion.idAcceso = 42;
        RegistrarEgreso(sesion);
        // Exactly one statement may be sent.
        EXPECT_EQ(servidor->sentencias, QStringList{c.enviada});
        EXPECT_TRUE(ui.messages().empty());
    }
}

// On SQLite the exit is stored as text in year-month-day form, and the clock's 59 seconds become
// 00.
TEST_F(CierreConBase, StoresTheExitTimeAsTheEmbeddedEngineKeepsDates) {
    iniciar(QStringLiteral("@IdAcceso=7;"));
    RegistrarEgreso(sesion);
    EXPECT_EQ(base.scalar("SELECT EGRESO FROM CONTROL_ACCESO WHERE ID = 7"), "2007-03-05 14:30:00");
}

TEST(Formatos, DateAndTime) {
    EXPECT_EQ(FormatoFecha(), QStringLiteral("dd/mm/yy"));
    EXPECT_EQ(FormatoHora(), QStringLiteral("hh:mm"));
}

// Pausa for 30 ms must take at least that long and must call the event hook at least once while it
// waits.
TEST(Pausa, LetsEventsRunUntilTheTimeHasPassed) {
    suite::ScriptedInteraction ui;
    Sesion sesion(ui);
    int vueltas = 0;
    ui.onProcessEvents = [&] { ++vueltas; };
    const auto inicio = std::chrono::steady_clock::now();
    Pausa(sesion, 30);
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(30));
    EXPECT_GT(vueltas, 0);
}

}  // namespace
