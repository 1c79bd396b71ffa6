#include "ado/SqliteDialect.h"

#include "ado/SqlTokens.h"
#include "ado/OffsetPaging.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace ado {

namespace {

using sql::Kind;
using sql::Node;
using sql::Token;

qsizetype nextSignificant(const QList<Node>& n, qsizetype i) {
    while (i < n.size() && !n[i].significant()) ++i;
    return i;
}

bool isNameToken(const Node& n) { return n.is(Kind::Word) || n.is(Kind::Name); }

// SQL Server reads a two-digit year as 1950-2049.
int fullYear(const QString& digits) {
    const int y = digits.toInt();
    if (digits.size() == 4) return y;
    return y <= 49 ? 2000 + y : 1900 + y;
}

// A day-month-year literal as SQLite's ISO text: "yyyy-mm-dd", or
// "yyyy-mm-dd hh:mm:ss" when it carries a time. Nothing for any other text,
// so codes such as '1.01' or '2025' stay as they are.
std::optional<QString> isoDate(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})([/-])(\d{1,2})\2(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([ap])\.?\s*m\.?)?)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(fullYear(m.captured(4)), m.captured(3).toInt(), m.captured(1).toInt());
    if (!date.isValid()) return std::nullopt;
    QString iso = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (m.capturedLength(5) == 0) return iso;
    int hour = m.captured(5).toInt();
    const int minute = m.captured(6).toInt();
    const int second = m.captured(7).toInt();
    if (const QString half = m.captured(8).toLower(); !half.isEmpty()) {
        if (hour < 1 || hour > 12) return std::nullopt;
        hour = hour % 12 + (half == u"p" ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return iso + QStringLiteral(" %1:%2:%3")
                     .arg(hour, 2, 10, QLatin1Char('0'))
                     .arg(minute, 2, 10, QLatin1Char('0'))
                     .arg(second, 2, 10, QLatin1Char('0'));
}

// A length or a style: one whole number and nothing else beside it.
std::optional<int> wholeNumber(const QList<Node>& n) {
    const qsizetype first = nextSignificant(n, 0);
    if (first >= n.size() || !n[first].is(Kind::Number) || nextSignificant(n, first + 1) != n.size()) return std::nullopt;
    bool ok = false;
    const int value = n[first].token.text.toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

bool looksNumeric(const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// strftime patterns of SQL Server's date styles (CONVERT's third argument).
std::optional<QString> styleFormat(int style) {
    static const QHash<int, QString> formats = {
        {1, QStringLiteral("%m/%d/%y")},    {101, QStringLiteral("%m/%d/%Y")},
        {2, QStringLiteral("%y.%m.%d")},    {102, QStringLiteral("%Y.%m.%d")},
        {3, QStringLiteral("%d/%m/%y")},    {103, QStringLiteral("%d/%m/%Y")},
        {4, QStringLiteral("%d.%m.%y")},    {104, QStringLiteral("%d.%m.%Y")},
        {5, QStringLiteral("%d-%m-%y")},    {105, QStringLiteral("%d-%m-%Y")},
        {8, QStringLiteral("%H:%M:%S")},    {108, QStringLiteral("%H:%M:%S")},
        {10, QStringLiteral("%m-%d-%y")},   {110, QStringLiteral("%m-%d-%Y")},
        {11, QStringLiteral("%y/%m/%d")},   {111, QStringLiteral("%Y/%m/%d")},
        {12, QStringLiteral("%y%m%d")},     {112, QStringLiteral("%Y%m%d")},
        {20, QStringLiteral("%Y-%m-%d %H:%M:%S")}, {120, QStringLiteral("%Y-%m-%d %H:%M:%S")},
        {23, QStringLiteral("%Y-%m-%d")},   {126, QStringLiteral("%Y-%m-%dT%H:%M:%S")},
    };
    const auto it = formats.find(style);
    if (it == formats.end()) return std::nullopt;
    return *it;
}

// Length of what a strftime pattern produces: two characters a field, four for %Y.
int formattedLength(const QString& format) {
    return int(format.size() + 2 * format.count(QStringLiteral("%Y")));
}

enum class TypeClass { Other, Text, Integer, Real, Date, DateTime };

TypeClass typeClass(const QString& type) {
    static const QHash<QString, TypeClass> classes = {
        {QStringLiteral("NVARCHAR"), TypeClass::Text},   {QStringLiteral("VARCHAR"), TypeClass::Text},
        {QStringLiteral("NCHAR"), TypeClass::Text},      {QStringLiteral("CHAR"), TypeClass::Text},
        {QStringLiteral("NTEXT"), TypeClass::Text},      {QStringLiteral("TEXT"), TypeClass::Text},
        {QStringLiteral("SYSNAME"), TypeClass::Text},    {QStringLiteral("INT"), TypeClass::Integer},
        {QStringLiteral("INTEGER"), TypeClass::Integer}, {QStringLiteral("BIGINT"), TypeClass::Integer},
        {QStringLiteral("SMALLINT"), TypeClass::Integer}, {QStringLiteral("TINYINT"), TypeClass::Integer},
        {QStringLiteral("BIT"), TypeClass::Integer},     {QStringLiteral("FLOAT"), TypeClass::Real},
        {QStringLiteral("REAL"), TypeClass::Real},       {QStringLiteral("DECIMAL"), TypeClass::Real},
        {QStringLiteral("NUMERIC"), TypeClass::Real},    {QStringLiteral("MONEY"), TypeClass::Real},
        {QStringLiteral("SMALLMONEY"), TypeClass::Real}, {QStringLiteral("DATE"), TypeClass::Date},
        {QStringLiteral("DATETIME"), TypeClass::DateTime}, {QStringLiteral("SMALLDATETIME"), TypeClass::DateTime},
        {QStringLiteral("DATETIME2"), TypeClass::DateTime},
    };
    return classes.value(type.toUpper(), TypeClass::Other);
}

bool isComparison(const Node* n) {
    if (!n || n->group || n->token.kind != Kind::Punct) return false;
    static const QStringList ops = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                    QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                    QStringLiteral(">=")};
    return ops.contains(n->token.text);
}

bool isOwner(const QList<Node>& n, qsizetype i, const Node* before);

class Rewriter {
public:
    explicit Rewriter(const UniqueKeyCheck& uniqueKey) : uniqueKey_(uniqueKey) {}
    QString level(const QList<Node>& n) const;
    QString group(const Node& g) const {
        return u'(' + level(g.children) + (g.closed ? QStringLiteral(")") : QString());
    }
    std::optional<QString> function(const QString& name, const Node& call) const;
    QString literal(const Node& s, const Node* before, const Node* after) const;

private:
    // Without the blanks around it; a "--" comment at its end keeps its line
    // break, since the call's comma or ")" comes next.
    QString argument(const QList<Node>& a) const {
        return level(a).trimmed() + (sql::endsInLineComment(a) ? QStringLiteral("\n") : QString());
    }
    QList<QList<Node>> arguments(const QList<Node>& children) const;
    std::optional<QString> convert(const QList<QList<Node>>& args) const;
    QString charIndex(const QList<QList<Node>>& args) const;
    std::optional<QString> offsetPage(const QList<Node>& n) const;

    const UniqueKeyCheck& uniqueKey_;
};

QList<QList<Node>> Rewriter::arguments(const QList<Node>& children) const {
    QList<QList<Node>> args(1);
    for (const Node& c : children) {
        if (c.isPunct(u",")) args.append(QList<Node>());
        else args.last().append(c);
    }
    return args;
}

// SQL Server's names for functions SQLite calls otherwise. `call` is the
// parenthesised argument list that follows the name.
std::optional<QString> Rewriter::function(const QString& name, const Node& call) const {
    const QString upper = name.toUpper();
    if (upper == u"LEN")  // LEN leaves trailing blanks out of the count
        return QStringLiteral("LENGTH(RTRIM(") + level(call.children) + QStringLiteral("))");
    if (upper == u"ISNULL") return QStringLiteral("IFNULL") + group(call);
    if (upper == u"SUBSTRING") return QStringLiteral("SUBSTR") + group(call);
    if (upper == u"GETDATE" && nextSignificant(call.children, 0) == call.children.size())
        return QStringLiteral("datetime('now','localtime')");
    if (upper == u"CHARINDEX") {
        const auto args = arguments(call.children);
        if (args.size() == 2 || args.size() == 3) return charIndex(args);
    }
    if (upper == u"CONVERT") return convert(arguments(call.children));
    return std::nullopt;
}

// CHARINDEX(find, text[, start]) is INSTR(text, find); a start position
// searches the rest of the text and still counts from its first character.
QString Rewriter::charIndex(const QList<QList<Node>>& args) const {
    const QString find = argument(args[0]);
    const QString text = argument(args[1]);
    if (args.size() == 2) return QStringLiteral("INSTR(%1, %2)").arg(text, find);
    const QString found = QStringLiteral("IFNULL(NULLIF(INSTR(SUBSTR(%1, %3), %2), 0) + %3 - 1, 0)");
    const QString start = argument(args[2]);
    const qsizetype first = nextSignificant(args[2], 0);
    if (first < args[2].size() && (args[2][first].is(Kind::Number) || isNameToken(args[2][first])) &&
        nextSignificant(args[2], first + 1) == args[2].size())
        return found.arg(text, find, QStringLiteral("MAX(%1, 1)").arg(start));
    // Any other start is named once in a sub-select: written twice, nested
    // calls would double the statement at every level.
    return QStringLiteral("(SELECT %1 FROM (SELECT MAX(%2, 1) AS cix_s))").arg(found.arg(text, find, QStringLiteral("cix_s")), start);
}

// CONVERT(type[(length)], value[, style]). Unknown types stay as written.
std::optional<QString> Rewriter::convert(const QList<QList<Node>>& args) const {
    if (args.size() != 2 && args.size() != 3) return std::nullopt;
    QList<const Node*> type;
    // dbo.varchar is varchar, as dbo.T is T everywhere else in the statement.
    qsizetype k = nextSignificant(args[0], 0);
    if (k < args[0].size() && isOwner(args[0], k, nullptr)) k += 2;
    for (; k < args[0].size(); ++k) {
        if (args[0][k].significant()) type.append(&args[0][k]);
    }
    if (type.isEmpty() || type.size() > 2 || !type[0]->is(Kind::Word) || (type.size() == 2 && !type[1]->group))
        return std::nullopt;
    const TypeClass cls = typeClass(type[0]->token.text);
    int length = -1;
    if (type.size() == 2) {
        // MAX, or precision and scale, is no length; anything else would be lost with it.
        for (const Node& n : type[1]->children) {
            if (n.significant() && !n.is(Kind::Number) && !n.isPunct(u",") && !n.isWord(u"MAX")) return std::nullopt;
        }
        length = wholeNumber(type[1]->children).value_or(-1);
    }
    std::optional<int> style;
    if (args.size() == 3) {
        // Anything else beside the style would be dropped with it.
        style = wholeNumber(args[2]);
        if (!style) return std::nullopt;
    }
    const QString value = argument(args[1]);
    switch (cls) {
    case TypeClass::Text: {
        QString text = QStringLiteral("CAST(%1 AS TEXT)").arg(value);
        int natural = -1;
        if (style) {
            if (const auto format = styleFormat(*style)) {
                text = QStringLiteral("strftime('%1', %2)").arg(*format, value);
                natural = formattedLength(*format);
            }
        }
        if (length > 0 && (natural < 0 || length < natural))
            text = QStringLiteral("SUBSTR(%1, 1, %2)").arg(text).arg(length);
        return text;
    }
    case TypeClass::Integer: return QStringLiteral("CAST(%1 AS INTEGER)").arg(value);
    case TypeClass::Real: return QStringLiteral("CAST(%1 AS REAL)").arg(value);
    case TypeClass::Date: return QStringLiteral("date(%1)").arg(value);
    case TypeClass::DateTime: return QStringLiteral("datetime(%1)").arg(value);
    case TypeClass::Other: break;
    }
    return std::nullopt;
}

// Dates typed day-month-year become the ISO text SQLite stores; a text
// compared with = or < is compared without regard to case, as SQL Server's
// usual collation does, unless the statement names a collation for it.
QString Rewriter::literal(const Node& s, const Node* before, const Node* after) const {
    QString text = s.token.text;
    if (const auto iso = isoDate(sql::stringContent(text))) text = sql::stringLiteral(*iso);
    if (isComparison(before) && !(after && after->isWord(u"COLLATE"))) text += QStringLiteral(" COLLATE NOCASE");
    return text;
}

// Index just past a possibly qualified name starting at `i` (a.b.c).
qsizetype nameEnd(const QList<Node>& n, qsizetype i) {
    ++i;
    while (i + 1 < n.size() && n[i].isPunct(u".") && isNameToken(n[i + 1])) i += 2;
    return i;
}

bool isOwner(const QList<Node>& n, qsizetype i, const Node* before) {
    const Node& x = n[i];
    const bool dbo = x.isWord(u"dbo") ||
                     (x.is(Kind::Name) && sql::nameContent(x.token.text).compare(u"dbo", Qt::CaseInsensitive) == 0);
    return dbo && i + 2 < n.size() && n[i + 1].isPunct(u".") && isNameToken(n[i + 2]) &&
           !(before && before->isPunct(u"."));
}

// A string literal at `i`, N'...' included.
const Node* stringAt(const QList<Node>& n, qsizetype i) {
    if (i < n.size() && n[i].is(Kind::String)) return &n[i];
    if (i + 1 < n.size() && (n[i].isWord(u"N")) && n[i + 1].is(Kind::String)) return &n[i + 1];
    return nullptr;
}

bool isTextLiteral(const Node* s) { return s && !looksNumeric(sql::stringContent(s->token.text)); }

// Writes one level of the tree: a statement, or what a pair of parentheses
// holds. The rules here need to see a token's neighbours on the same level.
class LevelWriter {
public:
    LevelWriter(const Rewriter& rewriter, const QList<Node>& nodes) : r_(rewriter), n_(nodes) {}
    QString run();

private:
    // Two tokens the rewrite brings together stay two: 'x' COLLATE NOCASE
    // before the AND of 'x'AND, [a]DESC, LIMIT 10 before a SELECT, [a][b]
    // as "a" "b", N'a'N'b' as 'a' 'b'.
    void put(const QString& text, bool significant = true) {
        if (!text.isEmpty() && !out_.isEmpty() && sql::runTogether(out_.back(), text[0])) out_ += u' ';
        out_ += text;
        if (significant) significantEnd_ = out_.size();
    }
    void insertAt(qsizetype pos, QString text) {
        if (text.isEmpty()) return;
        if (pos < out_.size() && sql::runTogether(text.back(), out_[pos])) text += u' ';
        if (pos > 0 && sql::runTogether(out_[pos - 1], text[0])) text.prepend(u' ');
        out_.insert(pos, text);
        if (pos <= significantEnd_) significantEnd_ += text.size();
    }
    void skip(qsizetype from, qsizetype to) {
        skipFrom_ = from;
        skipTo_ = to;
    }
    bool orderTerm(const Node& x, const Node* before);
    void closeTerm();
    void endMember();
    void endStatement();
    void write(qsizetype i, bool first, const Node* before);
    bool writeWord(qsizetype i, qsizetype j, bool first, const Node* before);
    void takeTop(qsizetype j);

    const Rewriter& r_;
    const QList<Node>& n_;
    QString out_;
    qsizetype significantEnd_ = 0;  // where a LIMIT goes: before trailing blanks and comments
    QString limit_;                 // the TOP of this level's SELECT, moved to its end
    // A SELECT joined to others by UNION, EXCEPT or INTERSECT: SQLite's LIMIT
    // would cut the whole result, SQL Server's TOP cuts that SELECT alone.
    qsizetype memberStart_ = 0;     // where the current SELECT begins in out_
    bool compound_ = false;
    bool memberOrdered_ = false;    // its ORDER BY, at the end of a compound, orders the whole
    bool statementStart_ = true;
    qsizetype skipFrom_ = -1, skipTo_ = -1;  // nodes a rule has already written or dropped
    const Node* previous_ = nullptr;        // previous significant node of the input
    // ORDER BY and GROUP BY terms get SQL Server's case-insensitive order and grouping.
    enum class Term { None, Waiting, Open, Done } term_ = Term::None;
    qsizetype termEnd_ = 0;
};

QString LevelWriter::run() {
    for (qsizetype i = 0; i < n_.size(); ++i) {
        if (i >= skipFrom_ && i <= skipTo_) continue;
        const Node& x = n_[i];
        if (!x.significant()) {
            put(x.token.text, false);
            continue;
        }
        const bool first = statementStart_;
        statementStart_ = false;
        const Node* before = previous_;
        previous_ = &x;
        const bool inTerm = orderTerm(x, before);
        write(i, first, before);
        if (inTerm) {
            term_ = Term::Open;
            termEnd_ = significantEnd_;
        }
    }
    endStatement();
    return out_;
}

// Follows the terms of an ORDER BY or GROUP BY; true when `x` belongs to one.
bool LevelWriter::orderTerm(const Node& x, const Node* before) {
    if (term_ == Term::None) {
        if (x.isWord(u"BY") && before && (before->isWord(u"ORDER") || before->isWord(u"GROUP"))) term_ = Term::Waiting;
        return false;
    }
    if (x.isPunct(u",")) {
        closeTerm();
        term_ = Term::Waiting;
        return false;
    }
    if (x.isWord(u"ASC") || x.isWord(u"DESC")) {
        closeTerm();
        term_ = Term::Done;
        return false;
    }
    if (x.isWord(u"COLLATE")) {
        term_ = Term::Done;
        return false;
    }
    // The first word of another statement too: SQL Server runs one written
    // right after the ORDER BY without a ";".
    static const QStringList ends = {QStringLiteral("LIMIT"),  QStringLiteral("OFFSET"), QStringLiteral("FOR"),
                                     QStringLiteral("OPTION"), QStringLiteral("HAVING"), QStringLiteral("ORDER"),
                                     QStringLiteral("UNION"),  QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
                                     QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                     QStringLiteral("DELETE")};
    if (x.isPunct(u";") || (x.is(Kind::Word) && ends.contains(x.token.text, Qt::CaseInsensitive))) {
        closeTerm();
        term_ = Term::None;
        return false;
    }
    return term_ == Term::Waiting || term_ == Term::Open;
}

void LevelWriter::closeTerm() {
    if (term_ == Term::Open) {
        insertAt(termEnd_, QStringLiteral(" COLLATE NOCASE"));
    }
    term_ = Term::Done;
}

// The SELECT that ends here keeps its own limit, as a query of its own.
void LevelWriter::endMember() {
    if (!limit_.isEmpty()) {
        insertAt(significantEnd_, QStringLiteral(" LIMIT ") + limit_ + u')');
        insertAt(memberStart_, QStringLiteral("SELECT * FROM ("));
        limit_.clear();
    }
    compound_ = true;
    memberOrdered_ = false;
}

void LevelWriter::endStatement() {
    closeTerm();
    term_ = Term::None;
    if (compound_ && !memberOrdered_) endMember();
    compound_ = memberOrdered_ = false;
    if (limit_.isEmpty()) return;
    insertAt(significantEnd_, QStringLiteral(" LIMIT ") + limit_);
    limit_.clear();
}

void LevelWriter::write(qsizetype i, bool first, const Node* before) {
    const Node& x = n_[i];
    if (x.group) {
        put(r_.group(x));
        return;
    }
    const qsizetype j = nextSignificant(n_, i + 1);
    const Token& t = x.token;
    if (x.isPunct(u";")) {
        endStatement();
        put(t.text);
        statementStart_ = true;
        return;
    }
    if (x.isWord(u"UNION") || x.isWord(u"EXCEPT") || x.isWord(u"INTERSECT")) {
        endMember();
        put(t.text);
        return;
    }
    if (x.isWord(u"ORDER")) memberOrdered_ = true;
    if (x.isPunct(u"+")) {  // text + text is SQLite's ||
        const Node* right = stringAt(n_, j);
        const bool left = before && before->is(Kind::String);
        if ((left && right) || (left && isTextLiteral(before)) || isTextLiteral(right)) {
            put(QStringLiteral("||"));
            return;
        }
    }
    if (t.kind == Kind::String) {
        put(r_.literal(x, before, j < n_.size() ? &n_[j] : nullptr));
        return;
    }
    if (isNameToken(x) && isOwner(n_, i, before)) {  // dbo.T is T
        skip(i + 1, i + 1);
        previous_ = before;
        return;
    }
    if (t.kind == Kind::Name && t.text.startsWith(u'[')) {
        // An unclosed name stays unclosed: the engine refuses it, as SQL Server does.
        const QString content = sql::nameContent(t.text);
        const bool closed = t.text == u'[' + QString(content).replace(u']', QStringLiteral("]]")) + u']';
        put(u'"' + QString(content).replace(u'"', QStringLiteral("\"\"")) + (closed ? QStringLiteral("\"") : QString()));
        return;
    }
    if (t.kind == Kind::Word && writeWord(i, j, first, before)) return;
    put(t.text);
}

bool LevelWriter::writeWord(qsizetype i, qsizetype j, bool first, const Node* before) {
    const Node& x = n_[i];
    const Node* after = j < n_.size() ? &n_[j] : nullptr;
    const QString& text = x.token.text;
    if (x.isWord(u"N") && i + 1 < n_.size() && n_[i + 1].is(Kind::String)) {  // N'...' is plain text here
        previous_ = before;
        return true;
    }
    if (first && x.isWord(u"DELETE") && after && isNameToken(*after) && !after->isWord(u"FROM")) {
        const qsizetype from = nextSignificant(n_, nameEnd(n_, j));
        if (from < n_.size() && n_[from].isWord(u"FROM")) {  // DELETE alias FROM table
            skip(i + 1, from - 1);
            put(text + u' ');
        } else {
            put(text + QStringLiteral(" FROM"));
        }
        return true;
    }
    if (first && (x.isWord(u"BEGIN") || x.isWord(u"COMMIT") || x.isWord(u"ROLLBACK")) && after &&
        (after->isWord(u"TRAN") || after->isWord(u"TRANSACTION"))) {
        qsizetype last = j;
        const qsizetype name = nextSignificant(n_, j + 1);  // a transaction's name means nothing here
        if (name < n_.size() && isNameToken(n_[name])) {
            const qsizetype end = nextSignificant(n_, name + 1);
            if (end == n_.size() || n_[end].isPunct(u";")) last = name;
        }
        skip(i + 1, last);
        put(text);
        return true;
    }
    if (x.isWord(u"SELECT")) {
        // A SELECT that follows a whole one without UNION or ";" starts
        // another statement (SQL Server runs a batch so): the first keeps its limit.
        if (!limit_.isEmpty()) endStatement();
        takeTop(j);
        put(text);
        // After the blank put may have set before it: the sub-select that
        // keeps this SELECT's limit opens at the SELECT itself.
        memberStart_ = out_.size() - text.size();
        return true;
    }
    // A call whose ")" never came stays as written: its rewrite would close
    // it, and the engine would run what SQL Server refuses.
    if (after && after->group && after->closed && !(before && before->isPunct(u"."))) {
        if (const auto call = r_.function(text, *after)) {
            skip(i + 1, j);
            previous_ = after;
            put(*call);
            return true;
        }
    }
    return false;
}

// SELECT [DISTINCT] TOP n: drops the TOP and keeps n for a LIMIT at the end
// of this SELECT. TOP 100 PERCENT is every row; other PERCENTs and WITH TIES
// have no LIMIT form and stay.
void LevelWriter::takeTop(qsizetype j) {
    qsizetype top = j;
    if (top < n_.size() && (n_[top].isWord(u"DISTINCT") || n_[top].isWord(u"ALL")))
        top = nextSignificant(n_, top + 1);
    if (top >= n_.size() || !n_[top].isWord(u"TOP")) return;
    const qsizetype count = nextSignificant(n_, top + 1);
    if (count >= n_.size() || !(n_[count].is(Kind::Number) || n_[count].group)) return;
    const qsizetype rest = nextSignificant(n_, count + 1);
    const Node& c = n_[count];
    if (rest < n_.size() && n_[rest].isWord(u"PERCENT")) {
        if (c.is(Kind::Number) && c.token.text == u"100") skip(top, nextSignificant(n_, rest + 1) - 1);  // all rows
        return;
    }
    if (rest < n_.size() && n_[rest].isWord(u"WITH")) return;
    if (!c.group) {
        limit_ = c.token.text;
    } else {
        const qsizetype inner = nextSignificant(c.children, 0);
        const bool plain = inner < c.children.size() && c.children[inner].is(Kind::Number) &&
                           nextSignificant(c.children, inner + 1) == c.children.size();
        limit_ = plain ? c.children[inner].token.text : r_.group(c);
    }
    skip(top, rest - 1);
}

// The key is the order's last term: the order is total, so the pages split the
// rows without overlap, as the excluded keys did. It is compared as stored,
// not with NOCASE, which would cost SQLite the key's own order.
std::optional<QString> Rewriter::offsetPage(const QList<Node>& n) const {
    if (!uniqueKey_) return std::nullopt;
    const auto page = detail::offsetPage(n, uniqueKey_);
    if (!page) return std::nullopt;
    return LevelWriter(*this, page->select).run().trimmed() +
           (page->ordered ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) +
           LevelWriter(*this, {page->key}).run().trimmed() + QStringLiteral(" LIMIT ") + page->count +
           QStringLiteral(" OFFSET ") + page->offset;
}

QString Rewriter::level(const QList<Node>& n) const {
    if (auto page = offsetPage(n)) return *page;
    return LevelWriter(*this, n).run();
}

}  // namespace

QString toSqliteDialect(const QString& sqlServerText, const UniqueKeyCheck& uniqueKey) {
    return Rewriter(uniqueKey).level(sql::parse(sql::tokenize(sqlServerText)));
}

}  // namespace ado
