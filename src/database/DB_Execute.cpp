// Sending statements and opening recordsets: every statement of the program passes here.
#include "database/DB_Dll.h"

#include "database/GuionOracle.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"

namespace {

using suite::containsNoCase;
using suite::replaceNoCase;

constexpr long kNativoTruncado = 8152;    // string data would be truncated: a warning
constexpr long kAvisoOracle = 265929;     // the Oracle provider's informational entry after a script

bool esTransaccion(const QString& s) { return containsNoCase(s, QStringLiteral("TRANS")); }

}  // namespace

void DB_Dll::ejecutarGuionOracle(QString& S, long& RecordsAffected) {
    const QList<PiezaGuion> piezas = dividirGuionOracle(S);
    S.clear();
    ado::Connection& cnn = gCnn();
    for (const PiezaGuion& p : piezas) {
        switch (p.tipo) {
        case PiezaGuion::Tipo::Comenzar: cnn.BeginTrans(); break;
        case PiezaGuion::Tipo::Confirmar: cnn.CommitTrans(); break;
        case PiezaGuion::Tipo::Deshacer: cnn.RollbackTrans(); break;
        case PiezaGuion::Tipo::Sentencia: {
            const QString sentencia = ORACLE_Dicc(p.texto);
            if (sentencia.trimmed().isEmpty()) break;
            long filas = 0;
            cnn.Execute(sentencia, &filas, -1);
            RecordsAffected += filas;
            break;
        }
        }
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
        if (isOracle()) {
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
    // Callers learn the outcome from the error collection: a failure the
    // provider did not record there (a statement that could not be
    // translated, for one) goes in too, or the statement would pass for done.
    if (cnn.GetErrors().Count() == 0) {
        ado::Error e;
        e.SQLState = QStringLiteral("HY000");
        e.Number = numero;
        e.Description = descripcion;
        e.Source = QStringLiteral("DB_Dll");
        cnn.GetErrors().Add(e);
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
                const QString fuente = isOracle() && ConvOracle ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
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
