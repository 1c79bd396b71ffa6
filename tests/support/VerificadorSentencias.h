#pragma once
// A connection that talks to no engine and checks every statement it is sent
// as the server it stands for would take it. It records each call ("Open ...",
// "Execute ...", "Abrir ...", "BeginTrans", ...) and answers from what the
// test prepared, and it fails the running test (ADD_FAILURE, with the
// statement and what is wrong with it) on the shapes that a real server
// refuses or, worse, reads another way:
// - both: a literal, bracketed name or parenthesis left open (a statement cut
//   inside quotes); a derived table whose columns repeat a name;
// - SQL Server: a date literal other than 'yyyymmdd[ hh:mm:ss]' (a
//   'dd/mm/yyyy' text is read month first by an English session, and even
//   'yyyy-mm-dd' depends on DATEFORMAT); ORDER BY inside a subquery without
//   TOP; a derived-table column without a name; CONVERT or CAST to
//   (N)VARCHAR/(N)CHAR without a length (30 characters, silently cut);
// - Oracle: TOP, [brackets] or SQL Server functions (LEN, ISNULL, CHARINDEX,
//   SUBSTRING, CONVERT, GETDATE) reaching it; ROWNUM in a SELECT that also
//   orders, groups or removes duplicates (the limit takes rows before the
//   order); a date literal outside TO_DATE; a comparison with '' (always
//   unknown there); a ";" (the driver refuses it).
#include "ado/Connection.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace testsupport {

enum class Servidor { SqlServer, Oracle };

// What is wrong with `sentencia` for `servidor`, one line each; empty when nothing.
QStringList fallasDeSentencia(const QString& sentencia, Servidor servidor);

class VerificadorSentencias : public ado::Connection {
public:
    // Without a server, the connection string it is opened with decides:
    // "ORACLE" in it (any case) is Oracle, anything else SQL Server.
    explicit VerificadorSentencias(std::optional<Servidor> servidor = std::nullopt) : fijo_(servidor) {}

    QStringList calls;         // every call, in order
    QStringList sentencias;    // the statement texts of Execute, ExecuteWithParameters and Abrir alone
    std::vector<QVariantList> valores;  // the values of each ExecuteWithParameters, in order
    bool verificar = true;     // false: record without checking (a test of a deliberately bad text)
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
    // Schema rowsets: the table names and column names to answer.
    QStringList tablas, columnas;

    // Records `e` in Errors() as the provider does and returns what to throw.
    ado::AdoError falla(const ado::Error& e) { return fail(e); }
    // Open on `cs` without recording the call.
    void abrirSinRegistrar(const QString& cs);
    Servidor servidor() const;
    // The checks alone, for a statement that reaches the engine by another road.
    void verificarSentencia(const QString& sentencia) const;

    void Open(const QString& cs, const QString& user, const QString& password, long options) override;
    void Close() override;
    long State() const override { return abierta_ ? 1 : 0; }
    std::unique_ptr<ado::Recordset> Execute(const QString& text, long* recordsAffected, long options) override;
    // Recorded as "Execute <text>", its values kept apart in `valores`.
    void ExecuteWithParameters(const QString& text, const QVariantList& values, long* recordsAffected) override;
    long BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override;
    void SetDefaultDatabase(const QString& name) override;
    void OpenRecordset(ado::Recordset& rs, const QString& source, long cursorType, long lockType) override;
    std::unique_ptr<ado::Recordset> OpenSchema(int schema, const QStringList& restrictions) override;

private:
    std::optional<Servidor> fijo_;
    bool abierta_ = false;
};

}  // namespace testsupport
