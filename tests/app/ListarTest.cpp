// cendral-cli listar: the window's list load, printed.
#include "app/cli/Comando.h"
#include "support/CorrerCli.h"
#include "support/TempDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::correrCli;
using testsupport::ResultadoCli;

// Each test gets its own temporary database and its own program folder. The previous CENDRAL_HOME,
// or the fact that it was unset, is captured when the fixture is built, before SetUp changes it,
// so TearDown can put back exactly what was there.
struct Listar : ::testing::Test {
    testsupport::TempDb base;
    QTemporaryDir carpeta;
    const bool habiaCasa = qEnvironmentVariableIsSet("CENDRAL_HOME");
    const QByteArray casaAnterior = qgetenv("CENDRAL_HOME");
    // Start-up writes consultas.kvr in the program folder: a private one here.
    void TearDown() override {
        // Unsetting, rather than writing back an empty value, keeps a variable that was absent
        // before the test absent afterwards.
        if (habiaCasa) qputenv("CENDRAL_HOME", casaAnterior);
        else qunsetenv("CENDRAL_HOME");
    }
    void SetUp() override {
        qputenv("CENDRAL_HOME", carpeta.path().toLocal8Bit());
        // Three rows cover the cases. 7 is a reception ('X') with ANULADO 0. 5 is a transmission
        // ('T') with ANULADO NULL. 6 is a transmission with ANULADO 1. Only 5 and 7 are expected
        // in the list, so a NULL ANULADO counts as not annulled and 1 hides the row.
        base.exec({
            "CREATE TABLE MV_TRANSMISIONES (Tipo VARCHAR(1) NOT NULL, transmision INTEGER NOT NULL, Fecha DATE, "
            "Hora VARCHAR(8), registros_enviados INTEGER, registros_recibidos INTEGER, responsable_envio NVARCHAR(50), "
            "responsable_recepcion NVARCHAR(50), Log NVARCHAR(2000), ANULADO SMALLINT)",
            "INSERT INTO MV_TRANSMISIONES VALUES ('X', 7, '2024-03-06', '09:00:00', 1, NULL, 'a', 'Luis', 'l', 0)",
            "INSERT INTO MV_TRANSMISIONES VALUES ('T', 5, '2024-03-05', '10:00:00', 50, 9, 'Juan', 'b', 'l', NULL)",
            "INSERT INTO MV_TRANSMISIONES VALUES ('T', 6, '2024-03-05', '11:00:00', 3, 9, 'Anulada', 'b', 'l', 1)",
        });
    }
};

TEST_F(Listar, PrintsTheVisibleColumnsInLoadOrder) {
    const ResultadoCli r = correrCli({"--db", base.path(), "listar"});
    EXPECT_EQ(r.estado, cli::Hecho) << r.errores.toStdString();
    // The expected lines show where each cell comes from. 'T' prints as Transmisión with the sent
    // count and sender (50, Juan). 'X' prints as Recepción with the received count and receiver;
    // its NULL count becomes an empty cell, and it shows Luis. ISO dates print as DD/MM/YYYY.
    EXPECT_EQ(r.salida, QStringLiteral("TIPO\tCÓDIGO\tFECHA\tHORA\tREGISTROS\tRESPONSABLE\n"
                                       "Transmisión\t5\t05/03/2024\t10:00:00\t50\tJuan\n"
                                       "Recepción\t7\t06/03/2024\t09:00:00\t\tLuis\n"));
}

TEST_F(Listar, ADateNarrowsTheList) {
    // The filter takes a DD/MM/YYYY date and keeps only row 7 of 06/03/2024. The title line is
    // still printed.
    const ResultadoCli r = correrCli({"--db", base.path(), "listar", "--fecha", "06/03/2024"});
    EXPECT_EQ(r.estado, cli::Hecho);
    EXPECT_EQ(r.salida, QStringLiteral("TIPO\tCÓDIGO\tFECHA\tHORA\tREGISTROS\tRESPONSABLE\n"
                                       "Recepción\t7\t06/03/2024\t09:00:00\t\tLuis\n"));
}

TEST_F(Listar, FailsWithoutItsTable) {
    // Without the table the load fails as a whole. Nothing reaches standard output, the status is
    // Fallo, and the error names the command.
    base.exec({"DROP TABLE MV_TRANSMISIONES"});
    const ResultadoCli r = correrCli({"--db", base.path(), "listar"});
    EXPECT_EQ(r.estado, cli::Fallo);
    EXPECT_TRUE(r.salida.isEmpty());
    EXPECT_TRUE(r.errores.contains(QStringLiteral("listar"))) << r.errores.toStdString();
}

}  // namespace
