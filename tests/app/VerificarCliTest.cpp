// cendral-cli verificar: every reception of a period checked whole, on the
// demo database and on copies of it changed for the case.
#include "support/CorrerCli.h"
#include "support/DemoDb.h"
#include "support/LectorLibro.h"
#include "support/QtPrinters.h"
#include "support/TempDb.h"

#include "database/LiteralFecha.h"
#include "transmissions/Verificacion.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::correrCli;
using testsupport::ResultadoCli;

// The title line of the text output. The workbook's first row holds the same eight names.
const QString kTitulos = QStringLiteral("Recepcion\tFecha\tTabla\tTC\tRegistros\tImporte\tRegistrosEnviados\tImporteEnviado");

// SkipEmptyParts also drops the empty piece after the final newline.
QStringList lineas(const ResultadoCli& r) { return r.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

QByteArray huella(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

// The demo database is shared between tests, so its hash is checked to prove verificar only reads
// it. Status 3 goes with differences found and 0 with none. Only differing table rows are printed,
// so 5001 and 5004 do not appear.
TEST(Verificar, EveryReceptionOfTheDemoIsCheckedWhole) {
    const QString& demo = testsupport::demoCompartida();
    const QByteArray antes = huella(demo);
    const ResultadoCli r = correrCli({"--db", demo, "verificar"});
    EXPECT_EQ(r.estado, 3) << r.errores.toStdString();
    // 5001 and 5004 agree (10 received, "10,00" reported is the same amount);
    // 5002 differs on its first page, 5005 only at row 120, past it.
    const QStringList esperadas = {
        kTitulos,
        "5002\t03/03/2026\tV_MV_CPTE_OBSERV\tFC\t11\t0\t12\t0",
        "5003\t04/03/2026\tMV_ASIENTOS\tFC\t4\t18250.4\t4\t18520.4",
        "5005\t06/03/2026\tV_MV_STOCK\tFC\t1\t0\t2\t0",
    };
    // 5002 and 5005 differ in the count (11 against 12, 1 against 2). 5003 has equal counts of 4
    // but amounts of 18250.4 against 18520.4.
    EXPECT_EQ(lineas(r), esperadas);
    // The summary goes to the error stream: three receptions differ, over three rows in total.
    EXPECT_TRUE(r.errores.contains("; con diferencias: 3; filas con diferencias: 3.")) << r.errores.toStdString();
    // No message box was shown.
    EXPECT_TRUE(r.mostrados.isEmpty()) << r.mostrados.toStdString();
    // It only reads.
    EXPECT_EQ(huella(demo), antes);
}

// Each case gives the expected status, the first column of the listed rows in order, and the
// summary. The cases show that a single day counts whole, that short forms like 6/3/26 and ISO
// forms like 2026-03-04 are accepted, and that a period with no receptions reports zeros with
// status 0.
TEST(Verificar, ThePeriodTakesWholeDaysAtBothEnds) {
    const QString& demo = testsupport::demoCompartida();
    struct Caso {
        QStringList opciones;
        int estado;
        QStringList recepciones;  // first column of the lines after the titles
        QString resumen;
    };
    const std::vector<Caso> casos = {
        {{"--desde", "05/03/2026", "--hasta", "05/03/2026"}, 0, {}, "Recepciones controladas: 1; con diferencias: 0; filas con diferencias: 0."},
        {{"--desde", "06/03/2026", "--hasta", "6/3/26"}, 3, {"5005"}, "Recepciones controladas: 1; con diferencias: 1; filas con diferencias: 1."},
        {{"--hasta", "03/03/2026"}, 3, {"5002"}, "Recepciones controladas: 2; con diferencias: 1; filas con diferencias: 1."},
        {{"--desde", "2026-03-04", "--hasta", "05/03/2026"}, 3, {"5003"}, "Recepciones controladas: 2; con diferencias: 1; filas con diferencias: 1."},
        {{"--desde", "01/01/2030"}, 0, {}, "Recepciones controladas: 0; con diferencias: 0; filas con diferencias: 0."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opciones.join(' ').toStdString());
        const ResultadoCli r = correrCli(QStringList{"--db", demo, "verificar"} + c.opciones);
        EXPECT_EQ(r.estado, c.estado) << r.errores.toStdString();
        QStringList l = lineas(r);
        ASSERT_FALSE(l.isEmpty());
        EXPECT_EQ(l.takeFirst(), kTitulos);
        QStringList recepciones;
        for (const QString& linea : l) recepciones << linea.section(QLatin1Char('\t'), 0, 0);
        EXPECT_EQ(recepciones, c.recepciones);
        EXPECT_TRUE(r.errores.contains(c.resumen)) << r.errores.toStdString();
    }
}

// The database path does not exist. Status 2 and the specific message therefore show that the
// arguments were checked before any open. "32/01/2026" is an impossible date. A --desde later than
// --hasta is refused. verificar takes no positional argument.
TEST(Verificar, WrongDatesAreRefusedBeforeOpeningTheDatabase) {
    const QList<QPair<QStringList, QString>> casos = {
        {{"--desde", "32/01/2026"}, "--desde debe ser una fecha DD/MM/AAAA: «32/01/2026»"},
        {{"--hasta", "ayer"}, "--hasta debe ser una fecha DD/MM/AAAA: «ayer»"},
        {{"--desde", "10/03/2026", "--hasta", "09/03/2026"}, "la fecha --desde es posterior a --hasta"},
        {{"5002"}, "sobra el argumento «5002»"},
    };
    for (const auto& [opciones, mensaje] : casos) {
        SCOPED_TRACE(opciones.join(' ').toStdString());
        const ResultadoCli r = correrCli(QStringList{"--db", "/no/existe.db", "verificar"} + opciones);
        EXPECT_EQ(r.estado, 2);
        EXPECT_TRUE(r.errores.contains(mensaje)) << r.errores.toStdString();
        EXPECT_TRUE(r.salida.isEmpty());
    }
}

// A private copy of the demo is changed. Both counts NULL on 5001 MV_ASIENTOS match, so that row
// is not listed. One NULL Importe against a non-NULL ImporteEnviado on 5004 differs. 5002 gets a
// second differing row. Annulling 5003 drops it from the check, so up to 05/03 three receptions
// are checked (5001, 5002, 5004), two differ, and three rows are listed.
TEST(Verificar, EmptyValuesAnnulledReceptionsAndSeveralRowsOfOne) {
    testsupport::TempDb base;
    ASSERT_TRUE(testsupport::crearDemo(base));
    base.exec({
        // An empty count matches only another empty one.
        "UPDATE MV_TRANSMISIONESLOG SET Registros = NULL, RegistrosEnviados = NULL WHERE NroRecep = 5001 AND TIPO = 'R' "
        "AND Tabla = 'MV_ASIENTOS'",
        "UPDATE MV_TRANSMISIONESLOG SET Importe = NULL WHERE ID = (SELECT MIN(ID) FROM MV_TRANSMISIONESLOG WHERE "
        "NroRecep = 5004 AND TIPO = 'R' AND Tabla = 'V_MV_CPTE' AND ImporteEnviado IS NOT NULL)",
        // A second differing row of 5002, and 5003 annulled: not listed, not checked.
        "UPDATE MV_TRANSMISIONESLOG SET RegistrosEnviados = Registros + 5 WHERE ID = (SELECT MIN(ID) FROM "
        "MV_TRANSMISIONESLOG WHERE NroRecep = 5002 AND TIPO = 'R' AND Tabla = 'MV_ASIENTOS')",
        "UPDATE MV_TRANSMISIONES SET ANULADO = 1 WHERE TRANSMISION = 5003 AND TIPO = 'E'",
    });
    // Confirms the subquery found its row, so exactly one 5004 amount became NULL.
    ASSERT_EQ(base.scalar("SELECT COUNT(*) FROM MV_TRANSMISIONESLOG WHERE NroRecep = 5004 AND Importe IS NULL"), "1");
    const ResultadoCli r = correrCli({"--db", base.path(), "verificar", "--hasta", "05/03/2026"});
    EXPECT_EQ(r.estado, 3) << r.errores.toStdString();
    QStringList recepciones;
    // Keeps the first three cells and sorts them, since the order between rows is not what is
    // being checked here.
    for (const QString& linea : lineas(r).mid(1)) recepciones << linea.section(QLatin1Char('\t'), 0, 2);
    recepciones.sort();
    EXPECT_EQ(recepciones, (QStringList{"5002\t03/03/2026\tMV_ASIENTOS", "5002\t03/03/2026\tV_MV_CPTE_OBSERV",
                                        "5004\t05/03/2026\tV_MV_CPTE"}));
    EXPECT_TRUE(r.errores.contains("Recepciones controladas: 3; con diferencias: 2; filas con diferencias: 3."))
        << r.errores.toStdString();
}

// The period is half-open. The day after the end goes with "<", so all of 31/03 is inside:
// 2026-03-31 gives FECHA < 2026-04-01. SQL Server uses literalFecha, SQLite a quoted ISO date, and
// Oracle TO_DATE. An empty Periodo gives no condition at all.
TEST(Verificar, ThePeriodIsWrittenInTheEnginesOwnDateForm) {
    const verificacion::Periodo periodo{QDate(2026, 3, 1), QDate(2026, 3, 31)};
    EXPECT_EQ(verificacion::condicionPeriodo("FECHA", periodo, DialectoSql::SqlServer),
              "FECHA >= " + literalFecha(QDate(2026, 3, 1), DialectoSql::SqlServer) + " AND FECHA < " +
                  literalFecha(QDate(2026, 4, 1), DialectoSql::SqlServer));
    EXPECT_EQ(verificacion::condicionPeriodo("FECHA", periodo, DialectoSql::Sqlite),
              "FECHA >= '2026-03-01' AND FECHA < '2026-04-01'");
    EXPECT_FALSE(verificacion::condicionPeriodo("FECHA", {}, DialectoSql::Oracle).contains("/"));
    EXPECT_TRUE(verificacion::condicionPeriodo("FECHA", {}, DialectoSql::Oracle).isEmpty());
    EXPECT_TRUE(verificacion::consultaDiferencias(periodo, DialectoSql::Oracle).contains("TO_DATE("));
}

// lector::leerLibro returns the workbook as JSON with dimensions and per-cell type and value. Four
// rows are the titles plus the three differences, over eight columns. The reception is stored as a
// number ("n") and the date as a date ("d").
TEST(Verificar, TheWorkbookHoldsTheSameLinesWithNumbersAsNumbers) {
    QTemporaryDir carpeta;
    const QString libro = carpeta.filePath("diferencias.xlsx");
    const ResultadoCli r = correrCli({"--db", testsupport::demoCompartida(), "verificar", "--xlsx", libro});
    EXPECT_EQ(r.estado, 3) << r.errores.toStdString();
    const QJsonObject leido = lector::leerLibro(libro);
    ASSERT_FALSE(leido.contains("error")) << leido["error"].toString().toStdString();
    EXPECT_EQ(leido["max_row"].toInt(), 4);
    EXPECT_EQ(leido["max_column"].toInt(), 8);
    const QJsonObject celdas = leido["cells"].toObject();
    const auto celda = [&](const char* c) { return celdas[QString::fromLatin1(c)].toObject(); };
    EXPECT_EQ(celda("A1")["value"].toString(), "Recepcion");
    EXPECT_EQ(celda("H1")["value"].toString(), "ImporteEnviado");
    // 5003: 18250.4 received, 18520.4 reported.
    EXPECT_EQ(celda("A3")["type"].toString(), "n");
    EXPECT_EQ(celda("A3")["value"].toDouble(), 5003);
    EXPECT_EQ(celda("B3")["type"].toString(), "d");
    EXPECT_TRUE(celda("B3")["value"].toString().startsWith("2026-03-04")) << celda("B3")["value"].toString().toStdString();
    EXPECT_EQ(celda("C3")["value"].toString(), "MV_ASIENTOS");
    EXPECT_EQ(celda("F3")["type"].toString(), "n");
    // Floating-point amounts are compared with EXPECT_DOUBLE_EQ, not exactly.
    EXPECT_DOUBLE_EQ(celda("F3")["value"].toDouble(), 18250.4);
    EXPECT_DOUBLE_EQ(celda("H3")["value"].toDouble(), 18520.4);

    // A workbook that cannot be written is said, and is a failure.
    const ResultadoCli mal = correrCli({"--db", testsupport::demoCompartida(), "verificar", "--xlsx",
                                        carpeta.filePath("no/existe/x.xlsx")});
    EXPECT_EQ(mal.estado, 1);
    EXPECT_TRUE(mal.errores.contains("no se pudo escribir")) << mal.errores.toStdString();
}
