// The grid's statements from a host's SELECT. The input's lines are: the
// host's statement, the select list the grid read from it, a typed search
// text, and ordering clicks (one character each: column, direction, mode).
// - the alias scan ends and leaves its map ending with one empty entry;
// - a typed search text stays inside its one literal, whatever it holds;
// - clicks on the ordering images leave a valid list: every column clicked
//   once, in the order of its last click, with that click's direction;
// - the order of every page holds the key, so that it is total;
// - when SQLite prepares the host's statement on a table with a key, it
//   prepares every page statement built from it, in both forms.
#include "BaseSqlite.h"
#include "Comprobar.h"
#include "Lexico.h"

#include "ado/SqliteDialect.h"
#include "grid/ConsultaPaginada.h"
#include "suitelib/Text.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>
#include <vector>

using namespace kvgrid;
using ado::sql::Kind;
using ado::sql::Token;

namespace {

const fuzz::BaseSqlite& base() {
    static const fuzz::BaseSqlite b;
    return b;
}

// A typed search text finds the values that hold it as typed, and no other:
// it stays inside its literal, and its LIKE wildcards match only themselves.
void comprobarBusqueda(const QString& texto) {
    for (const bool oracle : {false, true}) {
        const QString condicion = condicionTexto(QStringLiteral("[Tabla]"), texto, oracle);
        const QList<Token> t = ado::sql::tokenize(condicion);
        COMPROBAR(fuzz::lexicoCerrado(t) && !fuzz::literales(t).isEmpty() && fuzz::literales(t).size() <= 2, condicion);
    }
    if (texto.size() > 1000 || texto.contains(QChar(0))) return;
    // SQLite reads both forms (Oracle's compares in upper case); neither has LIKE sets.
    for (const bool oracle : {false, true}) {
        const QString condicion = condicionTexto(QStringLiteral("[Tabla]"), texto, oracle);
        const auto halla = [&](const QString& valor) {
            return base().entero(ado::toSqliteDialect(QStringLiteral("SELECT CASE WHEN ") + condicion +
                                                      QStringLiteral(" THEN 1 ELSE 0 END FROM (SELECT ") +
                                                      ado::sql::stringLiteral(valor) + QStringLiteral(" AS Tabla)")));
        };
        COMPROBAR(halla(QStringLiteral("<<") + texto + QStringLiteral(">>")) == 1,
                  condicion + QStringLiteral(": no halla su propio texto"));
        // The same text with every wildcard replaced: found only when the text has none.
        QString otro = texto;
        for (const QChar c : {u'%', u'_', u'['}) otro.replace(c, u'x');
        if (otro != texto) COMPROBAR(halla(otro) == 0, condicion + QStringLiteral(" halla ") + otro);
    }
}

// Column names whose texts overlap: a prefix, a blank, the direction words themselves.
const QString kColumnas[] = {QStringLiteral("[A]"),    QStringLiteral("[AA]"),  QStringLiteral("[A A]"),
                             QStringLiteral("[Asc]"),  QStringLiteral("[Desc]"), QStringLiteral("[Order by]"),
                             QStringLiteral("[a]"),    QStringLiteral("[B]")};

// The terms of an ordering clause: (column, direction) after its "Order by".
std::vector<std::pair<QString, QString>> terminos(const QString& orderBy) {
    std::vector<std::pair<QString, QString>> out;
    QString resto = orderBy.trimmed();
    if (!resto.startsWith(QStringLiteral("Order by"), Qt::CaseInsensitive)) return {{QStringLiteral("?"), orderBy}};
    resto = resto.mid(8);
    for (const QString& termino : resto.split(u',')) {
        static const QRegularExpression re(QStringLiteral(R"(^\s*(\[[^\]]*\])\s+(Asc|Desc)\s*$)"));
        const QRegularExpressionMatch m = re.match(termino);
        out.emplace_back(m.hasMatch() ? m.captured(1) : termino, m.hasMatch() ? m.captured(2) : QStringLiteral("?"));
    }
    return out;
}

void comprobarOrden(const QByteArray& clics) {
    QString orderBy;
    std::vector<std::pair<QString, QString>> esperado;
    for (const char c : clics) {
        const auto b = static_cast<unsigned char>(c);
        const QString& f = kColumnas[b % 8];
        const int sentido = (b >> 3) % 2 + 1;
        const int modo = (b >> 4) % 2 + 1;
        orderBy = construirOrderBy(sentido, modo, orderBy, QString(), f);
        const QString dir = sentido == 1 ? QStringLiteral("Asc") : QStringLiteral("Desc");
        if (modo == 1) esperado.clear();
        std::erase_if(esperado, [&](const auto& t) { return suite::equalsNoCase(t.first, f); });
        esperado.emplace_back(f, dir);
        const auto hechos = terminos(orderBy);
        bool igual = hechos.size() == esperado.size();
        for (size_t i = 0; igual && i < hechos.size(); ++i)
            igual = suite::equalsNoCase(hechos[i].first, esperado[i].first) && hechos[i].second == esperado[i].second;
        QString lista;
        for (const auto& [col, d] : esperado) lista += col + u' ' + d + QStringLiteral(", ");
        COMPROBAR(igual, QString::fromLatin1(clics.toHex()) + QStringLiteral(": [") + orderBy + QStringLiteral("] <> ") + lista);
    }
}

// Some term of the order, outside parentheses, is the key (with or without its
// direction): its name bare or bracketed, on its own or after a table's name and a dot.
void comprobarClave(const QString& orden, const QString& clave) {
    const auto esClave = [&](const QString& termino) {
        QList<Token> t;
        for (const Token& x : ado::sql::tokenize(termino))
            if (x.kind != Kind::Space) t << x;
        if (t.size() >= 2 && t[0].text.compare(u"ORDER", Qt::CaseInsensitive) == 0 &&
            t[1].text.compare(u"BY", Qt::CaseInsensitive) == 0)
            t.remove(0, 2);  // the first term
        if (t.size() >= 2 && (t.last().text.compare(u"ASC", Qt::CaseInsensitive) == 0 ||
                              t.last().text.compare(u"DESC", Qt::CaseInsensitive) == 0))
            t.removeLast();
        if (t.size() >= 3 && t[t.size() - 2].kind == Kind::Punct && t[t.size() - 2].text == u"." &&
            (t[t.size() - 3].kind == Kind::Word || t[t.size() - 3].kind == Kind::Name))
            t.remove(0, t.size() - 1);
        if (t.size() != 1) return false;
        if (t[0].kind == Kind::Word) return suite::equalsNoCase(t[0].text, clave);
        return t[0].kind == Kind::Name && suite::equalsNoCase(ado::sql::nameContent(t[0].text), clave);
    };
    const QList<Token> t = ado::sql::tokenize(orden);
    int nivel = 0, veces = 0;
    QString termino, ultimo;
    for (const Token& x : t) {
        if (x.kind == Kind::Punct && x.text == u"(") ++nivel;
        // A ")" without its "(" closes a sub-select the clause began in (the
        // grid takes the order from the first ORDER BY): what follows it is the outer order.
        if (x.kind == Kind::Punct && x.text == u")") nivel = std::max(nivel - 1, 0);
        if (nivel == 0 && x.kind == Kind::Punct && x.text == u",") {
            veces += esClave(termino);
            termino.clear();
            continue;
        }
        termino += x.text;
    }
    veces += esClave(termino);
    if (nivel > 0) return;  // a "(" left open: a statement cut short, which both engines refuse
    COMPROBAR(veces >= 1, orden);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // What a text box or a host's statement can hold: no NUL, which SQLite
    // takes for the end of the statement.
    const QString todo = fuzz::texto(data, size).remove(QChar(0));
    const QStringList lineas = todo.split(u'\n');
    const QString sql = lineas.value(0) + u' ';  // the grid appends a blank
    const QString campos = lineas.value(1);
    const QString buscar = lineas.value(2);
    const QByteArray clics = lineas.value(3).toLatin1().left(24);

    MapaAlias mapa;
    mapa.construir(sql);
    COMPROBAR(!mapa.entradas().empty() && mapa.entradas().back().expresion.isEmpty() &&
                  mapa.entradas().back().alias.isEmpty(),
              sql);

    comprobarBusqueda(buscar);
    comprobarOrden(clics);

    const QString orderBy = construirOrderBy(clics.isEmpty() ? 0 : 1 + (clics[0] & 1), 1, QString(), sql,
                                             QStringLiteral("[Tabla]"));
    // An order with an unclosed quote or name is refused by both engines, key
    // or not; one with a comment, or whose "Order by" the grid found inside
    // other words ("ORDER BYHA"), is none it reads: it finds its clauses as text.
    QList<Token> orden;
    for (const Token& t : ado::sql::tokenize(orderBy))
        if (t.kind != Kind::Space) orden << t;
    const bool ordenPor = orden.size() >= 2 && orden[0].text.compare(u"ORDER", Qt::CaseInsensitive) == 0 &&
                          orden[1].text.compare(u"BY", Qt::CaseInsensitive) == 0;
    if (ordenPor && fuzz::lexicoCerrado(orden) &&
        std::none_of(orden.begin(), orden.end(), [](const Token& t) { return t.kind == Kind::Comment; }))
        comprobarClave(ordenConClave(orderBy, QStringLiteral("ID")), QStringLiteral("ID"));
    const QString filtro = buscar.isEmpty() ? QString() : condicionTexto(QStringLiteral("[Tabla]"), buscar, false);
    const QString where = clausulaWhere(sql, filtro);
    const QString externos = listaCamposExterna(QString(), campos, mapa);
    QStringList paginas;
    for (const bool oracle : {false, true}) {
        DatosPagina d{sql, QString(), 20, 3, where, orderBy, filtro, oracle};
        paginas << sentenciaPagina(externos, d);
        COMPROBAR(d.primaryKey == u"ID", d.primaryKey);
    }

    // Only a plain SELECT on the log table, as the grid is meant to page: its
    // clauses are found as text, so a sub-select's WHERE or ORDER BY would be
    // taken for the statement's own.
    if (!lineas.value(0).contains(QStringLiteral("MV_TRANSMISIONESLOG"), Qt::CaseInsensitive)) return 0;
    const QList<Token> tokens = ado::sql::tokenize(sql);
    if (!fuzz::lexicoCerrado(tokens)) return 0;
    int selects = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // The grid finds its clauses as text, comments included.
        if (t.kind == Kind::Comment) return 0;
        // It finds them as text, between blanks (" FROM ", " Order by"), as the
        // suite writes them: the same letters inside a name, a quoted text or
        // another word (an alias WHEREONESLOG) would be taken for the clause.
        static const QStringList clausulas = {QStringLiteral("WHERE"), QStringLiteral("ORDER"), QStringLiteral("FROM")};
        const bool clausula = t.kind == Kind::Word && clausulas.contains(t.text, Qt::CaseInsensitive);
        if (clausula && (i == 0 || i + 1 >= tokens.size() || tokens[i - 1].kind != Kind::Space ||
                         tokens[i + 1].kind != Kind::Space || !tokens[i - 1].text.endsWith(u' ') ||
                         !tokens[i + 1].text.startsWith(u' ')))
            return 0;
        for (const QString& c : clausulas)
            if (!clausula && t.text.contains(c, Qt::CaseInsensitive)) return 0;
        // SQLite reads #, @ and $ as parameters where SQL Server has names.
        if (t.kind == Kind::Word && (t.text.contains(u'#') || t.text.contains(u'@') || t.text.contains(u'$'))) return 0;
        // SQLite's own row limits are no SQL Server the grid pages.
        if (t.kind == Kind::Word && (t.text.compare(u"LIMIT", Qt::CaseInsensitive) == 0 ||
                                     t.text.compare(u"OFFSET", Qt::CaseInsensitive) == 0))
            return 0;
        selects += t.kind == Kind::Word && t.text.compare(u"SELECT", Qt::CaseInsensitive) == 0;
    }
    if (selects != 1) return 0;
    const fuzz::Preparacion anfitrion = base().preparar(ado::toSqliteDialect(sql));
    if (!anfitrion.ok || !anfitrion.restoVacio || tablaPagina(sql).compare(u"MV_TRANSMISIONESLOG", Qt::CaseInsensitive) != 0)
        return 0;
    const fuzz::Preparacion sonda = base().preparar(ado::toSqliteDialect(QStringLiteral("SELECT TOP 1 ") + externos +
                                                                         QStringLiteral(" FROM MV_TRANSMISIONESLOG")));
    if (!sonda.ok) return 0;  // a select list the grid did not read from this statement
    for (const QString& p : paginas) {
        const fuzz::Preparacion r = base().preparar(ado::toSqliteDialect(p));
        COMPROBAR(r.ok, sql + QStringLiteral("\n=> ") + p + QStringLiteral("\nSQLite: ") + r.mensaje);
    }
    return 0;
}
