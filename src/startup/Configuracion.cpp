/*
 * Reads one setting from TA_CONFIGURACION as a series of steps run by suite::runSteps, with any
 * ADO error sent to the utilities' error dialog. The value is the result and the auxiliary column
 * goes out through the reference. An empty result means the steps stopped early; a single space
 * means no row has the key.
 */
#include "startup/Configuracion.h"

#include "database/DB_Dll.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"

QString LeerConfiguracion(DB_Dll& db, const QString& clave, QString& valorAux) {
    suite::LibUtilidades& util = db.util();
    ado::Recordset rs;
    QString valor;
    bool hecho = false;

    const bool completo = suite::runSteps(
        {
            [&] {
                const QString sql = QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = '") +
                                    suite::sqlQuote(clave.trimmed()) + QStringLiteral("'");
                db.AbrirRecordset(sql, rs);
            },
            [&] {
                if (rs.Eof()) {
                    // No row: the suite's callers read a single space as "not configured".
                    valor = QStringLiteral(" ");
                    valorAux.clear();
                    hecho = true;
                }
            },
            [&] {
                // Without this flag the read step would take fields from a recordset that has no
                // row.
                if (hecho) return;
                valor = util.NullSafe(rs.Fields(QStringLiteral("VALOR")).Value()).toString();
                valorAux = util.NullSafe(rs.Fields(QStringLiteral("valoraux")).Value()).toString();
            },
            [&] { db.CierraRecordset(rs); },
        },
        [&](const ado::AdoError& e) { return util.DialogoError(e, {}, QStringLiteral("Cfg")); });

    if (!completo) {
        // After an early stop the recordset may still be open; a failed close is ignored so the
        // empty result still returns.
        if (rs.State() != ado::adStateClosed) {
            try {
                rs.Close();
            } catch (const ado::AdoError&) {
            }
        }
        return {};
    }
    return valor;
}
