// What a statement sent through DB_Dll comes to, the engine codes named in
// one place, and the guards that close a transaction or a progress window
// on every way out.
#include "DbPrueba.h"
#include "database/CodigosMotor.h"
#include "database/DB_Valores.h"
#include "database/Guardas.h"
#include "support/TempDb.h"

#include <stdexcept>

namespace {

// The description is fixed as "fallo", so the cases differ only in SQL state, ADO number, native
// code and source, and the classifiers must tell them apart by those fields alone.
ado::Error error(const char* estado, long numero, long nativo, const char* fuente = "") {
    return ado::Error{QString::fromLatin1(estado), numero, QStringLiteral("fallo"), nativo, QString::fromLatin1(fuente)};
}

// A real SQLite file with one table of three rows.
struct ConBase : DbPrueba {
    testsupport::TempDb base;
    // T holds two rows with TRANSMISION 5 (K=1 and K=2) and one with 6 (K=3). An ASSERT failure
    // here ends the test before its body runs, so no test runs against a connection that did not
    // open.
    void SetUp() override {
        base.exec({"CREATE TABLE T (K INTEGER PRIMARY KEY, TRANSMISION INTEGER NOT NULL)",
                   "INSERT INTO T VALUES (1, 5), (2, 5), (3, 6)"});
        db.OpenServerADODB(false, 3, base.sqliteConnString(), false, true);
        ASSERT_TRUE(db.gOpenFlag);
    }
};

}  // namespace

// ResultadoSQL converts to true when the statement ran, and it carries the rows reached in
// registros and the first error in error. The first UPDATE matches K=1 and K=2, so registros is 2.
TEST_F(ConBase, UnaSentenciaDiceSiSeHizoCuantosAlcanzoYElPrimerError) {
    QString s = "UPDATE T SET TRANSMISION = 0 WHERE TRANSMISION = 5";
    long filas = 0;
    const ResultadoSQL hecha = db.EjecutaConsultaSQL(s, filas);
    EXPECT_TRUE(hecha);
    EXPECT_EQ(hecha.registros, 2);
    EXPECT_FALSE(hecha.error);

    // A failure says so itself: no need to read the connection's error list.
    const ResultadoSQL fallida = db.EjecutaConsultaSQL(QStringLiteral("UPDATE T SET NOEXISTE = 1"));
    EXPECT_FALSE(fallida);
    ASSERT_TRUE(fallida.error);
    EXPECT_TRUE(codigos::esColumnaDesconocida(*fallida.error)) << fallida.error->Description.toStdString();
    EXPECT_EQ(db.gCnn().GetErrors().Count(), 1);  // still there for callers that read it

    // Targets K=3 with TRANSMISION 6. The first run sets it to 0 and reaches 1 row. The repeat
    // then finds 0 in that row, reaches nothing, and still reports the statement as done.
    QString conValores = "UPDATE T SET TRANSMISION = 0 WHERE K = ? AND TRANSMISION = 6";
    const ResultadoSQL ligada = EjecutaConsultaSQLConValores(db, conValores, {3}, filas);
    EXPECT_TRUE(ligada);
    EXPECT_EQ(ligada.registros, 1);
    // A statement that reaches nothing is done: what it reached is for the caller to judge.
    const ResultadoSQL ninguna = EjecutaConsultaSQLConValores(db, conValores, {3}, filas);
    EXPECT_TRUE(ninguna);
    EXPECT_EQ(ninguna.registros, 0);
}

// Three statements share one text. The values {1,5} and {3,6} match their rows, but {2,9} matches
// nothing because row 2 holds 5. That gives per-statement counts of 1, 0, 1, and registros is
// their sum, 2.
TEST_F(ConBase, UnLoteDaLaCuentaDeCadaSentenciaYUnFalloSuError) {
    std::vector<long> afectados;
    const QString u = "UPDATE @Admin_T SET TRANSMISION = 0 WHERE K = ? AND TRANSMISION = ?";
    const ResultadoSQL r = EjecutaLoteSQLConValores(db, {{u, {1, 5}}, {u, {2, 9}}, {u, {3, 6}}}, afectados);
    EXPECT_TRUE(r);
    EXPECT_EQ(afectados, (std::vector<long>{1, 0, 1}));
    EXPECT_EQ(r.registros, 2);

    afectados.clear();
    // A failing batch returns false and keeps the error, and shows nothing to the user.
    const ResultadoSQL mal = EjecutaLoteSQLConValores(db, {{"UPDATE T SET NOEXISTE = ?", {1}}}, afectados);
    EXPECT_FALSE(mal);
    ASSERT_TRUE(mal.error);
    EXPECT_TRUE(ui.shown.empty());  // the caller sends it again alone, and that one is told
}

// Leaving the scope without confirmar undoes the work, both at a plain block end and when an
// exception unwinds, so the count stays 3 each time. Only the third, confirmed transaction removes
// K=1, leaving 2, and confirmar also closes it, so abierta turns false.
TEST_F(ConBase, LaTransaccionGuardadaSeDeshaceSiNoSeConfirma) {
    {
        TransaccionGuardada t(db.gCnn());
        ASSERT_TRUE(t.comenzar());
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM T"));
        // Leaves by the end of the scope, never committed.
    }
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM T"), QStringLiteral("3"));

    try {
        TransaccionGuardada t(db.gCnn());
        ASSERT_TRUE(t.comenzar());
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM T WHERE K = 1"));
        throw std::runtime_error("interrumpida");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM T"), QStringLiteral("3"));
    // The connection is free for the next one, which commits.
    {
        // comenzar succeeding here shows that the two earlier guards released the transaction.
        TransaccionGuardada t(db.gCnn());
        ASSERT_TRUE(t.comenzar());
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM T WHERE K = 1"));
        EXPECT_TRUE(t.confirmar());
        EXPECT_FALSE(t.abierta());
    }
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM T"), QStringLiteral("2"));
}

// Rechazo's BeginTrans throws, so comenzar returns false and a later confirmar also returns false.
// calls stays empty because neither a commit nor a rollback is sent.
TEST(Guardas, LaTransaccionGuardadaCuentaLosRechazosDelMotor) {
    // A transaction the connection refuses to begin is neither committed nor rolled back.
    struct Rechazo : RecordingConnection {
        long BeginTrans() override { throw falla(error("25000", ado::hrTransactionExists, 0)); }
    };
    Rechazo rechazo;
    TransaccionGuardada sinComenzar(rechazo);
    EXPECT_FALSE(sinComenzar.comenzar());
    EXPECT_FALSE(sinComenzar.confirmar());
    EXPECT_EQ(rechazo.calls, QStringList{});

    // A refused commit rolls back and keeps the commit's own error for the caller.
    struct CommitRechazado : RecordingConnection {
        // Records the commit attempt and then throws. confirmar must return false, send
        // RollbackTrans after the failed commit, and leave exactly this error in the connection's
        // list.
        void CommitTrans() override {
            calls << "CommitTrans";
            throw falla(error("40001", ado::hrUnspecified, 1205));
        }
    };
    CommitRechazado otra;
    // Opened without recording, so calls starts at BeginTrans.
    otra.abrirSinRegistrar(QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=sa;Pwd=;"));
    TransaccionGuardada t(otra);
    ASSERT_TRUE(t.comenzar());
    EXPECT_FALSE(t.confirmar());
    EXPECT_EQ(otra.calls, (QStringList{"BeginTrans", "CommitTrans", "RollbackTrans"}));
    ASSERT_EQ(otra.GetErrors().Count(), 1);
    EXPECT_TRUE(codigos::esInterbloqueo(otra.GetErrors().Item(0)));
    EXPECT_FALSE(t.abierta());
}

// ProgresoGuardado opens the window when it is built and closes it when its scope is left, here
// through an exception. AlSalir runs its callable exactly once, when its block ends.
TEST(Guardas, LaVentanaDeProgresoSeCierraPorCualquierSalida) {
    suite::ScriptedInteraction ui;
    suite::LibProgreso progreso(ui);
    try {
        const ProgresoGuardado ventana(progreso, QStringLiteral("Trabajando"));
        EXPECT_TRUE(progreso.abierto());
        throw std::runtime_error("fallo a mitad");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(progreso.abierto());

    int vueltas = 0;
    {
        const AlSalir puntero([&] { ++vueltas; });
    }
    EXPECT_EQ(vueltas, 1);
}

// Each engine's form of the same failure must be caught by the same classifier, whether through
// SQL state, ADO number or native code. Each row sets at most one flag. The duplicate-key row
// expects all five false, so no classifier claims errors outside its own kind.
TEST(CodigosMotor, CadaMotorNombraSusFallosComoLosDemas) {
    struct Caso {
        const char* nombre;
        ado::Error e;
        bool interbloqueo, tiempo, columna, tabla, lleno;
    };
    const Caso casos[] = {
        {"SQL Server, víctima de un interbloqueo", error("40001", ado::hrUnspecified, 1205), true, false, false, false, false},
        {"PostgreSQL, interbloqueo sin traducir", error("40P01", ado::hrUnspecified, 0), true, false, false, false, false},
        {"tiempo de espera agotado", error("HYT00", ado::hrTimeout, 0), false, true, false, false, false},
        {"SQL Server, espera de un bloqueo", error("HY000", ado::hrUnspecified, 1222), false, true, false, false, false},
        {"PostgreSQL, consulta cancelada", error("57014", ado::hrUnspecified, 0), false, true, false, false, false},
        {"columna desconocida", error("42S22", ado::hrCommandText, 207), false, false, true, false, false},
        {"Oracle, identificador inválido", error("HY000", ado::hrCommandText, 904), false, false, true, false, false},
        {"PostgreSQL, columna sin traducir", error("42703", ado::hrCommandText, 0), false, false, true, false, false},
        {"tabla inexistente", error("42S02", ado::hrNoSuchTable, 208), false, false, false, true, false},
        {"Oracle, tabla inexistente", error("HY000", ado::hrUnspecified, 942), false, false, false, true, false},
        {"SQLite lleno, código extendido", error("HY000", ado::hrUnspecified, 13 | 0x100, "SQLite"), false, false, false,
         false, true},
        {"PostgreSQL, disco lleno", error("53100", ado::hrUnspecified, 0), false, false, false, false, true},
        {"clave duplicada", error("23000", ado::hrIntegrity, 2627), false, false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(codigos::esInterbloqueo(c.e), c.interbloqueo);
        EXPECT_EQ(codigos::esTiempoAgotado(c.e), c.tiempo);
        EXPECT_EQ(codigos::esColumnaDesconocida(c.e), c.columna);
        EXPECT_EQ(codigos::esTablaInexistente(c.e), c.tabla);
        EXPECT_EQ(codigos::esDiscoLleno(c.e), c.lleno);
    }
}
