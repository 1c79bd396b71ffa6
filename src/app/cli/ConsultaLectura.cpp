#include "app/cli/ConsultaLectura.h"

#include "ado/SqlTokens.h"

#include <QSet>

namespace cli {

namespace {

// Words that begin or carry a statement that writes or changes the session.
// SQL Server runs a batch such as "SELECT 1 DELETE FROM T" without any ";",
// and SELECT ... INTO creates a table, so the words count wherever they
// stand outside literals and bracketed names. All are reserved in the SQL
// Server dialect the statements are written in: no plain column bears them.
const QSet<QString>& palabrasQueEscriben() {
    static const QSet<QString> palabras = {
        QStringLiteral("INSERT"),   QStringLiteral("UPDATE"),     QStringLiteral("DELETE"),
        QStringLiteral("MERGE"),    QStringLiteral("DROP"),       QStringLiteral("CREATE"),
        QStringLiteral("ALTER"),    QStringLiteral("TRUNCATE"),   QStringLiteral("EXEC"),
        QStringLiteral("EXECUTE"),  QStringLiteral("GRANT"),      QStringLiteral("REVOKE"),
        QStringLiteral("DENY"),     QStringLiteral("BACKUP"),     QStringLiteral("RESTORE"),
        QStringLiteral("DBCC"),     QStringLiteral("SHUTDOWN"),   QStringLiteral("KILL"),
        QStringLiteral("USE"),      QStringLiteral("DECLARE"),    QStringLiteral("SET"),
        QStringLiteral("BEGIN"),    QStringLiteral("COMMIT"),     QStringLiteral("ROLLBACK"),
        QStringLiteral("SAVE"),     QStringLiteral("WAITFOR"),    QStringLiteral("INTO"),
        QStringLiteral("OPENROWSET"), QStringLiteral("OPENQUERY"), QStringLiteral("OPENDATASOURCE"),
        QStringLiteral("BULK"),     QStringLiteral("RECONFIGURE"), QStringLiteral("CHECKPOINT"),
        QStringLiteral("WRITETEXT"), QStringLiteral("UPDATETEXT"), QStringLiteral("SETUSER"),
        QStringLiteral("ATTACH"),   QStringLiteral("DETACH"),     QStringLiteral("PRAGMA"),
        QStringLiteral("VACUUM"),
    };
    return palabras;
}

}  // namespace

QString consultaDeLectura(const QString& sql, QString* motivo) {
    using ado::sql::Kind;
    const auto rechazar = [&](const QString& porque) {
        if (motivo) *motivo = porque;
        return QString();
    };
    QString sentencia;
    bool primera = true;
    bool finDeSentencia = false;  // a ";" was seen: only blanks and comments may follow
    for (const ado::sql::Token& t : ado::sql::tokenize(sql)) {
        const bool punto = t.kind == Kind::Punct && t.text == QLatin1String(";");
        if (punto) finDeSentencia = true;
        if (finDeSentencia) {
            if (!punto && t.kind != Kind::Space && t.kind != Kind::Comment)
                return rechazar(QStringLiteral("hay más de una sentencia después de «;»"));
            continue;
        }
        sentencia += t.text;
        if (t.kind == Kind::Space || t.kind == Kind::Comment) continue;
        if (primera) {
            primera = false;
            if (t.kind != Kind::Word || t.text.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
                return rechazar(QStringLiteral("la consulta empieza con «%1»").arg(t.text));
        } else if (t.kind == Kind::Word && palabrasQueEscriben().contains(t.text.toUpper())) {
            return rechazar(QStringLiteral("la consulta contiene «%1»").arg(t.text));
        }
    }
    if (primera) return rechazar(QStringLiteral("la consulta está vacía"));
    return sentencia;
}

}  // namespace cli
