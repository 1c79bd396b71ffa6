/*
 * Holds the class's single connection, decides which SQL dialect it speaks, and keeps the
 * process-wide access dialog. A dialog passed to instalarDialogoAcceso is kept in one
 * function-local static, and each DB_Dll copies it into pedirAcceso when it is constructed. The
 * dialog must therefore be installed before the objects that should use it are built; objects
 * built earlier keep what they copied. gCnn creates the connection lazily and setConnection
 * replaces it. isOracle and dialecto read both the connection and gConnString without creating
 * one. ocultarPassword masks password values before any text is shown or logged.
 */
#include "database/DB_Dll.h"

#include "suitelib/Text.h"

#include <QRegularExpression>

namespace {

std::function<bool(DatosAcceso&)>& dialogoAccesoInstalado() {
    static std::function<bool(DatosAcceso&)> dialogo;
    return dialogo;
}

}  // namespace

void DB_Dll::instalarDialogoAcceso(std::function<bool(DatosAcceso&)> dialogo) {
    dialogoAccesoInstalado() = std::move(dialogo);
}

// The installed dialog is copied here, so a later install does not reach this object.
DB_Dll::DB_Dll(suite::Interaction& ui) : ui_(ui), util_(ui) { pedirAcceso = dialogoAccesoInstalado(); }

DB_Dll::~DB_Dll() = default;

ado::Connection& DB_Dll::gCnn() {
    if (!cnn_) cnn_ = std::make_unique<ado::Connection>();
    return *cnn_;
}

void DB_Dll::setConnection(std::unique_ptr<ado::Connection> cnn) { cnn_ = std::move(cnn); }

// Being const, this never creates the connection. With no cnn_, only gConnString is searched, and
// "ORACLE" anywhere in it, in any case, is enough.
bool DB_Dll::isOracle() const {
    const QString oracle = QStringLiteral("ORACLE");
    return suite::containsNoCase(gConnString, oracle) ||
           (cnn_ && (suite::containsNoCase(cnn_->ConnectionString(), oracle) || cnn_->engine() == ado::Engine::Oracle));
}

// Oracle is tested first. SQLite is recognised only from a live connection's engine. Everything
// else, including no connection yet, counts as SQL Server.
DialectoSql DB_Dll::dialecto() const {
    if (isOracle()) return DialectoSql::Oracle;
    if (cnn_ && cnn_->engine() == ado::Engine::Sqlite) return DialectoSql::Sqlite;
    return DialectoSql::SqlServer;
}

QString DB_Dll::ocultarPassword(const QString& text) {
    // "Pwd=", "Password=" and "Database Password=" alike; the value runs to the next ";".
    static const QRegularExpression clave(QStringLiteral("\\b(pwd|password)(\\s*=\\s*)[^;\\r\\n]+"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    // Group 1 keeps the keyword and group 2 keeps the spacing around "=". For example,
    // "Server=x;Pwd = abc;Uid=u" becomes "Server=x;Pwd = ****;Uid=u". Because of \b, "Database
    // Password=" is matched at "Password".
    result.replace(clave, QStringLiteral("\\1\\2****"));
    return result;
}
