/*
 * Answers yes/no questions about a token list that the SQL fuzz targets compare between rewrites,
 * and extracts the contents of its literals and names. Each function walks the list once.
 * topFueraDeLugar, ordenEnArgumentos and tranRepetido skip Space and Comment tokens and judge a
 * token by the previous significant one. ordenEnArgumentos also keeps a stack with one Nivel per
 * open "(", which tells a call's arguments from a sub-select or a window clause.
 */
#include "Lexico.h"

using ado::sql::Kind;
using ado::sql::Token;

namespace fuzz {

namespace {

// Wraps contenido in the delimiters, doubling each closing delimiter inside it: content a]b gives
// [a]]b].
QString entre(const QString& contenido, QChar abre, QChar cierra) {
    return abre + QString(contenido).replace(cierra, QString(2, cierra)) + cierra;
}

bool cerrado(const Token& t) {
    switch (t.kind) {
    // A literal counts as closed only when re-quoting its content reproduces its text exactly.
    case Kind::String: return t.text == ado::sql::stringLiteral(ado::sql::stringContent(t.text));
    case Kind::Name:
        return t.text.startsWith(u'[') ? t.text == entre(ado::sql::nameContent(t.text), u'[', u']')
                                       : t.text == entre(ado::sql::nameContent(t.text), u'"', u'"');
    case Kind::Comment: return t.text.startsWith(u"--") || (t.text.size() >= 4 && t.text.endsWith(u"*/"));
    default: return true;
    }
}

}  // namespace

bool lexicoCerrado(const QList<Token>& tokens) {
    for (const Token& t : tokens)
        if (!cerrado(t)) return false;
    return true;
}

bool parentesisCerrados(const QList<Token>& tokens) {
    int abiertos = 0;
    for (const Token& t : tokens) {
        if (t.kind != Kind::Punct) continue;
        if (t.text == u"(") ++abiertos;
        // A ")" before any matching "(" fails at once, so ")(" is refused even though the count
        // ends at zero.
        if (t.text == u")" && --abiertos < 0) return false;
    }
    return abiertos == 0;
}

bool topFueraDeLugar(const QList<Token>& tokens) {
    QString anterior;
    for (const Token& t : tokens) {
        if (t.kind == Kind::Space || t.kind == Kind::Comment) continue;
        if (t.kind == Kind::Word && t.text.compare(u"TOP", Qt::CaseInsensitive) == 0) {
            static const QStringList antes = {QStringLiteral("SELECT"), QStringLiteral("DISTINCT"), QStringLiteral("ALL"),
                                              QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("INSERT")};
            if (!antes.contains(anterior, Qt::CaseInsensitive)) return true;
        }
        anterior = t.text;
    }
    return false;
}

bool ordenEnArgumentos(const QList<Token>& tokens) {
    struct Nivel {
        bool vacio = true;     // nothing significant read yet inside these parentheses
        bool libre = false;    // a sub-select's SELECT, or a window's ORDER or PARTITION, opened them
        bool llamada = false;  // they follow a function's name: a SELECT there is an argument
    };
    // The words after which parentheses may hold a sub-select; after any
    // other word they are a call's arguments, and SQL Server wants a
    // sub-select among them in parentheses of its own.
    static const QStringList antesDeSubconsulta = {
        QStringLiteral("IN"),   QStringLiteral("EXISTS"), QStringLiteral("ANY"),    QStringLiteral("ALL"),
        QStringLiteral("SOME"), QStringLiteral("FROM"),   QStringLiteral("JOIN"),   QStringLiteral("APPLY"),
        QStringLiteral("AS"),   QStringLiteral("UNION"),  QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
        QStringLiteral("WHERE"), QStringLiteral("AND"),   QStringLiteral("OR"),     QStringLiteral("NOT"),
        QStringLiteral("ON"),   QStringLiteral("WHEN"),   QStringLiteral("THEN"),   QStringLiteral("ELSE"),
        QStringLiteral("SELECT"), QStringLiteral("HAVING"), QStringLiteral("SET"),  QStringLiteral("VALUES"),
        QStringLiteral("BY"),   QStringLiteral("DISTINCT"), QStringLiteral("TOP"),  QStringLiteral("CASE"),
    };
    // niveles starts with the outer level, which is never popped, so an unmatched ")" leaves it in
    // place.
    QList<Nivel> niveles(1);
    QString anterior;
    Kind tipoAnterior = Kind::Space;
    for (const Token& t : tokens) {
        if (t.kind == Kind::Space || t.kind == Kind::Comment) continue;
        const bool tras = anterior.compare(u"ORDER", Qt::CaseInsensitive) == 0 ||
                          anterior.compare(u"GROUP", Qt::CaseInsensitive) == 0;
        // Any level deeper than the outer one, unless its first token was SELECT, ORDER or
        // PARTITION, gives true here: in f(x ORDER BY y) the level is a call's.
        if (t.kind == Kind::Word && t.text.compare(u"BY", Qt::CaseInsensitive) == 0 && tras && niveles.size() > 1 &&
            !niveles.last().libre)
            return true;
        if (t.kind == Kind::Punct && t.text == u"(") {
            niveles.last().vacio = false;
            Nivel nuevo;
            // A "(" right after a word that cannot precede a sub-select opens a call: COUNT( does,
            // IN( does not, and a "(" after ")" or a literal never does.
            nuevo.llamada = tipoAnterior == Kind::Word && !antesDeSubconsulta.contains(anterior, Qt::CaseInsensitive);
            niveles.append(nuevo);
        } else if (t.kind == Kind::Punct && t.text == u")") {
            if (niveles.size() > 1) niveles.removeLast();
        } else {
            Nivel& n = niveles.last();
            const bool palabra = t.kind == Kind::Word;
            // Only a SELECT that opens parentheses a call did not open makes them
            // a sub-select: one further in, or a call's, is among its arguments.
            if (palabra && n.vacio &&
                (t.text.compare(u"ORDER", Qt::CaseInsensitive) == 0 || t.text.compare(u"PARTITION", Qt::CaseInsensitive) == 0 ||
                 (!n.llamada && t.text.compare(u"SELECT", Qt::CaseInsensitive) == 0)))
                n.libre = true;
            // Any token makes the level non-empty, so ORDER, PARTITION or SELECT frees it only as
            // its first significant token.
            n.vacio = false;
        }
        anterior = t.text;
        tipoAnterior = t.kind;
    }
    return false;
}

bool tranRepetido(const QList<Token>& tokens) {
    const auto tran = [](const QString& w) {
        return w.compare(u"TRAN", Qt::CaseInsensitive) == 0 || w.compare(u"TRANSACTION", Qt::CaseInsensitive) == 0;
    };
    QString anterior;
    for (const Token& t : tokens) {
        if (t.kind == Kind::Space || t.kind == Kind::Comment) continue;
        // The previous significant token is compared, so a comment between the two words does not
        // hide the repeat.
        if (t.kind == Kind::Word && tran(t.text) && tran(anterior)) return true;
        anterior = t.text;
    }
    return false;
}

QStringList literales(const QList<Token>& tokens) {
    QStringList l;
    for (const Token& t : tokens)
        if (t.kind == Kind::String) l << ado::sql::stringContent(t.text);
    return l;
}

QStringList nombres(const QList<Token>& tokens) {
    QStringList l;
    for (const Token& t : tokens)
        if (t.kind == Kind::Name) l << ado::sql::nameContent(t.text);
    return l;
}

}  // namespace fuzz
