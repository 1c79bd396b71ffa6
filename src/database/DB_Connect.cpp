// Opening the program's connection: against a server, or against a local file.
#include "database/DB_Dll.h"

#include "suitelib/Steps.h"
#include "suitelib/Text.h"

namespace {

// Surrounding blanks and case are ignored: " SQLite " counts, "sqlite3" does not.
bool esServidorSqlite(const QString& servidor) {
    return servidor.trimmed().compare(QStringLiteral("sqlite"), Qt::CaseInsensitive) == 0;
}

// The sentence a failed connection's message starts with: what a person can
// check or change (the file, the server, the user), before the engine's codes.
QString causaFallo(const DB_Dll& db, const ado::Error& err) {
    const QString base = db.gDBName.trimmed();
    // Checked before the SQLSTATEs, so a file connection gets the engine's own text, or the fixed
    // sentence when that text is empty after masking the password.
    if (esServidorSqlite(db.gServidor)) {
        // The embedded engine already names the file and what is wrong with it.
        const QString d = DB_Dll::ocultarPassword(err.Description).trimmed();
        return d.isEmpty() ? QStringLiteral("No se pudo abrir el archivo de base de datos «%1».").arg(base) : d;
    }
    if (err.SQLState == QLatin1String("28000"))
        return QStringLiteral("El servidor rechazó el usuario «%1» o su contraseña.").arg(db.gUsuario.trimmed());
    if (err.SQLState == QLatin1String("IM002") || err.SQLState == QLatin1String("IM003"))
        return QStringLiteral("No está instalado el controlador ODBC para este servidor.");
    // A "#" in the server marks Oracle, as in pasoCadenaConexion; the Oracle message names the
    // database, not the server.
    if (db.gServidor.contains(QLatin1Char('#')))
        return QStringLiteral("No se pudo conectar con la base de datos Oracle «%1»: compruebe su nombre y que el "
                              "servidor esté en marcha.")
            .arg(base);
    return QStringLiteral("No se pudo conectar con el servidor «%1» (base de datos «%2»): compruebe su nombre y "
                          "que esté en marcha.")
        .arg(db.gServidor.trimmed(), base);
}

const QString kProveedorOracle = QStringLiteral("OraOLEDB.Oracle.1");

// Reads a flag that may be stored as text or as a value. Invalid or null is false. Text is true
// for "true" or "verdadero" in any case, and otherwise by whether its leading number is non-zero.
// Other types use QVariant's own conversion.
bool leerBooleano(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (suite::equalsNoCase(t, QStringLiteral("true")) || suite::equalsNoCase(t, QStringLiteral("verdadero")))
            return true;
        return suite::leadingNumber(t) != 0;
    }
    return v.toBool();
}

}  // namespace

// Rebuilds gConnString from the fields. With a "#" server, the Oracle string uses gDBName as its
// Data Source and leaves out the server and gExtended. Otherwise the SQL Server string carries
// server, database, user and password, then gExtended as given.
void DB_Dll::pasoCadenaConexion() {
    if (gServidor.contains(QLatin1Char('#'))) {
        gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + gDBName + QStringLiteral(";User Id=") +
                      gUsuario + QStringLiteral(";Password=") + gUserPassWord + QStringLiteral(";");
    } else {
        gConnString = QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";") + QStringLiteral("Server=") +
                      gServidor + QStringLiteral(";") + QStringLiteral("Database =") + gDBName + QStringLiteral(";") +
                      QStringLiteral("UId=") + gUsuario + QStringLiteral(";") + QStringLiteral("Pwd=") + gUserPassWord +
                      QStringLiteral(";") + gExtended;
    }
}

// Fills the access dialog from the fields and, on acceptance, writes the answers back and picks
// the provider from the chosen platform. Returns false, with gOpenFlag cleared, when the dialog is
// cancelled or when no dialog was installed in pedirAcceso.
bool DB_Dll::pasoDialogoAcceso() {
    DatosAcceso datos;
    datos.dbName = gDBName;
    datos.servidor = gServidor;
    datos.usuario = gUsuario;
    datos.password = gUserPassWord;
    // Offered as SQL Server first, unless the connection is to a local file.
    datos.plataforma = esServidorSqlite(gServidor) ? kPlataformaSqlite : 0;
    const bool aceptado = pedirAcceso && pedirAcceso(datos);
    if (aceptado) {
        gOpenFlag = true;
        gDBName = datos.dbName;
        gServidor = datos.servidor;
        gUsuario = datos.usuario;
        gUserPassWord = datos.password;
        if (datos.plataforma == kPlataformaSqlite) {
            // The embedded engine: a server named "sqlite" opens the file named as the database.
            gServidor = QStringLiteral("sqlite");
            gProveedor = pSQLOLEDB();
        } else if (datos.plataforma > 0) {
            gProveedor = kProveedorOracle;
            if (!gServidor.contains(QLatin1Char('#'))) gServidor = QStringLiteral("#") + gServidor;
        } else {
            gProveedor = pSQLOLEDB();
        }
    } else {
        gOpenFlag = false;
    }
    return gOpenFlag;
}

// Opens gCnn in two stages. First, the string is built from the fields unless ConnString is given,
// the access dialog may replace it, and the provider is aligned with it. Then the cursor location
// is set and the connection opened; only on success is gEsAdmin decided. Both stages share
// manejar, whose cerradaUnaVez allows one reopen across the whole call.
void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString, bool ValidaAdmin,
                             bool MuestraError) {
    bool cerradaUnaVez = false;
    gOpenFlag = true;
    if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();
    if (ConnString.trimmed().isEmpty())
        pasoCadenaConexion();
    else
        gConnString = ConnString;
    // The dialog's answers always rebuild the string, so a given ConnString is dropped when the
    // dialog is asked for; a cancel returns with gOpenFlag false and nothing opened.
    if (PideParametrosSQL) {
        if (!pasoDialogoAcceso()) return;
        pasoCadenaConexion();
    }
    // The provider names the platform the string opens, so that nothing that
    // reads it takes an Oracle connection (a "#" server) for SQL Server, or
    // the other way round.
    if (suite::containsNoCase(gConnString, QStringLiteral("ORACLE")))
        gProveedor = kProveedorOracle;
    else if (suite::containsNoCase(gProveedor, QStringLiteral("ORACLE")))
        gProveedor = pSQLOLEDB();

    // One handler for the whole operation: reopen once over an open
    // connection, offer a retry with the dialog, or give up.
    const auto manejar = [&](const ado::AdoError& e) -> int {
        ado::Connection& cnn = gCnn();
        // An "already open" error closes the connection and retries, once per call; a second one
        // falls through to the cases below.
        if (e.Number() == ado::errObjectOpen && !cerradaUnaVez) {
            cerradaUnaVez = true;
            try {
                cnn.Close();
            } catch (const std::exception&) {
            }
            return suite::vbRetry;
        }
        // Quiet mode: no message is shown, and the attempt ends with gOpenFlag false.
        if (!MuestraError) {
            gOpenFlag = false;
            return suite::vbAbort;
        }
        if (cnn.GetErrors().Count() > 0) {
            const ado::Error err = cnn.GetErrors().Item(0);
            // Carriage returns separate the message's lines: cause, SQLSTATE, number, description
            // with the password hidden, native code, and the question.
            const QChar cr(13);
            const QString texto = causaFallo(*this, err) + cr + QStringLiteral(" Estado de Sql: ") + err.SQLState + cr +
                                  QStringLiteral("Numero de Error: ") + QString::number(err.Number) + cr +
                                  QStringLiteral("Descripcion: ") + ocultarPassword(err.Description) + cr +
                                  QStringLiteral("Codigo Nativo: ") + QString::number(err.NativeError) + cr +
                                  QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
            const int r = ui_.messageBox(texto, suite::vbYesNo + suite::vbCritical,
                                         QStringLiteral(" Error de Conexion a Base de Datos"));
            // Yes clears the old entries and reopens the access dialog. Cancelling it ends the
            // attempts; accepting it rebuilds the string and retries the open.
            if (r == suite::vbYes) {
                cnn.GetErrors().Clear();
                if (!pasoDialogoAcceso()) return suite::vbAbort;
                pasoCadenaConexion();
                return suite::vbRetry;
            }
            gOpenFlag = false;
            return suite::vbAbort;
        }
        // With no entries on the connection, only the exception's own description is shown, and no
        // retry is offered.
        ui_.messageBox(ocultarPassword(e.Description()), suite::vbOKOnly, QString());
        return suite::vbAbort;
    };

    const bool abierta = suite::runSteps(
        {
            [&] { gCnn().SetCursorLocation(lCursor); },
            [&] {
                gCnn().Open(gConnString, QString(), QString(), -1);
                // Entries of the failed attempts are no longer the connection's news.
                gCnn().GetErrors().Clear();
            },
        },
        manejar);
    if (!abierta) return;

    // Without validation the user is taken as an administrator; with validation and no database
    // name, gEsAdmin is left as it was.
    if (!ValidaAdmin) {
        gEsAdmin = true;
        return;
    }
    if (gDBName.trimmed().isEmpty()) return;
    bool fin = false;
    suite::runSteps(
        {
            [&] { gCnn().SetDefaultDatabase(gDBName); },
            [&] { fin = !ExisteTablaDB(QStringLiteral("TA_USUARIOS")); },
            [&] {
                if (fin) return;
                const QString admin = DatosTabla(QStringLiteral("ta_usuarios"), gUsuario.trimmed(),
                                                 QStringLiteral("Administrador"), QStringLiteral("nombre"), 8,
                                                 QString(), true);
                // Administrator only when the Administrador value read for the user has 1 as its
                // leading number, so "1" qualifies and "0" does not.
                gEsAdmin = suite::leadingNumber(admin) == 1;
            },
        },
        manejar);
}

// The file dialog is made on first use and kept in CmdDlg for later searches. Returns false on
// cancel, leaving gDBName as it was; otherwise gDBName takes the chosen file.
bool DB_Dll::buscarBaseDatos() {
    if (!CmdDlg) CmdDlg = std::make_unique<suite::LibDialogoArchivo>(ui_);
    CmdDlg->SetTitulo(QStringLiteral("Buscar Base de Datos"));
    // The suite's Access filter first; the embedded engine's files beside it.
    CmdDlg->SetFiltro(QStringLiteral(
        "Base de Datos de Microsoft Access |*.MDB|Base de Datos SQLite |*.db;*.sqlite;*.sqlite3"));
    CmdDlg->Mostrar();
    if (CmdDlg->Cancelado()) return false;
    gDBName = CmdDlg->NombreArchivo();
    return true;
}

// Loops until the local file opens or the user gives up. Each pass builds the string (from the
// fields unless ConnString is given), adds the current password fragment and tries to open. On
// success that string, fragment included, becomes gConnString. On failure, the SQLSTATE of the
// first error entry decides whether to pick another file, supply a password, or show the failure
// and stop.
void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD) {
    QString fragmentoPassword;
    bool probadoSinPreguntar = false;
    for (;;) {
        // With no file name, the picker is shown first, and a cancel ends without a message.
        if (gDBName.trimmed().isEmpty() && !buscarBaseDatos()) return;
        QString cadena = ConnString;
        if (cadena.isEmpty()) {
            cadena = QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";") + QStringLiteral("Data Source =") +
                     gDBName + QStringLiteral(";") + CadenaID + QStringLiteral("=") + gUsuario + QStringLiteral(";") +
                     CadenaPWD + QStringLiteral("=") + gUserPassWord + QStringLiteral(";") + gExtended;
        }
        // The fragment replaces the previous attempt's, since cadena is rebuilt on each pass.
        cadena += fragmentoPassword;
        long numero = 0;
        QString descripcion;
        try {
            gCnn().Open(cadena, QString(), QString(), -1);
            gCnn().GetErrors().Clear();
            gConnString = cadena;
            return;
        } catch (const ado::AdoError& e) {
            numero = e.Number();
            descripcion = e.Description();
        } catch (const std::exception& e) {
            const ado::AdoError a = suite::asAdoError(e);
            numero = a.Number();
            descripcion = a.Description();
        }

        const ado::Errors& errores = gCnn().GetErrors();
        if (errores.Count() > 0) {
            const QString estado = errores.Item(0).SQLState;
            // These states send the user to the file picker and then retry with the chosen file; a
            // cancel ends quietly.
            if (estado == QLatin1String("3024") || estado == QLatin1String("3051") ||
                estado == QLatin1String("3044")) {
                if (!buscarBaseDatos()) return;
                continue;
            }
            if (estado == QLatin1String("3031")) {
                // The stored password is tried once without asking; after that
                // the user is asked, and a cancel ends the attempts.
                if (leerBooleano(gIgnoraPassWord) && !probadoSinPreguntar) {
                    probadoSinPreguntar = true;
                    fragmentoPassword = QStringLiteral("Jet OLEDB:Database Password=") + gUserPassWord + QStringLiteral(";");
                    continue;
                }
                const std::optional<QString> respuesta =
                    ui_.inputBox(QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"));
                // Cancelling the password prompt returns with nothing opened and no message.
                if (!respuesta) return;
                fragmentoPassword = QStringLiteral(" Jet OLEDB:Database Password=") + *respuesta + QStringLiteral(";");
                continue;
            }
        }
        // Any other failure, or one with no error entries, is shown once with its number and the
        // password hidden, and the attempts end.
        ui_.messageBox(QString::number(numero) + QStringLiteral("  ") + ocultarPassword(descripcion),
                       suite::vbOKOnly + suite::vbCritical, QString());
        return;
    }
}
