#pragma once
// A small lexer for SQL Server statements and a tree of their parentheses,
// enough for the SQLite rewrite: it knows quoted literals, bracketed and
// double-quoted names and comments, so that nothing inside them is taken for
// a keyword. Joining the texts of the tokens gives back the input exactly.
#include <QList>
#include <QString>
#include <QStringView>

namespace ado::sql {

enum class Kind {
    Space,    // blanks, tabs, line breaks
    Comment,  // -- to the end of the line, or /* ... */
    Word,     // keyword or plain identifier (letters, digits, _ @ # $)
    Number,   // 12, 1.5, .5, 1e3
    String,   // '...' with '' standing for one quote
    Name,     // [...] with ]] for one bracket, or "..." with "" for one quote
    Punct     // operators and punctuation: ( ) , . ; = <> <= >= != || + - * / %...
};

struct Token {
    Kind kind = Kind::Punct;
    QString text;
};

QList<Token> tokenize(const QString& text);

// A token, or a parenthesised group holding the nodes between "(" and ")".
struct Node {
    Token token;
    bool group = false;
    bool closed = true;  // false for a group whose ")" never came
    QList<Node> children;

    bool significant() const {
        return group || (token.kind != Kind::Space && token.kind != Kind::Comment);
    }
    bool isWord(QStringView word) const {
        return !group && token.kind == Kind::Word && token.text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isPunct(QStringView punct) const {
        return !group && token.kind == Kind::Punct && token.text == punct;
    }
    bool is(Kind kind) const { return !group && token.kind == kind; }
};

// Groups the tokens by parentheses. A ")" without its "(" stays a plain token.
QList<Node> parse(const QList<Token>& tokens);

// The text of a string literal without its quotes, '' read as one quote.
QString stringContent(const QString& literal);
// The literal for `content`, quotes doubled.
QString stringLiteral(const QString& content);
// The text of a bracketed or double-quoted name without its delimiters.
QString nameContent(const QString& name);

// Whether a token ending in `left` written right before one starting with
// `right` would be read with it as one: two words (or a number and a word),
// two texts ('a''b' is one text) or two quoted names ("a""b" is one name).
// A rewrite that brings two tokens together puts a blank between them then.
bool runTogether(QChar left, QChar right);

// Whether these nodes end with a "--" comment (perhaps inside a group left
// open): a rewrite that trims them and writes anything after them must put
// back a line break, or what it writes becomes part of the comment.
bool endsInLineComment(const QList<Node>& nodes);

}  // namespace ado::sql
