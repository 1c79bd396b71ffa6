/*
 * Translates SQL Server statement text into PostgreSQL text. toPostgresDialect parses the text
 * into a tree of levels, where each parenthesised group holds its own children. OwnNames walks the
 * whole tree once and records aliases, created tables and columns, and the tables named after FROM
 * and similar words. Rewriter::level then writes each level: first it tries the OFFSET form of a
 * NOT IN page, and otherwise a fresh LevelWriter walks the nodes in order, passing groups and
 * function calls back to Rewriter so nested levels are handled the same way. Other helpers supply
 * the session's setup statements, a statement count, and a check of whether a text changes the
 * catalogue.
 */
#include "ado/PostgresDialect.h"

#include "ado/OffsetPaging.h"
#include "ado/SqlTokens.h"

#include <QDate>
#include <algorithm>
#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace ado {

namespace {

using sql::Kind;
using sql::Node;
using sql::Token;

// Appended after text that is searched (REPLACE's first argument, CHARINDEX's text, the operand
// after LIKE), so the search runs under "default" and not under the column's nondeterministic
// collation.
const QString kDeterministic = QStringLiteral(" COLLATE \"default\"");

// Returns n.size() when only blanks and comments follow, so callers compare with size() to mean
// "nothing follows".
qsizetype nextSignificant(const QList<Node>& n, qsizetype i) {
    while (i < n.size() && !n[i].significant()) ++i;
    return i;
}

// Word is a bare identifier, and Name is the bracketed form whose inside sql::nameContent returns.
bool isNameToken(const Node& n) { return n.is(Kind::Word) || n.is(Kind::Name); }

// Doubles any embedded quote, so a"b becomes "a""b". Quoting keeps the spelling's case in
// PostgreSQL instead of folding it.
QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// Words that are never names here, even when a table or column is called so.
bool isKeyword(const QString& word) {
    // Matched case-insensitively. A bracketed name never reaches this test in name(), so [Order]
    // can still be a column.
    static const QStringList words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"),     QStringLiteral("WHERE"),    QStringLiteral("AND"),
        QStringLiteral("OR"),     QStringLiteral("NOT"),      QStringLiteral("NULL"),     QStringLiteral("IS"),
        QStringLiteral("IN"),     QStringLiteral("LIKE"),     QStringLiteral("BETWEEN"),  QStringLiteral("ORDER"),
        QStringLiteral("BY"),     QStringLiteral("GROUP"),    QStringLiteral("HAVING"),   QStringLiteral("AS"),
        QStringLiteral("ON"),     QStringLiteral("JOIN"),     QStringLiteral("INNER"),    QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),  QStringLiteral("OUTER"),    QStringLiteral("FULL"),     QStringLiteral("CROSS"),
        QStringLiteral("UNION"),  QStringLiteral("ALL"),      QStringLiteral("DISTINCT"), QStringLiteral("TOP"),
        QStringLiteral("INSERT"), QStringLiteral("INTO"),     QStringLiteral("VALUES"),   QStringLiteral("UPDATE"),
        QStringLiteral("SET"),    QStringLiteral("DELETE"),   QStringLiteral("CREATE"),   QStringLiteral("TABLE"),
        QStringLiteral("DROP"),   QStringLiteral("ALTER"),    QStringLiteral("ADD"),      QStringLiteral("INDEX"),
        QStringLiteral("PRIMARY"), QStringLiteral("KEY"),     QStringLiteral("UNIQUE"),   QStringLiteral("FOREIGN"),
        QStringLiteral("REFERENCES"), QStringLiteral("CONSTRAINT"), QStringLiteral("DEFAULT"), QStringLiteral("CHECK"),
        QStringLiteral("CASE"),   QStringLiteral("WHEN"),     QStringLiteral("THEN"),     QStringLiteral("ELSE"),
        QStringLiteral("END"),    QStringLiteral("EXISTS"),   QStringLiteral("ASC"),      QStringLiteral("DESC"),
        QStringLiteral("COLLATE"), QStringLiteral("WITH"),    QStringLiteral("LIMIT"),    QStringLiteral("OFFSET"),
        QStringLiteral("ESCAPE"), QStringLiteral("ANY"),      QStringLiteral("SOME"),     QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("VIEW"),  QStringLiteral("BEGIN"),    QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"), QStringLiteral("TRAN"),   QStringLiteral("TRANSACTION"), QStringLiteral("COLUMN"),
        QStringLiteral("IDENTITY"), QStringLiteral("CAST"),   QStringLiteral("TRUE"),     QStringLiteral("FALSE"),
    };
    return words.contains(word, Qt::CaseInsensitive);
}

// SQL Server reads a two-digit year as 1950-2049.
int fullYear(const QString& digits) {
    const int y = digits.toInt();
    if (digits.size() == 4) return y;
    // For example, "07" gives 2007 and "85" gives 1985.
    return y <= 49 ? 2000 + y : 1900 + y;
}

// A day-month-year literal (or SQL Server's unseparated year-month-day with a
// time) as ISO text, which PostgreSQL reads as a date whatever its DateStyle.
// Nothing for any other text, so codes such as '1.01' or '2025' stay.
std::optional<QString> isoDate(const QString& text) {
    // Day, a separator, month, the same separator again (\2), then a four- or two-digit year and
    // an optional h:mm[:ss[.fff]]. For example, '31/12/2024 8:05' gives day 31, month 12, year
    // 2024, hour 8 and minute 5.
    static const QRegularExpression dmy(QStringLiteral(
        R"(^\s*(\d{1,2})([/-])(\d{1,2})\2(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2})(\.\d{1,3})?)?)?\s*$)"));
    // Eight digits followed by a required time. '20240131 14:30' matches, but a bare '20240131'
    // does not and stays as written.
    static const QRegularExpression ymd(
        QStringLiteral(R"(^\s*(\d{4})(\d{2})(\d{2})\s+(\d{1,2}):(\d{2})(?::(\d{2})(\.\d{1,3})?)?\s*$)"));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    QString fraction;
    bool withTime = false;
    // The first number is the day, so '01/02/2024' reads as 1 February.
    if (const auto m = dmy.match(text); m.hasMatch()) {
        year = fullYear(m.captured(4));
        month = m.captured(3).toInt();
        day = m.captured(1).toInt();
        // A time is written only when the text had one. The captures of an absent time read as 0.
        withTime = m.capturedLength(5) > 0;
        hour = m.captured(5).toInt();
        minute = m.captured(6).toInt();
        second = m.captured(7).toInt();
        fraction = m.captured(8);
    } else if (const auto m2 = ymd.match(text); m2.hasMatch()) {
        year = m2.captured(1).toInt();
        month = m2.captured(2).toInt();
        day = m2.captured(3).toInt();
        withTime = true;
        hour = m2.captured(4).toInt();
        minute = m2.captured(5).toInt();
        second = m2.captured(6).toInt();
        fraction = m2.captured(7);
    } else {
        return std::nullopt;
    }
    // QDate rejects days that do not exist, so '31/02/2024' returns nothing and the literal is
    // left alone.
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    QString iso = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (!withTime) return iso;
    // Each part is padded to two digits and the fraction keeps its dot, so '31/12/2024 8:05'
    // becomes "2024-12-31 08:05:00".
    return iso + QStringLiteral(" %1:%2:%3")
                     .arg(hour, 2, 10, QLatin1Char('0'))
                     .arg(minute, 2, 10, QLatin1Char('0'))
                     .arg(second, 2, 10, QLatin1Char('0')) +
           fraction;
}

// True for string content such as ' 42 ' or '1.01'. Such literals are not treated as text when
// deciding whether + means concatenation.
bool looksNumeric(const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// TO_CHAR patterns of SQL Server's date styles (CONVERT's third argument).
std::optional<QString> styleFormat(int style) {
    // Each style appears in its two-digit-year and four-digit-year form. A style missing from the
    // table returns nothing, and convert then falls back to a plain CAST.
    static const QHash<int, QString> formats = {
        {1, QStringLiteral("MM/DD/YY")},    {101, QStringLiteral("MM/DD/YYYY")},
        {2, QStringLiteral("YY.MM.DD")},    {102, QStringLiteral("YYYY.MM.DD")},
        {3, QStringLiteral("DD/MM/YY")},    {103, QStringLiteral("DD/MM/YYYY")},
        {4, QStringLiteral("DD.MM.YY")},    {104, QStringLiteral("DD.MM.YYYY")},
        {5, QStringLiteral("DD-MM-YY")},    {105, QStringLiteral("DD-MM-YYYY")},
        {8, QStringLiteral("HH24:MI:SS")},  {108, QStringLiteral("HH24:MI:SS")},
        {10, QStringLiteral("MM-DD-YY")},   {110, QStringLiteral("MM-DD-YYYY")},
        {11, QStringLiteral("YY/MM/DD")},   {111, QStringLiteral("YYYY/MM/DD")},
        {12, QStringLiteral("YYMMDD")},     {112, QStringLiteral("YYYYMMDD")},
        {20, QStringLiteral("YYYY-MM-DD HH24:MI:SS")}, {120, QStringLiteral("YYYY-MM-DD HH24:MI:SS")},
        {23, QStringLiteral("YYYY-MM-DD")}, {126, QStringLiteral("YYYY-MM-DD\"T\"HH24:MI:SS")},
    };
    const auto it = formats.find(style);
    if (it == formats.end()) return std::nullopt;
    return *it;
}

// Length of what a TO_CHAR pattern produces.
int formattedLength(const QString& format) {
    // Each letter placeholder is as wide as its output once HH24 counts as HH and quoted text
    // loses its quotes. "YYYY-MM-DD\"T\"HH24:MI:SS" therefore counts as 19 characters.
    QString f = format;
    f.replace(QStringLiteral("HH24"), QStringLiteral("HH"));
    f.remove(u'"');
    return int(f.size());
}

// Selects which branch convert takes. Other makes convert leave the call as written.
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
    // The lookup ignores case. DOUBLE and UNIQUEIDENTIFIER are not listed and so fall in Other.
    return classes.value(type.toUpper(), TypeClass::Other);
}

// A SQL Server type (its name and the text of its parenthesised length, if
// any) in PostgreSQL's words; nothing for a name that is no type we know.
std::optional<QString> postgresType(const QString& name, const QString& length) {
    // For example, NVARCHAR with "50" gives VARCHAR(50), NVARCHAR with "MAX" gives TEXT, and
    // NVARCHAR with no length gives VARCHAR.
    const QString t = name.toUpper();
    const QString len = length.trimmed();
    // "MAX" is recognised in any letter case.
    const bool max = len.compare(u"MAX", Qt::CaseInsensitive) == 0;
    const QString withLength = len.isEmpty() ? QString() : u'(' + len + u')';
    if (t == u"NVARCHAR" || t == u"VARCHAR" || t == u"SYSNAME")
        return max ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR") + withLength;
    if (t == u"NCHAR" || t == u"CHAR") return QStringLiteral("CHAR") + withLength;
    if (t == u"NTEXT" || t == u"TEXT") return QStringLiteral("TEXT");
    // TIMESTAMP(3) keeps three fractional digits, which is millisecond precision.
    if (t == u"DATETIME") return QStringLiteral("TIMESTAMP(3)");
    if (t == u"SMALLDATETIME") return QStringLiteral("TIMESTAMP(0)");
    if (t == u"DATETIME2") return QStringLiteral("TIMESTAMP") + withLength;
    if (t == u"MONEY") return QStringLiteral("NUMERIC(19,4)");
    if (t == u"SMALLMONEY") return QStringLiteral("NUMERIC(10,4)");
    // BIT stays a number: the suite compares it with 0 and 1.
    if (t == u"BIT" || t == u"TINYINT") return QStringLiteral("SMALLINT");
    if (t == u"DOUBLE") return QStringLiteral("DOUBLE PRECISION");
    // A FLOAT without a length becomes DOUBLE PRECISION. FLOAT(n) keeps its length.
    if (t == u"FLOAT") return len.isEmpty() ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("FLOAT") + withLength;
    if (t == u"IMAGE" || t == u"VARBINARY" || t == u"BINARY") return QStringLiteral("BYTEA");
    if (t == u"UNIQUEIDENTIFIER") return QStringLiteral("UUID");
    // These names are spelt the same in both dialects and keep any length given, such as
    // DECIMAL(10,2).
    if (t == u"INT" || t == u"INTEGER" || t == u"BIGINT" || t == u"SMALLINT" || t == u"REAL" || t == u"DATE" ||
        t == u"TIME" || t == u"DECIMAL" || t == u"NUMERIC")
        return t + withLength;
    return std::nullopt;
}

bool isTextType(const QString& name) { return typeClass(name) == TypeClass::Text; }

// Splits a call's children at top-level commas only, since a nested group is one node. Blanks stay
// inside each argument. Empty children give one empty argument, and "a,,b" gives three arguments.
QList<QList<Node>> arguments(const QList<Node>& children) {
    QList<QList<Node>> args(1);
    for (const Node& c : children) {
        if (c.isPunct(u",")) args.append(QList<Node>());
        else args.last().append(c);
    }
    return args;
}

// Names the statement itself gives: aliases after AS and the table and
// columns it creates. They are written quoted as spelt there.
class OwnNames {
public:
    // A group preceded by CAST or CONVERT is walked with castArguments set, so the AS before a
    // type inside it is not taken as an alias. Each significant word is judged by the next
    // significant node j, and nothing is recorded when no node follows.
    void collect(const QList<Node>& n, bool castArguments = false) {
        for (qsizetype i = 0; i < n.size(); ++i) {
            const Node& x = n[i];
            if (x.group) {
                const qsizetype p = i - 1 >= 0 ? previous(n, i) : -1;
                const bool cast = p >= 0 && (n[p].isWord(u"CAST") || n[p].isWord(u"CONVERT"));
                collect(x.children, cast);
                continue;
            }
            const qsizetype j = nextSignificant(n, i + 1);
            if (j >= n.size()) continue;
            // The SELECT check keeps CREATE VIEW V AS SELECT from recording SELECT as an alias.
            if (x.isWord(u"AS") && !castArguments && isNameToken(n[j]) && !n[j].isWord(u"SELECT")) add(n[j], aliases_);
            // The word after ON is recorded as well, so an alias written after ON also enters the
            // table list. TABLE is in this list too, so a created or altered table is also a table
            // of the statement.
            if (x.isWord(u"FROM") || x.isWord(u"JOIN") || x.isWord(u"UPDATE") || x.isWord(u"INTO") ||
                x.isWord(u"TABLE") || x.isWord(u"DELETE") || x.isWord(u"ON")) {
                qsizetype name = j;
                // The bound is checked here because the member isOwner reads i+1 and i+2 without
                // checking them.
                if (name + 2 < n.size() && isOwner(n, name)) name += 2;
                // A bare keyword is never a table, so FROM followed by a group or by a reserved
                // word records nothing. Duplicates are kept.
                if (isNameToken(n[name]) && !(n[name].is(Kind::Word) && isKeyword(n[name].token.text)))
                    tables_ << (n[name].is(Kind::Name) ? sql::nameContent(n[name].token.text) : n[name].token.text);
            }
            // This accepts any owner before the dot, not only dbo. The continue keeps a VIEW node
            // from being looked at again as TABLE.
            if (x.isWord(u"VIEW")) {
                // CREATE VIEW [dbo.]V: kept as spelt, as a table is
                const qsizetype p = previous(n, i);
                if (p < 0 || !n[p].isWord(u"CREATE")) continue;
                qsizetype name = j;
                if (name + 2 < n.size() && n[name + 1].isPunct(u".") && isNameToken(n[name + 2])) name += 2;
                if (isNameToken(n[name])) add(n[name], created_);
                continue;
            }
            // Only CREATE TABLE and ALTER TABLE create names. A TABLE after any other word was
            // already handled as a table reference above.
            if (x.isWord(u"TABLE")) {
                const qsizetype p = previous(n, i);
                if (p < 0 || !(n[p].isWord(u"CREATE") || n[p].isWord(u"ALTER"))) continue;
                // CREATE TABLE [dbo.]T (col type, ...): the table and its columns
                qsizetype name = j;
                if (name + 2 < n.size() && n[name + 1].isPunct(u".") && isNameToken(n[name + 2])) name += 2;
                if (!isNameToken(n[name])) continue;
                add(n[name], created_);
                const qsizetype g = nextSignificant(n, name + 1);
                // Each comma-separated member's first significant node is a column name unless it
                // opens a constraint, so PRIMARY KEY (a) adds no column.
                if (n[p].isWord(u"CREATE") && g < n.size() && n[g].group) {
                    for (const QList<Node>& member : arguments(n[g].children)) {
                        const qsizetype k = nextSignificant(member, 0);
                        if (k < member.size() && isNameToken(member[k]) && !isConstraint(member[k]))
                            add(member[k], created_);
                    }
                }
                // ALTER TABLE T ADD [COLUMN] c adds c.
                if (n[p].isWord(u"ALTER") && g < n.size() && n[g].isWord(u"ADD")) {
                    qsizetype c = nextSignificant(n, g + 1);
                    if (c < n.size() && n[c].isWord(u"COLUMN")) c = nextSignificant(n, c + 1);
                    if (c < n.size() && isNameToken(n[c]) && !isConstraint(n[c])) add(n[c], created_);
                }
            }
        }
    }
    // A name this statement creates; an alias it gives.
    QString created(const QString& name) const { return created_.value(name.toLower()); }
    QString alias(const QString& name) const { return aliases_.value(name.toLower()); }
    const QStringList& tables() const { return tables_; }

    // Words that open a table constraint rather than a column definition.
    static bool isConstraint(const Node& x) {
        return x.isWord(u"CONSTRAINT") || x.isWord(u"PRIMARY") || x.isWord(u"UNIQUE") || x.isWord(u"FOREIGN") ||
               x.isWord(u"CHECK") || x.isWord(u"INDEX");
    }

private:
    // The index of the previous significant node, or -1 when there is none.
    static qsizetype previous(const QList<Node>& n, qsizetype i) {
        qsizetype p = i - 1;
        while (p >= 0 && !n[p].significant()) --p;
        return p;
    }
    // The first spelling of a name wins. Bare keywords are skipped, while a bracketed name is
    // added even if it looks like a keyword.
    static void add(const Node& x, QHash<QString, QString>& names) {
        const QString name = x.is(Kind::Name) ? sql::nameContent(x.token.text) : x.token.text;
        if (x.is(Kind::Word) && isKeyword(name)) return;
        if (!names.contains(name.toLower())) names.insert(name.toLower(), name);
    }
    // Only the owner dbo counts; for the bracketed form it is compared without case. The caller
    // must make sure i+2 is in range.
    static bool isOwner(const QList<Node>& n, qsizetype i) {
        const Node& x = n[i];
        const bool dbo = x.isWord(u"dbo") || (x.is(Kind::Name) &&
                                             sql::nameContent(x.token.text).compare(u"dbo", Qt::CaseInsensitive) == 0);
        return dbo && n[i + 1].isPunct(u".") && isNameToken(n[i + 2]);
    }
    // created_ holds names made by CREATE TABLE, ALTER TABLE ADD and CREATE VIEW; aliases_ holds
    // names given after AS. Both map the lower-case name to its spelling.
    QHash<QString, QString> created_;
    QHash<QString, QString> aliases_;
    // Table names in the order met, with brackets removed. These are passed to the catalogue
    // lookup.
    QStringList tables_;
};

// Declared here because Rewriter::convert uses it before its definition below. This form also
// checks bounds and the node before the owner.
bool isOwner(const QList<Node>& n, qsizetype i, const Node* before);

// Holds the lookups by reference, so the caller's objects must outlive it. Its methods are const
// and keep no state between levels, and each level gets its own LevelWriter.
class Rewriter {
public:
    Rewriter(const NameLookup& catalogue, const UniqueKeyCheck& uniqueKey, OwnNames own)
        : catalogue_(catalogue), uniqueKey_(uniqueKey), own_(std::move(own)) {}
    QString level(const QList<Node>& n, bool castArguments = false, bool columnList = false) const;
    // The ")" is written back only when the source closed the group, so an unclosed parenthesis
    // stays unclosed.
    QString group(const Node& g, bool castArguments = false, bool columnList = false) const {
        return u'(' + level(g.children, castArguments, columnList) + (g.closed ? QStringLiteral(")") : QString());
    }
    std::optional<QString> function(const QString& name, const Node& call) const;
    // The spelling to quote a name with, or nothing to leave a word as written.
    std::optional<QString> name(const Node& x) const {
        const bool bracketed = x.is(Kind::Name);
        const QString text = bracketed ? sql::nameContent(x.token.text) : x.token.text;
        if (!bracketed && isKeyword(text)) return std::nullopt;
        // A column of the table being created, then the catalogue, then an
        // alias: "SELECT NOMBRE AS Nombre" still reads the column NOMBRE.
        if (const QString own = own_.created(text); !own.isEmpty()) return own;
        if (catalogue_) {
            // The catalogue is asked only when one was given. It receives the statement's tables
            // so it can resolve the name against them, and an empty answer means unknown.
            if (const QString known = catalogue_(text, own_.tables()); !known.isEmpty()) return known;
        }
        if (const QString alias = own_.alias(text); !alias.isEmpty()) return alias;
        if (bracketed) return text;
        return std::nullopt;
    }
    // Without the blanks around it; a "--" comment at its end keeps its line
    // break, since the call's comma or ")" comes next.
    QString argument(const QList<Node>& a) const {
        // Trims both ends of the argument's text.
        return level(a).trimmed() + (sql::endsInLineComment(a) ? QStringLiteral("\n") : QString());
    }

private:
    std::optional<QString> convert(const QList<QList<Node>>& args) const;
    QString charIndex(const QList<QList<Node>>& args) const;

    std::optional<QString> offsetPage(const QList<Node>& n) const;

    const NameLookup& catalogue_;
    const UniqueKeyCheck& uniqueKey_;
    OwnNames own_;
};

// Returns nothing for names it does not rewrite. The caller then writes the word as usual and
// writes the group as a level of its own.
std::optional<QString> Rewriter::function(const QString& fn, const Node& call) const {
    const QString upper = fn.toUpper();
    if (upper == u"LEN")  // LEN leaves trailing blanks out of the count
        return QStringLiteral("LENGTH(RTRIM(") + level(call.children) + QStringLiteral("))");
    // COALESCE takes the same arguments in the same order.
    if (upper == u"ISNULL") return QStringLiteral("COALESCE") + group(call);
    // Only the call with empty parentheses is rewritten. LOCALTIMESTAMP(3) is the local time with
    // milliseconds.
    if (upper == u"GETDATE" && nextSignificant(call.children, 0) == call.children.size())
        return QStringLiteral("LOCALTIMESTAMP(3)");
    if (upper == u"CHARINDEX") {
        const auto args = arguments(call.children);
        // Other argument counts leave the call as written.
        if (args.size() == 2 || args.size() == 3) return charIndex(args);
    }
    if (upper == u"CONVERT") return convert(arguments(call.children));
    // castArguments makes the word after AS inside the parentheses a type rather than an alias.
    if (upper == u"CAST") return QStringLiteral("CAST") + group(call, true);
    if (upper == u"REPLACE") {
        // PostgreSQL searches text only under a deterministic collation.
        const auto args = arguments(call.children);
        if (args.size() == 3)
            return QStringLiteral("REPLACE(%1%2, %3, %4)")
                .arg(argument(args[0]), kDeterministic, argument(args[1]), argument(args[2]));
    }
    return std::nullopt;
}

// CHARINDEX(find, text[, start]) ignores letter case as SQL Server's
// collation does; a start position searches the rest of the text and still
// counts from its first character.
QString Rewriter::charIndex(const QList<QList<Node>>& args) const {
    const QString find = QStringLiteral("LOWER(%1)").arg(argument(args[0]));
    const QString text = QStringLiteral("LOWER(%1)%2").arg(argument(args[1]), kDeterministic);
    if (args.size() == 2) return QStringLiteral("STRPOS(%1, %2)").arg(text, find);
    const QString start = QStringLiteral("GREATEST(%1, 1)").arg(argument(args[2]));
    const QString inRest = QStringLiteral("STRPOS(SUBSTR(%1, %2), %3)").arg(text, start, find);
    return QStringLiteral("(CASE WHEN %1 > 0 THEN %1 + %2 - 1 ELSE 0 END)").arg(inRest, start);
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
    // The type must be one word, optionally followed by one parenthesised length. Anything longer,
    // such as DOUBLE PRECISION, is refused.
    if (type.isEmpty() || type.size() > 2 || !type[0]->is(Kind::Word) || (type.size() == 2 && !type[1]->group))
        return std::nullopt;
    const QString typeName = type[0]->token.text;
    const TypeClass cls = typeClass(typeName);
    const QString lengthText = type.size() == 2 ? argument(type[1]->children) : QString();
    bool lengthOk = false;
    // "MAX" does not parse as a number, so lengthOk stays false and a text target becomes TEXT.
    const int length = lengthText.toInt(&lengthOk);
    std::optional<int> style;
    if (args.size() == 3) {
        bool ok = false;
        style = argument(args[2]).toInt(&ok);
        // A style that is not an integer literal leaves the CONVERT untouched.
        if (!ok) return std::nullopt;
    }
    const QString value = argument(args[1]);
    switch (cls) {
    case TypeClass::Text: {
        if (style) {
            if (const auto format = styleFormat(*style)) {
                QString text = QStringLiteral("TO_CHAR(%1, '%2')").arg(value, *format);
                // LEFT is added only when the declared length is shorter than the pattern's
                // output. CONVERT(CHAR(8), d, 120) becomes LEFT(TO_CHAR(d, 'YYYY-MM-DD
                // HH24:MI:SS'), 8), while VARCHAR(10) with style 103 (10 characters) needs no
                // LEFT.
                if (lengthOk && length > 0 && length < formattedLength(*format))
                    text = QStringLiteral("LEFT(%1, %2)").arg(text).arg(length);
                return text;
            }
        }
        if (lengthOk && length > 0) return QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(value).arg(length);
        return QStringLiteral("CAST(%1 AS TEXT)").arg(value);
    }
    case TypeClass::Integer:
        // Every name that typeClass puts in Integer or Real has a postgresType, so this
        // dereference always has a value. For integers the length is dropped.
        return QStringLiteral("CAST(%1 AS %2)").arg(value, *postgresType(typeName, QString()));
    case TypeClass::Real:
        return QStringLiteral("CAST(%1 AS %2)").arg(value, *postgresType(typeName, lengthText));
    case TypeClass::Date:
    case TypeClass::DateTime: {
        const QString target = cls == TypeClass::Date ? QStringLiteral("DATE") : QStringLiteral("TIMESTAMP");
        if (style) {
            // The style pattern reads the text into a timestamp, which is then cast to the target
            // type. An unknown style falls back to a plain CAST.
            if (const auto format = styleFormat(*style))
                return QStringLiteral("CAST(TO_TIMESTAMP(%1, '%2') AS %3)").arg(value, *format, target);
        }
        return QStringLiteral("CAST(%1 AS %2)").arg(value, target);
    }
    case TypeClass::Other: break;
    }
    return std::nullopt;
}

// A string literal at `i`, N'...' included.
const Node* stringAt(const QList<Node>& n, qsizetype i) {
    if (i < n.size() && n[i].is(Kind::String)) return &n[i];
    if (i + 1 < n.size() && n[i].isWord(u"N") && n[i + 1].is(Kind::String)) return &n[i + 1];
    return nullptr;
}

// A null pointer or a literal whose content parses as a number counts as not text, so x + '12'
// keeps its +.
bool isTextLiteral(const Node* s) { return s && !looksNumeric(sql::stringContent(s->token.text)); }

// The check on the node before keeps dbo as the middle part of a dotted name such as db.dbo.T.
bool isOwner(const QList<Node>& n, qsizetype i, const Node* before) {
    const Node& x = n[i];
    const bool dbo = x.isWord(u"dbo") ||
                     (x.is(Kind::Name) && sql::nameContent(x.token.text).compare(u"dbo", Qt::CaseInsensitive) == 0);
    return dbo && i + 2 < n.size() && n[i + 1].isPunct(u".") && isNameToken(n[i + 2]) &&
           !(before && before->isPunct(u"."));
}

// Starting at the first part of a dotted name, returns the index just past its last part. The dots
// and parts must be adjacent nodes, so a . b . c counts only when no blanks separate them.
qsizetype nameEnd(const QList<Node>& n, qsizetype i) {
    ++i;
    while (i + 1 < n.size() && n[i].isPunct(u".") && isNameToken(n[i + 1])) i += 2;
    return i;
}

// Writes one level of the tree: a statement, or what a pair of parentheses holds.
class LevelWriter {
public:
    // Meant for a single run(); the writer's state describes one pass over nodes.
    LevelWriter(const Rewriter& rewriter, const QList<Node>& nodes, bool castArguments, bool columnList)
        : r_(rewriter), n_(nodes), castArguments_(castArguments), columnList_(columnList) {}
    QString run();

private:
    void put(const QString& text, bool significant = true) {
        // Two tokens brought together stay two: [a][b] as "a" "b", N'a'N'b' as 'a' 'b'.
        if (!text.isEmpty() && !out_.isEmpty() && sql::runTogether(out_.back(), text[0])) out_ += u' ';
        out_ += text;
        // Blanks and comments do not move significantEnd_, so a LIMIT inserted there goes before
        // trailing blanks and comments.
        if (significant) significantEnd_ = out_.size();
    }
    void insertAt(qsizetype pos, const QString& text) {
        out_.insert(pos, text);
        // An insert at or before the last significant text moves that position along. Inserting
        // "(" at memberStart_ shifts significantEnd_ by one.
        if (pos <= significantEnd_) significantEnd_ += text.size();
    }
    // Only one range is held at a time, and a later call replaces it. run() skips every index from
    // `from` to `to`, both included.
    void skip(qsizetype from, qsizetype to) {
        skipFrom_ = from;
        skipTo_ = to;
    }
    void endMember();
    void endStatement();
    void write(qsizetype i, bool first, const Node* before);
    bool writeWord(qsizetype i, qsizetype j, bool first, const Node* before);
    bool writeType(qsizetype i, qsizetype j);
    void takeTop(qsizetype j);

    const Rewriter& r_;
    const QList<Node>& n_;
    const bool castArguments_;  // the inside of CAST( ... AS type)
    const bool columnList_;     // the column definitions of CREATE TABLE
    QString out_;
    // The offset in out_ just past the last significant text written.
    qsizetype significantEnd_ = 0;
    // The row count taken from the current SELECT's TOP, waiting to be written as LIMIT.
    QString limit_;
    // The offset in out_ where the current SELECT begins, so endMember can put "(" before it.
    qsizetype memberStart_ = 0;
    // A set operator was met in this statement.
    bool compound_ = false;
    // An ORDER was met since the last set operator.
    bool memberOrdered_ = false;
    bool statementStart_ = true;
    bool memberStart = true;          // at the start of a column definition
    bool definedColumn_ = false;      // a column name was written: its type comes next
    bool collatePending_ = false;     // the LIKE pattern's first operand takes the deterministic collation
    qsizetype skipFrom_ = -1, skipTo_ = -1;
    // The last significant node. Writers that drop a token put the earlier node back, so the next
    // node's `before` is not the dropped token.
    const Node* previous_ = nullptr;
};

// Nodes in the skip range are passed over without becoming previous_. Blanks and comments are
// copied as they are.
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
        const bool waiting = collatePending_;
        const qsizetype end = significantEnd_;
        write(i, first, before);
        // After LIKE, the first later node that writes significant text gets the collation. For
        // Name LIKE N'a%', the N writes nothing, so the string receives it. It is not added if
        // COLLATE follows the node, looking past any range that node skipped.
        if (waiting && collatePending_ && significantEnd_ != end) {
            collatePending_ = false;
            const qsizetype k = nextSignificant(n_, std::max(i, skipTo_) + 1);
            if (!(k < n_.size() && n_[k].isWord(u"COLLATE"))) put(kDeterministic);
        }
    }
    // Flushes a TOP taken in the last statement that had no ";" after it.
    endStatement();
    return out_;
}

// A member with TOP gets its LIMIT inside parentheses around it: SELECT TOP 5 a FROM t UNION ...
// becomes (SELECT a FROM t LIMIT 5) UNION .... The LIMIT goes in first, at the later offset, so
// memberStart_ is still right when the "(" goes in.
void LevelWriter::endMember() {
    if (!limit_.isEmpty()) {
        insertAt(significantEnd_, QStringLiteral(" LIMIT ") + limit_ + u')');
        insertAt(memberStart_, QStringLiteral("("));
        limit_.clear();
    }
    compound_ = true;
    memberOrdered_ = false;
}

void LevelWriter::endStatement() {
    // A final member without ORDER is wrapped like the others. When the final member is ordered,
    // its LIMIT goes after the ORDER BY without parentheses, as in ... UNION SELECT TOP 3 b FROM u
    // ORDER BY b LIMIT 3.
    if (compound_ && !memberOrdered_) endMember();
    compound_ = memberOrdered_ = false;
    if (limit_.isEmpty()) return;
    insertAt(significantEnd_, QStringLiteral(" LIMIT ") + limit_);
    limit_.clear();
}

// The order of the checks matters: column definitions, groups, ";", set operators, "+", strings,
// owners, types after AS, aliases, words, names, and finally the token as written.
void LevelWriter::write(qsizetype i, bool first, const Node* before) {
    const Node& x = n_[i];
    const qsizetype j = nextSignificant(n_, i + 1);
    if (columnList_) {
        if (x.isPunct(u",")) {
            memberStart = true;
            put(x.token.text);
            return;
        }
        if (memberStart) {
            memberStart = false;
            // At the start of each column definition, the first name token is the column unless it
            // opens a constraint. The next word is then tried as its type.
            definedColumn_ = isNameToken(x) && !OwnNames::isConstraint(x);
            if (definedColumn_) {
                put(quoted(r_.name(x).value_or(x.is(Kind::Name) ? sql::nameContent(x.token.text) : x.token.text)));
                return;
            }
        } else if (definedColumn_) {
            definedColumn_ = false;
            // A word that is no known type falls through and is written as a plain word.
            if (x.is(Kind::Word) && writeType(i, j)) return;
        }
    }
    if (x.group) {
        const qsizetype p = [&] {
            qsizetype q = i - 1;
            while (q >= 0 && !n_[q].significant()) --q;
            return q;
        }();
        // True when the group follows a possibly dotted name that follows TABLE and then CREATE.
        // CREATE TABLE dbo.T ( is a column list; INSERT INTO T ( is not.
        const bool definitions = p >= 0 && isNameToken(n_[p]) && p >= 2 && [&] {
            qsizetype q = p - 1;  // CREATE TABLE name (
            while (q >= 0 && (!n_[q].significant() || n_[q].isPunct(u".") || isNameToken(n_[q])) &&
                   !n_[q].isWord(u"TABLE"))
                --q;
            if (q < 0 || !n_[q].isWord(u"TABLE")) return false;
            --q;
            while (q >= 0 && !n_[q].significant()) --q;
            return q >= 0 && n_[q].isWord(u"CREATE");
        }();
        // Each group goes through Rewriter::group, so a parenthesised page can also take the
        // OFFSET form.
        put(r_.group(x, false, definitions));
        return;
    }
    const Token& t = x.token;
    if (x.isPunct(u";")) {
        // The LIMIT is inserted before the ";" is written, so it stays inside its statement. The
        // next significant node then counts as a statement's first.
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
    // Only marks the member as ordered; the word itself is written further down.
    if (x.isWord(u"ORDER")) memberOrdered_ = true;
    if (x.isPunct(u"+")) {  // text + text is PostgreSQL's ||
        const Node* right = stringAt(n_, j);
        const bool left = before && before->is(Kind::String);
        // + becomes || when both sides are string literals or either side is a non-numeric
        // literal. 'a' + Name and Name + N'x' change, but Name + '1' keeps its +.
        if ((left && right) || (left && isTextLiteral(before)) || isTextLiteral(right)) {
            put(QStringLiteral("||"));
            return;
        }
    }
    if (t.kind == Kind::String) {
        QString text = t.text;
        // A date-like literal becomes ISO text, so '25/12/2024' is written as a literal of
        // 2024-12-25. Any other literal stays as written.
        if (const auto iso = isoDate(sql::stringContent(text))) text = sql::stringLiteral(*iso);
        put(text);
        return;
    }
    if (isNameToken(x) && isOwner(n_, i, before)) {  // dbo.T is T
        // The dbo word is dropped and the "." right after it is skipped. previous_ goes back to
        // the node before dbo.
        skip(i + 1, i + 1);
        previous_ = before;
        return;
    }
    // An unknown type after AS falls through and is written as a plain word.
    if (castArguments_ && before && before->isWord(u"AS") && x.is(Kind::Word) && writeType(i, j)) return;
    if (!castArguments_ && before && before->isWord(u"AS") && isNameToken(x) &&
        !(x.is(Kind::Word) && isKeyword(x.token.text))) {  // an alias is the field's name as written
        put(quoted(x.is(Kind::Name) ? sql::nameContent(x.token.text) : x.token.text));
        return;
    }
    // A word that writeWord leaves alone is then tried as a name.
    if (t.kind == Kind::Word && writeWord(i, j, first, before)) return;
    if (isNameToken(x)) {
        if (const auto spelling = r_.name(x)) {
            put(quoted(*spelling));
            return;
        }
    }
    put(t.text);
}

// A column's or a CAST's type; a text column takes the case-insensitive collation.
bool LevelWriter::writeType(qsizetype i, qsizetype j) {
    const Node& x = n_[i];
    const bool sized = j < n_.size() && n_[j].group;
    const auto type = postgresType(x.token.text, sized ? r_.argument(n_[j].children) : QString());
    if (!type) return false;
    if (sized) skip(i + 1, j);
    put(*type);
    if (columnList_ && isTextType(x.token.text))
        put(QStringLiteral(" COLLATE ") + QString::fromLatin1(kPostgresTextCollation));
    return true;
}

// Returns true when it wrote or dropped the word. False lets write() treat the word as a name.
bool LevelWriter::writeWord(qsizetype i, qsizetype j, bool first, const Node* before) {
    const Node& x = n_[i];
    const Node* after = j < n_.size() ? &n_[j] : nullptr;
    const QString& text = x.token.text;
    // Only an N that directly touches a string is dropped. previous_ goes back so the string sees
    // the node before the N.
    if (x.isWord(u"N") && i + 1 < n_.size() && n_[i + 1].is(Kind::String)) {  // N'...' is plain text here
        previous_ = before;
        return true;
    }
    if (x.isWord(u"LIKE")) {
        // NOT LIKE becomes NOT ILIKE, since NOT is written as its own word.
        put(QStringLiteral("ILIKE"));
        collatePending_ = true;
        return true;
    }
    if (x.isWord(u"IDENTITY")) {  // INT IDENTITY(1,1): numbered by the engine, a value may still be given
        // The parenthesised pair after IDENTITY is skipped along with it.
        if (after && after->group) skip(i + 1, j);
        put(QStringLiteral("GENERATED BY DEFAULT AS IDENTITY"));
        return true;
    }
    if (x.isWord(u"WITH") && after && after->group) {  // table hints: WITH (NOLOCK)
        const qsizetype k = nextSignificant(after->children, 0);
        // Only a group opening with one of these hints is dropped. Any other WITH ( stays as
        // written.
        if (k < after->children.size() &&
            (after->children[k].isWord(u"NOLOCK") || after->children[k].isWord(u"ROWLOCK") ||
             after->children[k].isWord(u"UPDLOCK") || after->children[k].isWord(u"READUNCOMMITTED"))) {
            skip(i + 1, j);
            previous_ = before;
            return true;
        }
    }
    // DELETE T WHERE ... becomes DELETE FROM T WHERE .... In DELETE a FROM T a WHERE ..., the
    // alias and the blanks after it are skipped, leaving DELETE FROM T a WHERE ....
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
        // BEGIN TRAN t1; becomes BEGIN;. A name is dropped only when it ends the statement, and
        // otherwise it stays after the bare word.
        qsizetype last = j;
        const qsizetype name = nextSignificant(n_, j + 1);
        if (name < n_.size() && isNameToken(n_[name])) {
            const qsizetype end = nextSignificant(n_, name + 1);
            if (end == n_.size() || n_[end].isPunct(u";")) last = name;
        }
        skip(i + 1, last);
        put(text);
        return true;
    }
    if (x.isWord(u"SELECT")) {
        // The offset is taken before SELECT is written, so endMember's "(" goes right before it. A
        // TOP is taken only while no LIMIT is pending at this level.
        memberStart_ = out_.size();
        if (limit_.isEmpty()) takeTop(j);
        put(text);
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
// of this SELECT. TOP 100 PERCENT is every row; other PERCENTs and WITH TIES stay.
void LevelWriter::takeTop(qsizetype j) {
    // SELECT TOP 10 a drops TOP 10 and keeps "10". TOP (5) keeps "5", and TOP (x + 1) keeps the
    // group written as "(x + 1)".
    qsizetype top = j;
    if (top < n_.size() && (n_[top].isWord(u"DISTINCT") || n_[top].isWord(u"ALL")))
        top = nextSignificant(n_, top + 1);
    if (top >= n_.size() || !n_[top].isWord(u"TOP")) return;
    const qsizetype count = nextSignificant(n_, top + 1);
    if (count >= n_.size() || !(n_[count].is(Kind::Number) || n_[count].group)) return;
    const qsizetype rest = nextSignificant(n_, count + 1);
    const Node& c = n_[count];
    if (rest < n_.size() && n_[rest].isWord(u"PERCENT")) {
        // For TOP 100 PERCENT, the TOP, the count and PERCENT are all skipped and no LIMIT is
        // kept.
        if (c.is(Kind::Number) && c.token.text == u"100") skip(top, nextSignificant(n_, rest + 1) - 1);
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
    // Skips TOP, its count and the blanks up to the next significant node.
    skip(top, rest - 1);
}

// The key is the order's last term: the order is total, so the pages split
// the rows without overlap, as the excluded keys did.
std::optional<QString> Rewriter::offsetPage(const QList<Node>& n) const {
    // Without a key check no page is rewritten, and the level goes through the ordinary writer.
    if (!uniqueKey_) return std::nullopt;
    const auto page = detail::offsetPage(n, uniqueKey_);
    if (!page) return std::nullopt;
    // The SELECT and the key each go through a writer, so names get their quoted spelling. For
    // example, SELECT TOP 20 * FROM T WHERE K NOT IN (SELECT TOP 40 K FROM T) becomes SELECT *
    // FROM T ORDER BY K LIMIT 20 OFFSET 40.
    return LevelWriter(*this, page->select, false, false).run().trimmed() +
           (page->ordered ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) +
           LevelWriter(*this, {page->key}, false, false).run().trimmed() + QStringLiteral(" LIMIT ") + page->count +
           QStringLiteral(" OFFSET ") + page->offset;
}

QString Rewriter::level(const QList<Node>& n, bool castArguments, bool columnList) const {
    // The OFFSET form is tried only for ordinary levels, never for a CAST's inside or a column
    // list.
    if (!castArguments && !columnList)
        if (auto page = offsetPage(n)) return *page;
    return LevelWriter(*this, n, castArguments, columnList).run();
}

}  // namespace

QString toPostgresDialect(const QString& sqlServerText, const NameLookup& catalogue, const UniqueKeyCheck& uniqueKey) {
    // OwnNames covers the whole text, so a table or column created in one statement also controls
    // how later statements spell it.
    const QList<Node> tree = sql::parse(sql::tokenize(sqlServerText));
    OwnNames own;
    own.collect(tree);
    return Rewriter(catalogue, uniqueKey, std::move(own)).level(tree);
}

// IF NOT EXISTS and the check in the DO block let these statements run again without error. The
// collation is the one writeType gives to text columns.
QStringList postgresSessionSetup() {
    const QString collation = QString::fromLatin1(kPostgresTextCollation);
    return {
        // Level 2 of the Unicode collation: letters compared without case, accents still apart.
        QStringLiteral("CREATE COLLATION IF NOT EXISTS %1 (provider = icu, locale = 'und-u-ks-level2', "
                       "deterministic = false)")
            .arg(collation),
        QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace s ON s.oid = "
                       "o.oprnamespace WHERE o.oprname = '+' AND o.oprleft = 'text'::regtype AND o.oprright = "
                       "'text'::regtype) THEN CREATE OPERATOR + (LEFTARG = text, RIGHTARG = text, FUNCTION = "
                       "textcat); END IF; END $$"),
    };
}

// Counts runs of significant top-level nodes separated by ";", so "A; ; B" counts 2. A ";" inside
// parentheses sits in a group and splits nothing.
int postgresStatementCount(const QString& sqlServerText) {
    int count = 0;
    bool inStatement = false;
    for (const Node& n : sql::parse(sql::tokenize(sqlServerText))) {
        if (!n.significant()) continue;
        if (n.isPunct(u";")) {
            inStatement = false;
            continue;
        }
        if (!inStatement) ++count;
        inStatement = true;
    }
    return count;
}

// Only the first token that is not a blank or comment is examined. The answer is true when it is
// one of these words, and false for empty text or a first token that is not a word.
bool postgresChangesCatalogue(const QString& sqlServerText) {
    for (const Token& t : sql::tokenize(sqlServerText)) {
        if (t.kind == Kind::Space || t.kind == Kind::Comment) continue;
        if (t.kind != Kind::Word) return false;
        static const QStringList words = {QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("DROP"),
                                          QStringLiteral("EXEC"), QStringLiteral("EXECUTE"), QStringLiteral("DO")};
        return words.contains(t.text, Qt::CaseInsensitive);
    }
    return false;
}

}  // namespace ado
