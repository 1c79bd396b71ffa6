#pragma once
// The suite's database class: owns the program's one connection and every
// statement of every subsystem goes through it. Public fields are plain
// members (they are the suite's properties of the same name); operations
// follow the class's member order.
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "database/LiteralFecha.h"
#include "database/ResultadoSQL.h"
#include "suitelib/Interaction.h"
#include "suitelib/SuiteLib.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// What the access dialog asks for: filled from the class's fields before it is
// shown, read back when the user accepts. `plataforma` is the index of the
// platform list: 0 "SQL Server", 1 "ORACLE", 2 a SQLite file of this
// computer (kPlataformaSqlite, named in `dbName`).
constexpr int kPlataformaSqlite = 2;
inline QString textoSqlite() { return QStringLiteral("SQLite (archivo local)"); }

struct DatosAcceso {
    QString servidor;
    QString dbName;
    QString usuario;
    QString password;
    int plataforma = 0;
};

class DB_Dll {
public:
    explicit DB_Dll(suite::Interaction& ui);
    ~DB_Dll();

    // ---- public fields ----
    std::unique_ptr<suite::LibDialogoArchivo> CmdDlg;  // created on first use
    bool gOpenFlag = false;
    QVariant gIgnoraPassWord;                           // read as Boolean; Null/Empty false
    QVariant glrcs;
    QVariant gCursorLocation;
    QString gProveedor;
    QString gDsn;
    QString gServidor;
    QString gDBName;
    QString gUsuario;
    bool gEsAdmin = false;
    QString gUserPassWord;
    QString gConnString;
    QString gExtended;
    QString gLogErr;
    bool ParametrosSQL = false;

    // The connection, created (not opened) on first use.
    ado::Connection& gCnn();
    // Tests put a recording connection in its place.
    void setConnection(std::unique_ptr<ado::Connection> cnn);
    bool hasConnection() const { return cnn_ != nullptr; }

    // ---- operations, in the class's member order ----
    QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo = {},
                         const std::optional<QString>& Condicion = std::nullopt);
    QVariant BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo = {},
                         const std::optional<QString>& Condicion = std::nullopt);
    void OpenServerADODB(bool PideParametrosSQL = false, long lCursor = 3, const QString& ConnString = {},
                         bool ValidaAdmin = true, bool MuestraError = true);
    void OpenLocalADODB(const QString& ConnString = {}, const QString& CadenaID = QStringLiteral("User Id"),
                        const QString& CadenaPWD = QStringLiteral("Password"));
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo = QStringLiteral("Codigo"),
                         ado::Recordset* Lrcs = nullptr, int Tipodato = 8, const QString& Condicion = {},
                         bool SoloLectura = false);
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo = QStringLiteral("Codigo"),
                       ado::Recordset* Lrcs = nullptr, int Tipodato = 8, const QString& Condicion = {},
                       bool SoloLectura = true);
    QString DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                       const QString& Campo = QStringLiteral("Codigo"), int Tipodato = 8, const QString& Condicion = {},
                       bool UsaTrim = true);
    static bool adodate(int Qtype);
    static QString ADOComilla(int Qtype);
    static bool ADOText(int Qtype);
    static bool ADONumeric(int Qtype);
    static bool ADOCurrency(int Qtype);
    static bool ADOBoolean(int Qtype);
    void CierraRecordset(ado::Recordset& LrcsTemp);
    void QConsulta(const QString& TB, const QVariant& Rsp, const QVariant& Cl1, const QVariant& Cl2,
                   const QString& CmpDisplay = QStringLiteral("Codigo"), const QString& SQLWHERE = {});
    void QGridConsulta(const QString& Sentencia, const QVariant& CampoDevuelto1, const QString& gCnnString,
                       const QVariant& CampoDevuelto2 = {}, const QVariant& CampoDevuelto3 = {});
    // The name operations that fail in the suite (negative cut) throw AdoError 5.
    static QString stSTF(QString& rsName, int rnPart);
    static QString AddBrackets(const QString& rObjName);
    static QString StripConnect(const QString& rsTblName);
    static QString StripBrackets(const QString& rsObjName);
    static QString StripOwner(QString& rsTblName);
    static QString StripFileName(const QString& rsFileName);
    // Never throws; says what became of the statement. Failures also stay in
    // gCnn().GetErrors() (and are shown as the class says).
    ResultadoSQL EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected);
    ResultadoSQL EjecutaConsultaSQL(const QString& SentenciaSQL);
    // Never throws; a failed open leaves Lrcs closed.
    void AbrirRecordset(QString& SentenciaSQL, ado::Recordset& Lrcs, ado::Connection* ConexionActiva = nullptr,
                        long CursorType = 0, long LockType = 1, long Options = -1, bool ConvOracle = true);
    void AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& Lrcs, ado::Connection* ConexionActiva = nullptr,
                        long CursorType = 0, long LockType = 1, long Options = -1, bool ConvOracle = true);
    QString ORACLE_Dicc(const QString& Valor) const;  // an unclosed literal throws AdoError 5
    QVariant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, int Tipo = 8,
                               const QString& Condicion = {});
    static QString pJETOLEDB40() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    static QString pJETOLEDB35() { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    static QString pSQLOLEDB() { return QStringLiteral("SQLOLEDB"); }
    QVariant SQLValue(const QVariant& Valor, const QString& Tipo = QStringLiteral("'")) const;
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                  const std::optional<QString>& ValorDefault = std::nullopt);
    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar = true, const QString& Tipo = {},
                    bool PermiteNulos = true, const std::optional<QString>& ValorDefault = std::nullopt);
    QString SS_TSinonimos(const QString& SQL) const;
    QVariant ArchivoErrores() const { return gLogErr; }
    void SetArchivoErrores(const QVariant& v) { gLogErr = v.toString(); }
    int TratamientoErrores(const ado::AdoError& CodErr, std::optional<int> Botones = std::nullopt,
                           const std::optional<QString>& Rutina = std::nullopt);

    // ---- environment ----
    // The one test of the platform: "ORACLE" in gConnString or in the
    // connection's string, or an open connection whose engine is Oracle.
    bool isOracle() const;
    // The dialect of the literals the connected engine reads (see LiteralFecha.h):
    // every date the program writes into a statement goes through
    // literalFecha(valor, db.dialecto()).
    DialectoSql dialecto() const;
    // Shows the access dialog "Control de Acceso" with `datos`; true when the
    // user accepted (then `datos` holds what was typed and chosen). It starts
    // as the installed dialog; tests put their own here.
    std::function<bool(DatosAcceso&)> pedirAcceso;
    // The access dialog every DB_Dll created afterwards starts with. None by
    // default: the answer is a cancel, as the headless tool needs (it opens
    // only what its parameters name). The window's main installs the Qt
    // dialog, FrmAcceso::pedir.
    static void instalarDialogoAcceso(std::function<bool(DatosAcceso&)> dialogo);
    // A text with the values of "Pwd=" and "Password=" masked, for anything shown or logged.
    static QString ocultarPassword(const QString& text);
    suite::Interaction& ui() { return ui_; }
    suite::LibUtilidades& util() { return util_; }
    // The clock of the error log, replaceable in tests.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // Folder of KVERR.LOG when gLogErr is empty (the program folder).
    QString carpetaPrograma;

private:
    bool pasoDialogoAcceso();    // the access dialog step; false when cancelled
    void pasoCadenaConexion();   // builds gConnString from the fields
    bool buscarBaseDatos();      // browse for the local database file; false when cancelled
    void ejecutarGuionOracle(QString& S, long& RecordsAffected);
    bool existeClave(bool reescrita, const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                     ado::Recordset* Lrcs, int Tipodato, const QString& Condicion, bool SoloLectura);
    int avisoOperador(const ado::AdoError& e);  // Abort/Retry/Ignore of the lookups

    suite::Interaction& ui_;
    suite::LibUtilidades util_;
    std::unique_ptr<ado::Connection> cnn_;
};
