// Opening the connection: the strings built from the fields, the access
// dialog step, the administrator check, and the recovery from failed opens.
#include "DbPrueba.h"
#include "support/TempDb.h"

#include <QFileInfo>
#include <QTemporaryDir>

using Conexion = DbPrueba;

// Each case starts from a fresh closed recording connection and builds the string from the fields.
// SQL Server gets "Database =" with its space, plus gExtended at the end. A server starting with
// "#" means Oracle: Data Source is the database name and gExtended is not appended. The provider
// set beforehand is replaced by the one the built string implies, as case 2 (Oracle to SQLOLEDB)
// and case 4 (SQLOLEDB to Oracle) show.
TEST_F(Conexion, CadenasArmadasDesdeLosCampos) {
    // The provider follows the string that is opened: whoever reads it
    // afterwards must not take one platform for the other.
    struct Caso {
        QString servidor, base, usuario, password, extendido, proveedor, cadena, proveedorFinal;
    };
    const QString ora = "OraOLEDB.Oracle.1";
    const Caso casos[] = {
        {"SRV", "CONTA", "sa", "", "", "", "PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=sa;Pwd=;", "SQLOLEDB"},
        {"SRV", "CONTA", "sa", "x", "App=Cendral;", ora,
         "PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=sa;Pwd=x;App=Cendral;", "SQLOLEDB"},
        {"#", "ORCL", "conta", "clave", "App=X;", "", "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=conta;Password=clave;", ora},
        {"#ORA1", "ORCL", "conta", "", "", "SQLOLEDB", "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=conta;Password=;", ora},
    };
    for (const Caso& c : casos) {
        RecordingConnection& cnn = grabadoraCerrada();
        db.gServidor = c.servidor;
        db.gDBName = c.base;
        db.gUsuario = c.usuario;
        db.gUserPassWord = c.password;
        db.gExtended = c.extendido;
        db.gProveedor = c.proveedor;
        db.gEsAdmin = false;
        // No dialog, cursor location 3, an empty string so that one is built, and false as the
        // fourth argument. With false, gEsAdmin ends true.
        db.OpenServerADODB(false, 3, "", false);
        EXPECT_EQ(db.gConnString, c.cadena);
        EXPECT_EQ(cnn.calls, QStringList{"Open " + c.cadena});
        // The cursor location comes from the second argument.
        EXPECT_EQ(cnn.CursorLocation(), 3);
        EXPECT_TRUE(db.gOpenFlag);
        EXPECT_TRUE(db.gEsAdmin);  // no check asked for
        EXPECT_EQ(db.gProveedor, c.proveedorFinal);
    }
    EXPECT_TRUE(ui.shown.empty());
}

// A given string is opened as written. Only when the dialog is asked for is the string rebuilt
// from the dialog's fields. Here only the server changes, to OTRO, and the other fields are empty.
TEST_F(Conexion, UnaCadenaDadaSeUsaTalCualSalvoQueSePidaElDialogo) {
    RecordingConnection& cnn = grabadoraCerrada();
    int dialogos = 0;
    db.pedirAcceso = [&](DatosAcceso& d) {
        ++dialogos;
        d.servidor = "OTRO";
        return true;
    };
    db.OpenServerADODB(false, 2, "DRIVER={SQL Server};SERVER=X;", false);
    EXPECT_EQ(cnn.calls.last(), "Open DRIVER={SQL Server};SERVER=X;");
    EXPECT_EQ(cnn.CursorLocation(), 2);
    EXPECT_EQ(dialogos, 0);

    db.OpenServerADODB(true, 3, "DRIVER={SQL Server};SERVER=X;", false);
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(db.gConnString, "PROVIDER=SQLOLEDB;Server=OTRO;Database =;UId=;Pwd=;");
    // The connection was open: it is closed once and opened again.
    EXPECT_EQ(cnn.calls.mid(1), QStringList({"Close", "Open PROVIDER=SQLOLEDB;Server=OTRO;Database =;UId=;Pwd=;"}));
}

// The dialog receives the current fields and always starts on platform 0, even when the provider
// was Oracle. Answering platform 1 stores the server with a "#" prefix, ORCL becoming #ORCL, and
// the Data Source comes from the database name.
TEST_F(Conexion, ElDialogoElijeLaPlataformaYCancelarloNoAbreNada) {
    RecordingConnection& cnn = grabadoraCerrada();
    DatosAcceso visto;
    DatosAcceso respuesta{"ORCL", "BASE", "u", "p", 1};
    bool acepta = true;
    db.pedirAcceso = [&](DatosAcceso& d) {
        visto = d;
        if (acepta) d = respuesta;
        return acepta;
    };
    db.gServidor = "SRV";
    db.gDBName = "CONTA";
    db.gUsuario = "sa";
    db.gUserPassWord = "pw";
    db.gProveedor = "OraOLEDB.Oracle.1";
    db.OpenServerADODB(true, 3, "", false);
    EXPECT_EQ(visto.servidor, "SRV");
    EXPECT_EQ(visto.dbName, "CONTA");
    EXPECT_EQ(visto.usuario, "sa");
    EXPECT_EQ(visto.password, "pw");
    EXPECT_EQ(visto.plataforma, 0);  // always offered as SQL Server
    EXPECT_EQ(db.gServidor, "#ORCL");
    EXPECT_EQ(db.gProveedor, "OraOLEDB.Oracle.1");
    EXPECT_EQ(db.gConnString, "Provider=OraOLEDB.Oracle.1;Data Source=BASE;User Id=u;Password=p;");
    EXPECT_TRUE(db.gOpenFlag);

    // A server already typed with "#" is not prefixed again, and the user name is kept untrimmed.
    respuesta = {"#ORCL", "BASE", " u ", "p", 1};
    db.OpenServerADODB(true, 3, "", false);
    EXPECT_EQ(db.gServidor, "#ORCL");
    EXPECT_EQ(db.gUsuario, " u ");  // as typed

    // Platform 0 switches the provider back to SQLOLEDB.
    respuesta = {"SRV2", "CONTA", "sa", "", 0};
    db.OpenServerADODB(true, 3, "", false);
    EXPECT_EQ(db.gProveedor, "SQLOLEDB");

    cnn.calls.clear();
    acepta = false;
    // Cancelling opens nothing, records no connection call, clears the open flag and shows no
    // message.
    db.OpenServerADODB(true);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_TRUE(cnn.calls.isEmpty());
    EXPECT_TRUE(ui.shown.empty());
}

// First case: a provider error with the fifth argument false fails silently and leaves the flag
// false. Second case: the errors collection is cleared and a plain AdoError is thrown with the
// fifth argument true. That shows one OK-only message with no title and the password masked as
// "Pwd=****;".
TEST_F(Conexion, FallosSilenciososYSinErroresDelProveedor) {
    RecordingConnection& cnn = grabadoraCerrada();
    cnn.alAbrir = [&](const QString&) { throw cnn.falla({"08001", ado::hrUnspecified, "no responde", 17, "P"}); };
    db.OpenServerADODB(false, 3, "X=1;", true, false);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_TRUE(ui.shown.empty());

    // Clearing the first failure's errors sends the second one down the path for errors that are
    // not from the provider.
    cnn.GetErrors().Clear();
    cnn.alAbrir = [](const QString&) { throw ado::AdoError(13, "Type mismatch; Pwd=abc;"); };
    db.OpenServerADODB(false, 3, "X=1;", true, true);
    EXPECT_TRUE(db.gOpenFlag);  // left true on this path
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, "Type mismatch; Pwd=****;");
    EXPECT_EQ(ui.messages()[0].title, "");
    EXPECT_EQ(ui.messages()[0].style, suite::vbOKOnly);
}

// The first open fails with login error 28000 and the user answers Yes. The dialog supplies a new
// password, and the second open succeeds. The single question starts with a plain explanation
// naming the user, then lists the SQL state, number, description and native code, separated by
// "\r", with the password masked. The errors collection ends empty.
TEST_F(Conexion, ConErroresDelProveedorPreguntaYSiReintentaConElDialogo) {
    RecordingConnection& cnn = grabadoraCerrada();
    int aperturas = 0;
    cnn.alAbrir = [&](const QString&) {
        // Only the first open throws, so the retry succeeds.
        if (++aperturas == 1)
            throw cnn.falla({"28000", -2147217843, "Login failed for user 'sa'. (Pwd=secreta;)", 18456, "P"});
    };
    int dialogos = 0;
    db.pedirAcceso = [&](DatosAcceso& d) {
        ++dialogos;
        d.password = "buena";
        return true;
    };
    db.gServidor = "SRV";
    db.gDBName = "CONTA";
    db.gUsuario = "sa";
    db.gUserPassWord = "secreta";
    ui.messageAnswers = {suite::vbYes};
    db.OpenServerADODB(false, 3, "", false);
    const auto mensajes = ui.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    const auto& m = mensajes[0];
    EXPECT_EQ(m.text, QString("El servidor rechazó el usuario «sa» o su contraseña.\r"
                              " Estado de Sql: 28000\rNumero de Error: -2147217843\rDescripcion: Login failed for user 'sa'. "
                              "(Pwd=****;)\rCodigo Nativo: 18456\r - Desea Intentarlo Nuevamente??? "));
    EXPECT_EQ(m.title, " Error de Conexion a Base de Datos");
    EXPECT_EQ(m.style, suite::vbYesNo + suite::vbCritical);
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(cnn.GetErrors().Count(), 0);
    EXPECT_EQ(cnn.calls.last(), "Open PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=sa;Pwd=buena;");
    EXPECT_EQ(cnn.State(), 1);
    EXPECT_TRUE(db.gOpenFlag);
}

// A file like the demo database: who is an administrator is read from ta_usuarios.
class Administrador : public DbPrueba, public ::testing::WithParamInterface<bool> {
protected:
    // The stored values probe the admin rule: '1', ' 1' and '1.0' count as administrator; '0', '',
    // NULL and '2' do not. The name 'decimal  ' is stored with trailing spaces, and 'o''neil'
    // holds a quote.
    void SetUp() override {
        fixture.exec({"CREATE TABLE TA_USUARIOS (nombre VARCHAR(30), Administrador VARCHAR(5))",
                      "INSERT INTO TA_USUARIOS VALUES ('uno', '1')", "INSERT INTO TA_USUARIOS VALUES ('blanco', ' 1')",
                      "INSERT INTO TA_USUARIOS VALUES ('decimal  ', '1.0')", "INSERT INTO TA_USUARIOS VALUES ('cero', '0')",
                      "INSERT INTO TA_USUARIOS VALUES ('vacio', '')", "INSERT INTO TA_USUARIOS VALUES ('nulo', NULL)",
                      "INSERT INTO TA_USUARIOS VALUES ('dos', '2')", "INSERT INTO TA_USUARIOS VALUES ('o''neil', '1')"});
    }
    // The parameter chooses the path. True passes the fixture's ODBC string. False builds a
    // SQLOLEDB string with server "sqlite" and the file as database.
    void abrir(const QString& usuario) {
        db.gServidor = "sqlite";
        db.gDBName = fixture.path();
        db.gUsuario = usuario;
        db.OpenServerADODB(false, 3, GetParam() ? fixture.odbcConnString() : QString());
    }
    testsupport::TempDb fixture;
};

// Names match trimmed, as " uno " and 'decimal  ' show. A quote in the name still finds its row,
// and an unknown user is not an administrator.
TEST_P(Administrador, SeDecideConLaColumnaAdministrador) {
    const std::pair<QString, bool> casos[] = {
        {"uno", true},   {" uno ", true}, {"blanco", true},     {"decimal", true},  {"cero", false},
        {"vacio", false}, {"nulo", false}, {"dos", false},      {"nadie", false},   {"o'neil", true},
    };
    for (const auto& [usuario, admin] : casos) {
        SCOPED_TRACE(usuario.toStdString());
        // gEsAdmin starts as the opposite of the expected value, so each case proves the open
        // actually wrote it.
        db.gEsAdmin = !admin;
        abrir(usuario);
        EXPECT_TRUE(db.gOpenFlag);
        EXPECT_EQ(db.gCnn().State(), 1);
        EXPECT_EQ(db.gEsAdmin, admin);
    }
    // Only the built-string run has a predictable gConnString. The last case, o'neil, is the one
    // left, with the quote untouched.
    if (!GetParam()) {
        EXPECT_EQ(db.gConnString, "PROVIDER=SQLOLEDB;Server=sqlite;Database =" + fixture.path() + ";UId=o'neil;Pwd=;");
    }
    EXPECT_TRUE(ui.shown.empty());
}

// Without the users' table, the previous value is kept whether it was true or false. The same
// holds when gDBName is empty and a SQLite string is given.
TEST_P(Administrador, SinTablaDeUsuariosOSinBaseElValorSeConserva) {
    fixture.exec({"DROP TABLE TA_USUARIOS"});
    for (bool previo : {true, false}) {
        db.gEsAdmin = previo;
        abrir("uno");
        EXPECT_EQ(db.gEsAdmin, previo);
    }
    db.gDBName = "";
    db.gEsAdmin = false;
    db.OpenServerADODB(false, 3, fixture.sqliteConnString());
    EXPECT_FALSE(db.gEsAdmin);
    EXPECT_TRUE(ui.shown.empty());
}

// A BIT column with 1 and 0 decides the same way as the text values.
TEST_P(Administrador, UnaColumnaDeTipoBitTambienSirve) {
    fixture.exec({"DROP TABLE TA_USUARIOS", "CREATE TABLE TA_USUARIOS (nombre VARCHAR(30), Administrador BIT)",
                  "INSERT INTO TA_USUARIOS VALUES ('si', 1)", "INSERT INTO TA_USUARIOS VALUES ('no', 0)"});
    abrir("si");
    EXPECT_TRUE(db.gEsAdmin);
    abrir("no");
    EXPECT_FALSE(db.gEsAdmin);
}

// Names the two instances Odbc and Sqlite.
INSTANTIATE_TEST_SUITE_P(Drivers, Administrador, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Odbc" : "Sqlite"; });

// A SQL Server that does not answer: FreeTDS against a closed local port.
class ServidorMudo : public DbPrueba {
protected:
    ServidorMudo() {
        db.gServidor = "127.0.0.1,1";
        db.gDBName = "X";
        db.gUsuario = "sa";
        db.gUserPassWord = "Secreta9";
        db.pedirAcceso = [this](DatosAcceso&) {
            ++dialogos;
            return aceptaDialogo;
        };
    }
    // The question is six "\r"-separated lines with no "\n": a plain first line naming server and
    // database, the engine's four codes, then the retry prompt. The password must not appear
    // anywhere in it.
    void verificarPregunta(const suite::Shown& m) {
        EXPECT_EQ(m.title, " Error de Conexion a Base de Datos");
        EXPECT_EQ(m.style, suite::vbYesNo + suite::vbCritical);
        EXPECT_FALSE(m.text.contains('\n'));
        const QStringList lineas = m.text.split('\r');
        // What to check first, then the engine's codes.
        ASSERT_EQ(lineas.size(), 6);
        EXPECT_TRUE(lineas[0].startsWith("No se pudo conectar con el servidor «127.0.0.1,1» (base de datos «X»)")) << lineas[0].toStdString();
        EXPECT_TRUE(lineas[1].startsWith(" Estado de Sql: "));
        EXPECT_TRUE(lineas[2].startsWith("Numero de Error: "));
        EXPECT_TRUE(lineas[3].startsWith("Descripcion: "));
        EXPECT_TRUE(lineas[4].startsWith("Codigo Nativo: "));
        EXPECT_EQ(lineas[5], " - Desea Intentarlo Nuevamente??? ");
        EXPECT_FALSE(m.text.contains("Secreta9"));
    }
    int dialogos = 0;
    bool aceptaDialogo = false;
};

// Answering No ends the attempt: no dialog, the flag false, and exactly one question.
TEST_F(ServidorMudo, RespuestaNoDejaLaBanderaEnFalso) {
    ui.messageAnswers = {suite::vbNo};
    db.OpenServerADODB();
    EXPECT_EQ(db.gConnString, "PROVIDER=SQLOLEDB;Server=127.0.0.1,1;Database =X;UId=sa;Pwd=Secreta9;");
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_EQ(dialogos, 0);
    ASSERT_EQ(ui.messages().size(), 1u);
    verificarPregunta(ui.messages()[0]);
}

// Answering Yes reopens the dialog, and after the accepted dialog the open fails again and a
// second question appears. That one is answered No.
TEST_F(ServidorMudo, RespuestaSiMuestraElDialogoYReintenta) {
    // Yes: the dialog comes back; accepted, the open is tried again and fails
    // again; the second question is answered No.
    aceptaDialogo = true;
    ui.messageAnswers = {suite::vbYes, suite::vbNo};
    db.OpenServerADODB();
    EXPECT_EQ(dialogos, 1);
    ASSERT_EQ(ui.messages().size(), 2u);
    verificarPregunta(ui.messages()[1]);
    EXPECT_FALSE(db.gOpenFlag);

    // Yes and then cancelling the dialog ends it, with nothing more shown.
    ui.shown.clear();
    aceptaDialogo = false;
    ui.messageAnswers = {suite::vbYes};
    db.OpenServerADODB();
    EXPECT_EQ(dialogos, 2);
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn().State(), 0);
}

// Started with "@Server=#...", the string is Oracle's before the provider is
// known: the provider, and every dialect decision, follow the string.
TEST_F(Conexion, UnaCadenaOracleDadaHaceOracleAlProveedor) {
    // The server "ORCL1" has no "#", yet the given Oracle string alone sets the provider,
    // isOracle() and the SQL dialect.
    RecordingConnection& cnn = grabadoraCerrada();
    db.gProveedor.clear();
    db.gServidor = "ORCL1";
    db.OpenServerADODB(false, 3, oracle(), false);
    EXPECT_EQ(cnn.calls, QStringList{"Open " + oracle()});
    EXPECT_EQ(db.gProveedor, "OraOLEDB.Oracle.1");
    EXPECT_TRUE(db.isOracle());
    EXPECT_EQ(db.dialecto(), DialectoSql::Oracle);
}

// A user without a server picks a database file in the dialog; a file that
// is not there is named first in the failure's question.
TEST_F(Conexion, ElDialogoAbreUnArchivoSqliteYSuFaltaSeNombraPrimero) {
    // The dialog picks the SQLite platform with no server and a file that does not exist. The
    // first dialog is accepted; the retry's dialog is cancelled.
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString falta = carpeta.filePath("no-esta.db");
    std::vector<DatosAcceso> vistos;
    int dialogos = 0;
    db.pedirAcceso = [&](DatosAcceso& d) {
        vistos.push_back(d);
        ++dialogos;
        d = {"", falta, "admin", "", kPlataformaSqlite};
        return dialogos == 1;  // the retry's dialog is cancelled
    };
    db.gServidor = "SRV";
    ui.messageAnswers = {suite::vbYes};
    db.OpenServerADODB(true, 3, "", false);
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos[0].plataforma, 0);
    // SQLite is stored as the server name "sqlite" with the SQLOLEDB provider, and the file goes
    // in the database field.
    EXPECT_EQ(db.gServidor, "sqlite");
    EXPECT_EQ(db.gProveedor, "SQLOLEDB");
    EXPECT_EQ(db.gConnString, "PROVIDER=SQLOLEDB;Server=sqlite;Database =" + falta + ";UId=admin;Pwd=;");
    const auto mensajes = ui.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    // The missing file is named before the engine's codes.
    EXPECT_TRUE(mensajes[0].text.startsWith("No se encuentra el archivo de base de datos '" + falta + "'.\r Estado de Sql: "))
        << mensajes[0].text.toStdString();
    // The retry offers the file again, as the local choice.
    EXPECT_EQ(vistos[1].plataforma, kPlataformaSqlite);
    EXPECT_EQ(vistos[1].dbName, falta);
    EXPECT_FALSE(db.gOpenFlag);
    // The failed open must not create the file.
    EXPECT_FALSE(QFileInfo::exists(falta));
}
