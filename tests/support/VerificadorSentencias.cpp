/*
 * Provides a fake connection that records every call and checks each statement it receives against
 * rules for SQL Server or Oracle, failing the running test when a rule is broken. Each statement
 * is tokenized and parsed into nested levels, one per parenthesis group. Revisor walks those
 * levels recursively: nivel follows one level's clauses and flags and descends into its groups,
 * then token checks each plain token. Identical failure messages are kept once. Recordsets come
 * from canned results chosen by matching the source text, and schema queries are answered from the
 * tablas or columnas lists.
 */
#include "support/VerificadorSentencias.h"

#include "ado/SqlTokens.h"
#include "suitelib/Text.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

using ado::sql::Kind;
using ado::sql::Node;

// Skips non-significant nodes from i and answers n.size() when none remains, so callers compare
// the index with the size before using it.
qsizetype siguiente(const QList<Node>& n, qsizetype i) {
    while (i < n.size() && !n[i].significant()) ++i;
    return i;
}

// The significant nodes of a level, in order.
QList<const Node*> significativos(const QList<Node>& n) {
    QList<const Node*> s;
    for (const Node& x : n)
        if (x.significant()) s << &x;
    return s;
}

// A quoted token counts as closed when its trailing run of closing marks has odd length, since a
// doubled mark is an escaped one. 'a' ends in one mark and is closed, while 'a'' ends in two and
// is not. '' counts one mark because the loop stops at index 1 and never counts the opening mark.
bool cerrado(const QString& texto, QChar cierre) {
    if (texto.size() < 2) return false;
    qsizetype marcas = 0;
    for (qsizetype i = texto.size() - 1; i >= 1 && texto[i] == cierre; --i) ++marcas;
    return marcas % 2 == 1;
}

bool esNombre(const Node* x) { return x && (x->is(Kind::Word) || x->is(Kind::Name)); }

// Bracketed or quoted names are compared by their content, not their quoting.
QString nombreDe(const Node* x) {
    return x->is(Kind::Name) ? ado::sql::nameContent(x->token.text) : x->token.text;
}

// A group opens a subquery when its first significant child is SELECT.
bool abreSelect(const Node& g) {
    if (!g.group) return false;
    const qsizetype i = siguiente(g.children, 0);
    return i < g.children.size() && g.children[i].isWord(u"SELECT");
}

// A literal SQL Server reads the same way under every language and DATEFORMAT.
bool fechaSinAmbiguedad(const QString& contenido) {
    // Accepts compact yyyymmdd dates with an optional time, or the ISO form with T and seconds.
    // 20070305 14:30 matches; 2007-03-05 does not.
    static const QRegularExpression forma(
        QStringLiteral(R"(^\d{8}( \d{1,2}:\d{2}(:\d{2}(\.\d{1,3})?)?)?$|^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{1,3})?$)"));
    return forma.match(contenido.trimmed()).hasMatch();
}

// Index of the first node of a SELECT's column list and of its FROM (or the end).
std::pair<qsizetype, qsizetype> listaDeColumnas(const QList<Node>& n) {
    // The first significant node is taken to be SELECT. The list then starts past DISTINCT or ALL,
    // and past TOP with its limit and an optional PERCENT. For SELECT TOP 5 a, b FROM t, i lands
    // on a and fin on FROM. INTO also ends the list.
    qsizetype i = siguiente(n, siguiente(n, 0) + 1);
    if (i < n.size() && (n[i].isWord(u"DISTINCT") || n[i].isWord(u"ALL"))) i = siguiente(n, i + 1);
    if (i < n.size() && n[i].isWord(u"TOP")) {
        i = siguiente(n, i + 1);  // the limit
        i = siguiente(n, i + 1);
        if (i < n.size() && n[i].isWord(u"PERCENT")) i = siguiente(n, i + 1);
    }
    qsizetype fin = i;
    while (fin < n.size() && !n[fin].isWord(u"FROM") && !n[fin].isWord(u"INTO")) ++fin;
    return {i, fin};
}

struct Columna {
    bool conocida = true;  // false for * and t.*
    QString nombre;        // empty: an expression without a name
};

// Finds the name a select-list item gives its column. An item ending in * is not known, and name =
// expr takes the left-hand name. A single node is named only when it is a name. An item ending in
// anything but a name, or in END or NULL, is unnamed. A qualified t.c keeps c only when the item
// is made of names and dots alone. After AS, the last name is the alias.
Columna columnaDe(const QList<const Node*>& item) {
    if (item.isEmpty()) return {true, {}};
    const Node* ultimo = item.last();
    if (ultimo->isPunct(u"*")) return {false, {}};
    if (item.size() >= 2 && esNombre(item[0]) && item[1]->isPunct(u"=")) return {true, nombreDe(item[0])};
    if (item.size() == 1) return {true, esNombre(ultimo) ? nombreDe(ultimo) : QString()};
    const Node* previo = item[item.size() - 2];
    if (!esNombre(ultimo) || ultimo->isWord(u"END") || ultimo->isWord(u"NULL")) return {true, {}};
    if (previo->isPunct(u".")) {
        // A qualified column: names and dots only.
        for (qsizetype k = 0; k < item.size(); ++k)
            if (k % 2 == 0 ? !esNombre(item[k]) : !item[k]->isPunct(u".")) return {true, {}};
        return {true, nombreDe(ultimo)};
    }
    if (previo->isWord(u"AS")) return {true, nombreDe(ultimo)};
    // An alias without AS follows a whole expression, never an operator.
    if (previo->is(Kind::Punct) && !previo->group) return {true, {}};
    // The remaining case is an alias after a whole expression: in COUNT(x) total, the group before
    // the last name lets total be the column's name.
    return {true, nombreDe(ultimo)};
}

// Collects the failures of one parsed statement for one server while walking it.
class Revisor {
public:
    Revisor(Servidor s) : servidor_(s) {}
    QStringList fallas;

    // `esSubconsulta`: the level is a SELECT between parentheses; `deFecha`: the
    // arguments of TO_DATE or TO_TIMESTAMP, whose texts are dates by design.
    void nivel(const QList<Node>& n, bool esSubconsulta, bool deFecha = false);

private:
    // Only identical messages are merged; messages that name different literals or columns stay
    // separate.
    void falla(const QString& texto) {
        if (!fallas.contains(texto)) fallas << texto;
    }
    void token(const QList<Node>& n, qsizetype i, bool deFecha);
    void tablaDerivada(const Node& g);
    Servidor servidor_;
    bool oracle() const { return servidor_ == Servidor::Oracle; }
};

void Revisor::tablaDerivada(const Node& g) {
    // Splits the column list on top-level commas. Commas inside groups stay among that group's
    // children, so function arguments do not split an item.
    const auto [desde, hasta] = listaDeColumnas(g.children);
    QList<QList<const Node*>> items(1);
    for (qsizetype i = desde; i < hasta; ++i) {
        const Node& x = g.children[i];
        if (!x.significant()) continue;
        if (x.isPunct(u","))
            items.append(QList<const Node*>());
        else
            items.last() << &x;
    }
    QSet<QString> vistos;
    for (const auto& item : items) {
        const Columna c = columnaDe(item);
        // Star columns are skipped because their names cannot be known from the text.
        if (!c.conocida) continue;
        if (c.nombre.isEmpty()) {
            // Unnamed columns are reported only when the server is not Oracle.
            if (!oracle()) falla(QStringLiteral("una columna de una tabla derivada no tiene nombre"));
            continue;
        }
        // Names are compared without regard to case, so A and a count as a repeat.
        const QString clave = c.nombre.toUpper();
        if (vistos.contains(clave))
            falla(QStringLiteral("la columna %1 se repite en una tabla derivada").arg(c.nombre));
        vistos.insert(clave);
    }
}

void Revisor::nivel(const QList<Node>& n, bool esSubconsulta, bool deFecha) {
    const QList<const Node*> s = significativos(n);
    QString clausula;
    bool ordena = false, rownum = false, top = false, offset = false;
    // One pass over the significant nodes tracks the current clause and whether the level orders
    // or uses ROWNUM, TOP or OFFSET. The same pass reports misplaced tokens and descends into each
    // group.
    for (qsizetype k = 0; k < s.size(); ++k) {
        const Node& x = *s[k];
        const Node* previo = k > 0 ? s[k - 1] : nullptr;
        if (x.isWord(u"SELECT") || x.isWord(u"FROM") || x.isWord(u"WHERE") || x.isWord(u"GROUP") ||
            x.isWord(u"ORDER") || x.isWord(u"HAVING"))
            clausula = x.token.text.toUpper();
        if (x.isWord(u"ORDER") || x.isWord(u"GROUP") || x.isWord(u"DISTINCT")) ordena = true;
        if (x.isWord(u"ROWNUM")) rownum = true;
        if (x.isWord(u"OFFSET")) offset = true;
        // TOP counts only right after SELECT, DISTINCT or ALL, so a word TOP anywhere else is not
        // taken as a limit.
        if (x.isWord(u"TOP") && previo &&
            (previo->isWord(u"SELECT") || previo->isWord(u"DISTINCT") || previo->isWord(u"ALL"))) {
            top = true;
            if (oracle()) falla(QStringLiteral("TOP llega a Oracle"));
        }
        // A closing parenthesis that reaches a level as a plain node is reported as having no
        // opener.
        if (x.isPunct(u")")) falla(QStringLiteral("un paréntesis cierra sin haber abierto"));
        if (x.isPunct(u";") && oracle()) falla(QStringLiteral("un \";\" llega a Oracle"));
        if (x.group) {
            if (!x.closed) falla(QStringLiteral("un paréntesis queda sin cerrar"));
            const bool sub = abreSelect(x);
            // A subquery is a derived table when it follows FROM or JOIN, or a comma while still
            // in the FROM clause.
            if (sub && previo &&
                (previo->isWord(u"FROM") || previo->isWord(u"JOIN") || (previo->isPunct(u",") && clausula == u"FROM")))
                tablaDerivada(x);
            // Each group is checked as a level of its own. Its strings count as dates by design
            // when the group follows TO_DATE or TO_TIMESTAMP.
            nivel(x.children, sub, previo && (previo->isWord(u"TO_DATE") || previo->isWord(u"TO_TIMESTAMP")));
        }
    }
    if (esSubconsulta) {
        // GROUP and DISTINCT also set ordena, so the words ORDER BY are looked for before anything
        // is reported.
        if (!oracle() && ordena && !top && !offset) {
            for (qsizetype k = 0; k + 1 < s.size(); ++k)
                if (s[k]->isWord(u"ORDER") && s[k + 1]->isWord(u"BY"))
                    falla(QStringLiteral("ORDER BY dentro de una subconsulta sin TOP"));
        }
    }
    if (oracle() && rownum && ordena)
        falla(QStringLiteral("ROWNUM en el mismo SELECT que ORDER BY, GROUP BY o DISTINCT: limita antes de ordenar"));
    // Token checks run over all nodes, not only significant ones. token returns at once for
    // groups, which were already walked above.
    for (qsizetype i = 0; i < n.size(); ++i) token(n, i, deFecha);
}

void Revisor::token(const QList<Node>& n, qsizetype i, bool deFecha) {
    const Node& x = n[i];
    if (x.group) return;
    // The next significant node decides whether a word is a function call and what a comparison is
    // made with.
    const qsizetype j = siguiente(n, i + 1);
    const Node* despues = j < n.size() ? &n[j] : nullptr;
    switch (x.token.kind) {
    case Kind::String: {
        if (!cerrado(x.token.text, QLatin1Char('\''))) {
            falla(QStringLiteral("un literal queda sin cerrar (¿se cortó la sentencia dentro de comillas?)"));
            return;
        }
        const QString contenido = ado::sql::stringContent(x.token.text);
        // Only strings that read as dates are checked further. For SQL Server the form must not
        // depend on the session; for Oracle the literal must sit inside TO_DATE or TO_TIMESTAMP.
        if (!suite::isDate(contenido)) return;
        if (!oracle() && !fechaSinAmbiguedad(contenido))
            falla(QStringLiteral("la fecha '%1' depende del idioma de la sesión (escribir 'aaaammdd')").arg(contenido));
        if (oracle() && !deFecha) falla(QStringLiteral("la fecha '%1' llega a Oracle sin TO_DATE").arg(contenido));
        return;
    }
    case Kind::Name:
        // Bracketed names must close with ], and other quoted names with a double quote.
        if (x.token.text.startsWith(QLatin1Char('['))) {
            if (!cerrado(x.token.text, QLatin1Char(']'))) falla(QStringLiteral("un nombre entre corchetes queda sin cerrar"));
            if (oracle()) falla(QStringLiteral("corchetes llegan a Oracle: %1").arg(x.token.text));
        } else if (!cerrado(x.token.text, QLatin1Char('"'))) {
            falla(QStringLiteral("un nombre entre comillas dobles queda sin cerrar"));
        }
        return;
    case Kind::Word: {
        // A word counts as a function only when a group follows it.
        if (!despues || !despues->group) return;
        const QString f = x.token.text.toUpper();
        static const QSet<QString> deSqlServer = {QStringLiteral("LEN"),       QStringLiteral("ISNULL"),
                                                  QStringLiteral("CHARINDEX"), QStringLiteral("SUBSTRING"),
                                                  QStringLiteral("CONVERT"),   QStringLiteral("GETDATE")};
        if (oracle() && deSqlServer.contains(f)) falla(QStringLiteral("%1 de SQL Server llega a Oracle").arg(f));
        if (oracle()) return;
        static const QSet<QString> textos = {QStringLiteral("NVARCHAR"), QStringLiteral("VARCHAR"),
                                             QStringLiteral("NCHAR"), QStringLiteral("CHAR")};
        const QList<const Node*> a = significativos(despues->children);
        // A CONVERT whose first argument is a bare text type followed directly by a comma is
        // reported as having no length.
        if (f == u"CONVERT" && a.size() >= 2 && a[0]->is(Kind::Word) && textos.contains(a[0]->token.text.toUpper()) &&
            a[1]->isPunct(u","))
            falla(QStringLiteral("CONVERT(%1, ...) sin largo: SQL Server corta el texto a 30 caracteres")
                      .arg(a[0]->token.text));
        if (f == u"CAST") {
            for (qsizetype k = 0; k + 1 < a.size(); ++k)
                if (a[k]->isWord(u"AS") && a[k + 1]->is(Kind::Word) && textos.contains(a[k + 1]->token.text.toUpper()) &&
                    (k + 2 >= a.size() || !a[k + 2]->group))
                    falla(QStringLiteral("CAST(... AS %1) sin largo: SQL Server corta el texto a 30 caracteres")
                              .arg(a[k + 1]->token.text));
        }
        return;
    }
    case Kind::Punct:
        // Only a comparison whose right-hand side is the empty literal is caught; an empty literal
        // on the left is not.
        if (oracle() && (x.isPunct(u"=") || x.isPunct(u"<>") || x.isPunct(u"!=")) && despues &&
            despues->is(Kind::String) && despues->token.text == u"''")
            falla(QStringLiteral("comparación con '' en Oracle, que guarda el texto vacío como NULL"));
        return;
    default:
        return;
    }
}

}  // namespace

// Parses the whole statement as a top level that is not a subquery and returns its distinct
// failures in the order they were found.
QStringList fallasDeSentencia(const QString& sentencia, Servidor servidor) {
    Revisor r(servidor);
    r.nivel(ado::sql::parse(ado::sql::tokenize(sentencia)), false);
    return r.fallas;
}

// Sets the connection string and marks the connection open without recording a call or running
// alAbrir, so any later Open throws.
void VerificadorSentencias::abrirSinRegistrar(const QString& cs) {
    SetConnectionString(cs);
    abierta_ = true;
}

// A fixed server wins. Otherwise a connection string containing ORACLE in any case counts as
// Oracle, and everything else as SQL Server.
Servidor VerificadorSentencias::servidor() const {
    if (fijo_) return *fijo_;
    return ConnectionString().contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive) ? Servidor::Oracle
                                                                                      : Servidor::SqlServer;
}

void VerificadorSentencias::verificarSentencia(const QString& sentencia) const {
    // With checking turned off, the callers still record statements, but none is judged.
    if (!verificar) return;
    const QStringList fallas = fallasDeSentencia(sentencia, servidor());
    if (fallas.isEmpty()) return;
    ADD_FAILURE() << (servidor() == Servidor::Oracle ? "Oracle" : "SQL Server") << " recibe\n  "
                  << sentencia.toStdString() << "\n- " << fallas.join(QStringLiteral("\n- ")).toStdString();
}

// Opening twice throws with an open-object error. The call is recorded, and alAbrir runs before
// the string is set and the connection marked open.
void VerificadorSentencias::Open(const QString& cs, const QString& user, const QString& password, long options) {
    if (abierta_)
        throw ado::AdoError(ado::errObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    calls << QStringLiteral("Open ") + cs;
    (void)user;
    (void)password;
    (void)options;
    if (alAbrir) alAbrir(cs);
    SetConnectionString(cs);
    abierta_ = true;
}

void VerificadorSentencias::Close() {
    calls << QStringLiteral("Close");
    abierta_ = false;
}

// Records the statement, checks it, runs the hook and reports filasPorSentencia as the affected
// rows; no recordset is ever returned.
std::unique_ptr<ado::Recordset> VerificadorSentencias::Execute(const QString& text, long* recordsAffected, long) {
    calls << QStringLiteral("Execute ") + text;
    sentencias << text;
    verificarSentencia(text);
    if (alEjecutar) alEjecutar(text);
    if (recordsAffected) *recordsAffected = filasPorSentencia;
    return nullptr;
}

// Works like Execute and also keeps the parameter values, one list per statement, in order.
void VerificadorSentencias::ExecuteWithParameters(const QString& text, const QVariantList& values,
                                                  long* recordsAffected) {
    calls << QStringLiteral("Execute ") + text;
    sentencias << text;
    valores.push_back(values);
    verificarSentencia(text);
    if (alEjecutar) alEjecutar(text);
    if (recordsAffected) *recordsAffected = filasPorSentencia;
}

// Transactions are only recorded, and BeginTrans answers 1 every time.
long VerificadorSentencias::BeginTrans() {
    calls << QStringLiteral("BeginTrans");
    return 1;
}

void VerificadorSentencias::CommitTrans() { calls << QStringLiteral("CommitTrans"); }

void VerificadorSentencias::RollbackTrans() { calls << QStringLiteral("RollbackTrans"); }

void VerificadorSentencias::SetDefaultDatabase(const QString& name) { calls << QStringLiteral("DefaultDatabase ") + name; }

// The first entry of resultados, in its iteration order, whose key appears anywhere in the source
// regardless of case supplies the fields and rows. Otherwise an empty recordset with one Codigo
// text column is assigned.
void VerificadorSentencias::OpenRecordset(ado::Recordset& rs, const QString& source, long cursorType, long lockType) {
    calls << QStringLiteral("Abrir ") + source;
    sentencias << source;
    verificarSentencia(source);
    if (alEjecutar) alEjecutar(source);
    for (const auto& [clave, r] : resultados) {
        if (source.contains(clave, Qt::CaseInsensitive)) {
            rs.Assign(source, r.campos, r.filas, cursorType, lockType);
            return;
        }
    }
    rs.Assign(source, {{QStringLiteral("Codigo"), ado::adVarWChar, 20}}, {}, cursorType, lockType);
}

// A tables schema is answered with tablas in a TABLE_NAME column, and any other schema with
// columnas in COLUMN_NAME. The restrictions are recorded but do not filter anything.
std::unique_ptr<ado::Recordset> VerificadorSentencias::OpenSchema(int schema, const QStringList& restrictions) {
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

}  // namespace testsupport
