// cendral-cli eliminar --simular: what the deletion would do, told without
// changing anything, and then done exactly so, table for table.
#include "support/CorrerCli.h"
#include "support/DemoDb.h"
#include "support/QtPrinters.h"
#include "support/TempDb.h"

#include "transmissions/Auditoria.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::correrCli;
using testsupport::ResultadoCli;

// SHA-256 of the whole file, used to prove that a run left the database identical byte for byte.
// It returns an empty array when the file cannot be opened.
QByteArray huella(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Each test works on its own copy of the demo database, with CENDRAL_HOME pointed at a fresh
// temporary folder for the duration of the test.
struct Simular : ::testing::Test {
    QTemporaryDir carpeta;
    QByteArray anterior;
    testsupport::TempDb base;
    void SetUp() override {
        anterior = qgetenv("CENDRAL_HOME");
        qputenv("CENDRAL_HOME", carpeta.path().toLocal8Bit());
        ASSERT_TRUE(testsupport::crearDemo(base));
    }
    // Puts back the value read in SetUp.
    void TearDown() override { qputenv("CENDRAL_HOME", anterior); }

    // The simulation's lines after the titles, cell by cell.
    static std::vector<QStringList> filas(const ResultadoCli& r) {
        std::vector<QStringList> f;
        const QStringList l = r.salida.split('\n', Qt::SkipEmptyParts);
        for (const QString& linea : l.mid(1)) f.push_back(linea.split('\t'));
        return f;
    }
    // The simulation as the audit line writes what the annulment did.
    static QString comoAuditoria(const ResultadoCli& r) {
        QStringList tablas;
        QString aplicaciones;
        long sinClave = 0;
        for (const QStringList& c : filas(r)) {
            if (c.value(0) == "AUX_MV_APLICACION_TR") aplicaciones = "aplicaciones: " + c.value(1);
            else if (c.value(1) != "0") tablas << c.value(0) + ": " + c.value(1);
            // toLong gives 0 for a missing or non-numeric cell, so short rows add nothing.
            sinClave += c.value(2).toLong();
        }
        if (!aplicaciones.isEmpty()) tablas << aplicaciones;
        if (sinClave > 0) tablas << QStringLiteral("sin clave: %1").arg(sinClave);
        return tablas.join("; ");
    }
    // Parses the last non-empty line of the audit file. It returns nullopt when the file cannot be
    // opened or holds no lines.
    std::optional<auditoria::Linea> ultimaAuditoria() const {
        QFile f(auditoria::ruta(QString()));
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        const QStringList l = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        return l.isEmpty() ? std::nullopt : auditoria::leer(l.back());
    }
};

// The simulation of 1008 must leave the file's hash unchanged and write no audit line. Its counts
// must equal a direct COUNT per table. The real deletion with --si must then audit exactly the
// text that comoAuditoria derives from the simulation.
TEST_F(Simular, ATransmissionIsToldTableForTableAsItIsThenAnnulled) {
    const QByteArray antes = huella(base.path());
    const ResultadoCli s = correrCli({"--db", base.path(), "eliminar", "1008", "--simular"});
    EXPECT_EQ(s.estado, 0) << s.errores.toStdString();
    EXPECT_EQ(huella(base.path()), antes);
    EXPECT_FALSE(ultimaAuditoria()) << "a simulation is no deletion";
    ASSERT_FALSE(filas(s).empty());
    EXPECT_EQ(s.salida.section('\n', 0, 0), "TABLA\tA ANULAR\tSIN CLAVE\tMOTIVO");
    // What it reads is what the database holds.
    for (const QStringList& c : filas(s)) {
        ASSERT_EQ(c.size(), 4);
        EXPECT_EQ(c[3], "");
        // The table name from the output goes straight into the SQL, so every listed table must
        // have a TRANSMISION column.
        EXPECT_EQ(c[1], base.scalar("SELECT COUNT(*) FROM " + c[0] + " WHERE TRANSMISION = 1008")) << c[0].toStdString();
    }
    // The "nothing changed" note goes to the error stream, which keeps standard output a plain
    // table.
    EXPECT_TRUE(s.errores.contains("No se cambió nada.")) << s.errores.toStdString();

    const ResultadoCli e = correrCli({"--db", base.path(), "eliminar", "1008", "--si"});
    EXPECT_EQ(e.estado, 0) << e.errores.toStdString();
    const std::optional<auditoria::Linea> hecha = ultimaAuditoria();
    ASSERT_TRUE(hecha);
    EXPECT_EQ(hecha->resultado, auditoria::kHecha);
    EXPECT_EQ(hecha->registros, comoAuditoria(s));
}

// MV_EJERCICIOS is rebuilt with three rows. The NULL-period row of 1008 is "sin clave". The 2031
// row of 1008 can be annulled. The 2032 row belongs to 1003 and must not be counted, which gives 1
// and 1.
TEST_F(Simular, RecordsWithoutKeyValuesAreToldAsLeftAlone) {
    // Periods kept without their key: the annulment cannot reach such a record.
    base.exec({"DROP TABLE MV_EJERCICIOS",
               "CREATE TABLE MV_EJERCICIOS (PERIODO INTEGER, DESCRIPCION NVARCHAR(60), TRANSMISION INTEGER)",
               "INSERT INTO MV_EJERCICIOS VALUES (NULL, 'sin clave', 1008)",
               "INSERT INTO MV_EJERCICIOS VALUES (2031, 'con clave', 1008)",
               "INSERT INTO MV_EJERCICIOS VALUES (2032, 'de otra', 1003)"});
    const QByteArray antes = huella(base.path());
    const ResultadoCli s = correrCli({"--db", base.path(), "eliminar", "1008", "--simular"});
    EXPECT_EQ(s.estado, 0) << s.errores.toStdString();
    EXPECT_EQ(huella(base.path()), antes);
    bool vista = false;
    for (const QStringList& c : filas(s))
        if (c.value(0) == "MV_EJERCICIOS") {
            vista = true;
            EXPECT_EQ(c, (QStringList{"MV_EJERCICIOS", "1", "1", ""}));
        }
    EXPECT_TRUE(vista) << s.salida.toStdString();
    EXPECT_TRUE(s.errores.contains("y dejaría sin cambiar 1 registros")) << s.errores.toStdString();

    const ResultadoCli e = correrCli({"--db", base.path(), "eliminar", "1008", "--si"});
    // Status 4 with kConservados means the deletion ran but left records behind. The NULL-key row
    // still carries TRANSMISION 1008 afterwards.
    EXPECT_EQ(e.estado, 4) << e.errores.toStdString();
    const std::optional<auditoria::Linea> hecha = ultimaAuditoria();
    ASSERT_TRUE(hecha);
    EXPECT_EQ(hecha->resultado, auditoria::kConservados);
    EXPECT_EQ(hecha->registros, comoAuditoria(s));
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM MV_EJERCICIOS WHERE TRANSMISION = 1008"), "1");
}

// A reception uses a different layout: TABLA and A ELIMINAR, with entries found by RECEPCION in
// MV_ASIENTOS. 1004 and 1002 are codes of other kinds: they print only the titles and say no data
// would change.
TEST_F(Simular, AReceptionTellsItsEntriesAndOtherKindsNothing) {
    // Counted before anything runs and required to be non-zero, so the expected MV_ASIENTOS line
    // cannot pass with an empty table.
    const QString entradas = base.scalar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 5002");
    ASSERT_NE(entradas, "0");
    // A second row of the reception, of another receiving kind: both go.
    base.exec({"INSERT INTO MV_TRANSMISIONES (Tipo, transmision, Fecha, Hora, ANULADO) "
               "VALUES ('X', 5002, '2026-03-03', '11:06:00', 0)"});
    const QByteArray antes = huella(base.path());
    const ResultadoCli r = correrCli({"--db", base.path(), "eliminar", "5002", "--simular"});
    EXPECT_EQ(r.estado, 0) << r.errores.toStdString();
    // MV_TRANSMISIONES shows 2 because the demo's row of 5002 and the 'X' row just inserted both
    // belong to the reception.
    EXPECT_EQ(r.salida, "TABLA\tA ELIMINAR\nMV_ASIENTOS\t" + entradas + "\nMV_TRANSMISIONES\t2\n");
    for (const char* codigo : {"1004", "1002"}) {
        const ResultadoCli o = correrCli({"--db", base.path(), "eliminar", codigo, "--simular"});
        EXPECT_EQ(o.estado, 0);
        EXPECT_EQ(o.salida, "TABLA\tA ANULAR\tSIN CLAVE\tMOTIVO\n");
        EXPECT_TRUE(o.errores.contains("no se modificaría ningún dato")) << o.errores.toStdString();
    }
    // The hash was taken after the insert, so it covers all three simulations together.
    EXPECT_EQ(huella(base.path()), antes);

    // The real deletion removes both MV_TRANSMISIONES rows of 5002 and all its entries.
    EXPECT_EQ(correrCli({"--db", base.path(), "eliminar", "5002", "--si"}).estado, 0);
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 5002"), "0");
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM MV_TRANSMISIONES WHERE TRANSMISION = 5002"), "0");
}

}  // namespace
