// The annulment of a transmission on a SQLite file with every table it walks.
#include "AnnulFixture.h"
#include "transmissions/AnularTransmision.h"

#include <algorithm>

namespace {

using prueba::BaseAnulacion;
using prueba::catalogoEsperado;

struct Anulacion : BaseAnulacion {
    // Every TRANSMISION value of the walked tables and of the auxiliary one, to
    // prove that nothing changed.
    QString foto() const {
        QStringList partes;
        for (const QString& t : tablasAnulacion())
            partes << base.scalar(QStringLiteral("SELECT group_concat(TRANSMISION) FROM (SELECT TRANSMISION FROM %1 "
                                                 "ORDER BY rowid)")
                                      .arg(t));
        partes << base.scalar("SELECT group_concat(TRANSMISION || ':' || IDAPLICACION) FROM AUX_MV_APLICACION_TR");
        partes << base.scalar("SELECT group_concat(Tipo || transmision || '=' || ifnull(ANULADO, '')) FROM MV_TRANSMISIONES");
        return partes.join('|');
    }
    QStringList actualizaciones() const { return cnn->con(QStringLiteral("update ")); }
};

TEST_F(Anulacion, ResetsEveryRecordOfTheTransmissionAndMarksIt) {
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));

    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) {
        SCOPED_TRACE(t.tabla);
        EXPECT_EQ(marcados(t.tabla, 7), 0);
        EXPECT_EQ(marcados(t.tabla, 8), 1);  // another transmission's record
        EXPECT_EQ(marcados(t.tabla, 0), 4);
    }
    // Its applications are forgotten; MV_APLICACION keeps its own marks.
    EXPECT_EQ(base.scalar("SELECT group_concat(TRANSMISION || ':' || IDAPLICACION) FROM AUX_MV_APLICACION_TR"),
              QStringLiteral("8:100"));
    EXPECT_EQ(marcados("MV_APLICACION", 7), 2);
    EXPECT_EQ(anulado("T", 7), QStringLiteral("1"));
    EXPECT_EQ(anulado("T", 8), QStringLiteral("0"));
    EXPECT_EQ(anulado("E", 7), QStringLiteral("0"));  // a reception with the same number

    EXPECT_TRUE(r.recorrida && r.marcada);
    EXPECT_FALSE(r.detenida);
    EXPECT_EQ(r.registros, 3 * static_cast<long>(catalogoEsperado().size()));
    EXPECT_EQ(r.aplicaciones, 2);
    EXPECT_EQ(r.sinClave + r.fallidos, 0);
    EXPECT_TRUE(ui.messages().empty());

    // On SQLite each record is reached by its rowid, read with it, and only
    // while it still carries the transmission's number.
    const QStringList u = actualizaciones();
    EXPECT_TRUE(u.contains("update MV_ASIENTOS set transmision = 0  WHERE rowid = 1 AND transmision = 7"))
        << u.join('\n').toStdString();
    EXPECT_TRUE(u.contains("update V_MV_CPTEACCIONES set transmision = 0  WHERE rowid = 3 AND transmision = 7"));
    EXPECT_TRUE(cnn->conValores.empty());
    EXPECT_EQ(cnn->con("DELETE AUX_MV_APLICACION_TR").size(), 2);
    EXPECT_TRUE(cnn->sentencias.contains("DELETE AUX_MV_APLICACION_TR WHERE IDAPLICACION=101 AND TRANSMISION = 7"));
    // The rowid is all it reads of each record; and whether it has a key
    // value, when its keys are none of them text (a text key always has one).
    EXPECT_TRUE(cnn->sentencias.contains("Abrir SELECT rowid AS CENDRAL_FILA_ FROM MV_ASIENTOS WHERE TRANSMISION = 7"));
    EXPECT_TRUE(cnn->sentencias.contains("Abrir SELECT rowid AS CENDRAL_FILA_, CASE WHEN ID IS NULL THEN 0 ELSE 1 END AS "
                                         "CENDRAL_CLAVE_ FROM MV_ASIENTOSCCOSTO WHERE TRANSMISION = 7"));
    EXPECT_TRUE(cnn->sentencias.contains("Abrir SELECT * FROM AUX_MV_APLICACION_TR WHERE TRANSMISION = 7"));
    EXPECT_FALSE(cnn->sentencias.filter("MV_APLICACION set").size());
    // What is left with the number is counted after each table.
    EXPECT_TRUE(cnn->sentencias.contains("Abrir SELECT COUNT(*) FROM V_MV_STOCK WHERE TRANSMISION = 7"));
    EXPECT_TRUE(cnn->sentencias.contains("Abrir SELECT COUNT(*) FROM AUX_MV_APLICACION_TR WHERE TRANSMISION = 7"));

    // Every table counted and every group committed before the mark, which runs last and alone.
    EXPECT_EQ(cnn->sentencias.last(), "update MV_TRANSMISIONES set anulado = 1 where transmision = 7 and tipo = 'T'");
    EXPECT_EQ(cnn->sentencias[cnn->sentencias.size() - 2], "CommitTrans");
    EXPECT_EQ(cnn->sentencias.count("BeginTrans"), cnn->sentencias.count("CommitTrans"));
    EXPECT_EQ(cnn->sentencias.count("RollbackTrans"), 0);

    // The progress window: once per table, a line per record.
    const long aperturas = std::count_if(ui.shown.begin(), ui.shown.end(),
                                         [](const suite::Shown& s) { return s.kind == suite::Shown::ProgressOpen; });
    EXPECT_EQ(aperturas, 33);
    EXPECT_EQ(ui.shown.front().text, QStringLiteral("Anulando Transmision..."));
    EXPECT_EQ(ui.shown.back().kind, suite::Shown::ProgressClose);
    const QStringList p = progreso();
    EXPECT_EQ(p.mid(0, 4), (QStringList{"MV_ASIENTOS||", "MV_ASIENTOS|1 de 3|", "MV_ASIENTOS|2 de 3|", "MV_ASIENTOS|3 de 3|"}));
    EXPECT_TRUE(p.contains("MV_APLICACION|2 de 2|"));
}

TEST_F(Anulacion, OnlyTransmissionsAreAnnulled) {
    const QString antes = foto();
    for (const char* tipo : {"R", "M", "E", "", "TT"}) {
        SCOPED_TRACE(tipo);
        const ResultadoAnulacion r = AnularTransmision(sesion, 7, QString::fromLatin1(tipo));
        EXPECT_FALSE(r.recorrida);
    }
    EXPECT_EQ(foto(), antes);
    EXPECT_TRUE(cnn->sentencias.isEmpty());
    EXPECT_TRUE(ui.shown.empty());

    AnularTransmision(sesion, 7, QStringLiteral("t"));  // the letter in any case
    EXPECT_EQ(anulado("T", 7), QStringLiteral("1"));
}

TEST_F(Anulacion, ATransmissionWithoutRecordsIsStillMarked) {
    base.exec({"INSERT INTO MV_TRANSMISIONES VALUES ('T', 42, '2026-03-06', '08:00:00', 0, NULL, 'Marta', NULL, '', NULL)"});
    const QString antes = foto();
    const ResultadoAnulacion r = AnularTransmision(sesion, 42, QStringLiteral("T"));
    EXPECT_TRUE(r.marcada);
    EXPECT_EQ(r.registros, 0);
    EXPECT_EQ(anulado("T", 42), QStringLiteral("1"));
    EXPECT_TRUE(actualizaciones() == QStringList{"update MV_TRANSMISIONES set anulado = 1 where transmision = 42 and tipo = 'T'"});
    EXPECT_EQ(foto(), QString(antes).replace("T42=", "T42=1"));
}

TEST_F(Anulacion, StoppedAtTheThirdRecordKeepsTwoAndRunningAgainFinishes) {
    // Updates: the table's first line, then one per record.
    ui.stopAtUpdate = 4;
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_TRUE(r.detenida);
    EXPECT_FALSE(r.marcada);
    EXPECT_EQ(r.registros, 2);
    // Committed: another connection sees the two records reset.
    EXPECT_EQ(base.scalar("SELECT group_concat(TRANSMISION) FROM (SELECT TRANSMISION FROM MV_ASIENTOS ORDER BY rowid)"),
              QStringLiteral("0,0,7,8,0"));
    EXPECT_EQ(marcados("MV_ASIENTOSCCOSTO", 7), 3);  // later tables untouched
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM AUX_MV_APLICACION_TR WHERE TRANSMISION = 7"), QStringLiteral("2"));
    EXPECT_EQ(anulado("T", 7), QStringLiteral("0"));  // still listed
    EXPECT_TRUE(cnn->con("anulado = 1").isEmpty());
    // Once the progress window is closed, the operator is told what was done
    // and how to finish it, once.
    ASSERT_EQ(ui.messages().size(), 1u);
    ASSERT_GE(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[ui.shown.size() - 2].kind, suite::Shown::ProgressClose);
    EXPECT_EQ(ui.shown.back().kind, suite::Shown::Message);
    EXPECT_EQ(ui.shown.back().title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(ui.shown.back().text,
              QStringLiteral("Se detuvo la anulación de la transmisión 7: 2 registros volvieron a 0.\r\nLa transmisión "
                             "sigue en la lista: elimínela de nuevo para terminar la anulación."));

    ui.stopAtUpdate = 0;
    ui.shown.clear();
    const ResultadoAnulacion otra = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(otra.marcada);
    EXPECT_EQ(otra.registros, 3 * static_cast<long>(catalogoEsperado().size()) - 2);
    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) EXPECT_EQ(marcados(t.tabla, 7), 0) << t.tabla;
    EXPECT_EQ(anulado("T", 7), QStringLiteral("1"));
}

TEST_F(Anulacion, AStopBetweenApplicationsKeepsTheRest) {
    // MV_APLICACION is the third table: four updates for each table before
    // it (its first line and three records), its first line, its first
    // application, then the stop at the second.
    ui.stopAtUpdate = 11;
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_TRUE(r.detenida);
    EXPECT_EQ(r.aplicaciones, 1);
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM AUX_MV_APLICACION_TR WHERE TRANSMISION = 7"), QStringLiteral("1"));
    EXPECT_EQ(anulado("T", 7), QStringLiteral("0"));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages()[0].text.startsWith("Se detuvo la anulación de la transmisión 7: 6 registros volvieron a 0 "
                                                 "y se eliminó 1 aplicación enviada."))
        << ui.messages()[0].text.toStdString();
}

TEST_F(Anulacion, RecordsWithoutKeyValuesAreNeverUpdated) {
    // Keys that can be NULL: the first one is a number, so a NULL leaves no condition.
    base.exec({"DROP TABLE V_TA_VENDEDORES",
               "CREATE TABLE V_TA_VENDEDORES (idvendedor INTEGER, DATO VARCHAR(20), TRANSMISION INTEGER)",
               "INSERT INTO V_TA_VENDEDORES VALUES (NULL, 'sin clave', 7)",
               "INSERT INTO V_TA_VENDEDORES VALUES (1, 'con clave', 7)",
               "INSERT INTO V_TA_VENDEDORES VALUES (NULL, 'de otra', 8)"});
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_EQ(r.sinClave, 1);
    EXPECT_EQ(base.scalar("SELECT group_concat(DATO || '=' || TRANSMISION) FROM V_TA_VENDEDORES"),
              QStringLiteral("sin clave=7,con clave=0,de otra=8"));
    for (const QString& u : actualizaciones()) EXPECT_TRUE(u.contains(" WHERE ") || u.contains(" where ")) << u.toStdString();
    EXPECT_TRUE(progreso().contains("V_TA_VENDEDORES|1 de 2|Registro 1 sin valores de clave: no se actualizó"));
    // The operator learns that records keep the number.
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Algunos registros conservan el número de la transmisión 7:\r\n1 sin "
                                                    "valores de clave que los identifiquen, que no se actualizaron "
                                                    "(V_TA_VENDEDORES: 1)."));
    // They do not keep the transmission from being marked.
    EXPECT_TRUE(r.marcada);
    EXPECT_TRUE(r.pendientes.empty());
    EXPECT_EQ(anulado("T", 7), QStringLiteral("1"));
}

TEST_F(Anulacion, EachRecordIsReachedAloneWhateverItsKeys) {
    base.exec({
        // A text key with a quote; a NULL text key; a first column with a blank
        // in its name.
        "INSERT INTO C_MV_CPTE VALUES ('O''X', 9, 'c9', 'comilla', 7)",
        "INSERT INTO C_MV_CPTE VALUES ('x'' OR ''1''=''1', 10, 'c10', 'inyección', 8)",
        "DROP TABLE MV_ASIENTOSCCOSTO",
        "CREATE TABLE MV_ASIENTOSCCOSTO (\"NRO LINEA\" INTEGER, DATO VARCHAR(20), TRANSMISION INTEGER)",
        "INSERT INTO MV_ASIENTOSCCOSTO VALUES (1, 'uno', 7)",
        "INSERT INTO MV_ASIENTOSCCOSTO VALUES (1, 'otra', 8)",
        "INSERT INTO V_MA_PRECIOS VALUES (9, NULL, 'a9', 'nula', 7)",
        // Same first six keys as a record of transmission 7: not touched.
        "INSERT INTO MV_ASIENTOS VALUES ('c1', 1, 'c1', 1, 1, 'c1', 99, 99, 'gemelo', 8)",
    });
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_EQ(r.fallidos, 0);
    EXPECT_TRUE(r.marcada);
    EXPECT_EQ(base.scalar("SELECT TRANSMISION FROM C_MV_CPTE WHERE DATO = 'comilla'"), QStringLiteral("0"));
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM C_MV_CPTE WHERE TRANSMISION = 8"), QStringLiteral("2"));
    EXPECT_EQ(base.scalar("SELECT group_concat(DATO || '=' || TRANSMISION) FROM MV_ASIENTOSCCOSTO"),
              QStringLiteral("uno=0,otra=8"));
    EXPECT_EQ(base.scalar("SELECT TRANSMISION FROM V_MA_PRECIOS WHERE DATO = 'nula'"), QStringLiteral("0"));
    EXPECT_EQ(base.scalar("SELECT TRANSMISION FROM MV_ASIENTOS WHERE DATO = 'gemelo'"), QStringLiteral("8"));
    // No value read reaches a statement's text.
    for (const QString& u : cnn->con("set transmision = 0")) EXPECT_FALSE(u.contains('\'')) << u.toStdString();
}

TEST_F(Anulacion, UpdatesAreCommittedInGroups) {
    AjustesAnulacion ajustes;
    ajustes.registrosPorGrupo = 2;
    ajustes.milisegundosPorGrupo = 60000;
    AnularTransmision(sesion, 7, QStringLiteral("T"), ajustes);
    // Three records in each table and two applications, in groups of two
    // that run on from one table to the next.
    const long tablas = static_cast<long>(catalogoEsperado().size());
    EXPECT_EQ(cnn->sentencias.count("CommitTrans"), (3 * tablas + 2) / 2);
    EXPECT_EQ(cnn->sentencias.count("BeginTrans"), (3 * tablas + 2) / 2);
    EXPECT_EQ(cnn->sentencias.count("RollbackTrans"), 0);
    EXPECT_EQ(cnn->con("update ").size(), 3 * tablas + 1);
}

TEST_F(Anulacion, AFailedRecordKeepsTheTransmissionListedUntilARunAgainFinishesIt) {
    cnn->fallar = [](const QString& sql) -> std::optional<ado::Error> {
        if (sql.startsWith("update V_MV_CPTE set") && sql.contains("rowid = 2 "))
            return ado::Error{"23000", ado::hrIntegrity, "restricción violada", 547, {}};
        return std::nullopt;
    };
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_EQ(r.fallidos, 1);
    EXPECT_FALSE(r.marcada);
    ASSERT_EQ(r.pendientes.size(), 1u);
    EXPECT_EQ(r.pendientes[0].tabla, QStringLiteral("V_MV_CPTE"));
    EXPECT_EQ(r.pendientes[0].registros, 1);
    EXPECT_EQ(base.scalar("SELECT group_concat(TRANSMISION) FROM (SELECT TRANSMISION FROM V_MV_CPTE ORDER BY rowid)"),
              QStringLiteral("0,7,0,8,0"));
    EXPECT_TRUE(progreso().contains("V_MV_CPTE|2 de 3|Error al actualizar registro 2"));
    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) {
        if (QString(t.tabla) != "V_MV_CPTE") {
            EXPECT_EQ(marcados(t.tabla, 7), 0) << t.tabla;
        }
    }
    // Not marked: the operator is told which table keeps how many records, and why.
    EXPECT_EQ(anulado("T", 7), QStringLiteral("0"));
    EXPECT_TRUE(cnn->con("anulado = 1").isEmpty());
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(ui.messages()[0].text,
              QStringLiteral("La transmisión 7 no se marcó como anulada: estos registros conservan su número y la "
                             "próxima transmisión no los enviaría.\r\n  V_MV_CPTE: 1 registro; restricción violada\r\n"
                             "La transmisión sigue en la lista: cuando se resuelva la causa, elimínela de nuevo para "
                             "terminar la anulación."));

    cnn->fallar = nullptr;
    ui.shown.clear();
    const ResultadoAnulacion otra = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_TRUE(otra.marcada);
    EXPECT_EQ(otra.registros, 1);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(anulado("T", 7), QStringLiteral("1"));
}

TEST_F(Anulacion, AGroupTheEngineRefusesToCommitIsDoneAgain) {
    int commits = 0;
    cnn->rechazarCommit = [&] { return ++commits == 1; };  // the first group: MV_ASIENTOS
    AjustesAnulacion ajustes;
    ajustes.registrosPorGrupo = 3;
    ajustes.milisegundosPorGrupo = 60000;
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"), ajustes);
    EXPECT_EQ(cnn->sentencias.count("RollbackTrans"), 1);
    EXPECT_EQ(r.fallidos, 0);
    EXPECT_TRUE(r.marcada);
    EXPECT_EQ(r.registros, 3 * static_cast<long>(catalogoEsperado().size()));
    for (const prueba::ClavesEsperadas& t : catalogoEsperado()) EXPECT_EQ(marcados(t.tabla, 7), 0) << t.tabla;
    EXPECT_EQ(cnn->con("update MV_ASIENTOS ").size(), 6);  // each record twice: in the group, then alone
}

TEST_F(Anulacion, ATableCountedInAGroupTheEngineLosesIsCountedAgain) {
    // The first group holds MV_ASIENTOS's three records, counted already, and
    // the first of MV_ASIENTOSCCOSTO; its commit is refused, and done again
    // alone the second record of MV_ASIENTOS fails.
    int commits = 0;
    cnn->rechazarCommit = [&] { return ++commits == 1; };
    int veces = 0;
    cnn->fallar = [&](const QString& sql) -> std::optional<ado::Error> {
        if (sql.startsWith("update MV_ASIENTOS set") && sql.contains("rowid = 2 ") && ++veces == 2)
            return ado::Error{"HY000", ado::hrUnspecified, "database is locked", 5, "SQLite"};
        return std::nullopt;
    };
    AjustesAnulacion ajustes;
    ajustes.registrosPorGrupo = 4;
    ajustes.milisegundosPorGrupo = 60000;
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"), ajustes);
    EXPECT_EQ(cnn->sentencias.count("RollbackTrans"), 1);
    EXPECT_EQ(marcados("MV_ASIENTOS", 7), 1);
    EXPECT_FALSE(r.marcada);
    ASSERT_EQ(r.pendientes.size(), 1u);
    EXPECT_EQ(r.pendientes[0].tabla, QStringLiteral("MV_ASIENTOS"));
    EXPECT_EQ(r.pendientes[0].registros, 1);
    EXPECT_EQ(r.pendientes[0].motivo, QStringLiteral("database is locked"));
    EXPECT_EQ(r.registros, 3 * static_cast<long>(catalogoEsperado().size()) - 1);
}

TEST_F(Anulacion, ATableWithoutAKeyColumnIsAFailureAndTheOthersAreDone) {
    base.exec({"DROP TABLE V_TA_CPTE", "CREATE TABLE V_TA_CPTE (CODIGO VARCHAR(10), DATO VARCHAR(20), TRANSMISION INTEGER)",
               "INSERT INTO V_TA_CPTE VALUES ('FA', 'x', 7)"});
    const ResultadoAnulacion r = AnularTransmision(sesion, 7, QStringLiteral("T"));
    EXPECT_FALSE(r.marcada);
    ASSERT_EQ(r.pendientes.size(), 1u);
    EXPECT_EQ(r.pendientes[0].tabla, QStringLiteral("V_TA_CPTE"));
    EXPECT_EQ(r.pendientes[0].registros, 1);
    EXPECT_EQ(r.pendientes[0].motivo, QStringLiteral("la tabla no tiene la columna clave TALONARIO"));
    EXPECT_EQ(marcados("MV_ASIENTOS", 7), 0);
    EXPECT_EQ(marcados("V_TA_CPTE", 7), 1);
    EXPECT_EQ(marcados("MV_EJERCICIOS", 7), 0);  // the tables after it are done too
    EXPECT_EQ(anulado("T", 7), QStringLiteral("0"));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages()[0].text.contains("  V_TA_CPTE: 1 registro; la tabla no tiene la columna clave TALONARIO"));
}

}  // namespace
