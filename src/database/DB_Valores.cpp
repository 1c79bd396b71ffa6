#include "database/DB_Valores.h"

#include "database/DB_Dll.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"

namespace {

constexpr long kNativoTruncado = 8152;  // string data would be truncated: a warning

}  // namespace

void EjecutaConsultaSQLConValores(DB_Dll& db, QString& SentenciaSQL, const QVariantList& Valores,
                                  long& RecordsAffected) {
    SentenciaSQL = suite::replaceNoCase(SentenciaSQL, QStringLiteral("@Admin_"), QString());
    ado::Connection& cnn = db.gCnn();
    cnn.GetErrors().Clear();
    const bool transaccion = suite::containsNoCase(SentenciaSQL, QStringLiteral("TRANS"));
    long numero = 0;
    QString descripcion;
    try {
        const QString sentencia = suite::containsNoCase(cnn.ConnectionString(), QStringLiteral("ORACLE"))
                                      ? db.ORACLE_Dicc(SentenciaSQL)
                                      : SentenciaSQL;
        long filas = 0;
        cnn.ExecuteWithParameters(sentencia, Valores, &filas);
        RecordsAffected = filas;
        return;
    } catch (const ado::AdoError& e) {
        numero = e.Number();
        descripcion = e.Description();
    } catch (const std::exception& e) {
        const ado::AdoError a = suite::asAdoError(e);
        numero = a.Number();
        descripcion = a.Description();
    }
    ado::Errors& errores = cnn.GetErrors();
    // A failure of our own (a closed connection, a literal Oracle's rewrite
    // cannot read) is a failure all the same for whoever reads Errors.
    if (errores.Count() == 0) errores.Add(ado::Error{QStringLiteral("HY000"), numero, descripcion, 0, QStringLiteral("DB_Dll")});
    if (!transaccion && errores.Item(0).NativeError == kNativoTruncado) {
        cnn.GetErrors().Clear();
        return;
    }
    const bool silenciosa = numero == ado::hrUnspecified || numero == ado::hrIntegrity ||
                            numero == ado::hrNoSuchTable || numero == ado::hrCommandText;
    if (!silenciosa && !transaccion)
        db.ui().messageBox(DB_Dll::ocultarPassword(descripcion), suite::vbOKOnly + suite::vbCritical,
                           QStringLiteral("Aviso al operador!!!"));
}
