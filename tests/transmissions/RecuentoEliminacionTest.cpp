// The counts under the deletion's question: what the text says against what
// the deletion then does, kinds that change nothing, and a count that takes
// too long.
#include "AnnulFixture.h"
#include "support/VerificadorSentencias.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/EliminarSeleccion.h"
#include "transmissions/RecuentoEliminacion.h"
#include "transmissions/TiposIntercambio.h"

#include <QFile>
#include <chrono>
#include <thread>

namespace {

using prueba::catalogoEsperado;

// Builds, in one transaction, the base schema and rows plus a masters exchange 10, three entries
// tied to reception 7 through an added RECEPCION column, and a V_TA_VENDEDORES row of transmission
// 7 with a NULL key; then loads the control and its list.
struct Recuentos : prueba::BaseAnulacion {
    std::unique_ptr<ControlCendral> control;

    void SetUp() override {
        base.exec(QStringList{"BEGIN"} + esquema() + filas() +
                  QStringList{
                      "INSERT INTO MV_TRANSMISIONES VALUES ('M', 10, '2026-03-06', '18:00:00', NULL, 4, NULL, 'Ana', '', 0)",
                      "ALTER TABLE MV_ASIENTOS ADD COLUMN RECEPCION INTEGER NOT NULL DEFAULT 0",
                      "INSERT INTO MV_ASIENTOS VALUES ('r1', 1, 'RC', 2, 1, 'X', 1, 1, 'recibido', 0, 7)",
                      "INSERT INTO MV_ASIENTOS VALUES ('r2', 2, 'RC', 2, 1, 'X', 1, 1, 'recibido', 0, 7)",
                      "INSERT INTO MV_ASIENTOS VALUES ('r3', 3, 'RC', 2, 1, 'X', 1, 1, 'recibido', 0, 7)",
                      // A record of transmission 7 without a key value: left as it is.
                      "DROP TABLE V_TA_VENDEDORES",
                      "CREATE TABLE V_TA_VENDEDORES (idvendedor INTEGER, DATO VARCHAR(20), TRANSMISION INTEGER)",
                      "INSERT INTO V_TA_VENDEDORES VALUES (NULL, 'sin clave', 7)",
                      "INSERT INTO V_TA_VENDEDORES VALUES (1, 'con clave', 7)",
                      "COMMIT",
                  });
        conectar(false);
        control = std::make_unique<ControlCendral>(sesion);
        ASSERT_TRUE(control->Cargar(parametros()));
        control->CargarTransmisiones();
        // Cleared so pregunta() finds the deletion's question first, not anything shown while
        // loading.
        ui.shown.clear();
    }

    // Matches label and code together because code 7 is listed both as a transmission and as a
    // reception. FAIL() returns only from this helper, with the failure recorded.
    void elegir(const QString& etiqueta, const QString& codigo) {
        for (size_t i = 0; i < control->items().size(); ++i)
            if (control->items()[i].tipo() == etiqueta && control->items()[i].codigo() == codigo) {
                control->Seleccionar(static_cast<int>(i));
                return;
            }
        FAIL() << "no listed " << etiqueta.toStdString() << ' ' << codigo.toStdString();
    }
    // The confirmation shown: its text and its detail.
    suite::Shown pregunta() const {
        // When nothing was shown the EXPECT records it and a default Shown comes back, so callers
        // fail on its fields instead of reading an empty vector.
        const std::vector<suite::Shown> m = ui.messages();
        EXPECT_FALSE(m.empty());
        return m.empty() ? suite::Shown{} : m.front();
    }
};

// Worked from the cases: thousands take a dot (1.234.567), one record, table or application takes
// the singular, zero records with applications still names them after a semicolon, and keyless
// records and unreadable tables add lines joined by \r\n. A reception reports only its entries.
TEST(DetalleRecuento, SaysWhatTheDeletionChangesInShortLines) {
    const auto transmision = [](long registros, long tablas, long aplicaciones, long sinClave, QStringList sinLeer = {}) {
        Recuento r;
        r.registros = registros;
        r.tablas = tablas;
        r.aplicaciones = aplicaciones;
        r.sinClave = sinClave;
        r.sinLeer = sinLeer;
        return r;
    };
    // Entries left at their default, which gives the sentence for a reception that brought none.
    Recuento recepcion;
    recepcion.recepcion = true;
    Recuento unAsiento = recepcion;
    unAsiento.asientos = 1;
    Recuento asientos = recepcion;
    asientos.asientos = 12345;
    const std::vector<std::pair<Recuento, QString>> casos = {
        {transmision(1234, 7, 2, 0), "Se devolverán a 0 1.234 registros de 7 tablas; se eliminarán 2 aplicaciones enviadas."},
        {transmision(1, 1, 1, 0), "Se devolverán a 0 1 registro de 1 tabla; se eliminará 1 aplicación enviada."},
        {transmision(1234567, 30, 0, 0), "Se devolverán a 0 1.234.567 registros de 30 tablas."},
        {transmision(0, 0, 0, 0), "Ningún registro lleva el número de esta transmisión."},
        {transmision(0, 0, 3, 0), "Ningún registro lleva el número de esta transmisión; se eliminarán 3 aplicaciones enviadas."},
        {transmision(5, 2, 0, 1), "Se devolverán a 0 5 registros de 2 tablas.\r\n1 registro sin valores de clave quedará sin cambiar."},
        {transmision(5, 2, 0, 1200, {"MV_STOCK", "TA_CCOSTO"}),
         "Se devolverán a 0 5 registros de 2 tablas.\r\n1.200 registros sin valores de clave quedarán sin cambiar.\r\n"
         "No se pudo leer: MV_STOCK, TA_CCOSTO."},
        {recepcion, "La recepción no trajo asientos."},
        {unAsiento, "Se eliminará 1 asiento que trajo la recepción."},
        {asientos, "Se eliminarán 12.345 asientos que trajo la recepción."},
    };
    for (const auto& [r, texto] : casos) EXPECT_EQ(detalleRecuento(r), texto);
}

// Answered Yes, so the detail shown can be set against what the annulment then reports in
// r.anulacion.
TEST_F(Recuentos, TheDetailUnderTheQuestionIsWhatTheAnnulmentThenDoes) {
    elegir("Transmisión", "7");
    ui.messageAnswers = {suite::vbYes};
    const ResultadoEliminacion r = EliminarIntercambioSeleccionado(*control);
    ASSERT_EQ(r.estado, ResultadoEliminacion::Hecha);
    const suite::Shown q = pregunta();
    // The question keeps its exact text; the counts are its detail.
    EXPECT_EQ(q.text, QStringLiteral("Está seguro que desea eliminar la transmisión de datos seleccionada?"));
    EXPECT_EQ(q.title, QStringLiteral("ATENCIÓN"));
    const ResultadoAnulacion& a = r.anulacion;
    // These hold for the fixture's rows; the ASSERTs stop the test before a comparison that would
    // mislead.
    ASSERT_GT(a.registros, 0);
    ASSERT_EQ(a.sinClave, 1);
    ASSERT_EQ(a.aplicaciones, 2);
    // Every table of the catalogue holds records of 7.
    Recuento esperado;
    esperado.registros = a.registros;
    esperado.tablas = static_cast<long>(catalogoEsperado().size());
    esperado.aplicaciones = a.aplicaciones;
    esperado.sinClave = a.sinClave;
    EXPECT_EQ(q.extra, detalleRecuento(esperado));
    EXPECT_TRUE(q.extra.startsWith(QStringLiteral("Se devolverán a 0 %1 registros de ").arg(a.registros)))
        << q.extra.toStdString();
    // The count read on a connection of its own: the program's sent nothing before the question.
    EXPECT_TRUE(cnn->con("COUNT(*) FROM MV_TRANSMISIONES").isEmpty());
}

TEST_F(Recuentos, AReceptionTellsTheEntriesItBroughtAndOtherKindsTellNothing) {
    struct Caso {
        const char* etiqueta;
        const char* codigo;
        QString detalle;
    };
    const Caso casos[] = {
        {"Recepción", "7", "Se eliminarán 3 asientos que trajo la recepción."},
        {"ReTransmisión", "9", ""},
        {"Maestros", "10", ""},
    };
    // Each case answers No, so nothing is deleted and the next case sees the same rows; the three
    // entries counted are r1 to r3 from SetUp.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.etiqueta);
        // Cleared per case so pregunta() reads this case's question.
        ui.shown.clear();
        elegir(QString::fromUtf8(c.etiqueta), c.codigo);
        ui.messageAnswers = {suite::vbNo};
        EliminarIntercambioSeleccionado(*control);
        EXPECT_EQ(pregunta().extra, c.detalle);
    }
    // Answered Yes, the reception takes exactly the entries counted.
    elegir("Recepción", "7");
    ui.messageAnswers = {suite::vbYes};
    EXPECT_TRUE(EliminarIntercambioSeleccionado(*control).recepcionBorrada);
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE RECEPCION = 7"), QStringLiteral("0"));
    // Only the three entries of reception 7 go; the five others stay.
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM MV_ASIENTOS"), QStringLiteral("5"));
}

TEST_F(Recuentos, ACountPastTheDeadlineIsLeftAndTheDeletionStillRuns) {
    elegir("Transmisión", "7");
    ui.messageAnswers = {suite::vbYes};
    // The deadline is 50 ms; antesDeContar runs before the count and gets the stop check, and this
    // one polls it every 5 ms, so only the deadline can end it.
    AjustesRecuento lento;
    lento.plazo = std::chrono::milliseconds(50);
    bool seDetuvo = false;
    // A count that would never end unless told to stop.
    lento.antesDeContar = [&seDetuvo](const std::function<bool()>& detener) {
        while (!detener()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        seDetuvo = true;
    };
    const ResultadoEliminacion r = EliminarIntercambioSeleccionado(*control, {}, lento);
    EXPECT_EQ(pregunta().extra, QStringLiteral("(el recuento tardaba demasiado)"));
    EXPECT_EQ(pregunta().text, QStringLiteral("Está seguro que desea eliminar la transmisión de datos seleccionada?"));
    // The count's thread was stopped and its connection closed: the annulment wrote everything.
    EXPECT_TRUE(seDetuvo);
    EXPECT_EQ(r.estado, ResultadoEliminacion::Hecha);
    EXPECT_TRUE(r.anulacion.marcada);
    // V_TA_VENDEDORES is skipped because its NULL-key row of 7 is left unchanged.
    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) {
        if (QString::fromLatin1(t.tabla) != QLatin1String("V_TA_VENDEDORES")) {
            EXPECT_EQ(marcados(t.tabla, 7), 0) << t.tabla;
        }
    }
}

TEST_F(Recuentos, WithoutASecondConnectionTheQuestionGoesWithoutDetail) {
    {
        // Scoped so this count is gone before the next checks; on the session's own database the
        // detail is not empty.
        RecuentoEliminacion recuento(sesion.db(), tiposIntercambio()[0], 7);
        EXPECT_FALSE(recuento.detalle().isEmpty());
    }
    // A stand-in connection that no engine backs: nothing to open again.
    DB_Dll simulada(ui);
    auto verificador = std::make_unique<testsupport::VerificadorSentencias>(testsupport::Servidor::SqlServer);
    // The checking connection holds only a SQL Server connection string with no database behind
    // it; the count gets no second connection from it, so its detail is empty.
    verificador->Open(QStringLiteral("Provider=SQLOLEDB;Data Source=servidor;"), {}, {}, -1);
    simulada.setConnection(std::move(verificador));
    EXPECT_EQ(RecuentoEliminacion(simulada, tiposIntercambio()[0], 7).detalle(), QString());
    // The database file gone since the program opened it: the count cannot
    // open it, and never tells the counts of another database.
    testsupport::TempDb otra;
    // This database does hold a transmission 7, so any detail here could only have come from it.
    otra.exec({"CREATE TABLE MV_TRANSMISIONES (Tipo VARCHAR(1), transmision INTEGER)",
               "INSERT INTO MV_TRANSMISIONES VALUES ('T', 7)"});
    DB_Dll abierta(ui);
    abierta.gCnn().Open(otra.sqliteConnString());
    // Fatal: the rest means something only once the file is gone.
    ASSERT_TRUE(QFile::remove(otra.path()));
    EXPECT_EQ(RecuentoEliminacion(abierta, tiposIntercambio()[0], 7).detalle(), QString());
}

}  // namespace
