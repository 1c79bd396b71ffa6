// Statements sent to the server in batches, and the catalogue's answers
// where the server road differs from SQLite's: views, column types, lengths.
#include "AdoFixture.h"

#include "ado/AdoError.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QProcess>

namespace adotest {
namespace {

using ado::ParameterisedStatement;

QString texto(ado::Recordset& rs, const char* campo) { return rs.Fields(QString::fromLatin1(campo)).Value().toString(); }

// Straight to the server, past the rewrite: what only PostgreSQL's own SQL says.
QString psql(const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("psql"), {QStringLiteral("-qAtX"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                     QStringLiteral("-c"), sql});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// One statement per record, each with its own count and its own values
// compared as the server keeps them; a statement-level trigger fires once
// for each, as it would for statements sent one at a time.
TEST_P(BothDrivers, ABatchGivesEachStatementItsOwnCount) {
    psql(QStringLiteral(
        "CREATE TABLE disparos (n int); CREATE FUNCTION contar_disparo() RETURNS trigger LANGUAGE plpgsql AS $$ "
        "BEGIN INSERT INTO disparos VALUES (1); RETURN NULL; END $$; CREATE TRIGGER por_sentencia AFTER UPDATE ON "
        "\"CLIENTES\" FOR EACH STATEMENT EXECUTE FUNCTION contar_disparo()"));
    const QString porClave = QStringLiteral("UPDATE CLIENTES SET SALDO = 1 WHERE ID = ? AND NOMBRE = ?");
    const std::vector<ParameterisedStatement> lote = {
        {porClave, {1, QStringLiteral("Ana")}},
        {porClave, {2, QStringLiteral("Nadie")}},                                   // reaches nothing
        {QStringLiteral("UPDATE CLIENTES SET SALDO = 2 WHERE SALDO = ?"), {-2.25}},  // an exact decimal
        {QStringLiteral("UPDATE CLIENTES SET SALDO = 3 WHERE ULTIMA = ?"),
         {QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))}},
        {QStringLiteral("UPDATE CLIENTES SET SALDO = 4 WHERE ID > ?"), {2}},  // two rows
    };
    std::vector<long> afectados;
    cnn.ExecuteBatch(lote, afectados);
    EXPECT_EQ(afectados, (std::vector<long>{1, 0, 1, 1, 2}));
    EXPECT_EQ(psql(QStringLiteral("SELECT count(*) FROM disparos")), QStringLiteral("5"));
    EXPECT_EQ(psql(QStringLiteral("SELECT string_agg(\"SALDO\"::int::text, ',' ORDER BY \"ID\") FROM \"CLIENTES\"")),
              QStringLiteral("3,0,4,4"));
    EXPECT_TRUE(cnn.BatchesInOneTrip());

    // A batch of one, and an empty one, are sent as such.
    afectados.clear();
    cnn.ExecuteBatch({{porClave, {2, QStringLiteral("luis")}}}, afectados);
    cnn.ExecuteBatch({}, afectados);
    EXPECT_EQ(afectados, std::vector<long>{1});  // text compared without regard to case, as everywhere
}

// A statement the server refuses takes the whole batch with it, and nothing
// else: the transaction goes on with what was done before the batch.
TEST_P(BothDrivers, ARefusedBatchLeavesNothingOfItAndTheTransactionGoesOn) {
    psql(QStringLiteral("ALTER TABLE \"CLIENTES\" ADD CONSTRAINT saldo_positivo CHECK (\"SALDO\" IS NULL OR \"SALDO\" < 100)"));
    cnn.BeginTrans();
    cnn.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 50 WHERE ID = 4"));
    const QString u = QStringLiteral("UPDATE CLIENTES SET SALDO = ? WHERE ID = ?");
    std::vector<long> afectados;
    try {
        cnn.ExecuteBatch({{u, {1, 1}}, {u, {500, 2}}, {u, {3, 3}}}, afectados);
        ADD_FAILURE() << "the batch ran past the check";
    } catch (const ado::AdoError&) {
    }
    EXPECT_TRUE(afectados.empty());
    ASSERT_GE(cnn.GetErrors().Count(), 1);
    EXPECT_TRUE(cnn.GetErrors().Item(0).Description.contains(QStringLiteral("SALDO_POSITIVO"), Qt::CaseInsensitive))
        << cnn.GetErrors().Item(0).Description.toStdString();
    cnn.ExecuteBatch({{u, {1, 1}}, {u, {3, 3}}}, afectados);
    cnn.CommitTrans();
    EXPECT_EQ(afectados, (std::vector<long>{1, 1}));
    EXPECT_EQ(psql(QStringLiteral("SELECT string_agg(\"SALDO\"::int::text, ',' ORDER BY \"ID\") FROM \"CLIENTES\"")),
              QStringLiteral("1,0,3,50"));

    // Two statements in one text are still refused: a batch is a list.
    EXPECT_THROW(cnn.ExecuteBatch({{u, {1, 1}}, {QStringLiteral("DELETE FROM CLIENTES; DELETE FROM CLIENTES"), {}}},
                                  afectados),
                 ado::AdoError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), QStringLiteral("4"));
}

// Views are listed as such and restricted by type, as on SQLite.
TEST_P(BothDrivers, SchemaRowsetsTellViewsFromTables) {
    cnn.Execute(QStringLiteral("CREATE VIEW V_CLIENTES AS SELECT ID, NOMBRE FROM CLIENTES"));
    auto todas = cnn.OpenSchema(ado::adSchemaTables);
    ASSERT_NE(todas, nullptr);
    QStringList nombres, tipos;
    for (todas->MoveFirst(); !todas->Eof(); todas->MoveNext()) {
        nombres << texto(*todas, "TABLE_NAME");
        tipos << texto(*todas, "TABLE_TYPE");
    }
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("CLIENTES"), QStringLiteral("V_CLIENTES")}));
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("TABLE"), QStringLiteral("VIEW")}));
    auto vistas = cnn.OpenSchema(ado::adSchemaTables, {QString(), QString(), QString(), QStringLiteral("VIEW")});
    ASSERT_EQ(vistas->RecordCount(), 1);
    EXPECT_EQ(texto(*vistas, "TABLE_NAME"), QStringLiteral("V_CLIENTES"));
    auto ninguna = cnn.OpenSchema(ado::adSchemaTables, {QString(), QString(), QStringLiteral("NO_EXISTE")});
    EXPECT_EQ(ninguna->RecordCount(), 0);
}

// The columns' order, nullability, ADO type and length as the server's
// catalogue gives them: every text is Unicode there, and MONEY is kept exact
// as a number rather than as a currency.
TEST_P(BothDrivers, SchemaColumnsGiveTheServersTypesAndLengths) {
    auto rs = cnn.OpenSchema(ado::adSchemaColumns, {QString(), QString(), QStringLiteral("clientes"), QString()});
    ASSERT_NE(rs, nullptr);
    struct Esperada {
        const char* nombre;
        bool nulos;
        int tipo;
        int largo;  // 0: NULL
    };
    const Esperada esperadas[] = {
        {"ID", false, ado::adInteger, 0},       {"NOMBRE", false, ado::adVarWChar, 40},
        {"CIUDAD", true, ado::adVarWChar, 30},  {"SALDO", true, ado::adNumeric, 0},
        {"ALTA", true, ado::adDBTimeStamp, 0},  {"ULTIMA", true, ado::adDBTimeStamp, 0},
    };
    ASSERT_EQ(rs->RecordCount(), static_cast<long>(std::size(esperadas)));
    int orden = 1;
    for (const Esperada& e : esperadas) {
        SCOPED_TRACE(e.nombre);
        EXPECT_EQ(texto(*rs, "TABLE_NAME"), QStringLiteral("CLIENTES"));
        EXPECT_EQ(texto(*rs, "COLUMN_NAME"), QString::fromLatin1(e.nombre));
        EXPECT_EQ(rs->Fields(QStringLiteral("ORDINAL_POSITION")).Value().toInt(), orden++);
        EXPECT_EQ(rs->Fields(QStringLiteral("IS_NULLABLE")).Value(), QVariant(e.nulos));
        EXPECT_EQ(rs->Fields(QStringLiteral("DATA_TYPE")).Value().toInt(), e.tipo);
        if (e.largo)
            EXPECT_EQ(rs->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).Value().toInt(), e.largo);
        else
            EXPECT_TRUE(rs->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).IsNull());
        rs->MoveNext();
    }
    auto una = cnn.OpenSchema(ado::adSchemaColumns, {QString(), QString(), QStringLiteral("CLIENTES"),
                                                      QStringLiteral("ciudad")});
    ASSERT_EQ(una->RecordCount(), 1);
    EXPECT_EQ(texto(*una, "COLUMN_NAME"), QStringLiteral("CIUDAD"));
}

// A text longer than its column is refused whole, never cut: the server's
// answer to what SQLite would keep as given.
TEST_P(BothDrivers, TextBeyondItsColumnsLengthIsRefused) {
    const QString largo(31, u'x');
    EXPECT_THROW(cnn.Execute(QStringLiteral("UPDATE CLIENTES SET CIUDAD = '%1' WHERE ID = 1").arg(largo)), ado::AdoError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CIUDAD FROM CLIENTES WHERE ID = 1")), QStringLiteral("Lima"));
    cnn.Execute(QStringLiteral("UPDATE CLIENTES SET CIUDAD = '%1' WHERE ID = 1").arg(largo.left(30)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LEN(CIUDAD) FROM CLIENTES WHERE ID = 1")), QStringLiteral("30"));
}

}  // namespace
}  // namespace adotest
