// Each update reaches exactly the record read, on a SQLite file whose text
// keys compare with SQLite's default (binary) collation, and whatever is left
// with the number after a table is a failure, never a silent success.
#include "AnnulFixture.h"
#include "transmissions/AnularTransmision.h"

namespace {

using prueba::BaseAnulacion;

struct AnulacionExacta : BaseAnulacion {
    QString marcas(const QString& tabla) const {
        return base.scalar(
            QStringLiteral("SELECT group_concat(DATO || '=' || TRANSMISION) FROM (SELECT * FROM %1 ORDER BY rowid)").arg(tabla));
    }
};

TEST_F(AnulacionExacta, KeysStoredInAnotherTextFormAreResetToo) {
    // The file has no COLLATE NOCASE: its keys compare as SQLite does by default.
    ASSERT_FALSE(base.scalar("SELECT group_concat(sql) FROM sqlite_master").contains("NOCASE", Qt::CaseInsensitive));
    base.exec({
        // A date with a "T" or with microseconds is read back as the same date,
        // but written out it is not the text the file keeps.
        "INSERT INTO V_MV_CPTEACCIONES VALUES ('c6', 6, 6, 'c6', '2026-03-02T12:23:20', 'con T', 7)",
        "INSERT INTO V_MV_CPTEACCIONES VALUES ('c7', 7, 7, 'c7', '2026-03-02 12:23:20.123456', 'fracción', 7)",
        // A decimal beyond what a double holds.
        "INSERT INTO C_MV_CPTEINSUMOS VALUES ('c6', 6, 'c6', 'a6', 12345678901234567, 'enorme', 7)",
        // Keys that differ only in letter case, of two transmissions.
        "INSERT INTO C_MV_CPTE VALUES ('ab', 6, 'x', 'minúsculas', 7)",
        "INSERT INTO C_MV_CPTE VALUES ('AB', 6, 'x', 'mayúsculas', 8)",
    });
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));

    EXPECT_EQ(marcas("V_MV_CPTEACCIONES"), QStringLiteral("r1=0,r2=0,r3=0,r4=8,r5=0,con T=0,fracción=0"));
    EXPECT_EQ(marcas("C_MV_CPTEINSUMOS"), QStringLiteral("r1=0,r2=0,r3=0,r4=8,r5=0,enorme=0"));
    EXPECT_EQ(marcas("C_MV_CPTE"), QStringLiteral("r1=0,r2=0,r3=0,r4=8,r5=0,minúsculas=0,mayúsculas=8"));
    EXPECT_TRUE(r.marcada);
    EXPECT_EQ(r.fallidos, 0);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(cnn->sentencias.contains(
        "update V_MV_CPTEACCIONES set transmision = 0  WHERE rowid = 6 AND transmision = 7"));
}

TEST_F(AnulacionExacta, AnUpdateThatReachesNoRecordIsAFailure) {
    // The record changes between the read and its update (another program
    // sends it again): the update reaches nothing.
    bool cambiado = false;
    cnn->fallar = [&](const QString& sql) -> std::optional<ado::Error> {
        if (!cambiado && sql.startsWith("update V_MV_CPTE set") && sql.contains("rowid = 2 ")) {
            cambiado = true;
            cnn->ado::Connection::Execute("UPDATE V_MV_CPTE SET TRANSMISION = 9 WHERE rowid = 2", nullptr, -1);
        }
        return std::nullopt;
    };
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_FALSE(r.marcada);
    EXPECT_EQ(r.fallidos, 1);
    ASSERT_EQ(r.pendientes.size(), 1u);
    EXPECT_EQ(r.pendientes[0].tabla, QStringLiteral("V_MV_CPTE"));
    EXPECT_EQ(r.pendientes[0].registros, 1);
    EXPECT_TRUE(progreso().contains("V_MV_CPTE|2 de 3|Registro 2 no encontrado al actualizarlo"));
    EXPECT_EQ(anulado("T", 7), QStringLiteral("0"));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages()[0].text.contains("  V_MV_CPTE: 1 registro; no se encontraron al actualizarlos"))
        << ui.messages()[0].text.toStdString();

    // Nothing of it is left with the number: a run again finds nothing to do and marks.
    const ResultadoAnulacion otra = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_TRUE(otra.marcada);
    EXPECT_EQ(otra.registros, 0);
}

TEST_F(AnulacionExacta, RecordsLeftWithTheNumberAfterTheirTableAreAFailure) {
    // The engine reports the update done, and something puts the number back.
    base.exec({"CREATE TRIGGER devuelve AFTER UPDATE OF TRANSMISION ON MA_CUENTAS WHEN NEW.DATO = 'r2' "
               "BEGIN UPDATE MA_CUENTAS SET TRANSMISION = 7 WHERE rowid = NEW.rowid; END"});
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_FALSE(r.marcada);
    ASSERT_EQ(r.pendientes.size(), 1u);
    EXPECT_EQ(r.pendientes[0].tabla, QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(r.pendientes[0].registros, 1);
    EXPECT_EQ(r.pendientes[0].motivo, QStringLiteral("siguen con el número de la transmisión después de actualizarlos"));
    EXPECT_EQ(r.fallidos, 1);
    EXPECT_EQ(anulado("T", 7), QStringLiteral("0"));
}

TEST_F(AnulacionExacta, ATableWithoutRowidIsReachedByItsKeysWithTheValuesRead) {
    base.exec({
        "DROP TABLE C_MV_CPTE",
        "CREATE TABLE C_MV_CPTE (TC VARCHAR(30), IDCOMPROBANTE INTEGER, CUENTA VARCHAR(30), DATO VARCHAR(20), "
        "TRANSMISION INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (TC, IDCOMPROBANTE, CUENTA)) WITHOUT ROWID",
        "INSERT INTO C_MV_CPTE VALUES ('ab', 1, 'x', 'minúsculas', 7)",
        "INSERT INTO C_MV_CPTE VALUES ('AB', 1, 'x', 'mayúsculas', 8)",
        "INSERT INTO C_MV_CPTE VALUES ('O''X', 2, 'y', 'comilla', 7)",
        "DROP TABLE V_MV_CPTEACCIONES",
        "CREATE TABLE V_MV_CPTEACCIONES (TC VARCHAR(4), IDCOMPROBANTE INTEGER, IDCOMPLEMENTO INTEGER, "
        "TIPO_ACCION VARCHAR(10), FECHAHORA DATETIME, DATO VARCHAR(20), TRANSMISION INTEGER, "
        "PRIMARY KEY (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_ACCION, FECHAHORA)) WITHOUT ROWID",
        "INSERT INTO V_MV_CPTEACCIONES VALUES ('FA', 1, 0, 'ALTA', '2026-03-02 12:23:20', 'fecha', 7)",
    });
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_TRUE(r.marcada);
    EXPECT_EQ(base.scalar("SELECT group_concat(DATO || '=' || TRANSMISION) FROM C_MV_CPTE"),
              QStringLiteral("mayúsculas=8,comilla=0,minúsculas=0"));
    EXPECT_EQ(base.scalar("SELECT TRANSMISION FROM V_MV_CPTEACCIONES"), QStringLiteral("0"));

    const QString sentencia = "update C_MV_CPTE set transmision = 0  WHERE TC = ? AND IDCOMPROBANTE = ? AND CUENTA = ? "
                              "AND transmision = 7";
    std::vector<QVariantList> valores;
    for (const auto& [texto, v] : cnn->conValores)
        if (texto == sentencia) valores.push_back(v);
    ASSERT_EQ(valores.size(), 2u);
    EXPECT_EQ(valores[0], (QVariantList{QStringLiteral("O'X"), 2, QStringLiteral("y")}));
    EXPECT_EQ(valores[1], (QVariantList{QStringLiteral("ab"), 1, QStringLiteral("x")}));
}

}  // namespace
