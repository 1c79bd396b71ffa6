// Sending statements and opening recordsets: every statement of the program passes here.
#include "database/DB_Dll.h"

#include "database/CodigosMotor.h"
#include "database/GuionOracle.h"
#include "database/Guardas.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"

namespace {

using suite::containsNoCase;
using suite::replaceNoCase;

// Any text containing "TRANS" in any case counts, so BEGIN TRANSACTION does, and so does any
// statement whose names contain those letters.
bool esTransaccion(const QString& s) { return containsNoCase(s, QStringLiteral("TRANS")); }

// A refusal the connection recorded, thrown as the statement's failure.
[[noreturn]] void lanzarPrimero(const ado::Connection& cnn, const QString& porDefecto) {
    // When the connection recorded nothing, the throw carries hrUnspecified with porDefecto.
    // Otherwise it carries the number, description and source of the first recorded error.
    const ado::Errors& errores = cnn.GetErrors();
    if (errores.Count() == 0) throw ado::AdoError(ado::hrUnspecified, porDefecto, QStringLiteral("DB_Dll"));
    const ado::Error& e = errores.Item(0);
    throw ado::AdoError(e.Number, e.Description, e.Source);
}

}  // namespace

// Splits the script into pieces with dividirGuionOracle and empties S. Each piece then runs in
// order on the shared connection: begin, commit and rollback pieces go through the guard, and
// statements are translated and executed. Rows are added to RecordsAffected rather than replacing
// it.
void DB_Dll::ejecutarGuionOracle(QString& S, long& RecordsAffected) {
    const QList<PiezaGuion> piezas = dividirGuionOracle(S);
    S.clear();
    ado::Connection& cnn = gCnn();
    // A script that fails half-way leaves no transaction of its own open.
    TransaccionGuardada transaccion(cnn);
    for (const PiezaGuion& p : piezas) {
        switch (p.tipo) {
        case PiezaGuion::Tipo::Comenzar:
            // When the guard already holds a transaction, the nested begin is still sent so that
            // the connection records its refusal. comenzar then fails, and lanzarPrimero throws
            // that recorded error.
            if (transaccion.abierta()) cnn.BeginTrans();  // refused as a second one
            if (!transaccion.comenzar()) lanzarPrimero(cnn, QStringLiteral("No se pudo comenzar la transacción."));
            break;
        case PiezaGuion::Tipo::Confirmar:
            // With no transaction of the guard's own, the commit goes straight to the connection
            // and whatever it does is accepted.
            if (!transaccion.abierta()) {
                cnn.CommitTrans();  // one begun elsewhere, or none: as the connection says
                break;
            }
            if (!transaccion.confirmar()) lanzarPrimero(cnn, QStringLiteral("No se pudo confirmar la transacción."));
            break;
        case PiezaGuion::Tipo::Deshacer:
            if (transaccion.abierta())
                transaccion.deshacer();
            else
                cnn.RollbackTrans();
            break;
        case PiezaGuion::Tipo::Sentencia: {
            // Each statement is translated on its own. A piece that is blank after translation is
            // skipped rather than sent.
            const QString sentencia = ORACLE_Dicc(p.texto);
            if (sentencia.trimmed().isEmpty()) break;
            long filas = 0;
            cnn.Execute(sentencia, &filas, -1);
            RecordsAffected += filas;
            break;
        }
        }
    }
    if (transaccion.abierta()) {
        // A script that began a transaction and never ended it keeps it
        // open for the statements that follow, as it always did.
        transaccion.soltar();
    }
    // When exactly one error is left and codigos::esAvisoOracle accepts it, the collection is
    // cleared. Callers then do not read that error as a failure.
    if (cnn.GetErrors().Count() == 1 && codigos::esAvisoOracle(cnn.GetErrors().Item(0))) cnn.GetErrors().Clear();
}

ResultadoSQL DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected) {
    // Synonyms are applied only to a statement with both DROP and CREATE, no DELETE and no @ADMIN_
    // marker. For example, "DROP VIEW v CREATE VIEW v AS SELECT * FROM MA_CUENTAS " sent by a
    // non-administrator ends with SS_MA_CUENTAS. Every other statement only loses its "@Admin_"
    // markers. The rewritten text is returned to the caller through SentenciaSQL.
    if (containsNoCase(SentenciaSQL, QStringLiteral("DROP")) && containsNoCase(SentenciaSQL, QStringLiteral("CREATE")) &&
        !containsNoCase(SentenciaSQL, QStringLiteral("DELETE")) &&
        !containsNoCase(SentenciaSQL, QStringLiteral("@ADMIN_")))
        SentenciaSQL = SS_TSinonimos(SentenciaSQL);
    else
        SentenciaSQL = replaceNoCase(SentenciaSQL, QStringLiteral("@Admin_"), QString());

    ado::Connection& cnn = gCnn();
    // Callers read the error collection afterwards as this statement's outcome.
    cnn.GetErrors().Clear();
    // A run counts as done when its only errors are truncations: between 1 and maxEntradas
    // entries, the first accepted by codigos::esTruncado, and the statement is not a transaction
    // statement. The success path allows 2 entries; the failure path allows any number.
    const auto truncadoSolamente = [&](int maxEntradas) {
        const ado::Errors& errores = cnn.GetErrors();
        return errores.Count() >= 1 && errores.Count() <= maxEntradas && !esTransaccion(SentenciaSQL) &&
               codigos::esTruncado(errores.Item(0));
    };
    const auto hecha = [&] { return ResultadoSQL{true, RecordsAffected, std::nullopt}; };
    long numero = 0;
    QString descripcion;
    try {
        if (isOracle()) {
            // A copy is passed because ejecutarGuionOracle empties its argument, while
            // SentenciaSQL must keep the text for esTransaccion and the caller.
            QString guion = SentenciaSQL;
            ejecutarGuionOracle(guion, RecordsAffected);
        } else {
            long filas = 0;
            cnn.Execute(SentenciaSQL, &filas, -1);
            RecordsAffected = filas;
        }
        if (truncadoSolamente(2)) cnn.GetErrors().Clear();
        return hecha();
    } catch (const ado::AdoError& e) {
        numero = e.Number();
        descripcion = e.Description();
    } catch (const std::exception& e) {
        // Any other standard exception is turned into an AdoError so that its number and
        // description can be reported the same way.
        const ado::AdoError a = suite::asAdoError(e);
        numero = a.Number();
        descripcion = a.Description();
    }
    if (truncadoSolamente(cnn.GetErrors().Count())) {
        cnn.GetErrors().Clear();
        return hecha();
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
    // These four codes, and any transaction statement, fail without a message box. The result
    // still says the statement failed.
    const bool silenciosa = numero == ado::hrUnspecified || numero == ado::hrIntegrity ||
                            numero == ado::hrNoSuchTable || numero == ado::hrCommandText;
    if (!silenciosa && !esTransaccion(SentenciaSQL))
        ui_.messageBox(ocultarPassword(descripcion), suite::vbOKOnly + suite::vbCritical,
                       QStringLiteral("Aviso al operador!!!"));
    // The error returned is the collection's first entry, which is the provider's own when it
    // recorded one, not necessarily the one caught above.
    return ResultadoSQL{false, RecordsAffected, cnn.GetErrors().Item(0)};
}

// This form throws away the rewritten text and the row count.
ResultadoSQL DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL) {
    QString sentencia = SentenciaSQL;
    long filas = 0;
    return EjecutaConsultaSQL(sentencia, filas);
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& Lrcs, ado::Connection* ConexionActiva,
                            long CursorType, long LockType, long Options, bool ConvOracle) {
    ado::Connection* conexion = nullptr;
    // The steps run under runSteps. Its handler passes each AdoError to TratamientoErrores, which
    // shows and logs it and returns the user's answer. The synonym rewrite is written back into
    // SentenciaSQL.
    suite::runSteps(
        {
            [&] { CierraRecordset(Lrcs); },
            [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); },
            [&] { conexion = ConexionActiva ? ConexionActiva : &gCnn(); },
            [&] {
                // With ConvOracle false, an Oracle connection receives the text with synonyms
                // applied but not translated.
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
                        // Closing is attempted only when the recordset is open, so a recordset
                        // that was never opened passes through without error.
                        if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
                    }},
                    [&](const ado::AdoError& e) {
                        return TratamientoErrores(e, std::nullopt, QStringLiteral("CierraRecordset"));
                    });
}

void DB_Dll::QConsulta(const QString&, const QVariant&, const QVariant&, const QVariant&, const QString&,
                       const QString&) {}

void DB_Dll::QGridConsulta(const QString&, const QVariant&, const QString&, const QVariant&, const QVariant&) {}
