#pragma once
// A connection that talks to no engine: it records every call it receives
// ("Open ...", "Execute ...", "BeginTrans", "Abrir ...") and answers from what
// the test prepared. Lets the Oracle paths and the query texts be checked
// without a server.
#include "ado/Connection.h"

#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class RecordingConnection : public ado::Connection {
public:
    QStringList calls;
    long filasPorSentencia = 1;  // rows each Execute reports as affected
    // Called before a statement or query "runs"; may throw through falla().
    std::function<void(const QString&)> alEjecutar;
    // Called by Open; may throw through falla().
    std::function<void(const QString&)> alAbrir;
    // Rows answered to a query whose text contains the key (first match wins).
    struct Resultado {
        std::vector<ado::FieldInfo> campos;
        std::vector<std::vector<QVariant>> filas;
    };
    std::vector<std::pair<QString, Resultado>> resultados;

    // Records `e` in Errors() as the provider does and returns what to throw.
    ado::AdoError falla(const ado::Error& e) { return fail(e); }

    void Open(const QString& cs, const QString& user, const QString& password, long options) override {
        if (abierta_) throw ado::AdoError(ado::errObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
        calls << QStringLiteral("Open ") + cs;
        (void)user; (void)password; (void)options;
        if (alAbrir) alAbrir(cs);
        SetConnectionString(cs);
        abierta_ = true;
    }
    void Close() override {
        calls << QStringLiteral("Close");
        abierta_ = false;
    }
    long State() const override { return abierta_ ? 1 : 0; }
    void abrirSinRegistrar(const QString& cs) {
        SetConnectionString(cs);
        abierta_ = true;
    }

    std::unique_ptr<ado::Recordset> Execute(const QString& text, long* recordsAffected, long) override {
        calls << QStringLiteral("Execute ") + text;
        if (alEjecutar) alEjecutar(text);
        if (recordsAffected) *recordsAffected = filasPorSentencia;
        return nullptr;
    }
    long BeginTrans() override {
        calls << QStringLiteral("BeginTrans");
        return 1;
    }
    void CommitTrans() override { calls << QStringLiteral("CommitTrans"); }
    void RollbackTrans() override { calls << QStringLiteral("RollbackTrans"); }
    void SetDefaultDatabase(const QString& name) override { calls << QStringLiteral("DefaultDatabase ") + name; }

    void OpenRecordset(ado::Recordset& rs, const QString& source, long cursorType, long lockType) override {
        calls << QStringLiteral("Abrir ") + source;
        if (alEjecutar) alEjecutar(source);
        for (const auto& [clave, r] : resultados) {
            if (source.contains(clave, Qt::CaseInsensitive)) {
                rs.Assign(source, r.campos, r.filas, cursorType, lockType);
                return;
            }
        }
        rs.Assign(source, {{QStringLiteral("Codigo"), ado::adVarWChar, 20}}, {}, cursorType, lockType);
    }

    // Schema rowsets: the table names and column names to answer.
    QStringList tablas, columnas;
    std::unique_ptr<ado::Recordset> OpenSchema(int schema, const QStringList& restrictions) override {
        calls << QStringLiteral("Esquema %1 %2").arg(schema).arg(restrictions.join(QLatin1Char('|')));
        if (alEjecutar) alEjecutar(QStringLiteral("Esquema"));
        auto rs = std::make_unique<ado::Recordset>();
        const bool deTablas = schema == ado::adSchemaTables;
        std::vector<std::vector<QVariant>> filas;
        for (const QString& n : deTablas ? tablas : columnas) filas.push_back({n});
        rs->Assign(QString(), {{deTablas ? QStringLiteral("TABLE_NAME") : QStringLiteral("COLUMN_NAME"), ado::adVarWChar, 128}},
                   filas, ado::adOpenStatic, ado::adLockReadOnly);
        return rs;
    }

private:
    bool abierta_ = false;
};
