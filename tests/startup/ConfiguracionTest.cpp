// LeerConfiguracion on a small TA_CONFIGURACION.
#include "startup/Configuracion.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suitelib/ScriptedInteraction.h"
#include "support/TempDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture that builds a temporary SQLite database with three TA_CONFIGURACION rows and starts a
// session on it, so each test reads through the session's own connection. Members are built in
// declaration order, so ui exists before sesion takes it.
struct BaseConfiguracion : ::testing::Test {
    testsupport::TempDb base;
    QTemporaryDir carpeta;
    suite::ScriptedInteraction ui;
    Sesion sesion{ui};

    void SetUp() override {
        // The key O'HARA is stored with its quote doubled in SQL; the test later asks for it with
        // a single quote.
        base.exec({"CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(50) NOT NULL PRIMARY KEY, VALOR NVARCHAR(255), "
                   "valoraux NVARCHAR(255))",
                   "INSERT INTO TA_CONFIGURACION VALUES ('MONEDA', 'ARS', 'Pesos')",
                   "INSERT INTO TA_CONFIGURACION VALUES ('VACIA', NULL, NULL)",
                   "INSERT INTO TA_CONFIGURACION VALUES ('O''HARA', 'comilla', '')"});
        sesion.carpetaPrograma = carpeta.path();
        QString conexion;
        // A fatal failure here skips the test body, so no read runs against an unopened
        // connection.
        ASSERT_EQ(IniciarSesion(sesion, "@Server=sqlite;@DbName=" + base.path() + ";", conexion, 3),
                  ResultadoInicio::Conectado);
    }
};

TEST_F(BaseConfiguracion, ReadsValueAndAuxiliaryValue) {
    struct Caso {
        const char* clave;
        const char* valor;
        const char* aux;
    };
    const Caso casos[] = {
        {"MONEDA", "ARS", "Pesos"},
        {"  MONEDA  ", "ARS", "Pesos"},  // blanks around the key are ignored
        {"NO_EXISTE", " ", ""},          // no row: a single space
        {"VACIA", "", ""},               // NULL comes back empty
        {"O'HARA", "comilla", ""},       // a quote in the key stays inside the literal
    };
    for (const Caso& c : casos) {
        // aux is preset so a read that leaves it alone is caught: every case expects it
        // overwritten, with "" when the row has no auxiliary value or does not exist.
        QString aux = QStringLiteral("sin tocar");
        EXPECT_EQ(LeerConfiguracion(sesion.db(), QString::fromUtf8(c.clave), aux), QString::fromUtf8(c.valor)) << c.clave;
        EXPECT_EQ(aux, QString::fromUtf8(c.aux)) << c.clave;
    }
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(BaseConfiguracion, AFailingReadIsReportedAsCfgAndGivesEmpty) {
    base.exec({"DROP TABLE TA_CONFIGURACION"});
    // Abort answers are queued so the error boxes raised by the failing read are answered at once
    // instead of waiting.
    ui.messageAnswers = {suite::vbAbort, suite::vbAbort, suite::vbAbort};
    QString aux;
    EXPECT_EQ(LeerConfiguracion(sesion.db(), QStringLiteral("MONEDA"), aux), QString());
    bool cfg = false;
    // Only titles are checked: at least one shown message must have "Cfg" in its title.
    for (const suite::Shown& m : ui.messages()) cfg = cfg || m.title.contains(QStringLiteral("Cfg"));
    EXPECT_TRUE(cfg);
}

}  // namespace
