#include "ado/OffsetPaging.h"

#include <QSet>
#include <QStringList>

namespace ado::detail {

namespace {

using sql::Kind;
using sql::Node;
using sql::Token;

// The significant nodes of one level, by position, so that a piece can be
// taken back with its original spacing.
struct Level {
    const QList<Node>& nodes;
    QList<qsizetype> sig;

    const Node& operator[](qsizetype i) const { return nodes[sig[i]]; }
    qsizetype size() const { return sig.size(); }
    // The original nodes from significant node `from` to `to` (exclusive).
    QList<Node> piece(qsizetype from, qsizetype to) const {
        if (from >= to) return {};
        return nodes.mid(sig[from], sig[to - 1] - sig[from] + 1);
    }
};

// Nothing for a level that holds a comment: a "--" comment would swallow
// whatever the rewrite writes after it on the same line.
std::optional<Level> levelOf(const QList<Node>& nodes) {
    Level l{nodes, {}};
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (nodes[i].is(Kind::Comment)) return std::nullopt;
        if (nodes[i].significant()) l.sig.append(i);
    }
    return l;
}

bool isName(const Node& n) { return n.is(Kind::Word) || n.is(Kind::Name); }

QString nameOf(const Node& n) { return n.is(Kind::Name) ? sql::nameContent(n.token.text) : n.token.text; }

bool sameName(const Node& a, const Node& b) { return nameOf(a).compare(nameOf(b), Qt::CaseInsensitive) == 0; }

bool isCount(const Node& n) {
    if (!n.is(Kind::Number)) return false;
    for (const QChar c : n.token.text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Words that open another clause or make a level something else than one
// plain SELECT: none may stand at the top of a condition or an ordering.
bool isClauseWord(const Node& n) {
    static const QStringList words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"),   QStringLiteral("WHERE"),     QStringLiteral("GROUP"),
        QStringLiteral("HAVING"), QStringLiteral("ORDER"),  QStringLiteral("UNION"),     QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("LIMIT"), QStringLiteral("OFFSET"), QStringLiteral("FOR"),
        QStringLiteral("OPTION"), QStringLiteral("INTO"),   QStringLiteral("TOP"),       QStringLiteral("WITH"),
        QStringLiteral("COMPUTE"), QStringLiteral("FETCH"), QStringLiteral("WINDOW"),
    };
    return n.isPunct(u";") || (n.is(Kind::Word) && words.contains(n.token.text, Qt::CaseInsensitive));
}

// A node as compared: words without regard to case, everything else as
// written, parentheses by their normalised content (comments and spacing left out).
QString normal(const Node& n) {
    if (!n.group) return n.is(Kind::Word) ? n.token.text.toUpper() : n.token.text;
    QStringList parts;
    for (const Node& c : n.children)
        if (c.significant()) parts << normal(c);
    return u'(' + parts.join(u' ') + (n.closed ? QStringLiteral(")") : QString());
}

// The terms of a condition joined by AND at its top, normalised. AND binds
// tighter than OR, so a condition with an OR at its top is not such a list;
// one with a CASE may hold ANDs of its own. Nothing for either.
std::optional<QSet<QString>> conjuncts(const Level& l, qsizetype from, qsizetype to) {
    QSet<QString> terms;
    QStringList term;
    bool between = false;  // the next AND belongs to BETWEEN
    for (qsizetype i = from; i < to; ++i) {
        const Node& n = l[i];
        if (n.isWord(u"AND") && !between) {
            if (term.isEmpty()) return std::nullopt;
            terms.insert(term.join(u' '));
            term.clear();
            continue;
        }
        if (n.isWord(u"AND"))
            between = false;
        else if (n.isWord(u"BETWEEN"))
            between = true;
        else if (n.isWord(u"OR") || n.isWord(u"CASE") || isClauseWord(n))
            return std::nullopt;
        term << normal(n);
    }
    if (between || (term.isEmpty() && from < to)) return std::nullopt;
    if (!term.isEmpty()) terms.insert(term.join(u' '));
    return terms;
}

// An ORDER BY list, normalised. A term that is a plain number names a column
// of the select list, which differs between the key sub-select and the page.
std::optional<QString> ordering(const Level& l, qsizetype from, qsizetype to) {
    if (from >= to) return std::nullopt;
    QStringList all;
    qsizetype termStart = from;
    for (qsizetype i = from; i <= to; ++i) {
        if (i == to || l[i].isPunct(u",")) {
            if (i == termStart || (i == termStart + 1 && l[termStart].is(Kind::Number))) return std::nullopt;
            termStart = i + 1;
        } else if (isClauseWord(l[i])) {
            return std::nullopt;
        }
        if (i < to) all << normal(l[i]);
    }
    return all.join(u' ');
}

// Where ORDER BY starts in [from, size): its index, size when there is none,
// -1 for an ORDER without BY.
qsizetype orderAt(const Level& l, qsizetype from) {
    for (qsizetype i = from; i < l.size(); ++i) {
        if (!l[i].isWord(u"ORDER")) continue;
        return i + 1 < l.size() && l[i + 1].isWord(u"BY") ? i : -1;
    }
    return l.size();
}

// SELECT TOP n <what> FROM <table>, the table plain or owned by dbo.
struct TopSelect {
    qsizetype count = 0, what = 0;
    qsizetype tableFrom = 0, table = 0;  // the table's first node and its name
    qsizetype rest = 0;                  // first node after the table
};

std::optional<TopSelect> topSelect(const Level& l) {
    if (l.size() < 6 || !l[0].isWord(u"SELECT") || !l[1].isWord(u"TOP") || !isCount(l[2]) || !l[4].isWord(u"FROM"))
        return std::nullopt;
    TopSelect s;
    s.count = 2;
    s.what = 3;
    s.tableFrom = s.table = 5;
    if (!isName(l[5]) || isClauseWord(l[5])) return std::nullopt;
    if (l.size() > 6 && l[6].isPunct(u".")) {
        if (!(l[5].isWord(u"dbo") || (l[5].is(Kind::Name) && nameOf(l[5]).compare(u"dbo", Qt::CaseInsensitive) == 0)) ||
            l.size() < 8 || !isName(l[7]))
            return std::nullopt;
        s.table = 7;
    }
    s.rest = s.table + 1;
    if (s.rest < l.size() && l[s.rest].isPunct(u".")) return std::nullopt;
    return s;
}

// Where the order's last term starts, when that term is the key itself
// (ascending): the rewrite writes the key there again, compared as stored.
std::optional<qsizetype> trailingKey(const Level& l, qsizetype from, const Node& key) {
    qsizetype start = from;
    for (qsizetype i = from; i < l.size(); ++i)
        if (l[i].isPunct(u",")) start = i + 1;
    qsizetype end = l.size();
    if (end - start == 2 && l[end - 1].isWord(u"ASC")) --end;
    if (end - start != 1 || !isName(l[start]) || !sameName(l[start], key)) return std::nullopt;
    return start;
}

Node word(const char* text) { return Node{Token{Kind::Word, QString::fromLatin1(text)}, false, true, {}}; }
Node blank() { return Node{Token{Kind::Space, QStringLiteral(" ")}, false, true, {}}; }

}  // namespace

std::optional<OffsetPage> offsetPage(const QList<Node>& nodes, const UniqueKeyCheck& uniqueKey) {
    // The page: SELECT TOP n * FROM T WHERE K NOT IN (...) [AND conditions] [ORDER BY o]
    const auto page = levelOf(nodes);
    if (!page) return std::nullopt;
    const auto p = topSelect(*page);
    if (!p || !(*page)[p->what].isPunct(u"*")) return std::nullopt;
    const qsizetype r = p->rest;
    if (page->size() < r + 5 || !(*page)[r].isWord(u"WHERE") || !isName((*page)[r + 1]) ||
        !(*page)[r + 2].isWord(u"NOT") || !(*page)[r + 3].isWord(u"IN") || !(*page)[r + 4].group ||
        !(*page)[r + 4].closed)
        return std::nullopt;
    const Node& key = (*page)[r + 1];
    const qsizetype pageOrder = orderAt(*page, r + 5);
    if (pageOrder < 0) return std::nullopt;
    qsizetype condFrom = r + 5;
    if (condFrom < pageOrder) {
        if (!(*page)[condFrom].isWord(u"AND")) return std::nullopt;
        ++condFrom;
        if (condFrom == pageOrder) return std::nullopt;
    }

    // The excluded keys: SELECT TOP k K FROM T [WHERE c] [ORDER BY o]
    const auto keys = levelOf((*page)[r + 4].children);
    if (!keys) return std::nullopt;
    const auto k = topSelect(*keys);
    if (!k || !isName((*keys)[k->what]) || !sameName((*keys)[k->what], key)) return std::nullopt;
    if (!sameName((*keys)[k->table], (*page)[p->table])) return std::nullopt;
    const qsizetype keysOrder = orderAt(*keys, k->rest);
    if (keysOrder < 0) return std::nullopt;
    qsizetype keysCondFrom = k->rest;
    if (keysCondFrom < keysOrder) {
        if (!(*keys)[keysCondFrom].isWord(u"WHERE")) return std::nullopt;
        ++keysCondFrom;
        if (keysCondFrom == keysOrder) return std::nullopt;
    }

    // Same conditions, as sets of AND terms: the grid puts the search first on
    // the page and last in the sub-select.
    const auto pageTerms = conjuncts(*page, condFrom, pageOrder);
    const auto keysTerms = conjuncts(*keys, keysCondFrom, keysOrder);
    if (!pageTerms || !keysTerms || *pageTerms != *keysTerms) return std::nullopt;

    // Same order, or none on either side.
    bool ordered = pageOrder < page->size();
    if (ordered != (keysOrder < keys->size())) return std::nullopt;
    if (ordered) {
        const auto a = ordering(*page, pageOrder + 2, page->size());
        const auto b = ordering(*keys, keysOrder + 2, keys->size());
        if (!a || !b || *a != *b) return std::nullopt;
    }

    if (!uniqueKey || !uniqueKey(nameOf((*page)[p->table]), nameOf(key))) return std::nullopt;

    // An order that already ends with the key gives it up: the key is written
    // once, last, by the caller.
    qsizetype orderEnd = page->size();
    if (ordered) {
        if (const auto k = trailingKey(*page, pageOrder + 2, key)) {
            orderEnd = *k > pageOrder + 2 ? *k - 1 : *k;  // before its comma
            ordered = *k > pageOrder + 2;
        }
    }

    OffsetPage out;
    out.select = {word("SELECT"), blank(), Node{Token{Kind::Punct, QStringLiteral("*")}, false, true, {}}, blank(),
                  word("FROM"), blank()};
    out.select += page->piece(p->tableFrom, p->rest);
    if (keysCondFrom < keysOrder) {
        out.select += {blank(), word("WHERE"), blank()};
        out.select += keys->piece(keysCondFrom, keysOrder);
    }
    if (ordered) {
        out.select += {blank(), word("ORDER"), blank(), word("BY"), blank()};
        out.select += page->piece(pageOrder + 2, orderEnd);
    }
    out.key = key;
    out.ordered = ordered;
    out.count = (*page)[p->count].token.text;
    out.offset = (*keys)[k->count].token.text;
    return out;
}

}  // namespace ado::detail
