// Sending statements and opening recordsets: every statement of the program passes here.
#include "database/DB_Dll.h"

#include "suitelib/Steps.h"
#include "suitelib/Text.h"

#include <array>

namespace {

using suite::containsNoCase;
using suite::indexOfNoCase;
using suite::replaceNoCase;

constexpr long kNativoTruncado = 8152;    // string data would be truncated: a warning
constexpr long kAvisoOracle = 265929;     // the Oracle provider's informational entry after a script

bool esTransaccion(const QString& s) { return containsNoCase(s, QStringLiteral("TRANS")); }

// The keywords that start a statement of an Oracle script, in the order they are tried.
const std::array<QString, 12>& palabrasInicio() {
    static const std::array<QString, 12> lista = {
        QStringLiteral("INSERT "),      QStringLiteral("DELETE "),   QStringLiteral("UPDATE "),
        QStringLiteral("CREATE "),      QStringLiteral("DROP "),     QStringLiteral("ALTER "),
        QStringLiteral("SET TRANSACTION"), QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"),
        QStringLiteral("IF NOT EXIST"), QStringLiteral("IF EXIST"),  QStringLiteral("GRANT "),
    };
    return lista;
}

// Smallest position at or after `desde` where any keyword starts; -1 when none.
qsizetype proximaPalabra(const QString& s, qsizetype desde) {
    qsizetype menor = -1;
    for (const QString& p : palabrasInicio()) {
        const qsizetype i = indexOfNoCase(s, p, desde);
        if (i >= 0 && (menor < 0 || i < menor)) menor = i;
    }
    return menor;
}

}  // namespace

void DB_Dll::ejecutarGuionOracle(QString& S, long& RecordsAffected) {
    const QString crlf = QStringLiteral("\r\n");
    const std::pair<QString, QString> normalizar[] = {
        {QStringLiteral("SET NOCOUNT ON"), QString()},
        {QStringLiteral("SET NOCOUNT OFF"), QString()},
        {QStringLiteral(" GO "), QStringLiteral(" ")},
        {crlf + QStringLiteral("GO "), QStringLiteral(" ")},
        {crlf + QStringLiteral("GO "), QStringLiteral(" ")},
        {crlf + QStringLiteral("GO") + crlf, QStringLiteral(" ")},
        {QStringLiteral("\r"), QStringLiteral(" ")},
        {crlf, QStringLiteral(" ")},
        {QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION")},
        {QStringLiteral("BEGIN TRANS"), QStringLiteral("SET TRANSACTION")},
        {QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("COMMIT")},
        {QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT")},
        {QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK")},
        {QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK")},
    };
    for (const auto& [buscar, poner] : normalizar) S = replaceNoCase(S, buscar, poner);

    ado::Connection& cnn = gCnn();
    for (qsizetype inicio = proximaPalabra(S, 0); inicio >= 0;) {
        const qsizetype siguiente = proximaPalabra(S, inicio + 1);
        QString sentencia = (siguiente < 0 ? S.mid(inicio) : S.mid(inicio, siguiente - inicio)).trimmed();
        if (suite::equalsNoCase(sentencia, QStringLiteral("SET TRANSACTION"))) {
            cnn.BeginTrans();
        } else if (suite::equalsNoCase(sentencia, QStringLiteral("COMMIT"))) {
            cnn.CommitTrans();
        } else if (suite::equalsNoCase(sentencia, QStringLiteral("ROLLBACK"))) {
            cnn.RollbackTrans();
        } else {
            sentencia = ORACLE_Dicc(sentencia);
            if (containsNoCase(sentencia, QStringLiteral("SET NOCOUNT")) ||
                containsNoCase(sentencia, QStringLiteral("IF NOT EXIST")))
                sentencia.clear();
            if (!sentencia.trimmed().isEmpty()) {
                long filas = 0;
                cnn.Execute(sentencia, &filas, -1);
                RecordsAffected += filas;
            }
        }
        if (siguiente < 0) {
            S.clear();
            break;
        }
        S = S.mid(siguiente);
        inicio = 0;
    }
    if (cnn.GetErrors().Count() == 1 && cnn.GetErrors().Item(0).Number == kAvisoOracle) cnn.GetErrors().Clear();
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected) {
    if (containsNoCase(SentenciaSQL, QStringLiteral("DROP")) && containsNoCase(SentenciaSQL, QStringLiteral("CREATE")) &&
        !containsNoCase(SentenciaSQL, QStringLiteral("DELETE")) &&
        !containsNoCase(SentenciaSQL, QStringLiteral("@ADMIN_")))
        SentenciaSQL = SS_TSinonimos(SentenciaSQL);
    else
        SentenciaSQL = replaceNoCase(SentenciaSQL, QStringLiteral("@Admin_"), QString());

    ado::Connection& cnn = gCnn();
    // Callers read the error collection afterwards as this statement's outcome.
    cnn.GetErrors().Clear();
    const auto truncadoSolamente = [&](int maxEntradas) {
        const ado::Errors& errores = cnn.GetErrors();
        return errores.Count() >= 1 && errores.Count() <= maxEntradas && !esTransaccion(SentenciaSQL) &&
               errores.Item(0).NativeError == kNativoTruncado;
    };
    long numero = 0;
    QString descripcion;
    try {
        if (containsNoCase(cnn.ConnectionString(), QStringLiteral("ORACLE"))) {
            QString guion = SentenciaSQL;
            ejecutarGuionOracle(guion, RecordsAffected);
        } else {
            long filas = 0;
            cnn.Execute(SentenciaSQL, &filas, -1);
            RecordsAffected = filas;
        }
        if (truncadoSolamente(2)) cnn.GetErrors().Clear();
        return;
    } catch (const ado::AdoError& e) {
        numero = e.Number();
        descripcion = e.Description();
    } catch (const std::exception& e) {
        const ado::AdoError a = suite::asAdoError(e);
        numero = a.Number();
        descripcion = a.Description();
    }
    if (truncadoSolamente(cnn.GetErrors().Count())) {
        cnn.GetErrors().Clear();
        return;
    }
    const bool silenciosa = numero == ado::hrUnspecified || numero == ado::hrIntegrity ||
                            numero == ado::hrNoSuchTable || numero == ado::hrCommandText;
    if (!silenciosa && !esTransaccion(SentenciaSQL))
        ui_.messageBox(ocultarPassword(descripcion), suite::vbOKOnly + suite::vbCritical,
                       QStringLiteral("Aviso al operador!!!"));
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL) {
    QString sentencia = SentenciaSQL;
    long filas = 0;
    EjecutaConsultaSQL(sentencia, filas);
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& Lrcs, ado::Connection* ConexionActiva,
                            long CursorType, long LockType, long Options, bool ConvOracle) {
    ado::Connection* conexion = nullptr;
    suite::runSteps(
        {
            [&] { CierraRecordset(Lrcs); },
            [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); },
            [&] { conexion = ConexionActiva ? ConexionActiva : &gCnn(); },
            [&] {
                const bool oracle = indexOfNoCase(gCnn().ConnectionString(), QStringLiteral("ORACLE")) > 0;
                const QString fuente = oracle && ConvOracle ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
                Lrcs.Open(fuente, conexion, CursorType, LockType, Options);
            },
        },
        [&](const ado::AdoError& e) { return TratamientoErrores(e, std::nullopt, QStringLiteral("AbrirRecordset")); });
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& Lrcs, ado::Connection* ConexionActiva,
                            long CursorType, long LockType, long Options, bool ConvOracle) {
    QString sentencia = SentenciaSQL;
    AbrirRecordset(sentencia, Lrcs, ConexionActiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp) {
    suite::runSteps({[&] {
                        if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
                    }},
                    [&](const ado::AdoError& e) {
                        return TratamientoErrores(e, std::nullopt, QStringLiteral("CierraRecordset"));
                    });
}

void DB_Dll::QConsulta(const QString&, const QVariant&, const QVariant&, const QVariant&, const QString&,
                       const QString&) {}

void DB_Dll::QGridConsulta(const QString&, const QVariant&, const QString&, const QVariant&, const QVariant&) {}
