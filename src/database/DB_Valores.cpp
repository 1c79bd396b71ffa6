/*
 * Sends parameterised statements through the DB_Dll connection and returns a ResultadoSQL instead
 * of throwing. Both entry points clear the connection's Errors, drop every "@Admin_" and pass the
 * text through ORACLE_Dicc when the connection string mentions ORACLE. An exception becomes a
 * number and description that registrarFallo adds to Errors only if the engine left nothing there;
 * the first entry is the result's error. Only the single-statement path may forgive a truncation
 * or show a message box.
 */
#include "database/DB_Valores.h"

#include "database/CodigosMotor.h"
#include "database/DB_Dll.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"

namespace {

// The failure as the connection's Errors and the result tell it: one of our
// own (a closed connection, a literal Oracle's rewrite cannot read) goes
// in as well, for whoever reads Errors.
ado::Error registrarFallo(ado::Connection& cnn, long numero, const QString& descripcion) {
    ado::Errors& errores = cnn.GetErrors();
    // An entry is added only when the engine left none, so the engine's own errors are kept as
    // they came.
    if (errores.Count() == 0) errores.Add(ado::Error{QStringLiteral("HY000"), numero, descripcion, 0, QStringLiteral("DB_Dll")});
    return errores.Item(0);
}

QString paraElMotor(DB_Dll& db, const QString& sentencia) {
    return suite::containsNoCase(db.gCnn().ConnectionString(), QStringLiteral("ORACLE")) ? db.ORACLE_Dicc(sentencia)
                                                                                         : sentencia;
}

}  // namespace

ResultadoSQL EjecutaConsultaSQLConValores(DB_Dll& db, QString& SentenciaSQL, const QVariantList& Valores,
                                          long& RecordsAffected) {
    // Written back through the reference, so the caller sees the text without the prefix; the
    // Oracle rewrite is not written back.
    SentenciaSQL = suite::replaceNoCase(SentenciaSQL, QStringLiteral("@Admin_"), QString());
    ado::Connection& cnn = db.gCnn();
    cnn.GetErrors().Clear();
    // Any occurrence counts, in any letter case and even inside a longer word; such statements
    // never show a box and never have a truncation forgiven.
    const bool transaccion = suite::containsNoCase(SentenciaSQL, QStringLiteral("TRANS"));
    long numero = 0;
    QString descripcion;
    try {
        long filas = 0;
        cnn.ExecuteWithParameters(paraElMotor(db, SentenciaSQL), Valores, &filas);
        // Set only on success; a failure's result repeats whatever value the caller passed in.
        RecordsAffected = filas;
        return ResultadoSQL{true, filas, std::nullopt};
    } catch (const ado::AdoError& e) {
        numero = e.Number();
        descripcion = e.Description();
    } catch (const std::exception& e) {
        const ado::AdoError a = suite::asAdoError(e);
        numero = a.Number();
        descripcion = a.Description();
    }
    const ado::Error primero = registrarFallo(cnn, numero, descripcion);
    if (!transaccion && codigos::esTruncado(primero)) {
        cnn.GetErrors().Clear();
        return ResultadoSQL{true, RecordsAffected, std::nullopt};
    }
    const bool silenciosa = numero == ado::hrUnspecified || numero == ado::hrIntegrity ||
                            numero == ado::hrNoSuchTable || numero == ado::hrCommandText;
    if (!silenciosa && !transaccion)
        db.ui().messageBox(DB_Dll::ocultarPassword(descripcion), suite::vbOKOnly + suite::vbCritical,
                           QStringLiteral("Aviso al operador!!!"));
    return ResultadoSQL{false, RecordsAffected, primero};
}

ResultadoSQL EjecutaLoteSQLConValores(DB_Dll& db, std::vector<ado::ParameterisedStatement> lote,
                                      std::vector<long>& afectados) {
    ado::Connection& cnn = db.gCnn();
    cnn.GetErrors().Clear();
    const size_t antes = afectados.size();
    try {
        for (ado::ParameterisedStatement& s : lote)
            s.text = paraElMotor(db, suite::replaceNoCase(s.text, QStringLiteral("@Admin_"), QString()));
        cnn.ExecuteBatch(lote, afectados);
        long total = 0;
        // Sums only the counts this batch appended: with [3] before and [3, 2, 5] after, the total
        // is 7.
        for (size_t i = antes; i < afectados.size(); ++i) total += afectados[i];
        return ResultadoSQL{true, total, std::nullopt};
    } catch (const ado::AdoError& e) {
        return ResultadoSQL{false, 0, registrarFallo(cnn, e.Number(), e.Description())};
    } catch (const std::exception& e) {
        const ado::AdoError a = suite::asAdoError(e);
        return ResultadoSQL{false, 0, registrarFallo(cnn, a.Number(), a.Description())};
    }
}
