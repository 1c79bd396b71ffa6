// cendral-cli auditoria, and the lines that eliminar leaves for it.
#include "support/CorrerCli.h"
#include "support/DemoDb.h"
#include "support/QtPrinters.h"
#include "support/TempDb.h"

#include "transmissions/Auditoria.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::correrCli;
using testsupport::ResultadoCli;

// This header row is printed first. resumen treats any output whose first non-empty line differs
// from it as a failure.
const QString kTitulos = QStringLiteral("FECHA\tUSUARIO\tSERVIDOR\tBASE\tTIPO\tCÓDIGO\tRESULTADO\tREGISTROS");

// The program folder of the test, alone: the record starts empty.
struct AuditoriaCli : ::testing::Test {
    // A fresh empty folder for each test. SetUp points CENDRAL_HOME at it, so the record read and
    // written by this test's correrCli runs lives here.
    QTemporaryDir carpeta;
    // The value of CENDRAL_HOME before the test. TearDown puts it back so later tests in the same
    // process see their own setting.
    QByteArray anterior;
    void SetUp() override {
        anterior = qgetenv("CENDRAL_HOME");
        qputenv("CENDRAL_HOME", carpeta.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("CENDRAL_HOME", anterior); }

    // TIPO, CÓDIGO, RESULTADO of the lines printed.
    static QStringList resumen(const ResultadoCli& r) {
        QStringList l = r.salida.split('\n', Qt::SkipEmptyParts);
        // Returns a one-item marker list instead of stopping. An empty output or a wrong header
        // then shows up as a mismatch in the EXPECT_EQ that compares summaries.
        if (l.isEmpty() || l.takeFirst() != kTitulos) return {"sin títulos"};
        QStringList s;
        // Columns 4 to 6 are kept with their tabs, e.g. "Transmisión\t1008\thecha".
        for (const QString& linea : l) s << linea.section('\t', 4, 6);
        return s;
    }
};

TEST_F(AuditoriaCli, EliminarLeavesOneLinePerConfirmedDeletion) {
    testsupport::TempDb base;
    ASSERT_TRUE(testsupport::crearDemo(base));
    // Before any deletion the record holds only the header, so the summary is an empty list, not
    // the marker.
    EXPECT_EQ(resumen(correrCli({"auditoria"})), QStringList{});

    EXPECT_EQ(correrCli({"--db", base.path(), "eliminar", "1008", "--si"}).estado, 0);
    // Without --si the deletion is not confirmed. It exits with status 1 and, as the expected
    // summary shows, leaves no audit line.
    EXPECT_EQ(correrCli({"--db", base.path(), "eliminar", "1003"}).estado, 1);  // No: no line
    EXPECT_EQ(correrCli({"--db", base.path(), "eliminar", "5002", "--si"}).estado, 0);
    EXPECT_EQ(correrCli({"--db", base.path(), "eliminar", "1002", "--si"}).estado, 0);

    const ResultadoCli r = correrCli({"auditoria"});
    EXPECT_EQ(r.estado, 0) << r.errores.toStdString();
    // Three lines, in the order the deletions ran; the unconfirmed 1003 is absent.
    EXPECT_EQ(resumen(r), (QStringList{"Transmisión\t1008\thecha", "Recepción\t5002\thecha", "Maestros\t1002\thecha"}));
    // Index 0 of the split output is the header, so index 1 is the first audit line, the one for
    // 1008.
    const QString primera = r.salida.split('\n').value(1);
    // Columns 2 and 3 are SERVIDOR and BASE. A --db run records "sqlite" and the file path.
    EXPECT_EQ(primera.section('\t', 2, 3), "sqlite\t" + base.path());
    // REGISTROS runs from column 7 to the end of the line, as a per-table list that starts with
    // MV_ASIENTOS and ends with the applications count.
    EXPECT_TRUE(primera.section('\t', 7).startsWith("MV_ASIENTOS: ")) << primera.toStdString();
    EXPECT_TRUE(primera.section('\t', 7).endsWith("; aplicaciones: 1")) << primera.toStdString();
}

TEST_F(AuditoriaCli, TheDaysFilterTheLinesAndBadDatesAreRefused) {
    // The CLI runs below read these lines, so ruta with an empty argument must give the file of
    // the folder SetUp chose.
    const QString archivo = auditoria::ruta(QString());
    const auto anotar = [&](QDate dia, const QString& codigo) {
        auditoria::Linea l;
        // Each line is stamped at the last second of its day, so an inclusive --hasta for that day
        // must still take it.
        l.momento = QDateTime(dia, QTime(23, 59, 59));
        l.usuario = "ana";
        l.tipo = "Transmisión";
        l.codigo = codigo;
        l.resultado = auditoria::kHecha;
        ASSERT_TRUE(auditoria::anotar(archivo, l));
    };
    // Three consecutive days, one line each, with codes 1, 2 and 3.
    anotar(QDate(2026, 3, 1), "1");
    anotar(QDate(2026, 3, 2), "2");
    anotar(QDate(2026, 3, 3), "3");
    struct Caso {
        QStringList opciones;
        QStringList codigos;
    };
    // Both bounds are inclusive. The short day/month/two-digit-year form is accepted for --desde.
    // A start after the last line gives an empty list with status 0.
    const std::vector<Caso> casos = {
        {{}, {"1", "2", "3"}},
        {{"--desde", "02/03/2026"}, {"2", "3"}},
        {{"--hasta", "02/03/2026"}, {"1", "2"}},
        {{"--desde", "2/3/26", "--hasta", "02/03/2026"}, {"2"}},
        {{"--desde", "04/03/2026"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opciones.join(' ').toStdString());
        const ResultadoCli r = correrCli(QStringList{"auditoria"} + c.opciones);
        EXPECT_EQ(r.estado, 0);
        QStringList codigos;
        // Item 1 of each summary entry (TIPO, CÓDIGO, RESULTADO) is CÓDIGO.
        for (const QString& s : resumen(r)) codigos << s.section('\t', 1, 1);
        EXPECT_EQ(codigos, c.codigos);
    }
    // Each bad use must end with status 2 and a message. The cases are an impossible day, a start
    // after the end, and --db, which auditoria does not take.
    const QList<QPair<QStringList, QString>> malos = {
        {{"--desde", "31/02/2026"}, "--desde debe ser una fecha DD/MM/AAAA"},
        {{"--desde", "03/03/2026", "--hasta", "01/03/2026"}, "posterior"},
        {{"--db", "x.db"}, "no usa --db"},
    };
    for (const auto& [opciones, mensaje] : malos) {
        const ResultadoCli r = correrCli(QStringList{"auditoria"} + opciones);
        EXPECT_EQ(r.estado, 2);
        EXPECT_TRUE(r.errores.contains(mensaje)) << r.errores.toStdString();
    }
}

}  // namespace
