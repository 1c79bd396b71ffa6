/*
 * Splits SQL text into tokens and nests parenthesised tokens into a tree. tokenize always advances
 * by at least one character and takes each token's text straight from the input, so joining the
 * texts in order gives back the statement unchanged, whitespace and comments included. parse
 * builds on that list, and the helpers convert quoted strings and names to and from their contents
 * and check how the text ends or how two pieces would join.
 */
#include "ado/SqlTokens.h"

namespace ado::sql {

namespace {

bool isWordStart(QChar c) {
    // "@" and "#" start a word, so @id or #tmp is one token.
    return c.isLetter() || c == u'_' || c == u'@' || c == u'#';
}
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// End of a literal opened at `start` by `close`'s partner, where a doubled
// `close` stands for one; the whole rest of the text when it never closes.
qsizetype quotedEnd(const QString& s, qsizetype start, QChar close) {
    qsizetype i = start + 1;
    while (i < s.size()) {
        if (s[i] == close) {
            // A doubled closing character, as in 'it''s', is skipped as part of the literal.
            if (i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

qsizetype numberEnd(const QString& s, qsizetype i) {
    while (i < s.size() && (isDigit(s[i]) || s[i] == u'.')) ++i;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            i = j;
            while (i < s.size() && isDigit(s[i])) ++i;
        }
    }
    return i;
}

QString undouble(const QString& literal, QChar quote) {
    QString inner = literal.mid(1);
    // An unclosed literal has no closing character to drop, so "'ab" gives "ab"; a closed one such
    // as [a]]b] gives a]b.
    if (inner.endsWith(quote)) inner.chop(1);
    return inner.replace(QString(2, quote), QString(quote));
}

}  // namespace

QList<Token> tokenize(const QString& s) {
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
        Kind kind = Kind::Punct;
        qsizetype end = i + 1;
        if (c.isSpace()) {
            kind = Kind::Space;
            while (end < s.size() && s[end].isSpace()) ++end;
        } else if (c == u'-' && next == u'-') {
            kind = Kind::Comment;
            // The newline stays out of the comment and starts the next space token.
            end = s.indexOf(u'\n', i);
            if (end < 0) end = s.size();
        } else if (c == u'/' && next == u'*') {
            kind = Kind::Comment;
            end = s.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            end = end < 0 ? s.size() : end + 2;
        } else if (c == u'\'') {
            kind = Kind::String;
            end = quotedEnd(s, i, u'\'');
        } else if (c == u'[') {
            kind = Kind::Name;
            end = quotedEnd(s, i, u']');
        } else if (c == u'"') {
            kind = Kind::Name;
            end = quotedEnd(s, i, u'"');
        } else if (isDigit(c) || (c == u'.' && isDigit(next))) {
            kind = Kind::Number;
            end = numberEnd(s, i);
        } else if (isWordStart(c)) {
            kind = Kind::Word;
            while (end < s.size() && isWordChar(s[end])) ++end;
        } else {
            static const QStringList pairs = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                              QStringLiteral("!="), QStringLiteral("||")};
            for (const QString& p : pairs) {
                // Two-character operators stay whole; any other character, "(" and ")" included,
                // is one token.
                if (QStringView(s).mid(i, 2) == p) end = i + 2;
            }
        }
        tokens.append({kind, s.mid(i, end - i)});
        i = end;
    }
    return tokens;
}

namespace {

QList<Node> parseLevel(const QList<Token>& tokens, qsizetype& i, bool nested, bool& closed) {
    QList<Node> nodes;
    while (i < tokens.size()) {
        const Token& t = tokens[i++];
        if (t.kind == Kind::Punct && t.text == u"(") {
            Node g;
            g.token = t;
            g.group = true;
            // The recursion consumes tokens up to the matching ")", which sets g.closed; without
            // one, g.closed stays false and the group runs to the end.
            g.children = parseLevel(tokens, i, true, g.closed);
            nodes.append(std::move(g));
        } else if (nested && t.kind == Kind::Punct && t.text == u")") {
            closed = true;
            return nodes;
        } else {
            nodes.append(Node{t, false, true, {}});
        }
    }
    // Reaching the end closes the top level but leaves a nested group open.
    closed = !nested;
    return nodes;
}

}  // namespace

QList<Node> parse(const QList<Token>& tokens) {
    qsizetype i = 0;
    bool closed = true;
    return parseLevel(tokens, i, false, closed);
}

QString stringContent(const QString& literal) { return undouble(literal, u'\''); }

QString stringLiteral(const QString& content) {
    // Quotes inside are doubled: it's becomes 'it''s'.
    return u'\'' + QString(content).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString nameContent(const QString& name) {
    if (name.startsWith(u'[')) return undouble(name, u']');
    return undouble(name, u'"');
}

bool runTogether(QChar left, QChar right) {
    // Word characters would merge into one word, as "a" and "b" into "ab", and two equal quotes
    // would read as one escaped quote.
    return (isWordChar(left) && isWordChar(right)) || ((right == u'"' || right == u'\'') && left == right);
}

bool endsInLineComment(const QList<Node>& nodes) {
    for (qsizetype i = nodes.size() - 1; i >= 0; --i) {
        const Node& n = nodes[i];
        // A closed group ends in ")", so only an open last group can end in a comment, found by
        // looking inside it.
        if (n.group) return !n.closed && endsInLineComment(n.children);
        if (n.token.kind == Kind::Space) continue;
        // A block comment closes itself, so only "--" turns text appended after it into comment.
        return n.token.kind == Kind::Comment && n.token.text.startsWith(QStringLiteral("--"));
    }
    return false;
}

}  // namespace ado::sql
