// Sending statements: prefix rewriting, the Oracle script splitter, the
// warnings and failures the callers must not see, and opening recordsets.
#include "DbPrueba.h"
#include "support/TempDb.h"

#include <QFile>

namespace {

// Builds a provider error in the shape ADO reports. The tests vary the number and the native code
// to steer which handling EjecutaConsultaSQL applies.
ado::Error errorProveedor(long numero, long nativo, const QString& descripcion = QStringLiteral("fallo")) {
    ado::Error e;
    e.SQLState = QStringLiteral("42000");
    e.Number = numero;
    e.NativeError = nativo;
    e.Description = descripcion;
    e.Source = QStringLiteral("Microsoft OLE DB Provider for SQL Server");
    return e;
}

}  // namespace

using Ejecucion = DbPrueba;

// The "@Admin_" prefix is removed whatever its case, and the rewritten text is written back into
// the caller's string. The row count comes from the recording connection.
TEST_F(Ejecucion, QuitaElPrefijoAdminYDejaLaSentenciaReescritaAlLlamador) {
    RecordingConnection& cnn = grabadora();
    for (const auto& [entrada, enviada] : std::vector<std::pair<QString, QString>>{
             {"UPDATE @Admin_MA_CUENTAS SET X=1", "UPDATE MA_CUENTAS SET X=1"},
             {"update @admin_ma_cuentas set x=1", "update ma_cuentas set x=1"},
         }) {
        QString s = entrada;
        long filas = 0;
        // Each Execute on the recording connection reports this many affected rows.
        cnn.filasPorSentencia = 3;
        db.EjecutaConsultaSQL(s, filas);
        EXPECT_EQ(s, enviada);
        EXPECT_EQ(filas, 3);
        // The recording connection logs each operation as text, so "Execute " plus the SQL is
        // exactly what was sent.
        EXPECT_EQ(cnn.calls.last(), "Execute " + enviada);
    }
}

// As a restricted user, a DROP/CREATE script has its tables swapped for their restricted synonyms.
// Once DELETE appears in it, only the admin prefix handling applies and MA_CUENTAS is sent as
// written.
TEST_F(Ejecucion, GuionConDropYCreatePasaPorLosSinonimos) {
    RecordingConnection& cnn = grabadora();
    db.gEsAdmin = false;
    // The default recording connection uses a SQL Server string, so no Oracle translation takes
    // part.
    QString s = "DROP VIEW V_X CREATE VIEW V_X AS SELECT * FROM MA_CUENTAS WHERE 1=1";
    long filas = 0;
    db.EjecutaConsultaSQL(s, filas);
    EXPECT_EQ(cnn.calls.last(), "Execute DROP VIEW V_X CREATE VIEW V_X AS SELECT * FROM SS_MA_CUENTAS WHERE 1=1");
    // With DELETE in it, only the prefix goes.
    s = "DROP TABLE T CREATE TABLE T (A INT) DELETE FROM MA_CUENTAS WHERE 1=0";
    db.EjecutaConsultaSQL(s, filas);
    EXPECT_EQ(cnn.calls.last(), "Execute " + s);
}

// On Oracle a script is cut into statements. GO separators, SET NOCOUNT ON and existence guards
// are dropped, and transaction keywords become BeginTrans, CommitTrans and RollbackTrans calls.
// Each statement goes through ORACLE_Dicc, and a lone SELECT sends nothing.
TEST_F(Ejecucion, GuionesOracleSeCortanEnSentenciasYTransacciones) {
    struct Caso {
        QString guion;
        QStringList llamadas;
        long filasSumadas;
    };
    const QString crlf = "\r\n";
    const Caso casos[] = {
        {"BEGIN TRANSACTION" + crlf + "GO" + crlf + "UPDATE A SET X=1" + crlf + "GO" + crlf + "COMMIT TRANSACTION",
         {"BeginTrans", "Execute UPDATE A SET X=1", "CommitTrans"}, 1},
        {"UPDATE A SET X=1 UPDATE B SET Y=2", {"Execute UPDATE A SET X=1", "Execute UPDATE B SET Y=2"}, 2},
        {"SET NOCOUNT ON" + crlf + "IF NOT EXISTS (SELECT * FROM TABS WHERE TABLE_NAME='X') CREATE TABLE X (A INT)",
         {"Execute CREATE TABLE X (A INT)"}, 1},
        {"SELECT * FROM A", {}, 0},
        {"BEGIN TRANS" + crlf + "DELETE FROM A WHERE F = '31/12/2025'" + crlf + "ROLLBACK TRANS",
         {"BeginTrans", "Execute DELETE FROM A WHERE F = TO_DATE('31/12/2025','DD/MM/YYYY')", "RollbackTrans"}, 1},
        {"update a set x=1 GO insert into b values (1)", {"Execute update a set x=1", "Execute insert into b values (1)"}, 2},
        {"UPDATE [Mi Tabla] SET [Nro Asiento]=ISNULL(X,0)", {"Execute UPDATE \"Mi Tabla\" SET \"Nro Asiento\"=NVL(X,0)"}, 1},
        // What is left out leaves the words around it apart.
        {"UPDATE A SET X=1SET NOCOUNT ON.5", {"Execute UPDATE A SET X=1 .5"}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guion.toStdString());
        // A fresh connection per case, opened on an Oracle string, so calls and errors from one
        // case never reach the next.
        RecordingConnection& cnn = grabadora(oracle());
        QString s = c.guion;
        // Starting at 5 shows rows are added to the caller's count, not assigned: the first case
        // executes one UPDATE and ends at 6.
        long filas = 5;
        db.EjecutaConsultaSQL(s, filas);
        EXPECT_EQ(cnn.calls, c.llamadas);
        EXPECT_EQ(filas, 5 + c.filasSumadas);
        // A script that ran cleanly leaves the error collection empty and shows no message.
        EXPECT_EQ(cnn.GetErrors().Count(), 0);
    }
    EXPECT_TRUE(ui.shown.empty());
}

// Only the script's own words cut it: a key such as 'Pago a Walter Díaz'
// holds "alter ", and a literal may hold GO or line breaks that are data.
TEST_F(Ejecucion, GuionesOracleSoloSeCortanFueraDeLasComillas) {
    // Each case pairs a script with the exact sequence of connection calls it must produce.
    struct Caso {
        QString guion;
        QStringList llamadas;
    };
    const QString crlf = "\r\n";
    // Quoted text, including '' escapes, bracketed names and line comments, is passed over when
    // looking for statement boundaries. Keywords inside a statement such as ON DELETE or a GRANT
    // list do not start a new one.
    const Caso casos[] = {
        {"UPDATE MA_PAGOS SET TRANSMISION = 0 WHERE CONCEPTO = 'Pago a Walter Díaz' AND NRO = 7",
         {"Execute UPDATE MA_PAGOS SET TRANSMISION = 0 WHERE CONCEPTO = 'Pago a Walter Díaz' AND NRO = 7"}},
        {"UPDATE A SET N = 'x" + crlf + "GO" + crlf + "y COMMIT TRANSACTION' WHERE ID = 1" + crlf + "GO" + crlf +
             "DELETE FROM B WHERE N = '[insert] '' update'",
         {"Execute UPDATE A SET N = 'x" + crlf + "GO" + crlf + "y COMMIT TRANSACTION' WHERE ID = 1",
          "Execute DELETE FROM B WHERE N = '[insert] '' update'"}},
        {"UPDATE [Mi Tabla] SET [Alter] = 1 -- update later" + crlf + "UPDATE B SET Y=2",
         {"Execute UPDATE \"Mi Tabla\" SET \"Alter\" = 1 -- update later", "Execute UPDATE B SET Y=2"}},
        // Keywords that belong to the statement around them.
        {"CREATE TABLE H (ID INT REFERENCES P (ID) ON DELETE CASCADE) GRANT SELECT, INSERT, UPDATE ON H TO OPERADOR",
         {"Execute CREATE TABLE H (ID INT REFERENCES P (ID) ON DELETE CASCADE)",
          "Execute GRANT SELECT, INSERT, UPDATE ON H TO OPERADOR"}},
        {"ALTER TABLE H DROP COLUMN X ALTER TABLE H ADD Y INT", {"Execute ALTER TABLE H DROP COLUMN X", "Execute ALTER TABLE H ADD Y INT"}},
        // An existence test is SQL Server's own; the statement it guards runs by itself.
        {"IF EXISTS (SELECT * FROM TABS WHERE TABLE_NAME='X') DROP TABLE X", {"Execute DROP TABLE X"}},
        {"begin tran update a set x=1 commit tran", {"BeginTrans", "Execute update a set x=1", "CommitTrans"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guion.toStdString());
        RecordingConnection& cnn = grabadora(oracle());
        QString s = c.guion;
        long filas = 0;
        // The calls must match exactly, so a wrong cut shows as an extra or a split Execute.
        db.EjecutaConsultaSQL(s, filas);
        EXPECT_EQ(cnn.calls, c.llamadas);
        EXPECT_EQ(cnn.GetErrors().Count(), 0);
    }
    EXPECT_TRUE(ui.shown.empty());
}

// A statement that cannot even be translated did not run: the caller, who
// reads the error collection, must see a failure and not count it done.
TEST_F(Ejecucion, UnaSentenciaQueNoSePuedeTraducirDejaSuError) {
    // ORACLE_Dicc throws on an unclosed literal. EjecutaConsultaSQL catches it, sends nothing,
    // adds nothing to the count, and leaves one errInvalidCall in the collection.
    RecordingConnection& cnn = grabadora(oracle());
    QString s = "UPDATE A SET TRANSMISION = 0 WHERE K = 'sin cerrar";
    long filas = 0;
    db.EjecutaConsultaSQL(s, filas);
    EXPECT_TRUE(cnn.calls.isEmpty());
    EXPECT_EQ(filas, 0);
    ASSERT_EQ(cnn.GetErrors().Count(), 1);
    EXPECT_EQ(cnn.GetErrors().Item(0).Number, ado::errInvalidCall);
    EXPECT_TRUE(ui.shown.empty());  // "TRANS" in the text: the caller reports it

    // The same failure without "TRANS" in the text is reported to the operator under the plain
    // notice title.
    s = "UPDATE A SET X = 0 WHERE K = 'sin cerrar";
    db.EjecutaConsultaSQL(s, filas);
    // Still one error, not two: the collection is emptied before each statement.
    EXPECT_EQ(cnn.GetErrors().Count(), 1);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, "Aviso al operador!!!");
}

// When one statement throws, the rest of the script is skipped and the script's open transaction
// is rolled back instead of committed. The count includes only the UPDATE that succeeded.
TEST_F(Ejecucion, EnOracleUnaSentenciaQueFallaTerminaElGuionYDeshaceSuTransaccion) {
    RecordingConnection& cnn = grabadora(oracle());
    // The hook runs before each Execute; throwing here makes only the statement on B fail.
    cnn.alEjecutar = [&](const QString& t) {
        if (t.startsWith("UPDATE B")) throw cnn.falla(errorProveedor(ado::hrUnspecified, 942, "ORA-00942: table or view does not exist"));
    };
    QString s = "BEGIN TRANSACTION UPDATE A SET X=1 UPDATE B SET Y=2 UPDATE C SET Z=3 COMMIT TRANSACTION";
    long filas = 0;
    db.EjecutaConsultaSQL(s, filas);
    // The script's own transaction is not left open for whatever comes next.
    EXPECT_EQ(cnn.calls,
              QStringList({"BeginTrans", "Execute UPDATE A SET X=1", "Execute UPDATE B SET Y=2", "RollbackTrans"}));
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(cnn.GetErrors().Count(), 1);
    EXPECT_TRUE(ui.shown.empty());  // a script with transactions is silent
}

// A provider entry with this number, left in the collection by the statement, is treated as
// informational and removed once the script ends.
TEST_F(Ejecucion, ElAvisoInformativoDeOracleSeBorraAlTerminarElGuion) {
    RecordingConnection& cnn = grabadora(oracle());
    cnn.alEjecutar = [&](const QString&) { cnn.GetErrors().Add(errorProveedor(265929, 0)); };
    long filas = 0;
    QString s = "UPDATE A SET X=1";
    db.EjecutaConsultaSQL(s, filas);
    EXPECT_EQ(cnn.GetErrors().Count(), 0);
}

// Each row sets whether the hook throws or only records the error, with its number and native
// code, and the expected outcome. Truncation outside a transaction leaves nothing. Duplicate key,
// missing table, syntax, unspecified and failed-commit errors stay silent but remain for the
// caller. Only the last row shows a message.
TEST_F(Ejecucion, AvisosYFallosQueElOperadorNoVe) {
    struct Caso {
        const char* nombre;
        QString sentencia;
        bool lanza;
        long numero, nativo;
        int erroresQuedan;
        bool mensaje;
    };
    const Caso casos[] = {
        {"truncado como aviso", "UPDATE A SET X='LARGO'", false, 0, 8152, 0, false},
        {"truncado como fallo", "UPDATE A SET X='LARGO'", true, ado::hrUnspecified, 8152, 0, false},
        {"truncado en transaccion", "BEGIN TRANSACTION UPDATE A SET X='L'", true, ado::hrUnspecified, 8152, 1, false},
        {"clave duplicada", "INSERT INTO A VALUES (1)", true, ado::hrIntegrity, 2627, 1, false},
        {"tabla inexistente", "UPDATE NOEXISTE SET X=1", true, ado::hrNoSuchTable, 208, 1, false},
        {"error de sintaxis", "UPDATEX A", true, ado::hrCommandText, 102, 1, false},
        {"sin especificar", "UPDATE A SET X=1", true, ado::hrUnspecified, 0, 1, false},
        {"commit fallido", "COMMIT TRANSACTION", true, -2147168242, 3902, 1, false},
        {"otro fallo", "UPDATE A SET X=1", true, -2147217900 + 5, 50000, 1, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cleared per case so the message count checked below belongs to this case alone.
        ui.shown.clear();
        RecordingConnection& cnn = grabadora();
        cnn.alEjecutar = [&](const QString&) {
            const ado::Error e = errorProveedor(c.numero, c.nativo, "fallo de " + QString(c.nombre));
            if (c.lanza) throw cnn.falla(e);
            // A non-throwing hook models a provider that reports the problem only through the
            // error collection.
            cnn.GetErrors().Add(e);
        };
        QString s = c.sentencia;
        long filas = 0;
        db.EjecutaConsultaSQL(s, filas);
        EXPECT_EQ(cnn.GetErrors().Count(), c.erroresQuedan);
        const auto mensajes = ui.messages();
        ASSERT_EQ(mensajes.size(), c.mensaje ? 1u : 0u);
        if (c.mensaje) {
            EXPECT_EQ(mensajes[0].text, "fallo de " + QString(c.nombre));
            EXPECT_EQ(mensajes[0].title, "Aviso al operador!!!");
            // The reported failure uses an OK-only critical box titled with the plain notice.
            EXPECT_EQ(mensajes[0].style, suite::vbOKOnly + suite::vbCritical);
        }
    }
}

// An error left by an earlier statement is cleared before sending. Otherwise the caller, reading
// the collection, would take this success for a failure.
TEST_F(Ejecucion, ElResultadoDeUnaSentenciaNoArrastraErroresDeLaAnterior) {
    RecordingConnection& cnn = grabadora();
    cnn.GetErrors().Add(errorProveedor(ado::hrIntegrity, 2627));
    db.EjecutaConsultaSQL("UPDATE A SET X=1");
    EXPECT_EQ(cnn.GetErrors().Count(), 0);
}

// The password in a provider description is masked the same way as in TratamientoErrores before
// being shown.
TEST_F(Ejecucion, UnaDescripcionConContrasenaSeMuestraSinElla) {
    RecordingConnection& cnn = grabadora();
    cnn.alEjecutar = [&](const QString&) {
        throw cnn.falla(errorProveedor(50000, 1, "no se pudo: Server=SRV;UId=sa;Pwd=secreta;"));
    };
    db.EjecutaConsultaSQL("EXEC SP_X");
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_FALSE(ui.messages()[0].text.contains("secreta"));
    EXPECT_TRUE(ui.messages()[0].text.contains("Pwd=****;"));
}

// AbrirRecordset writes the synonym rewrite back into the caller's string. On SQL Server it sends
// that text as is, and every open is logged as "Abrir " plus the SQL.
TEST_F(Ejecucion, AbrirRecordsetReescribeSinonimosYTraduceSoloEnOracle) {
    RecordingConnection& cnn = grabadora();
    db.gEsAdmin = false;
    ado::Recordset rs;
    QString s = "SELECT TOP 1 * FROM MA_CUENTAS WHERE X=1";
    db.AbrirRecordset(s, rs);
    EXPECT_EQ(s, "SELECT TOP 1 * FROM SS_MA_CUENTAS WHERE X=1");
    EXPECT_EQ(cnn.calls.last(), "Abrir SELECT TOP 1 * FROM SS_MA_CUENTAS WHERE X=1");
    EXPECT_EQ(rs.State(), ado::adStateOpen);

    RecordingConnection& ora = grabadora(oracle());
    s = "SELECT TOP 1 * FROM MA_CUENTAS WHERE X=1";
    db.AbrirRecordset(s, rs);
    EXPECT_EQ(s, "SELECT TOP 1 * FROM SS_MA_CUENTAS WHERE X=1");  // the translation is not written back
    // On Oracle the sent text is the ROWNUM translation, while `s` keeps the untranslated form.
    EXPECT_EQ(ora.calls.last(), "Abrir SELECT * FROM SS_MA_CUENTAS WHERE (X=1) AND ROWNUM <= 1");
    s = "SELECT LEN (A) FROM T";
    ora.verificar = false;  // the caller asked for the text as it is
    // With the last argument false the text is sent untranslated, as the recorded call shows.
    db.AbrirRecordset(s, rs, nullptr, 0, 1, -1, false);
    EXPECT_EQ(ora.calls.last(), "Abrir SELECT LEN (A) FROM T");
    EXPECT_TRUE(ui.shown.empty());
}

// A failing open goes through TratamientoErrores under routine AbrirRecordset. Retry tries the
// open again and Abort gives up, leaving the recordset closed; each attempt adds one message and
// one log line.
TEST_F(Ejecucion, AbrirRecordsetFallidoPreguntaReintentaYDejaElRecordsetCerrado) {
    RecordingConnection& cnn = grabadora();
    cnn.alEjecutar = [&](const QString&) { throw cnn.falla(errorProveedor(ado::hrNoSuchTable, 208, "Invalid object name 'NOEXISTE'.")); };
    // The first answer triggers the second attempt, and the second answer ends the loop.
    ui.messageAnswers = {suite::vbRetry, suite::vbAbort};
    ado::Recordset rs;
    db.AbrirRecordset("SELECT * FROM NOEXISTE", rs);
    EXPECT_EQ(cnn.calls.filter("Abrir").size(), 2);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    const auto mensajes = ui.messages();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].text, "Ha ocurrido el Siguiente Error (" + QString::number(ado::hrNoSuchTable) +
                                    ") Invalid object name 'NOEXISTE'.");
    EXPECT_TRUE(mensajes[0].title.endsWith(" - AbrirRecordset Aviso al operador!!! "));
    EXPECT_EQ(mensajes[0].style, suite::vbAbortRetryIgnore + suite::vbCritical);
    QFile log(carpeta.filePath("KVERR.LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("Rutina: - AbrirRecordset"), 2);
}

// Another session holds the data: the statement ends at the time-out with a
// message the operator can act on, instead of freezing the window or
// failing without a word.
TEST_F(DbPrueba, UnaSentenciaBloqueadaPorOtraSesionTerminaConUnAvisoClaro) {
    // A real SQLite file where a second connection holds an uncommitted UPDATE, so the tested
    // connection's write is blocked by its lock.
    testsupport::TempDb archivo;
    archivo.exec({"CREATE TABLE MA_CUENTAS (Codigo VARCHAR(20) PRIMARY KEY, TRANSMISION INT)",
                  "INSERT INTO MA_CUENTAS VALUES ('1.01', 7)"});
    ado::Connection otra;
    otra.Open(archivo.sqliteConnString());
    otra.BeginTrans();
    otra.Execute("UPDATE MA_CUENTAS SET TRANSMISION = 8");

    db.gEsAdmin = true;
    // Opens the class's own connection on the same file; gOpenFlag reports whether it succeeded.
    // As admin, MA_CUENTAS keeps its own name.
    db.OpenServerADODB(false, 3, archivo.sqliteConnString(), false, true);
    ASSERT_TRUE(db.gOpenFlag);
    // ADO command time-outs are in seconds: a one-second wait keeps the blocked statement short.
    db.gCnn().SetCommandTimeout(1);
    db.EjecutaConsultaSQL("UPDATE MA_CUENTAS SET Codigo = '1.02' WHERE Codigo = '1.01'");
    ASSERT_EQ(db.gCnn().GetErrors().Count(), 1);
    EXPECT_EQ(db.gCnn().GetErrors().Item(0).Number, ado::hrTimeout);
    const auto mensajes = ui.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_TRUE(mensajes[0].text.contains("tiempo de espera")) << mensajes[0].text.toStdString();
    EXPECT_EQ(mensajes[0].title, "Aviso al operador!!!");

    // A statement of the annulment (it names TRANSMISION) is silent here: its caller reports it.
    ui.shown.clear();
    // The statement blocks too and leaves its time-out error, but it names TRANSMISION, so no
    // message is shown.
    db.EjecutaConsultaSQL("UPDATE MA_CUENTAS SET TRANSMISION = 0 WHERE TRANSMISION = 7");
    EXPECT_EQ(db.gCnn().GetErrors().Count(), 1);
    EXPECT_TRUE(ui.messages().empty());
    otra.RollbackTrans();
    // After the other session rolls back, the row shows that neither blocked UPDATE was applied.
    EXPECT_EQ(archivo.scalar("SELECT Codigo || '/' || TRANSMISION FROM MA_CUENTAS"), "1.01/7");
}

// The same statements for real, on a SQLite file reached through each driver.
class EjecucionSqlite : public DbPrueba, public ::testing::WithParamInterface<bool> {
protected:
    // Three rows, two of them with TRANSMISION 7. The connection opens as admin, so synonyms are
    // not applied to tables the file does not have.
    void SetUp() override {
        fixture.exec({"CREATE TABLE MA_CUENTAS (Codigo VARCHAR(20) PRIMARY KEY, Nombre VARCHAR(60), TRANSMISION INT)",
                      "INSERT INTO MA_CUENTAS VALUES ('1.01', 'Caja', 7)",
                      "INSERT INTO MA_CUENTAS VALUES ('1.02', 'Bancos', 7)",
                      "INSERT INTO MA_CUENTAS VALUES ('2.01', 'Proveedores', 8)"});
        db.gEsAdmin = true;
        db.OpenServerADODB(false, 3, cadena(), false, true);
        ASSERT_TRUE(db.gOpenFlag);
        // 1 is ADO's adStateOpen.
        ASSERT_EQ(db.gCnn().State(), 1);
    }
    // The parameter selects the ODBC connection string or the direct SQLite one for the same file.
    QString cadena() const { return GetParam() ? fixture.odbcConnString() : fixture.sqliteConnString(); }
    testsupport::TempDb fixture;
};

// The prefix is removed before sending, and the count reports the two rows with TRANSMISION 7 that
// actually changed.
TEST_P(EjecucionSqlite, ActualizaConPrefijoYCuentaLasFilas) {
    QString s = "UPDATE @Admin_MA_CUENTAS SET TRANSMISION = 0 WHERE TRANSMISION = 7";
    long filas = 0;
    db.EjecutaConsultaSQL(s, filas);
    EXPECT_EQ(filas, 2);
    EXPECT_EQ(db.gCnn().GetErrors().Count(), 0);
    EXPECT_EQ(fixture.scalar("SELECT COUNT(*) FROM MA_CUENTAS WHERE TRANSMISION = 0"), "2");
    EXPECT_TRUE(ui.shown.empty());
}

// A duplicate key leaves errors for the caller but no message. A COMMIT with no open transaction
// is also silent, and the existing row stays as it was.
TEST_P(EjecucionSqlite, ClaveDuplicadaYCommitSinTransaccionNoMuestranNada) {
    db.EjecutaConsultaSQL("INSERT INTO MA_CUENTAS VALUES ('1.01', 'Otra', 0)");
    EXPECT_GT(db.gCnn().GetErrors().Count(), 0);
    db.EjecutaConsultaSQL("COMMIT TRANSACTION");
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(fixture.scalar("SELECT Nombre FROM MA_CUENTAS WHERE Codigo = '1.01'"), "Caja");
}

// Opening into a recordset that is already open closes it first and reopens it with the new query.
TEST_P(EjecucionSqlite, AbrirRecordsetCierraElAbiertoYLoReabreConLaNuevaConsulta) {
    ado::Recordset rs;
    db.AbrirRecordset("SELECT * FROM MA_CUENTAS WHERE TRANSMISION = 7", rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 2);
    db.AbrirRecordset("SELECT * FROM MA_CUENTAS WHERE TRANSMISION = 8", rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("Nombre").Value().toString(), "Proveedores");
    db.CierraRecordset(rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    // CierraRecordset on an already closed recordset changes nothing and reports nothing.
    db.CierraRecordset(rs);  // closing a closed recordset does nothing
    EXPECT_TRUE(ui.shown.empty());
}

// The name generator gives each driver instance a readable suffix instead of its index.
INSTANTIATE_TEST_SUITE_P(Drivers, EjecucionSqlite, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Odbc" : "Sqlite"; });
