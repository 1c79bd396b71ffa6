#pragma once
// A SQL Server script cut into the single statements that Oracle runs one by
// one. Only the script's own words count: nothing inside a quoted literal, a
// bracketed name, a comment or parentheses starts a statement or is rewritten.
#include <QList>
#include <QString>

struct PiezaGuion {
    enum class Tipo {
        Sentencia,  // `texto` to translate and execute
        Comenzar,   // BEGIN TRANSACTION
        Confirmar,  // COMMIT TRANSACTION
        Deshacer,   // ROLLBACK TRANSACTION
    };
    Tipo tipo = Tipo::Sentencia;
    QString texto;  // the statement, trimmed
};

// The pieces of `guion` in order. A statement starts at INSERT, DELETE,
// UPDATE, CREATE, DROP, ALTER, GRANT, SET TRANSACTION, BEGIN/COMMIT/ROLLBACK
// TRANSACTION or IF [NOT] EXISTS, and runs to the next start; text before the
// first start is not a statement. A keyword that belongs to the statement
// around it (ON DELETE, FOR UPDATE, GRANT INSERT, UPDATE, ALTER TABLE ... DROP)
// starts nothing. SET NOCOUNT and the GO separators go; IF [NOT] EXISTS tests
// are left out (the statement after them runs on its own, as the script's
// author meant it to run when the test holds); line breaks outside literals
// become blanks.
QList<PiezaGuion> dividirGuionOracle(const QString& guion);
