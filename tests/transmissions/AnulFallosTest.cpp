// An annulment on a damaged or full SQLite file: the tables that can be done
// are done and committed, the transmission is not marked, the operator is
// told which tables keep how many records and why, and a run again, once the
// cause is gone, finishes the work.
#include "AnnulFixture.h"
#include "transmissions/AnularTransmision.h"

#include <QFile>

namespace {

using prueba::BaseAnulacion;
using prueba::catalogoEsperado;

// A session of its own on the same file, as a later run of the program.
struct OtraSesion {
    suite::ScriptedInteraction ui;
    Sesion sesion{ui};
    OtraSesion(const QString& parametros, const QString& carpeta) {
        sesion.carpetaPrograma = carpeta;
        QString conexion;
        EXPECT_EQ(IniciarSesion(sesion, parametros, conexion, ado::adUseClient), ResultadoInicio::Conectado);
    }
};

// V_MV_CPTE's only page (the root of its b-tree) overwritten before the
// session opens the file.
struct AnulacionPaginaDanada : BaseAnulacion {
    qint64 desplazamiento = 0;
    QByteArray original;

    void SetUp() override {
        base.exec(QStringList{"BEGIN"} + esquema() + filas() + QStringList{"COMMIT"});
        const qint64 raiz = base.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'V_MV_CPTE'").toLongLong();
        const qint64 pagina = base.scalar("PRAGMA page_size").toLongLong();
        ASSERT_GT(raiz, 1);
        desplazamiento = (raiz - 1) * pagina;
        QFile f(base.path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(desplazamiento));
        original = f.read(pagina);
        ASSERT_EQ(original.size(), pagina);
        ASSERT_TRUE(f.seek(desplazamiento));
        f.write(QByteArray(64, '\xff'));
        f.close();
        conectar();
    }
    void reparar() {
        QFile f(base.path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(desplazamiento));
        ASSERT_EQ(f.write(original), original.size());
    }
};

TEST_F(AnulacionPaginaDanada, ATableThatCannotBeReadIsAFailure) {
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));

    EXPECT_FALSE(r.marcada);
    EXPECT_FALSE(r.detenida);
    ASSERT_EQ(r.pendientes.size(), 1u) << r.pendientes.back().tabla.toStdString() << ": "
                                       << r.pendientes.back().motivo.toStdString();
    EXPECT_EQ(r.pendientes[0].tabla, QStringLiteral("V_MV_CPTE"));
    EXPECT_EQ(r.pendientes[0].registros, -1);
    EXPECT_TRUE(r.pendientes[0].motivo.startsWith("no se pudo leer la tabla: database disk image is malformed"))
        << r.pendientes[0].motivo.toStdString();
    EXPECT_EQ(anulado("T", 7), QStringLiteral("0"));
    EXPECT_TRUE(cnn->con("anulado = 1").isEmpty());
    // Every other table is done, and committed.
    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) {
        if (QString(t.tabla) != "V_MV_CPTE") {
            EXPECT_EQ(marcados(t.tabla, 7), 0) << t.tabla;
        }
    }
    EXPECT_EQ(r.registros, 3 * static_cast<long>(catalogoEsperado().size() - 1));

    // The read's own error, then one word at the end.
    const std::vector<suite::Shown> m = ui.messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_TRUE(m[0].title.contains("AbrirRecordset"));
    EXPECT_EQ(m[1].title, QStringLiteral("Aviso al Operador"));
    EXPECT_TRUE(m[1].text.startsWith("La transmisión 7 no se marcó como anulada"));
    EXPECT_TRUE(m[1].text.contains("\r\n  V_MV_CPTE: no se pudo leer la tabla: database disk image is malformed"))
        << m[1].text.toStdString();

    // Once the page is mended, a run again finishes the work.
    reparar();
    OtraSesion otra(parametros(), carpeta.path());
    const ResultadoAnulacion fin = AnularTransmision(otra.sesion, 7, QStringLiteral("T"));
    EXPECT_TRUE(fin.marcada);
    EXPECT_EQ(fin.registros, 3);
    EXPECT_TRUE(otra.ui.messages().empty());
    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) EXPECT_EQ(marcados(t.tabla, 7), 0) << t.tabla;
    EXPECT_EQ(anulado("T", 7), QStringLiteral("1"));
}

using AnulacionBaseLlena = BaseAnulacion;

TEST_F(AnulacionBaseLlena, AFullDatabaseIsNamedAndTheTransmissionStaysListed) {
    // Records of the transmission among unsent ones: moving their entries of
    // the TRANSMISION index needs pages the file may not grow to hold.
    base.exec({"CREATE INDEX IX_MV_ASIENTOS_TR ON MV_ASIENTOS (TRANSMISION)",
               "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 3100) "
               "INSERT INTO MV_ASIENTOS SELECT 'k' || i, i, 'FA', 1, i, 'A', i, 1, 'lote', "
               "CASE WHEN i % 2 = 1 THEN 7 ELSE 0 END FROM n",
               "VACUUM"});
    const long enviados = marcados("MV_ASIENTOS", 7);
    const QString paginas = base.scalar("PRAGMA page_count");
    sesion.db().gCnn().Execute(QStringLiteral("PRAGMA max_page_count = ") + paginas);

    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));

    EXPECT_FALSE(r.marcada);
    ASSERT_FALSE(r.pendientes.empty());
    EXPECT_EQ(r.pendientes[0].tabla, QStringLiteral("MV_ASIENTOS"));
    const long quedan = marcados("MV_ASIENTOS", 7);
    EXPECT_GT(quedan, 0);
    EXPECT_LT(quedan, enviados);  // what fitted was done and committed
    EXPECT_EQ(r.pendientes[0].registros, quedan);
    EXPECT_TRUE(r.pendientes[0].motivo.startsWith("el disco o la base de datos está llena (database or disk is full"))
        << r.pendientes[0].motivo.toStdString();
    EXPECT_EQ(anulado("T", 7), QStringLiteral("0"));
    const std::vector<suite::Shown> m = ui.messages();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().title, QStringLiteral("Aviso al Operador"));
    EXPECT_TRUE(m.back().text.contains(QStringLiteral("\r\n  MV_ASIENTOS: %1 registros; el disco o la base de datos está "
                                                      "llena")
                                           .arg(quedan)))
        << m.back().text.toStdString();
    EXPECT_TRUE(m.back().text.endsWith("elimínela de nuevo para terminar la anulación."));

    // Room again: a run again finishes it.
    sesion.db().gCnn().Execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    ui.shown.clear();
    const ResultadoAnulacion fin = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_TRUE(fin.marcada);
    EXPECT_TRUE(fin.pendientes.empty());
    EXPECT_TRUE(ui.messages().empty());
    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) EXPECT_EQ(marcados(t.tabla, 7), 0) << t.tabla;
    EXPECT_EQ(anulado("T", 7), QStringLiteral("1"));
}

}  // namespace
