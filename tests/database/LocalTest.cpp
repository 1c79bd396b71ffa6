// Opening a local database file through the Jet providers: browsing for it,
// and the database password.
#include "DbPrueba.h"
#include "support/TempDb.h"

namespace {

// The filter is in description|pattern pairs, and the test compares it as the text the file dialog
// receives.
const QString kFiltro = "Base de Datos de Microsoft Access |*.MDB|Base de Datos SQLite |*.db;*.sqlite;*.sqlite3";

}  // namespace

class Local : public DbPrueba {
protected:
    // Every test starts with a file holding one table and row, Jet 4.0 as provider and admin as
    // user; tests override these as needed.
    Local() {
        fixture.exec({"CREATE TABLE MA_CUENTAS (Codigo VARCHAR(20))", "INSERT INTO MA_CUENTAS VALUES ('1.01')"});
        db.gProveedor = DB_Dll::pJETOLEDB40();
        db.gUsuario = "admin";
    }
    testsupport::TempDb fixture;
};

TEST_F(Local, AbreElArchivoConLaCadenaDeJet) {
    db.gDBName = fixture.path();
    db.OpenLocalADODB();
    // The string is built from provider, gDBName and gUsuario with an empty password, including
    // the space before '=' after Data Source.
    EXPECT_EQ(db.gConnString, "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =" + fixture.path() + ";User Id=admin;Password=;");
    ASSERT_EQ(db.gCnn().State(), 1);
    EXPECT_TRUE(db.ExisteEnTablaST("MA_CUENTAS", "1.01"));
    EXPECT_FALSE(db.gOpenFlag);  // not this operation's business
    EXPECT_TRUE(ui.shown.empty());
}

// An empty gDBName makes it browse. The first answer names a missing file, so it browses again,
// and the second answer is stored in gDBName and opened. Switching to Jet 3.51 shows the provider
// comes from gProveedor.
TEST_F(Local, SinArchivoLoBuscaYSiNoExisteVuelveABuscar) {
    ui.fileAnswers = {fixture.folder() + "/no-existe.db", fixture.path()};
    db.gProveedor = DB_Dll::pJETOLEDB35();
    db.OpenLocalADODB();
    ASSERT_EQ(ui.shown.size(), 2u);
    for (const auto& s : ui.shown) {
        EXPECT_EQ(s.kind, suite::Shown::OpenFile);
        EXPECT_EQ(s.title, "Buscar Base de Datos");
        EXPECT_EQ(s.text, kFiltro);
    }
    EXPECT_EQ(db.gDBName, fixture.path());
    EXPECT_EQ(db.gCnn().State(), 1);
    EXPECT_TRUE(db.gConnString.startsWith("PROVIDER=Microsoft.Jet.OLEDB.3.51;Data Source =" + fixture.path()));
}

TEST_F(Local, CancelarLaBusquedaTermina) {
    db.gDBName = fixture.folder() + "/no-existe.db";
    db.OpenLocalADODB();  // the file is missing: browse, and the answer is cancel
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, suite::Shown::OpenFile);
    // With the browse cancelled nothing opens, gDBName keeps the missing path and no connection
    // string is kept.
    EXPECT_EQ(db.gCnn().State(), 0);
    EXPECT_EQ(db.gDBName, fixture.folder() + "/no-existe.db");
    EXPECT_TRUE(db.gConnString.isEmpty());
}

// Each case sets gIgnoraPassWord, the stored password and scripted prompt answers (nullopt means
// cancel), then counts opens and prompts. Example, "guardada mala, luego pregunta": the plain open
// fails, the retry with "mala" fails, the prompt gives "buena", and the third open succeeds, so 3
// opens and 1 prompt.
TEST_F(Local, ContrasenaDeLaBaseAcotada) {
    struct Caso {
        const char* nombre;
        QVariant ignora;
        QString guardada;
        std::deque<std::optional<QString>> respuestas;
        int aperturas, preguntas;
        bool abre;
        QString fragmento;
    };
    const Caso casos[] = {
        {"guardada buena", true, "buena", {}, 2, 0, true, "Jet OLEDB:Database Password=buena;"},
        {"guardada mala, luego pregunta", true, "mala", {QString("buena")}, 3, 1, true, " Jet OLEDB:Database Password=buena;"},
        {"guardada mala y cancela", true, "mala", {std::nullopt}, 2, 1, false, ""},
        {"sin ignorar pregunta enseguida", QVariant(), "buena", {QString("mala"), QString("buena")}, 3, 2, true,
         " Jet OLEDB:Database Password=buena;"},
        {"texto falso tampoco ignora", QString("0"), "buena", {std::nullopt}, 1, 1, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ui.shown.clear();
        RecordingConnection& cnn = grabadoraCerrada();
        // The fake connection accepts only a string ending in the right database password; any
        // other open throws a Jet password error.
        cnn.alAbrir = [&](const QString& cs) {
            if (!cs.endsWith("Database Password=buena;"))
                throw cnn.falla({"3031", ado::hrUnspecified, "Not a valid password.", -1, "Microsoft JET Database Engine"});
        };
        // An invalid QVariant or the text "0" does not count as ignoring. The prompt then comes
        // after the first failed open, and in the last case a cancel ends it after one open.
        db.gIgnoraPassWord = c.ignora;
        db.gUserPassWord = c.guardada;
        db.gDBName = "C:\\DATOS\\CONTA.MDB";
        db.gConnString.clear();
        ui.inputAnswers = c.respuestas;
        db.OpenLocalADODB();
        EXPECT_EQ(cnn.calls.size(), c.aperturas);
        int preguntas = 0;
        for (const auto& s : ui.shown) {
            EXPECT_EQ(s.kind, suite::Shown::Input);
            EXPECT_EQ(s.text, "ingrese el password:");
            EXPECT_EQ(s.title, "Password Access");
            ++preguntas;
        }
        EXPECT_EQ(preguntas, c.preguntas);
        EXPECT_EQ(cnn.State(), c.abre ? 1 : 0);
        // A failed run leaves exactly one error in the connection's Errors collection; a
        // successful one leaves none.
        EXPECT_EQ(cnn.GetErrors().Count(), c.abre ? 0 : 1);
        if (c.abre) {
            // The accepted string is the base string, with the stored password in Password=,
            // followed by the fragment. Only the first case's fragment lacks the leading space.
            EXPECT_EQ(db.gConnString, "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =C:\\DATOS\\CONTA.MDB;User Id=admin;Password=" +
                                          c.guardada + ";" + c.fragmento);
        }
    }
}

TEST_F(Local, OtrosFallosSeMuestranConNumeroYDescripcion) {
    RecordingConnection& cnn = grabadoraCerrada();
    cnn.alAbrir = [&](const QString&) {
        throw cnn.falla({"3343", -2147467259, "Unrecognized database format; Password=x1;", -1, "Jet"});
    };
    db.gDBName = "C:\\DATOS\\CONTA.MDB";
    // An explicit connection string is opened exactly as given, ignoring gDBName.
    db.OpenLocalADODB("PROVIDER=X;Data Source =C:\\A.MDB;", "UID", "PWD");
    EXPECT_EQ(cnn.calls, QStringList{"Open PROVIDER=X;Data Source =C:\\A.MDB;"});
    ASSERT_EQ(ui.messages().size(), 1u);
    // Other failures show the native number and the description separated by two spaces, with any
    // Password= value replaced by asterisks.
    EXPECT_EQ(ui.messages()[0].text, "-2147467259  Unrecognized database format; Password=****;");
    EXPECT_EQ(ui.messages()[0].style, suite::vbOKOnly + suite::vbCritical);
    EXPECT_EQ(ui.messages()[0].title, "");

    ui.shown.clear();
    RecordingConnection& otra = grabadoraCerrada();
    otra.alAbrir = [](const QString&) { throw ado::AdoError(3706, "Provider cannot be found."); };
    // With no string given, it builds the Jet string from gDBName and uses the supplied key names
    // UID and PWD in place of User Id and Password.
    db.OpenLocalADODB({}, "UID", "PWD");
    EXPECT_EQ(otra.calls, QStringList{"Open PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =C:\\DATOS\\CONTA.MDB;UID=admin;PWD=;"});
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, "3706  Provider cannot be found.");
}
