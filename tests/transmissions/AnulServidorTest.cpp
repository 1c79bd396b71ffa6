// The annulment on a server (SQL Server, Oracle), over a recording
// connection: each record is reached by its catalogue keys, the values read
// bound as parameters (a date keeps its milliseconds, a text its quotes and
// its letter case), and what the count after a table finds is a failure.
#include "database/RecordingConnection.h"
#include "database/DB_Dll.h"
#include "suitelib/ScriptedInteraction.h"
#include "support/QtPrinters.h"
#include "transmissions/AnularTransmision.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The two connection strings differ in their provider. conectar hands one both to the connection
// and to gConnString, and the tests below expect Oracle's double quotes or SQL Server's brackets
// around a column name depending on which one is used.
const QString kOracle = "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=ana;Password=clave;";
const QString kSqlServer = "PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=ana;Pwd=clave;";

// Also records the statements sent with their values apart.
class ConexionServidor : public RecordingConnection {
public:
    // Each parameterised statement with its bound values, in the order sent; enviada searches it
    // and the tests index it directly.
    std::vector<std::pair<QString, QVariantList>> conValores;
    // Rows every parameterised execute reports as affected: 1 means each update reached its
    // record, 0 makes every update count as not found.
    long filasConValores = 1;
    // Logs into calls as well, so checks on calls.last() see these updates in their true order
    // among the other statements.
    void ExecuteWithParameters(const QString& text, const QVariantList& values, long* recordsAffected) override {
        verificarSentencia(text);
        calls << QStringLiteral("Execute ") + text;
        conValores.emplace_back(text, values);
        // The hook runs after the statement is stored, so a hook that throws still leaves the
        // statement in conValores.
        if (alEjecutar) alEjecutar(text);
        if (recordsAffected) *recordsAffected = filasConValores;
    }
};

using Filas = std::vector<std::vector<QVariant>>;

struct AnulacionEnServidor : ::testing::Test {
    QTemporaryDir carpeta;
    suite::ScriptedInteraction ui;
    DB_Dll db{ui};
    suite::LibProgreso progreso{ui};
    ConexionServidor* cnn = nullptr;

    // The 997 milliseconds show whether a bound date keeps its milliseconds.
    const QDateTime momento{QDate(2026, 3, 2), QTime(12, 23, 20, 997)};

    // Called again for each case in a loop: it builds a fresh connection and repoints cnn.
    // quedanEnAcciones is the answer to the count of V_MV_CPTEACCIONES after its updates.
    void conectar(const QString& cadena, long quedanEnAcciones = 0) {
        db.carpetaPrograma = carpeta.path();
        auto c = std::make_unique<ConexionServidor>();
        cnn = c.get();
        c->abrirSinRegistrar(cadena);
        // A single unnamed integer column, the shape of a COUNT(*) answer.
        const std::vector<ado::FieldInfo> cuenta = {{"", ado::adInteger, 4}};
        const std::vector<ado::FieldInfo> acciones = {
            {"TC", ado::adVarWChar, 4},          {"IDCOMPROBANTE", ado::adInteger, 4}, {"IDCOMPLEMENTO", ado::adInteger, 4},
            {"TIPO_ACCION", ado::adVarWChar, 10}, {"FECHAHORA", ado::adDBTimeStamp, 16}, {"TRANSMISION", ado::adInteger, 4}};
        const std::vector<ado::FieldInfo> costos = {{"NRO LINEA", ado::adInteger, 4}, {"TRANSMISION", ado::adInteger, 4}};
        // The second V_MV_CPTEACCIONES row has a NULL TIPO_ACCION, which the tests expect to
        // become an IS NULL clause with no bound value.
        c->resultados = {
            // The counts first: a read's key would match them too.
            {"COUNT(*) FROM V_MV_CPTEACCIONES", {cuenta, {{qlonglong(quedanEnAcciones)}}}},
            {"COUNT(*)", {cuenta, {{qlonglong(0)}}}},
            {"* FROM V_MV_CPTEACCIONES WHERE", {acciones, Filas{{"O'x", 5, 0, "Alta", momento, 7},
                                                                {"fa", 6, 1, QVariant(), momento.addDays(1), 7}}}},
            {"* FROM MV_ASIENTOSCCOSTO WHERE", {costos, Filas{{12, 7}}}},
        };
        // db takes ownership; cnn stays usable only while db keeps this connection.
        db.setConnection(std::move(c));
        db.gConnString = cadena;
    }
    // Returns the first recorded statement that starts with inicio, or nullptr. The pointer goes
    // stale if conValores grows afterwards.
    const std::pair<QString, QVariantList>* enviada(const QString& inicio) const {
        for (const auto& p : cnn->conValores)
            if (p.first.startsWith(inicio)) return &p;
        return nullptr;
    }
};

TEST_F(AnulacionEnServidor, OnSqlServerTheKeysReadAreBoundAsParameters) {
    conectar(kSqlServer);
    const ResultadoAnulacion r = AnularTransmision(db, progreso, ui, 7, QStringLiteral("T"));
    EXPECT_TRUE(r.marcada);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(cnn->calls.contains("Abrir SELECT * FROM V_MV_CPTEACCIONES WHERE TRANSMISION = 7"));

    // One update for the single MV_ASIENTOSCCOSTO row, then one for each V_MV_CPTEACCIONES row, so
    // the cost table is expected to be done first.
    ASSERT_EQ(cnn->conValores.size(), 3u);
    EXPECT_EQ(cnn->conValores[1].first,
              "update V_MV_CPTEACCIONES set transmision = 0  WHERE TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ? AND "
              "TIPO_ACCION = ? AND FECHAHORA = ? AND transmision = 7");
    EXPECT_EQ(cnn->conValores[1].second, (QVariantList{"O'x", 5, 0, "Alta", momento}));
    // A NULL text key is compared as one.
    EXPECT_EQ(cnn->conValores[2].first,
              "update V_MV_CPTEACCIONES set transmision = 0  WHERE TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ? AND "
              "TIPO_ACCION IS NULL AND FECHAHORA = ? AND transmision = 7");
    // Four values for five keys: the NULL key is dropped from the list.
    EXPECT_EQ(cnn->conValores[2].second, (QVariantList{"fa", 6, 1, momento.addDays(1)}));
    // A table without keys in the catalogue: its first column, brackets and all.
    EXPECT_EQ(cnn->conValores[0].first, "update MV_ASIENTOSCCOSTO set transmision = 0  WHERE [NRO LINEA] = ? AND transmision = 7");
    // Then counted, and marked.
    EXPECT_TRUE(cnn->calls.contains("Abrir SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE TRANSMISION = 7"));
    // Marking is expected only after every table has been updated and counted.
    EXPECT_EQ(cnn->calls.last(), "Execute update MV_TRANSMISIONES set anulado = 1 where transmision = 7 and tipo = 'T'");
}

TEST_F(AnulacionEnServidor, OnOracleTheStatementIsInOraclesDialect) {
    conectar(kOracle);
    AnularTransmision(db, progreso, ui, 7, QStringLiteral("T"));
    const auto* costo = enviada("update MV_ASIENTOSCCOSTO");
    ASSERT_TRUE(costo);
    EXPECT_EQ(costo->first, "update MV_ASIENTOSCCOSTO set transmision = 0  WHERE \"NRO LINEA\" = ? AND transmision = 7");
    EXPECT_EQ(costo->second, QVariantList{12});
    const auto* accion = enviada("update V_MV_CPTEACCIONES");
    ASSERT_TRUE(accion);
    // Index 4 is FECHAHORA, the fifth key in the catalogue order.
    EXPECT_EQ(accion->second.value(4), QVariant(momento));  // no text form that would lose the milliseconds
}

TEST_F(AnulacionEnServidor, WhatIsStillThereOrNotFoundIsAFailure) {
    struct Caso {
        const char* nombre;
        long filas;  // rows each update reports
        long quedan;  // what the count of V_MV_CPTEACCIONES answers
        long registros;
        const char* motivo;
    };
    // Traced: with "nothing found", both updates report 0 rows, so both records fail (2). With
    // "still there", both updates report 1 row, but the count answers 1, so 1 record is pending.
    const Caso casos[] = {
        {"nothing found", 0, 0, 2, "no se encontraron al actualizarlos"},
        {"still there", 1, 1, 1, "siguen con el número de la transmisión"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cleared so that each case sees exactly the one message of its own run.
        ui.shown.clear();
        conectar(kSqlServer, c.quedan);
        cnn->filasConValores = c.filas;
        const ResultadoAnulacion r = AnularTransmision(db, progreso, ui, 7, QStringLiteral("T"));
        EXPECT_FALSE(r.marcada);
        // calls.filter is used here because a run that was not marked must send no anulado = 1
        // statement at all.
        EXPECT_TRUE(cnn->calls.filter("anulado = 1").isEmpty());
        const auto acciones = std::find_if(r.pendientes.begin(), r.pendientes.end(),
                                           [](const TablaPendiente& p) { return p.tabla == "V_MV_CPTEACCIONES"; });
        ASSERT_NE(acciones, r.pendientes.end());
        EXPECT_EQ(acciones->registros, c.registros);
        EXPECT_TRUE(acciones->motivo.startsWith(QString::fromUtf8(c.motivo))) << acciones->motivo.toStdString();
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_TRUE(ui.messages()[0].text.contains("V_MV_CPTEACCIONES: "));
    }
}

// A no-such-table error on V_MV_STOCK is expected to leave that table out, with no pending entry
// and the transmission still marked.
TEST_F(AnulacionEnServidor, ATableTheDatabaseLacksHasNothingToReset) {
    conectar(kSqlServer);
    cnn->alEjecutar = [this](const QString& sql) {
        if (sql.contains("FROM V_MV_STOCK"))
            throw cnn->falla(ado::Error{"42S02", ado::hrNoSuchTable, "Invalid object name 'V_MV_STOCK'.", 208, {}});
    };
    const ResultadoAnulacion r = AnularTransmision(db, progreso, ui, 7, QStringLiteral("T"));
    EXPECT_TRUE(r.marcada);
    EXPECT_TRUE(r.pendientes.empty());
}

}  // namespace
