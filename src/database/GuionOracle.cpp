/*
 * Cuts a SQL Server script into Oracle pieces working on the tokens ado::sql::tokenize gives,
 * never on raw text. normalizar first drops SET NOCOUNT and standalone GO; dividirGuionOracle then
 * walks the significant tokens, tracking parenthesis depth, the previous significant token and
 * whether the statement began with ALTER, and records where each statement starts. Each span from
 * one start to the next goes to pieza, which turns bare transaction words into Comenzar, Confirmar
 * or Deshacer and anything else into trimmed text; IF spans are dropped. Example: "BEGIN TRAN",
 * "INSERT INTO T VALUES (1)", "GO", "COMMIT" on separate lines give Comenzar, that INSERT,
 * Confirmar.
 */
#include "database/GuionOracle.h"

#include "ado/SqlTokens.h"

#include <QSet>

namespace {

using ado::sql::Kind;
using ado::sql::Token;

bool esPalabra(const Token& t, const char* palabra) {
    // Only Word tokens match, so a literal or bracketed name with the same letters never does.
    return t.kind == Kind::Word && t.text.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

bool esPalabraTransaccion(const Token& t) {
    return esPalabra(t, "TRANSACTION") || esPalabra(t, "TRANS") || esPalabra(t, "TRAN");
}

bool significativo(const Token& t) { return t.kind != Kind::Space && t.kind != Kind::Comment; }

// Index of the next significant token at or after `i`; tokens.size() when none.
qsizetype siguiente(const QList<Token>& t, qsizetype i) {
    while (i < t.size() && !significativo(t[i])) ++i;
    return i;
}

// Removes SET NOCOUNT ON/OFF and the GO separators, and blanks carriage
// returns. What is removed leaves a blank, so that the tokens around it stay apart.
QList<Token> normalizar(const QList<Token>& t) {
    QList<Token> out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (esPalabra(t[i], "SET")) {
            const qsizetype n = siguiente(t, i + 1);
            const qsizetype o = n < t.size() ? siguiente(t, n + 1) : t.size();
            // SET NOCOUNT ON or OFF, comments between them included, becomes one blank and the
            // loop resumes after ON/OFF; any other SET is copied as it is.
            if (o < t.size() && esPalabra(t[n], "NOCOUNT") && (esPalabra(t[o], "ON") || esPalabra(t[o], "OFF"))) {
                out.append({Kind::Space, QStringLiteral(" ")});
                i = o;
                continue;
            }
        }
        if (esPalabra(t[i], "GO")) {
            const bool antes = i == 0 || t[i - 1].kind == Kind::Space;
            // GO counts as a separator only with whitespace or the script's edge on both sides, so
            // "GO;" or a comment right next to it keeps it.
            const bool despues = i + 1 == t.size() || t[i + 1].kind == Kind::Space;
            if (antes && despues) {
                out.append({Kind::Space, QStringLiteral(" ")});
                continue;
            }
        }
        Token copia = t[i];
        // Only whitespace tokens lose carriage returns; literals and comments keep theirs.
        if (copia.kind == Kind::Space) copia.text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        out.append(copia);
    }
    return out;
}

bool esInicio(const QList<Token>& t, qsizetype i) {
    const Token& w = t[i];
    if (w.kind != Kind::Word) return false;
    const qsizetype n = siguiente(t, i + 1);
    const bool sigueTransaccion = n < t.size() && esPalabraTransaccion(t[n]);
    // SET starts only SET TRANSACTION; BEGIN only with TRANSACTION, TRANS or TRAN after it.
    if (esPalabra(w, "SET")) return n < t.size() && esPalabra(t[n], "TRANSACTION");
    if (esPalabra(w, "BEGIN")) return sigueTransaccion;
    if (esPalabra(w, "IF")) {
        qsizetype e = n;
        if (e < t.size() && esPalabra(t[e], "NOT")) e = siguiente(t, e + 1);
        // IF, an optional NOT, then a word beginning with EXIST; any other IF starts nothing.
        return e < t.size() && t[e].kind == Kind::Word && t[e].text.startsWith(QLatin1String("EXIST"), Qt::CaseInsensitive);
    }
    static const char* const palabras[] = {"INSERT", "DELETE", "UPDATE", "CREATE", "DROP",
                                           "ALTER",  "GRANT",  "COMMIT", "ROLLBACK"};
    for (const char* p : palabras)
        if (esPalabra(w, p)) return true;
    return false;
}

// A keyword that is part of the clause before it: ON DELETE, FOR UPDATE,
// GRANT INSERT, UPDATE ON ..., AFTER INSERT OR UPDATE, WITH GRANT OPTION.
bool continuaLaSentencia(const Token& anterior) {
    // A comma before a keyword keeps it in its list: in "GRANT SELECT, INSERT ON T" INSERT starts
    // nothing; other punctuation, such as ";", never holds one back.
    if (anterior.kind == Kind::Punct) return anterior.text == QLatin1String(",");
    static const char* const palabras[] = {"ON", "OF", "FOR", "GRANT", "REVOKE", "AFTER", "BEFORE", "OR", "WITH", "THEN"};
    for (const char* p : palabras)
        if (esPalabra(anterior, p)) return true;
    return false;
}

QString unidos(const QList<Token>& t, qsizetype desde, qsizetype hasta) {
    QString s;
    for (qsizetype i = desde; i < hasta; ++i) s += t[i].text;
    return s;
}

// The words of a piece joined by single blanks, in upper case, to recognise the transaction statements.
QString palabras(const QList<Token>& t, qsizetype desde, qsizetype hasta) {
    QStringList w;
    for (qsizetype i = desde; i < hasta; ++i)
        if (significativo(t[i])) w << t[i].text.toUpper();
    return w.join(QLatin1Char(' '));
}

PiezaGuion pieza(const QList<Token>& t, qsizetype desde, qsizetype hasta) {
    static const QSet<QString> comenzar = {QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("BEGIN TRANS"),
                                           QStringLiteral("BEGIN TRAN"), QStringLiteral("SET TRANSACTION")};
    static const QSet<QString> confirmar = {QStringLiteral("COMMIT"), QStringLiteral("COMMIT TRANSACTION"),
                                            QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT TRAN")};
    static const QSet<QString> deshacer = {QStringLiteral("ROLLBACK"), QStringLiteral("ROLLBACK TRANSACTION"),
                                           QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK TRAN")};
    const QString w = palabras(t, desde, hasta);
    // The words must equal a whole set entry, so "BEGIN TRANSACTION" followed by a name falls
    // through to a Sentencia.
    if (comenzar.contains(w)) return {PiezaGuion::Tipo::Comenzar, {}};
    if (confirmar.contains(w)) return {PiezaGuion::Tipo::Confirmar, {}};
    if (deshacer.contains(w)) return {PiezaGuion::Tipo::Deshacer, {}};
    // The text keeps the span's own comments and spacing; only its ends are trimmed.
    return {PiezaGuion::Tipo::Sentencia, unidos(t, desde, hasta).trimmed()};
}

}  // namespace

QList<PiezaGuion> dividirGuionOracle(const QString& guion) {
    const QList<Token> t = normalizar(ado::sql::tokenize(guion));
    QList<qsizetype> inicios;
    int profundidad = 0;
    qsizetype anterior = -1;  // the last significant token
    bool enAlter = false;     // the current statement began with ALTER
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!significativo(t[i])) continue;
        // Depth never drops below zero, so a stray ")" does not hide later starts.
        if (t[i].kind == Kind::Punct && t[i].text == QLatin1String("(")) ++profundidad;
        if (t[i].kind == Kind::Punct && t[i].text == QLatin1String(")") && profundidad > 0) --profundidad;
        const bool inicio = profundidad == 0 && esInicio(t, i) && !(anterior >= 0 && continuaLaSentencia(t[anterior])) &&
                            !(enAlter && esPalabra(t[i], "DROP"));
        if (inicio) {
            inicios << i;
            enAlter = esPalabra(t[i], "ALTER");
            // BEGIN TRANSACTION, IF NOT EXISTS: the words that follow belong to this start.
            if (esPalabra(t[i], "BEGIN") || esPalabra(t[i], "SET") || esPalabra(t[i], "COMMIT") ||
                esPalabra(t[i], "ROLLBACK")) {
                const qsizetype n = siguiente(t, i + 1);
                if (n < t.size() && esPalabraTransaccion(t[n])) i = n;
            }
        }
        anterior = i;
    }

    QList<PiezaGuion> piezas;
    for (qsizetype k = 0; k < inicios.size(); ++k) {
        const qsizetype desde = inicios[k];
        const qsizetype hasta = k + 1 < inicios.size() ? inicios[k + 1] : t.size();
        // For "IF EXISTS (SELECT ...) DROP TABLE T" the span from IF to DROP is dropped, and DROP
        // TABLE T remains a piece of its own.
        if (esPalabra(t[desde], "IF")) continue;  // the test itself: Oracle has no IF outside PL/SQL
        PiezaGuion p = pieza(t, desde, hasta);
        if (p.tipo == PiezaGuion::Tipo::Sentencia && p.texto.isEmpty()) continue;
        piezas << p;
    }
    return piezas;
}
