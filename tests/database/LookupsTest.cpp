// Row lookups and schema operations: the query texts they send, and the
// answers they give on a real SQLite file through each driver.
#include "DbPrueba.h"
#include "support/TempDb.h"

#include <QFile>

using Consultas = DbPrueba;

// Worked outputs per type code: 8 trims the value, trims the column in SQL and doubles quotes. 7
// inserts the text between its outer spaces, 3 keeps leading digits ("12abc" gives 12), 5 reads "
// 1.5" as 1.5, 4 turns "x" into 0 and 2 inserts " 7 " untouched. A condition replaces the key
// test, and one that starts with a join follows FROM with no WHERE.
TEST_F(Consultas, ExisteEnTablaArmaLaConsultaDeCadaTipo) {
    struct Caso {
        QString valor, campo;
        int tipo;
        QString condicion, enviada;
    };
    const Caso casos[] = {
        {" 1.01 ", "Codigo", 8, "", "SELECT TOP 1  * FROM MA_CUENTAS WHERE LTRIM(RTRIM(Codigo)) ='1.01'"},
        {"O'Brien", "Nombre", 8, "", "SELECT TOP 1  * FROM MA_CUENTAS WHERE LTRIM(RTRIM(Nombre)) ='O''Brien'"},
        {" '31/12/2025' ", "Fecha", 7, "", "SELECT TOP 1 * FROM MA_CUENTAS WHERE Fecha = '31/12/2025' "},
        {"12abc", "N", 3, "", "SELECT TOP 1 * FROM MA_CUENTAS WHERE N = 12"},
        {" 1.5", "N", 5, "", "SELECT TOP 1 * FROM MA_CUENTAS WHERE N = 1.5"},
        {"x", "N", 4, "", "SELECT TOP 1 * FROM MA_CUENTAS WHERE N = 0"},
        {" 7 ", "N", 2, "", "SELECT TOP 1 * FROM MA_CUENTAS WHERE N =  7 "},
        {"ignorado", "Codigo", 8, "A=1", "SELECT TOP 1 * FROM MA_CUENTAS WHERE A=1"},
        {"ignorado", "Codigo", 8, "X INNER JOIN Y ON X.A=Y.A WHERE Y.B=1",
         "SELECT TOP 1 * FROM MA_CUENTAS X INNER JOIN Y ON X.A=Y.A WHERE Y.B=1"},
    };
    // gEsAdmin true queries the table by its own name; false goes through the SS_ synonym, as the
    // next test shows.
    db.gEsAdmin = true;
    for (const Caso& c : casos) {
        // Each case gets a fresh recorder, so calls.last() is that case's query; with no rows
        // queued the lookup returns false.
        RecordingConnection& cnn = grabadora();
        // A date key comes written by the caller, as the caller wrote it.
        cnn.verificar = c.tipo != 7;
        EXPECT_FALSE(db.ExisteEnTabla("MA_CUENTAS", c.valor, c.campo, nullptr, c.tipo, c.condicion));
        EXPECT_EQ(cnn.calls.last(), "Abrir " + c.enviada);
    }
    EXPECT_TRUE(ui.shown.empty());
}

// Non-admins query the SS_ synonym. On Oracle, TOP 1 becomes ROWNUM <= 1, with the original
// condition put in parentheses.
TEST_F(Consultas, ExisteEnTablaUsaSinonimosYEnOracleTraduce) {
    RecordingConnection& cnn = grabadora();
    db.gEsAdmin = false;
    // One row is queued under the synonym's name, so the lookup finds it and returns true.
    cnn.resultados.push_back({"SS_MA_CUENTAS", {{{"Codigo", ado::adVarWChar, 20}}, {{QString("1.01")}}}});
    EXPECT_TRUE(db.ExisteEnTabla("MA_CUENTAS", " 1.01 "));
    EXPECT_EQ(cnn.calls.last(), "Abrir SELECT TOP 1  * FROM SS_MA_CUENTAS WHERE LTRIM(RTRIM(Codigo)) ='1.01'");

    RecordingConnection& ora = grabadora(oracle());
    db.gEsAdmin = true;
    db.ExisteEnTabla("MA_CUENTAS", "1.01");
    EXPECT_EQ(ora.calls.last(), "Abrir SELECT * FROM MA_CUENTAS WHERE (LTRIM(RTRIM(Codigo)) ='1.01') AND ROWNUM <= 1");
    // The caller's recordset is opened in Oracle's dialect too: TOP means nothing there.
    ado::Recordset rs;
    db.ExisteEnTabla("MA_CUENTAS", "1.01", "Codigo", &rs);
    EXPECT_EQ(ora.calls.last(), "Abrir SELECT * FROM MA_CUENTAS WHERE (LTRIM(RTRIM(Codigo)) ='1.01') AND ROWNUM <= 1");
}

// A caller's recordset opened for update keeps its keyset cursor and optimistic lock through
// ExisteEnTablaST; ExisteEnTabla reopens the same recordset forward-only and read-only.
TEST_F(Consultas, ElRecordsetDelLlamadorQuedaAbiertoConSuCursorCuandoNoEsSoloLectura) {
    RecordingConnection& cnn = grabadora();
    cnn.resultados.push_back({"MA_CUENTAS", {{{"Codigo", ado::adVarWChar, 20}}, {{QString("1.01")}}}});
    ado::Recordset rs;
    rs.SetCursorType(ado::adOpenKeyset);
    rs.SetLockType(ado::adLockOptimistic);
    EXPECT_TRUE(db.ExisteEnTablaST("MA_CUENTAS", "1.01", "Codigo", &rs));
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.CursorType(), ado::adOpenKeyset);
    EXPECT_EQ(rs.LockType(), ado::adLockOptimistic);
    EXPECT_TRUE(db.ExisteEnTabla("MA_CUENTAS", "1.01", "Codigo", &rs));  // closes and reopens it read-only
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.CursorType(), ado::adOpenForwardOnly);
    EXPECT_EQ(rs.LockType(), ado::adLockReadOnly);
}

// The ST variant sends the value untrimmed with quotes doubled and no row limit, so on Oracle too
// there is no ROWNUM; a condition still replaces the key test.
TEST_F(Consultas, ExisteEnTablaSTNoRecortaNiReescribe) {
    struct Caso {
        QString valor;
        int tipo;
        QString condicion, enviada;
    };
    const Caso casos[] = {
        {" 1.01 ", 8, "", "SELECT * FROM MA_CUENTAS WHERE Codigo =' 1.01 '"},
        {"D'Ángelo", 8, "", "SELECT * FROM MA_CUENTAS WHERE Codigo ='D''Ángelo'"},
        {"12", 3, "", "SELECT * FROM MA_CUENTAS WHERE Codigo = 12"},
        {"x", 8, "A=1", "SELECT * FROM MA_CUENTAS WHERE A=1"},
    };
    db.gEsAdmin = false;
    for (const Caso& c : casos) {
        RecordingConnection& cnn = grabadora(oracle());
        db.ExisteEnTablaST("MA_CUENTAS", c.valor, "Codigo", nullptr, c.tipo, c.condicion);
        EXPECT_EQ(cnn.calls.last(), "Abrir " + c.enviada);
    }
}

// The recorta flag switches trimming on both sides. Dates are trimmed and wrapped in #, a
// condition is appended with AND and a blank condition is dropped. With no row the result is "".
TEST_F(Consultas, DatosTablaArmaLaConsultaDeCadaTipo) {
    struct Caso {
        QString valor;
        int tipo;
        QString condicion;
        bool recorta;
        QString enviada;
    };
    const Caso casos[] = {
        {" juan ", 8, "", true, "SELECT TOP 1 * FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) ='juan' "},
        {"o'neil", 8, "", true, "SELECT TOP 1 * FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) ='o''neil' "},
        {" juan ", 8, "", false, "SELECT TOP 1 * FROM ta_usuarios WHERE nombre =' juan ' "},
        {" 31/12/2025 ", 7, "", true, "SELECT TOP 1 * FROM ta_usuarios WHERE nombre = #31/12/2025# "},
        {"12", 3, "", true, "SELECT TOP 1 * FROM ta_usuarios WHERE nombre = 12"},
        {"juan", 8, "activo=1", true, "SELECT TOP 1 * FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) ='juan'  AND activo=1"},
        {"juan", 8, "  ", true, "SELECT TOP 1 * FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) ='juan' "},
    };
    db.gEsAdmin = true;
    for (const Caso& c : casos) {
        RecordingConnection& cnn = grabadora();
        EXPECT_EQ(db.DatosTabla("ta_usuarios", c.valor, "Administrador", "nombre", c.tipo, c.condicion, c.recorta), "");
        EXPECT_EQ(cnn.calls.last(), "Abrir " + c.enviada);
    }
}

TEST_F(Consultas, UnFalloPreguntaAbortarReintentarIgnorar) {
    // Both final answers are tried. The first execution fails, Retry runs the query again and
    // finds the row; in the second part every execution fails and the single answer makes the
    // lookup return false.
    for (int respuesta : {suite::vbAbort, suite::vbIgnore}) {
        ui.shown.clear();
        RecordingConnection& cnn = grabadora();
        int intentos = 0;
        cnn.alEjecutar = [&](const QString&) {
            if (++intentos == 1) throw cnn.falla({"42S02", ado::hrNoSuchTable, "Invalid object name 'X'.", 208, "P"});
        };
        cnn.resultados.push_back({"FROM X", {{{"Codigo", ado::adVarWChar, 20}}, {{QString("A")}}}});
        ui.messageAnswers = {suite::vbRetry, respuesta};
        EXPECT_TRUE(db.ExisteEnTabla("X", "A"));  // the retry found the row
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.messages()[0].text, "Invalid object name 'X'.");
        EXPECT_EQ(ui.messages()[0].title, "Aviso al Operador");
        EXPECT_EQ(ui.messages()[0].style, suite::vbAbortRetryIgnore + suite::vbCritical);

        cnn.alEjecutar = [&](const QString&) { throw cnn.falla({"42S02", ado::hrNoSuchTable, "Invalid object name 'X'.", 208, "P"}); };
        ui.messageAnswers = {respuesta};
        EXPECT_FALSE(db.ExisteEnTablaST("X", "A"));
    }
}

// AddField writes ALTER TABLE under dbo. A not-null column with a default gets a constraint named
// DF_<table>_<field>, and a nullable one with no default ends in "Null ".
TEST_F(Consultas, AddFieldYVerCampoDB) {
    RecordingConnection& cnn = grabadora();
    db.AddField("MV_ASIENTOS", "TRANSMISION", "int", false, QString("0"));
    EXPECT_EQ(cnn.calls.last(),
              "Execute ALTER TABLE dbo.MV_ASIENTOS ADD TRANSMISION int Not Null  CONSTRAINT DF_MV_ASIENTOS_TRANSMISION "
              "DEFAULT (0)");
    db.AddField("T", "C", "varchar(20)", true);
    EXPECT_EQ(cnn.calls.last(), "Execute ALTER TABLE dbo.T ADD C varchar(20) Null ");

    cnn.calls.clear();
    cnn.tablas = {"MV_ASIENTOS"};
    cnn.columnas = {"FECHA", "TRANSMISION"};
    db.gDBName = "CONTA";
    // VerCampoDB returns true for a missing table without altering it. A column already present
    // matches regardless of case and trailing space, so no ALTER is sent.
    EXPECT_TRUE(db.VerCampoDB("NOEXISTE", "X", true, "int"));
    EXPECT_TRUE(db.VerCampoDB("mv_asientos", "transmision ", true, "int"));
    EXPECT_TRUE(cnn.calls.filter("Execute").isEmpty());
    // With the third argument false a missing column is only reported and nothing is added.
    EXPECT_TRUE(db.VerCampoDB("MV_ASIENTOS", "NUEVO", false, "int"));
    EXPECT_TRUE(cnn.calls.filter("Execute").isEmpty());
    EXPECT_TRUE(cnn.calls.contains("Esquema 4 CONTA||MV_ASIENTOS|"));
    // With the third argument true the column is added, and the fifth argument true makes it
    // nullable.
    EXPECT_TRUE(db.VerCampoDB("MV_ASIENTOS", "NUEVO", true, "int", true));
    EXPECT_EQ(cnn.calls.last(), "Execute ALTER TABLE dbo.MV_ASIENTOS ADD NUEVO int Null ");
}

TEST_F(Consultas, ExisteCampoDBEnOracleNoPregunta) {
    RecordingConnection& cnn = grabadora(oracle());
    db.gProveedor = "OraOLEDB.Oracle.1";
    // With the Oracle provider ExisteCampoDB answers true without any schema query.
    EXPECT_TRUE(db.ExisteCampoDB("MA_CUENTAS", "NO_EXISTE"));
    EXPECT_TRUE(cnn.calls.filter("Esquema").isEmpty());
}

// A schema failure goes to the error dialog. Retry repeats the query, giving two schema calls, and
// Abort ends with false; each answer is appended to KVERR.LOG in the test folder.
TEST_F(Consultas, FalloDelEsquemaVaAlTratamientoDeErroresYSeAnota) {
    RecordingConnection& cnn = grabadora();
    cnn.alEjecutar = [](const QString&) {
        throw ado::AdoError(3265, "Item cannot be found in the collection.", "ADODB.Recordset");
    };
    ui.messageAnswers = {suite::vbRetry, suite::vbAbort};
    EXPECT_FALSE(db.ExisteTablaDB("MA_CUENTAS"));
    EXPECT_EQ(cnn.calls.filter("Esquema").size(), 2);
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].title, "ADODB.Recordset - VerificaCampos Aviso al operador!!! ");
    QFile log(carpeta.filePath("KVERR.LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is compared as raw bytes; each line ends in \r before the \n used to split it.
    const QList<QByteArray> lineas = log.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 3);  // two lines and the empty rest
    EXPECT_TRUE(lineas[0].endsWith("Respondi\xf3 : Reintentar\r"));
    EXPECT_TRUE(lineas[1].endsWith("Respondi\xf3 : Abortar\r"));
}

// The same lookups on a SQLite file through each driver.
class ConsultasSqlite : public DbPrueba, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The data holds a code with a trailing space, a name with a quote, a NULL in TRANSMISION
        // and an empty table, so trimming, escaping, NULL and empty cases all have rows to hit.
        fixture.exec({"CREATE TABLE MA_CUENTAS (Codigo VARCHAR(20) PRIMARY KEY, Nombre VARCHAR(60), TRANSMISION INT)",
                      "INSERT INTO MA_CUENTAS VALUES ('1.01', 'Caja', 7)",
                      "INSERT INTO MA_CUENTAS VALUES ('1.02 ', 'Bancos', 9)",
                      "INSERT INTO MA_CUENTAS VALUES ('O''Brien', 'Cliente O''Brien', NULL)",
                      "CREATE TABLE VACIA (N INT)"});
        db.gEsAdmin = true;
        db.OpenServerADODB(false, 3, GetParam() ? fixture.odbcConnString() : fixture.sqliteConnString(), false, true);
        ASSERT_EQ(db.gCnn().State(), 1);
        db.gDBName = fixture.path();
    }
    testsupport::TempDb fixture;
};

TEST_P(ConsultasSqlite, ExistenciaYDatosDeUnaFila) {
    EXPECT_TRUE(db.ExisteEnTabla("MA_CUENTAS", " 1.01 "));
    EXPECT_TRUE(db.ExisteEnTabla("MA_CUENTAS", "1.02"));  // both sides trimmed
    EXPECT_FALSE(db.ExisteEnTabla("MA_CUENTAS", "9.99"));
    EXPECT_TRUE(db.ExisteEnTabla("MA_CUENTAS", "O'Brien"));
    // Doubling the quotes keeps this whole text as one literal, so no row matches.
    EXPECT_FALSE(db.ExisteEnTabla("MA_CUENTAS", "x' OR '1'='1"));
    EXPECT_TRUE(db.ExisteEnTablaST("MA_CUENTAS", "1.01"));
    EXPECT_FALSE(db.ExisteEnTablaST("MA_CUENTAS", "1.02"));  // no trimming here
    EXPECT_TRUE(db.ExisteEnTabla("MA_CUENTAS", "7", "TRANSMISION", nullptr, 3));
    // An empty value with a condition lets the condition alone decide; the row with TRANSMISION 9
    // satisfies it.
    EXPECT_TRUE(db.ExisteEnTabla("MA_CUENTAS", "", "", nullptr, 8, "TRANSMISION > 8"));

    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", "1.01", "Nombre"), "Caja");
    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", "O'Brien", "Nombre"), "Cliente O'Brien");
    // A NULL column comes back as "".
    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", "O'Brien", "TRANSMISION"), "");
    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", "9.99", "Nombre"), "");
    // Looking up by the integer column (TRANSMISION = 9) returns the code with its trailing space
    // kept.
    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", "9", "Codigo", "TRANSMISION", 3), "1.02 ");
    // The condition is joined with AND, and no row has TRANSMISION 0, so the result is "".
    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", "1.01", "Nombre", "Codigo", 8, "TRANSMISION = 0"), "");
    EXPECT_TRUE(ui.shown.empty());
}

TEST_P(ConsultasSqlite, MaximosYMinimos) {
    // Over 7, 9 and NULL the maximum is 9. The condition narrows it to 1.01's 7, and MIN skips the
    // NULL, giving 7.
    EXPECT_EQ(db.BuscaMaximo("MA_CUENTAS", "TRANSMISION").toDouble(), 9);
    EXPECT_EQ(db.BuscaMaximo("MA_CUENTAS", "TRANSMISION", {}, QString(" Codigo = '1.01' ")).toDouble(), 7);
    EXPECT_EQ(db.BuscaMinimo("MA_CUENTAS", "TRANSMISION").toDouble(), 7);
    EXPECT_EQ(db.BuscaUltimoCodigo("MA_CUENTAS", "TRANSMISION", 8, "TRANSMISION < 9").toDouble(), 7);
    // An empty table gives a valid 0 rather than a null variant, while a missing table throws
    // AdoError to the caller.
    const QVariant vacio = db.BuscaMaximo("VACIA", "N");
    EXPECT_TRUE(vacio.isValid());
    EXPECT_EQ(vacio.toDouble(), 0);
    EXPECT_THROW(db.BuscaMinimo("NOEXISTE", "N"), ado::AdoError);
}

TEST_P(ConsultasSqlite, EsquemaYColumnaNueva) {
    // Table names match regardless of case and trailing space.
    EXPECT_TRUE(db.ExisteTablaDB("ma_cuentas "));
    EXPECT_FALSE(db.ExisteTablaDB("NOEXISTE"));
    EXPECT_TRUE(db.ExisteCampoDB("MA_CUENTAS", "nombre"));
    EXPECT_FALSE(db.ExisteCampoDB("MA_CUENTAS", "NUEVO"));
    // The added column gets default 0, so existing rows read back 0.
    EXPECT_TRUE(db.VerCampoDB("MA_CUENTAS", "NUEVO", true, "int", false, QString("0")));
    EXPECT_TRUE(db.ExisteCampoDB("MA_CUENTAS", "NUEVO"));
    EXPECT_EQ(fixture.scalar("SELECT NUEVO FROM MA_CUENTAS WHERE Codigo = '1.01'"), "0");
    EXPECT_TRUE(db.VerCampoDB("NOEXISTE", "X", true, "int"));
    EXPECT_TRUE(ui.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, ConsultasSqlite, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Odbc" : "Sqlite"; });
