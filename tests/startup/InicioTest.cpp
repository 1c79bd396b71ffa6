// Start-up: the parameter string, the connection fields and the definitions file.
#include "ConexionFalsa.h"
#include "startup/Inicio.h"
#include "startup/MascaraConsulta.h"
#include "startup/Sesion.h"
#include "suitelib/ScriptedInteraction.h"
#include "support/TempDb.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One lookup: the parameter string, the key asked for, and the value LeerParametro must return.
struct CasoParametro {
    const char* cadena;
    const char* clave;
    const char* valor;
};

// Keys match without regard to case, blanks around "=" and around the value are dropped, and a
// missing key or an empty string gives "". A key matches only as a whole, so "@Usuario" is not
// found inside "@UsuarioLogeado". In "@Password==a=b;" the first "=" ends the key and the value is
// "=a=b".
TEST(LeerParametro, FindsKeysAnywhereIgnoringCaseAndBlanks) {
    const CasoParametro casos[] = {
        {"@Server=SRV01; @DbName=CONTA; @Usuario=juan; @Password=secreto", "@Server", "SRV01"},
        {"@Server=SRV01; @DbName=CONTA; @Usuario=juan; @Password=secreto", "@DbName", "CONTA"},
        {"@Server=SRV01; @DbName=CONTA; @Usuario=juan; @Password=secreto", "@Usuario", "juan"},
        // The last item needs no ";".
        {"@Server=SRV01; @DbName=CONTA; @Usuario=juan; @Password=secreto", "@Password", "secreto"},
        {"@server=srv; @DBNAME=conta;", "@Server", "srv"},
        {"@server=srv; @DBNAME=conta;", "@DbName", "conta"},
        {"@DbName= CONTA ;", "@DbName", "CONTA"},
        {"@Server=SRV01;", "@DbName", ""},
        {"", "@Server", ""},
        {"@DbName = CONTA ;", "@DbName", "CONTA"},
        // Only the "=" after the key separates; the value keeps every other character.
        {"@Server=sqlite;@DbName=datos/x=y.db", "@DbName", "datos/x=y.db"},
        {"@Password=a=b; @Usuario=juan", "@Password", "a=b"},
        {"@Password==a=b;", "@Password", "=a=b"},
        {"@DbName=Mis Datos/conta 2026.db ;", "@DbName", "Mis Datos/conta 2026.db"},
        {"@DbName=;@Server=x", "@DbName", ""},
        // A key is never the start of a longer one.
        {"@UsuarioLogeado=pepe; @Usuario=juan;", "@Usuario", "juan"},
        {"@UsuarioLogeado=pepe;", "@Usuario", ""},
        {"@UsuarioLogeado=pepe; @Usuario=juan;", "@UsuarioLogeado", "pepe"},
        {"@Menu=1;@IdAcceso=42;@Caja=3", "@IdAcceso", "42"},
    };
    for (const CasoParametro& c : casos) {
        EXPECT_EQ(LeerParametro(QString::fromUtf8(c.cadena), QString::fromUtf8(c.clave)), QString::fromUtf8(c.valor))
            << c.cadena << " / " << c.clave;
    }
}

// A leading part up to the first slash and a trailing ":port" are dropped, so "tcp/SRV01:1433"
// gives "SRV01" and "a/b/c:1" gives "b/c". A string starting with "pg:" in any case is only
// trimmed.
TEST(NombreServidor, KeepsTheHostPart) {
    const std::pair<const char*, const char*> casos[] = {
        {"tcp/SRV01:1433", "SRV01"}, {"SRV01:1433", "SRV01"}, {"SRV01", "SRV01"},
        {"np/SRV02", "SRV02"},       {"", ""},                 {"a/b/c:1", "b/c"},
        // A PostgreSQL server keeps its prefix, host and port.
        {"pg:db.local:5433", "pg:db.local:5433"}, {" PG:localhost ", "PG:localhost"},
    };
    for (const auto& [entrada, salida] : casos)
        EXPECT_EQ(NombreServidor(QString::fromUtf8(entrada)), QString::fromUtf8(salida)) << entrada;
}

// Start-up against a connection that records what it was asked to open.
struct Arranque {
    suite::ScriptedInteraction ui;
    QTemporaryDir carpeta;
    Sesion sesion{ui};
    // Non-owning: the fake connection is owned by the session's database once moved in below, and
    // cnn only watches it.
    ConexionFalsa* cnn = nullptr;
    QString conexion;

    Arranque() {
        sesion.carpetaPrograma = carpeta.path();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        auto c = std::make_unique<ConexionFalsa>();
        cnn = c.get();
        sesion.db().setConnection(std::move(c));
        // The access dialog is replaced by one that always refuses, so a start-up that would need
        // to ask ends at once instead of waiting on a window.
        sesion.db().pedirAcceso = [](DatosAcceso&) { return false; };
    }
    ResultadoInicio iniciar(const QString& parametros) { return IniciarSesion(sesion, parametros, conexion, 3); }
};

// One start-up case: the parameter string, the four fields expected in the database object, the
// exact string passed to Open, and the access id read from "@IdAcceso" (0 when it is absent).
struct CasoInicio {
    const char* parametros;
    const char* servidor;
    const char* base;
    const char* usuario;
    const char* password;
    const char* cadena;  // the connection string opened
    long idAcceso;
};

// A server written with a leading "#" loses the "#" and gets the Oracle provider string. Any other
// server gets the SQLOLEDB string, with "Database =" keeping its blank. The last case shows that
// extra keys in any order are ignored and that a missing password gives "Pwd=;".
TEST(IniciarSesion, FillsTheConnectionFieldsFromTheParameterString) {
    const CasoInicio casos[] = {
        {"@Server=SRV01; @DbName=CONTA; @Usuario=juan; @Password=clave1", "SRV01", "CONTA", "juan", "clave1",
         "PROVIDER=SQLOLEDB;Server=SRV01;Database =CONTA;UId=juan;Pwd=clave1;", 0},
        {"@server=SRV01;@DBNAME=CONTA;@usuario=juan;@PASSWORD=x", "SRV01", "CONTA", "juan", "x",
         "PROVIDER=SQLOLEDB;Server=SRV01;Database =CONTA;UId=juan;Pwd=x;", 0},
        {"@Server=tcp/SRV01:1433; @DbName= CONTA ;@Usuario=sa;@Password=", "SRV01", "CONTA", "sa", "",
         "PROVIDER=SQLOLEDB;Server=SRV01;Database =CONTA;UId=sa;Pwd=;", 0},
        {"@Server=#ORCL1; @DbName=ORCL1; @Usuario=scott; @Password=tiger", "ORCL1", "ORCL1", "scott", "tiger",
         "Provider=OraOLEDB.Oracle.1;Data Source=ORCL1;User Id=scott;Password=tiger;", 0},
        {"@Menu=3;@Server=S;@DbName=D;@UsuarioLogeado=X;@Caja=1;@ParametroAdicional=z;@Usuario=u;@IdAcceso=17", "S",
         "D", "u", "", "PROVIDER=SQLOLEDB;Server=S;Database =D;UId=u;Pwd=;", 17},
    };
    for (const CasoInicio& c : casos) {
        // A fresh Arranque per case, so each fake connection records only its own Open.
        Arranque a;
        ASSERT_EQ(a.iniciar(QString::fromUtf8(c.parametros)), ResultadoInicio::Conectado) << c.parametros;
        DB_Dll& db = a.sesion.db();
        EXPECT_EQ(db.gServidor, QString::fromUtf8(c.servidor)) << c.parametros;
        EXPECT_EQ(db.gDBName, QString::fromUtf8(c.base)) << c.parametros;
        EXPECT_EQ(db.gUsuario, QString::fromUtf8(c.usuario)) << c.parametros;
        EXPECT_EQ(db.gUserPassWord, QString::fromUtf8(c.password)) << c.parametros;
        // Exactly one Open is expected, and the assertion stops the case before front() is read
        // from an empty list.
        ASSERT_EQ(a.cnn->abiertas.size(), 1) << c.parametros;
        EXPECT_EQ(a.cnn->abiertas.front(), QString::fromUtf8(c.cadena)) << c.parametros;
        EXPECT_EQ(a.sesion.idAcceso, c.idAcceso) << c.parametros;
        // The connection is tuned, and the lookup object points at the definitions file.
        EXPECT_EQ(a.cnn->CommandTimeout(), 360);
        EXPECT_EQ(a.cnn->IsolationLevel(), 256);
        EXPECT_EQ(a.cnn->CursorLocation(), 3);
        // The lookup object shares the database's connection string and reads its definitions from
        // consultas.kvr in the program folder. The environment's folder ends with "/", and the
        // help file path is built from it.
        EXPECT_EQ(a.sesion.consultas().gConnString, db.gConnString);
        EXPECT_TRUE(a.sesion.consultas().gUsarMascarasConsultas);
        EXPECT_EQ(a.sesion.consultas().gRutaMascaraConsultas, QDir(a.carpeta.path()).filePath("consultas.kvr"));
        EXPECT_EQ(a.sesion.entorno().CarpetaPrograma(), a.carpeta.path() + "/");
        EXPECT_EQ(a.sesion.archivoAyuda, a.carpeta.path() + "/htmlhelp/orbenta.chm");
        EXPECT_TRUE(a.ui.messages().empty()) << c.parametros;
    }
}

// With no "@Server" the access dialog is asked exactly once. Refusing ends start-up with Terminar
// before any Open and before the definitions file is written.
TEST(IniciarSesion, WithoutAServerAsksAndEndsWhenCancelled) {
    Arranque a;
    int preguntas = 0;
    a.sesion.db().pedirAcceso = [&](DatosAcceso&) {
        ++preguntas;
        return false;
    };
    EXPECT_EQ(a.iniciar(QStringLiteral("@DbName=CONTA;@Usuario=juan")), ResultadoInicio::Terminar);
    EXPECT_EQ(preguntas, 1);
    EXPECT_TRUE(a.cnn->abiertas.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(a.carpeta.path()).filePath("consultas.kvr")));
}

TEST(IniciarSesion, WithoutAServerConnectsWithWhatTheDialogGives) {
    Arranque a;
    a.sesion.db().pedirAcceso = [](DatosAcceso& d) {
        d.servidor = QStringLiteral("SRV9");
        d.dbName = QStringLiteral("CONTA");
        d.usuario = QStringLiteral("ana");
        return true;
    };
    // A string holding a single blank has no keys, so every field comes from the dialog. The
    // password the dialog leaves unset gives "Pwd=;".
    EXPECT_EQ(a.iniciar(QStringLiteral(" ")), ResultadoInicio::Conectado);
    ASSERT_EQ(a.cnn->abiertas.size(), 1);
    EXPECT_EQ(a.cnn->abiertas.front(), QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV9;Database =CONTA;UId=ana;Pwd=;"));
}

// With a server and a database name, start-up writes the seven default query definitions into a
// missing consultas.kvr. They are fixed records of 1202 bytes each: 1200 bytes of fields followed
// by CR LF.
TEST(IniciarSesion, OnAnEmptyFolderWritesTheDefaultDefinitionsOnce) {
    Arranque a;
    ASSERT_EQ(a.iniciar(QStringLiteral("@Server=S;@DbName=D;")), ResultadoInicio::Conectado);
    const QString archivo = QDir(a.carpeta.path()).filePath("consultas.kvr");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    ASSERT_EQ(bytes.size(), 7 * 1202);

    const auto mascaras = leerMascaras(archivo);
    ASSERT_EQ(mascaras.size(), 7u);
    const char* nombres[] = {"ARTICULOS", "CLIENTES", "PROVEEDORES", "CONTACTOS", "VENDEDORES", "TECNICOS", "MANTENIMIENTOS"};
    for (size_t i = 0; i < 7; ++i) {
        // Each name field is 100 characters padded with blanks, which is why the names are
        // compared after trimming.
        EXPECT_EQ(mascaras[i].NombreMascara.trimmed(), QString::fromLatin1(nombres[i]));
        EXPECT_EQ(mascaras[i].NombreMascara.size(), 100);
        EXPECT_TRUE(mascaras[i].CondicionMascara.trimmed().isEmpty());
        EXPECT_EQ(bytes.mid(static_cast<qsizetype>(i) * 1202 + 1200, 2), QByteArray("\r\n"));
    }
    EXPECT_EQ(mascaras[4].TablaMascara.trimmed(), QStringLiteral("V_TA_VENDEDORES"));
    EXPECT_EQ(mascaras[4].CamposMascara.trimmed(), QStringLiteral("|NOMBRE|IDVENDEDOR|"));
    // The fields column of the fifth record starts at byte 200 of that record and is padded with
    // blanks. Twenty bytes show the 19-character value followed by one blank.
    EXPECT_EQ(bytes.mid(4 * 1202 + 200, 20), QByteArray("|NOMBRE|IDVENDEDOR| "));
    EXPECT_EQ(mascaras[3].CamposMascara.trimmed(), QStringLiteral("|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"));

    // A second start-up finds the file and leaves it alone.
    Arranque b;
    // b is pointed at a's folder, and its own temporary folder goes unused. The unchanged size
    // then shows the existing file was not appended to.
    b.sesion.carpetaPrograma = a.carpeta.path();
    ASSERT_EQ(b.iniciar(QStringLiteral("@Server=S;@DbName=D;")), ResultadoInicio::Conectado);
    EXPECT_EQ(QFile(archivo).size(), 7 * 1202);
}

// A server without "@DbName" still opens and tunes the connection, but the definitions step is
// skipped and no file appears.
TEST(IniciarSesion, WithoutADatabaseNameStopsBeforeTheDefinitions) {
    Arranque a;
    ASSERT_EQ(a.iniciar(QStringLiteral("@Server=S;")), ResultadoInicio::Conectado);
    EXPECT_EQ(a.cnn->CommandTimeout(), 360);
    EXPECT_FALSE(QFile::exists(QDir(a.carpeta.path()).filePath("consultas.kvr")));
}

// "@Server=sqlite" opens the file named by "@DbName" as an embedded database. The only user row is
// marked as administrator, and gEsAdmin comes out true for "@Usuario=admin".
TEST(IniciarSesion, OpensTheEmbeddedDatabase) {
    testsupport::TempDb db;
    db.exec({"CREATE TABLE TA_USUARIOS (nombre VARCHAR(30), Administrador SMALLINT)",
             "INSERT INTO TA_USUARIOS VALUES ('admin', 1)"});
    suite::ScriptedInteraction ui;
    QTemporaryDir carpeta;
    Sesion sesion(ui);
    sesion.carpetaPrograma = carpeta.path();
    QString conexion;
    ASSERT_EQ(IniciarSesion(sesion, "@Server=sqlite;@DbName=" + db.path() + ";@Usuario=admin;", conexion, 3),
              ResultadoInicio::Conectado);
    EXPECT_TRUE(sesion.db().gOpenFlag);
    EXPECT_TRUE(sesion.db().gEsAdmin);
    EXPECT_EQ(sesion.db().gCnn().State(), 1);
    EXPECT_TRUE(QFile::exists(QDir(carpeta.path()).filePath("consultas.kvr")));
    EXPECT_TRUE(ui.messages().empty());
}

TEST(IniciarSesion, AnEqualsSignInTheFileNameOpensThatFile) {
    // Two files whose names differ only by the "=": the one named must open.
    QTemporaryDir carpeta;
    for (const QString& nombre : {QStringLiteral("x=y.db"), QStringLiteral("xy.db")}) {
        // Each file gets its own named Qt connection, and its table CUAL holds the file's own
        // name, so a later SELECT shows which file was opened.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(carpeta.filePath(nombre));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE CUAL (NOMBRE VARCHAR(10))")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO CUAL VALUES ('%1')").arg(nombre)));
        q.finish();
        db.close();
        // The handle is cleared before removeDatabase, because Qt warns when a connection is
        // removed while a QSqlDatabase still refers to it.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
    }
    suite::ScriptedInteraction ui;
    Sesion sesion(ui);
    sesion.carpetaPrograma = carpeta.path();
    QString conexion;
    // With no trailing ";" the value runs to the end of the string, "=" included.
    ASSERT_EQ(IniciarSesion(sesion, "@Server=sqlite;@DbName=" + carpeta.filePath("x=y.db"), conexion, 3),
              ResultadoInicio::Conectado);
    EXPECT_EQ(sesion.db().gDBName, carpeta.filePath("x=y.db"));
    const auto rs = sesion.db().gCnn().Execute(QStringLiteral("SELECT NOMBRE FROM CUAL"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("x=y.db"));
}

// A custom definition is written first, then the partial record is appended. DefinirConsultas must
// keep the custom record at index 0, write over the partial bytes, and add the seven defaults, for
// 8 records of 1202 bytes.
TEST(DefinirConsultas, AppendsAfterTheLastWholeRecord) {
    QTemporaryDir carpeta;
    const QString archivo = QDir(carpeta.path()).filePath("consultas.kvr");
    MascaraConsulta propia;
    propia.NombreMascara = QStringLiteral("CUENTAS");
    propia.TablaMascara = QStringLiteral("MA_CUENTAS");
    propia.CamposMascara = QStringLiteral("|DESCRIPCION|CODIGO|");
    propia.CondicionMascara = QStringLiteral("IMPUTABLE = 1");
    agregarMascara(archivo, propia);
    {
        // A torn record at the end (an interrupted write) is written over.
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("BASURA");
    }
    suite::ScriptedInteraction ui;
    Sesion sesion(ui);
    // Only the definitions path is set: DefinirConsultas is called directly, without a start-up or
    // a connection.
    sesion.consultas().gRutaMascaraConsultas = archivo;
    DefinirConsultas(sesion);
    const auto mascaras = leerMascaras(archivo);
    ASSERT_EQ(QFile(archivo).size(), 8 * 1202);
    ASSERT_EQ(mascaras.size(), 8u);
    EXPECT_EQ(mascaras[0].CondicionMascara.trimmed(), QStringLiteral("IMPUTABLE = 1"));
    EXPECT_EQ(mascaras[1].NombreMascara.trimmed(), QStringLiteral("ARTICULOS"));
    EXPECT_EQ(mascaras[7].NombreMascara.trimmed(), QStringLiteral("MANTENIMIENTOS"));
}

// aBytes encodes in Windows-1252, so "Ó" is one byte and the name takes six bytes before its
// padding. A 150-character table name is cut to its 100-byte field, and desdeBytes reads the name
// back.
TEST(MascaraConsulta, WritesWindows1252AndCutsToTheWidth) {
    MascaraConsulta m;
    m.NombreMascara = QStringLiteral("CAMIÓN");
    m.TablaMascara = QString(150, QLatin1Char('T'));
    const QByteArray b = m.aBytes();
    ASSERT_EQ(b.size(), 1202);
    EXPECT_EQ(b.left(7), QByteArray("CAMI\xD3N "));
    EXPECT_EQ(b.mid(100, 100), QByteArray(100, 'T'));
    EXPECT_EQ(MascaraConsulta::desdeBytes(b).NombreMascara.trimmed(), QStringLiteral("CAMIÓN"));
}

}  // namespace
