#include "database/TraduccionOracle.h"

#include "ado/AdoError.h"
#include "ado/SqlTokens.h"
#include "suitelib/Text.h"

#include <QRegularExpression>
#include <QSet>

namespace {

using ado::sql::Kind;
using ado::sql::Node;

qsizetype siguienteSignificativo(const QList<Node>& n, qsizetype i) {
    while (i < n.size() && !n[i].significant()) ++i;
    return i;
}

QString texto(const Node& x);

QString texto(const QList<Node>& n, qsizetype desde = 0, qsizetype hasta = -1) {
    if (hasta < 0 || hasta > n.size()) hasta = n.size();
    QString t;
    for (qsizetype i = desde; i < hasta; ++i) t += texto(n[i]);
    return t;
}

QString texto(const Node& x) {
    if (!x.group) return x.token.text;
    return QLatin1Char('(') + texto(x.children) + (x.closed ? QStringLiteral(")") : QString());
}

// The arguments of a call: the children between top-level commas.
QList<QList<Node>> argumentos(const QList<Node>& hijos) {
    QList<QList<Node>> args(1);
    for (const Node& h : hijos) {
        if (h.isPunct(u","))
            args.append(QList<Node>());
        else
            args.last().append(h);
    }
    return args;
}

bool literalCerrado(const QString& literal) {
    if (literal.size() < 2) return false;
    qsizetype comillas = 0;
    for (qsizetype i = literal.size() - 1; i >= 1 && literal[i] == QLatin1Char('\''); --i) ++comillas;
    return comillas % 2 == 1;
}

[[noreturn]] void literalSinCerrar() {
    throw ado::AdoError(ado::errInvalidCall, QStringLiteral("Invalid procedure call or argument"),
                        QStringLiteral("DB_Dll"));
}

// A day-month-year or ISO literal as TO_DATE, day first as the suite writes
// it; the time, when there is one, goes with it.
std::optional<QString> fechaOracle(const QString& literal) {
    const QString contenido = ado::sql::stringContent(literal);
    if (!suite::isDate(contenido)) return std::nullopt;
    const auto momento = suite::parseDate(contenido);
    if (!momento) return std::nullopt;
    const bool conHora = contenido.contains(QLatin1Char(':'));
    if (!conHora)
        return QStringLiteral("TO_DATE('%1','DD/MM/YYYY')").arg(momento->date().toString(QStringLiteral("dd/MM/yyyy")));
    return QStringLiteral("TO_DATE('%1','DD/MM/YYYY HH24:MI:SS')")
        .arg(momento->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

// The first significant node of an argument when it is the only one.
const Node* unico(const QList<Node>& arg) {
    const Node* encontrado = nullptr;
    for (const Node& x : arg) {
        if (!x.significant()) continue;
        if (encontrado) return nullptr;
        encontrado = &x;
    }
    return encontrado;
}

enum class Conversion { Ninguna, Texto, Numero };

Conversion conversionDe(const QList<Node>& tipo) {
    const qsizetype i = siguienteSignificativo(tipo, 0);
    if (i >= tipo.size() || !tipo[i].is(Kind::Word)) return Conversion::Ninguna;
    // The type may carry its length: NVARCHAR(4000), NUMERIC(12, 2).
    const qsizetype j = siguienteSignificativo(tipo, i + 1);
    if (j < tipo.size() && !tipo[j].group) return Conversion::Ninguna;
    if (siguienteSignificativo(tipo, j + 1) < tipo.size()) return Conversion::Ninguna;
    // Oracle's conversions take no length: anything else written there would be lost with it.
    if (j < tipo.size()) {
        for (const Node& x : tipo[j].children) {
            if (x.significant() && !x.is(Kind::Number) && !x.isPunct(u",") && !x.isWord(u"MAX")) return Conversion::Ninguna;
        }
    }
    const QString t = tipo[i].token.text.toUpper();
    static const QSet<QString> texto = {QStringLiteral("NVARCHAR"), QStringLiteral("VARCHAR"), QStringLiteral("NCHAR"),
                                        QStringLiteral("CHAR")};
    static const QSet<QString> numero = {QStringLiteral("INT"),     QStringLiteral("INTEGER"), QStringLiteral("BIGINT"),
                                         QStringLiteral("SMALLINT"), QStringLiteral("TINYINT"), QStringLiteral("NUMERIC"),
                                         QStringLiteral("DECIMAL"), QStringLiteral("FLOAT"),   QStringLiteral("REAL")};
    if (texto.contains(t)) return Conversion::Texto;
    if (numero.contains(t)) return Conversion::Numero;
    return Conversion::Ninguna;
}

// Appends `pieza`, with a blank where it would otherwise run into the word
// or quoted name before it: BETWEEN'01/01/2025' must not become
// BETWEENTO_DATE(...), nor [a][b] (a column and its alias) the one name ab,
// nor [a b][c d] the one name "a b""c d".
void juntar(QString& out, const QString& pieza) {
    if (!out.isEmpty() && !pieza.isEmpty() && ado::sql::runTogether(out.back(), pieza.front())) out += QLatin1Char(' ');
    out += pieza;
}

// Everything but the row limit, in one walk over the tokens.
class Traductor {
public:
    QString nivel(const QList<Node>& n, bool literalesComoSon = false);

private:
    std::optional<QString> llamada(const QString& nombre, const Node& grupo);
    QString argumento(const QList<Node>& arg) { return nivel(arg); }
    // Without the blanks around it; a "--" comment at its end keeps its line
    // break, since what the call writes after the argument would fall into it.
    QString recortado(const QList<Node>& arg) {
        return nivel(arg).trimmed() + (ado::sql::endsInLineComment(arg) ? QStringLiteral("\n") : QString());
    }
    bool vistoWhere_ = false;
};

QString Traductor::nivel(const QList<Node>& n, bool literalesComoSon) {
    QString out;
    for (qsizetype i = 0; i < n.size(); ++i) {
        const Node& x = n[i];
        if (x.group) {
            juntar(out, QLatin1Char('(') + nivel(x.children) + (x.closed ? QStringLiteral(")") : QString()));
            continue;
        }
        switch (x.token.kind) {
        case Kind::Word: {
            if (x.isWord(u"WHERE")) vistoWhere_ = true;
            const qsizetype g = siguienteSignificativo(n, i + 1);
            if (g < n.size() && n[g].group) {
                if (const auto r = llamada(x.token.text, n[g])) {
                    juntar(out, *r);
                    i = g;
                    continue;
                }
            }
            break;
        }
        case Kind::Name:
            if (x.token.text.startsWith(QLatin1Char('['))) {
                juntar(out, nombreOracle(ado::sql::nameContent(x.token.text)));
                continue;
            }
            break;
        case Kind::String:
            if (!literalCerrado(x.token.text)) literalSinCerrar();
            if (!literalesComoSon) {
                if (const auto f = fechaOracle(x.token.text)) {
                    juntar(out, *f);
                    continue;
                }
            }
            break;
        case Kind::Punct:
            // Oracle keeps an empty text as NULL, which no comparison matches.
            if (vistoWhere_ && (x.isPunct(u"=") || x.isPunct(u"<>") || x.isPunct(u"!="))) {
                const qsizetype v = siguienteSignificativo(n, i + 1);
                if (v < n.size() && n[v].is(Kind::String) && n[v].token.text == QLatin1String("''")) {
                    out += x.isPunct(u"=") ? QStringLiteral(" IS NULL ") : QStringLiteral(" IS NOT NULL ");
                    i = v;
                    continue;
                }
            }
            break;
        default:
            break;
        }
        juntar(out, x.token.text);
    }
    return out;
}

std::optional<QString> Traductor::llamada(const QString& nombre, const Node& grupo) {
    const QString cierre = grupo.closed ? QStringLiteral(")") : QString();
    const QString f = nombre.toUpper();
    if (f == u"LEN") return QStringLiteral("LENGTH(") + nivel(grupo.children) + cierre;
    if (f == u"SUBSTRING") return QStringLiteral("SUBSTR(") + nivel(grupo.children) + cierre;
    if (f == u"ISNULL") return QStringLiteral("NVL(") + nivel(grupo.children) + cierre;
    if (f == u"TO_DATE" || f == u"TO_TIMESTAMP") return nombre + QLatin1Char('(') + nivel(grupo.children, true) + cierre;
    if (f == u"CHARINDEX") {
        // CHARINDEX(what, where [, start]) is InStr(where, what [, start]).
        const auto args = argumentos(grupo.children);
        if (args.size() < 2) return std::nullopt;
        QStringList partes = {recortado(args[1]), recortado(args[0])};
        for (qsizetype a = 2; a < args.size(); ++a) partes << recortado(args[a]);
        return QStringLiteral("InStr(") + partes.join(QStringLiteral(", ")) + cierre;
    }
    if (f == u"CONVERT") {
        const auto args = argumentos(grupo.children);
        if (args.size() < 2) return std::nullopt;
        const Conversion c = conversionDe(args[0]);
        if (c == Conversion::Ninguna) return std::nullopt;
        QStringList partes;
        for (qsizetype a = 1; a < args.size(); ++a) {
            const Node* estilo = a == 2 ? unico(args[a]) : nullptr;
            if (c == Conversion::Texto && estilo && estilo->is(Kind::Number) && estilo->token.text == u"103") {
                QString t;
                for (const Node& x : args[a]) t += &x == estilo ? QStringLiteral("'DD/MM/YYYY'") : texto(x);
                partes << t;
            } else {
                partes << argumento(args[a]);
            }
        }
        return (c == Conversion::Texto ? QStringLiteral("TO_CHAR(") : QStringLiteral("TO_NUMBER(")) +
               partes.join(QLatin1Char(',')) + cierre;
    }
    return std::nullopt;
}

// ---- the row limit ----

// A SELECT ends at a set operator, at ";", or where another SELECT of the
// same level begins (SQL Server takes that for the next statement of a batch).
bool finDeSelect(const Node& x) {
    return x.isWord(u"UNION") || x.isWord(u"INTERSECT") || x.isWord(u"EXCEPT") || x.isWord(u"MINUS") ||
           x.isPunct(u";") || x.isWord(u"SELECT");
}

QString nivelLimite(const QList<Node>& n);

QString conLimites(const Node& x) {
    if (!x.group) return x.token.text;
    return QLatin1Char('(') + nivelLimite(x.children) + (x.closed ? QStringLiteral(")") : QString());
}

QString conLimites(const QList<Node>& n, qsizetype desde, qsizetype hasta) {
    QString t;
    for (qsizetype i = desde; i < hasta; ++i) t += conLimites(n[i]);
    return t;
}

// One SELECT (from its SELECT to the end of its level or its set operator).
QString select(const QList<Node>& s) {
    qsizetype j = siguienteSignificativo(s, 1);
    bool distinto = false;
    if (j < s.size() && (s[j].isWord(u"DISTINCT") || s[j].isWord(u"ALL"))) {
        distinto = s[j].isWord(u"DISTINCT");
        j = siguienteSignificativo(s, j + 1);
    }
    if (j >= s.size() || !s[j].isWord(u"TOP")) return conLimites(s, 0, s.size());
    const qsizetype k = siguienteSignificativo(s, j + 1);
    if (k >= s.size()) return conLimites(s, 0, s.size());
    const Node* numero = s[k].group ? unico(s[k].children) : &s[k];
    if (!numero || !numero->is(Kind::Number)) return conLimites(s, 0, s.size());
    const QString limite = numero->token.text;

    const qsizetype resto = siguienteSignificativo(s, k + 1);
    // Blanks and comments at the end go after the limit: text written after
    // a "--" comment would be part of the comment.
    qsizetype fin = s.size();
    while (fin > resto && !s[fin - 1].significant()) --fin;
    const QString blancosFinales = conLimites(s, fin, s.size());
    const QString cuerpo = conLimites(s, 0, j) + conLimites(s, resto, fin);

    // ROWNUM counts rows as they are read, before ORDER BY, GROUP BY or
    // DISTINCT: where any of them matters, the limit goes around the SELECT.
    bool ordenado = distinto;
    qsizetype donde = -1;
    for (qsizetype i = resto; i < s.size(); ++i) {
        if (s[i].isWord(u"ORDER") || s[i].isWord(u"GROUP") || s[i].isWord(u"HAVING")) ordenado = true;
        if (donde < 0 && s[i].isWord(u"WHERE")) donde = i;
    }
    const QString condicion = QStringLiteral("ROWNUM <= ") + limite;
    if (ordenado) return QStringLiteral("SELECT * FROM (") + cuerpo + QStringLiteral(") WHERE ") + condicion + blancosFinales;
    if (donde < 0) return cuerpo + QStringLiteral(" WHERE ") + condicion + blancosFinales;
    // The condition of its own between parentheses: an OR in it must not take the limit along.
    const QString filtro = conLimites(s, donde + 1, fin);
    return conLimites(s, 0, j) + conLimites(s, resto, donde) + QStringLiteral("WHERE (") + filtro.trimmed() +
           QStringLiteral(") AND ") + condicion + blancosFinales;
}

QString nivelLimite(const QList<Node>& n) {
    QString out;
    for (qsizetype i = 0; i < n.size();) {
        if (n[i].isWord(u"SELECT")) {
            qsizetype fin = i + 1;
            while (fin < n.size() && !finDeSelect(n[fin])) ++fin;
            juntar(out, select(n.mid(i, fin - i)));
            i = fin;
            continue;
        }
        juntar(out, conLimites(n[i]));
        ++i;
    }
    return out;
}

bool esPalabraReservada(const QString& nombre) {
    // Oracle's reserved words: not one of them can name a column or a table unquoted.
    static const QSet<QString> reservadas = [] {
        QSet<QString> r;
        for (const char* p :
             {"ACCESS", "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUDIT", "BETWEEN", "BY", "CHAR", "CHECK",
              "CLUSTER", "COLUMN", "COMMENT", "COMPRESS", "CONNECT", "CREATE", "CURRENT", "DATE", "DECIMAL", "DEFAULT",
              "DELETE", "DESC", "DISTINCT", "DROP", "ELSE", "EXCLUSIVE", "EXISTS", "FILE", "FLOAT", "FOR", "FROM",
              "GRANT", "GROUP", "HAVING", "IDENTIFIED", "IMMEDIATE", "IN", "INCREMENT", "INDEX", "INITIAL", "INSERT",
              "INTEGER", "INTERSECT", "INTO", "IS", "LEVEL", "LIKE", "LOCK", "LONG", "MAXEXTENTS", "MINUS", "MLSLABEL",
              "MODE", "MODIFY", "NOAUDIT", "NOCOMPRESS", "NOT", "NOWAIT", "NULL", "NUMBER", "OF", "OFFLINE", "ON",
              "ONLINE", "OPTION", "OR", "ORDER", "PCTFREE", "PRIOR", "PRIVILEGES", "PUBLIC", "RAW", "RENAME",
              "RESOURCE", "REVOKE", "ROW", "ROWID", "ROWNUM", "ROWS", "SELECT", "SESSION", "SET", "SHARE", "SIZE",
              "SMALLINT", "START", "SUCCESSFUL", "SYNONYM", "SYSDATE", "TABLE", "THEN", "TO", "TRIGGER", "UID",
              "UNION", "UNIQUE", "UPDATE", "USER", "VALIDATE", "VALUES", "VARCHAR", "VARCHAR2", "VIEW", "WHENEVER",
              "WHERE", "WITH"})
            r.insert(QString::fromLatin1(p));
        return r;
    }();
    return reservadas.contains(nombre.toUpper());
}

}  // namespace

QString nombreOracle(const QString& nombre) {
    // \z, not $: a name ending in a line break is no plain name.
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*\\z"));
    if (simple.match(nombre).hasMatch() && !esPalabraReservada(nombre)) return nombre;
    // A double quote inside is doubled: the name stays one name, which Oracle then refuses.
    return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString traducirAOracle(const QString& sql) {
    const QString sinLimites = Traductor().nivel(ado::sql::parse(ado::sql::tokenize(sql)));
    return nivelLimite(ado::sql::parse(ado::sql::tokenize(sinLimites)));
}
