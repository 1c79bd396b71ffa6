// The Oracle script splitter: every statement it gives is a run of the
// script's own tokens, in order (only GO and SET NOCOUNT are left out), is
// trimmed and not empty, starts with a statement keyword, and keeps its
// parentheses balanced when the script's are: nothing inside a literal, a
// name, a comment or parentheses ever starts a statement.
#include "Comprobar.h"
#include "Lexico.h"

#include "database/GuionOracle.h"

using ado::sql::Kind;
using ado::sql::Token;

namespace {

QList<Token> significativos(const QString& s) {
    QList<Token> out;
    for (const Token& t : ado::sql::tokenize(s))
        if (t.kind != Kind::Space && t.kind != Kind::Comment) out << t;
    return out;
}

bool esPalabra(const Token& t, const char* p) {
    return t.kind == Kind::Word && t.text.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
}

// Tokens the splitter may drop between two it keeps.
bool descartable(const Token& t) {
    return esPalabra(t, "GO") || esPalabra(t, "SET") || esPalabra(t, "NOCOUNT") || esPalabra(t, "ON") ||
           esPalabra(t, "OFF");
}

bool igual(const Token& a, const Token& b) { return a.kind == b.kind && a.text == b.text; }

// Where `propios` ends in `todos` when it is found there from `desde` on, with
// droppable tokens between its own; -1 when it is not.
qsizetype coincidencia(const QList<Token>& todos, qsizetype desde, const QList<Token>& propios) {
    for (qsizetype inicio = desde; inicio < todos.size(); ++inicio) {
        if (!igual(todos[inicio], propios[0])) continue;
        qsizetype pos = inicio + 1;
        bool sigue = true;
        for (qsizetype k = 1; sigue && k < propios.size(); ++k) {
            while (pos < todos.size() && !igual(todos[pos], propios[k]) && descartable(todos[pos])) ++pos;
            sigue = pos < todos.size() && igual(todos[pos], propios[k]);
            ++pos;
        }
        if (sigue) return pos;
    }
    return -1;
}

bool empiezaSentencia(const Token& t) {
    for (const char* p : {"INSERT", "DELETE", "UPDATE", "CREATE", "DROP", "ALTER", "GRANT", "SET", "BEGIN", "COMMIT",
                          "ROLLBACK"})
        if (esPalabra(t, p)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString guion = fuzz::texto(data, size);
    const QList<PiezaGuion> piezas = dividirGuionOracle(guion);
    const QList<Token> todos = significativos(guion);
    const bool balanceado = fuzz::parentesisCerrados(ado::sql::tokenize(guion));
    // Without closed literals the tokens run differently once line breaks become blanks.
    const bool cerrado = fuzz::lexicoCerrado(ado::sql::tokenize(guion));

    qsizetype pos = 0;  // where the previous statement's tokens ended in the script
    for (const PiezaGuion& p : piezas) {
        if (p.tipo != PiezaGuion::Tipo::Sentencia) {
            COMPROBAR(p.texto.isEmpty(), p.texto);
            continue;
        }
        COMPROBAR(!p.texto.isEmpty() && p.texto == p.texto.trimmed(), guion + QStringLiteral("\n=> [") + p.texto + u']');
        if (!cerrado) continue;
        const QList<Token> propios = significativos(p.texto);
        COMPROBAR(!propios.isEmpty() && empiezaSentencia(propios[0]), p.texto);
        if (balanceado) COMPROBAR(fuzz::parentesisCerrados(ado::sql::tokenize(p.texto)), guion + QStringLiteral("\n=> [") + p.texto + u']');
        // The statement's tokens are the script's, in order, with only droppable ones between them.
        const qsizetype fin = coincidencia(todos, pos, propios);
        COMPROBAR(fin >= 0, guion + QStringLiteral("\n=> [") + p.texto + QStringLiteral("]: no es un tramo del guion"));
        pos = fin;
    }
    return 0;
}
