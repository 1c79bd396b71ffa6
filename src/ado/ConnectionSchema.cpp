// OpenSchema: the tables and columns rowsets. SQLite answers from its own
// catalogue (sqlite_master, PRAGMA table_info) whichever driver reaches it,
// so both roads give the same rows; other engines answer through ODBC's
// catalog functions.
#include "ado/ColumnTypes.h"
#include "ado/Connection.h"
#include "ado/ConnectionImpl.h"
#include "ado/ErrorMapping.h"
#include "ado/SchemaRowsets.h"

#include <QSet>
#include <QSqlDriver>

namespace ado {

using namespace Qt::StringLiterals;

namespace {

QString quotedIdentifier(const QString& name) {
    QString n = name;
    n.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

}  // namespace

std::unique_ptr<Recordset> Connection::OpenSchema(int schema, const QStringList& restrictions) {
    requireOpen();
    if (schema != adSchemaTables && schema != adSchemaColumns)
        throw AdoError(errNotCapable, QStringLiteral("Object or provider is not capable of performing requested operation."));

    const QSqlDatabase db = d_->db();
    detail::Rows rows;
    std::vector<Error> errors;
    if (engine_ == Engine::Sqlite) {
        detail::Fetched tables;
        if (!detail::runStatement(db, engine_, d_->odbc(),
                                  QStringLiteral("SELECT name, upper(type) FROM sqlite_master "
                                                 "WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                                 "ORDER BY type, name"),
                                  tables, errors))
            throw fail(errors);
        for (const auto& t : tables.rows) {
            const QVariant& name = t[0];
            if (!detail::passes(restrictions, 2, name)) continue;
            if (schema == adSchemaTables) {
                if (detail::passes(restrictions, 3, t[1])) rows.push_back({QVariant(), QVariant(), name, t[1]});
                continue;
            }
            detail::Fetched columns;
            if (!detail::runStatement(db, engine_, d_->odbc(),
                                      u"PRAGMA table_info("_s + quotedIdentifier(name.toString()) + u')', columns,
                                      errors))
                throw fail(errors);
            // table_info: cid, name, type, notnull, dflt_value, pk
            for (const auto& c : columns.rows) {
                if (!detail::passes(restrictions, 3, c[1])) continue;
                const detail::ColumnType type = detail::sqliteColumnType(c[2].toString());
                const bool sized = detail::isTextType(type.type) || detail::isBinaryType(type.type);
                // A key column holds no NULL, as on SQL Server.
                const bool nullable = c[3].toInt() == 0 && c[5].toInt() == 0;
                rows.push_back({QVariant(), QVariant(), name, c[1], QVariant(c[0].toInt() + 1), QVariant(nullable),
                                QVariant(type.known ? type.type : static_cast<int>(adVarWChar)),
                                sized ? QVariant(static_cast<int>(type.size)) : QVariant()});
            }
        }
    } else {
        void* hdbc = detail::rawHandle(db.driver()->handle());
        std::vector<detail::OdbcDiag> diags;
        QStringList named = restrictions;
        if (engine_ == Engine::Postgres) {
            // PostgreSQL's catalogue compares names exactly: a table or column
            // named in any case is asked for as the catalogue spells it.
            const QString table = named.value(2);
            for (int i : {2, 3}) {
                if (i >= named.size() || named[i].isEmpty() || (i == 3 && schema != adSchemaColumns)) continue;
                const QString spelt = catalogueName(named[i], i == 3 ? QStringList{table} : QStringList{});
                if (!spelt.isEmpty()) named[i] = spelt;
            }
        }
        const bool ok = schema == adSchemaTables ? detail::odbcTablesRowset(hdbc, named, rows, diags)
                                                 : detail::odbcColumnsRowset(hdbc, named, rows, diags);
        if (!ok) {
            for (const auto& d : diags) {
                Error e;
                e.SQLState = d.state;
                e.Number = detail::numberForSqlState(d.state, d.native);
                e.Description = detail::withoutOdbcPrefixes(d.message);
                e.NativeError = d.native;
                e.Source = detail::sourceOf(engine_);
                errors.push_back(e);
            }
            throw fail(errors);
        }
        if (engine_ == Engine::Postgres && schema == adSchemaColumns) {
            // The driver's columns include those of indexes, sequences and the
            // server's own catalogue: only the columns of the tables and views
            // the tables rowset lists stay.
            detail::Rows tablas;
            if (detail::odbcTablesRowset(hdbc, named.mid(0, 3), tablas, diags)) {
                QSet<QString> listadas;
                for (const auto& t : tablas) listadas.insert(t[1].toString() + u'.' + t[2].toString());
                std::erase_if(rows, [&](const auto& row) {
                    return !listadas.contains(row[1].toString() + u'.' + row[2].toString());
                });
            }
        }
    }
    auto rs = std::make_unique<Recordset>();
    rs->Assign(QString(), schema == adSchemaTables ? detail::tablesRowsetFields() : detail::columnsRowsetFields(),
               std::move(rows), adOpenStatic, adLockReadOnly);
    return rs;
}

}  // namespace ado
