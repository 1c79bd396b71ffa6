// The SQL lexer and its tree of parentheses: joining the tokens, or writing
// the tree back, gives the input exactly; every token is of the kind its
// first characters say; a literal or a name written by the helpers reads
// back as one token with the same content.
#include "Comprobar.h"

#include "ado/SqlTokens.h"

using namespace ado::sql;

namespace {

QString escrito(const QList<Node>& nodos) {
    QString t;
    for (const Node& n : nodos)
        t += n.group ? QStringLiteral("(") + escrito(n.children) + (n.closed ? QStringLiteral(")") : QString())
                     : n.token.text;
    return t;
}

bool empiezaComo(const Token& t) {
    const QString& s = t.text;
    switch (t.kind) {
    case Kind::Space: {
        for (const QChar c : s)
            if (!c.isSpace()) return false;
        return true;
    }
    case Kind::Comment: return s.startsWith(u"--") || s.startsWith(u"/*");
    case Kind::String: return s.startsWith(u'\'');
    case Kind::Name: return s.startsWith(u'[') || s.startsWith(u'"');
    case Kind::Number: return s[0].isDigit() || s[0] == u'.';
    case Kind::Word: return s[0].isLetter() || s[0] == u'_' || s[0] == u'@' || s[0] == u'#';
    case Kind::Punct: return !s[0].isSpace();
    }
    return false;
}

// One token of `kind` whose text is `escrito`, read back to `contenido`.
void unSoloToken(const QString& escritoT, Kind kind, const QString& contenido) {
    const QList<Token> t = tokenize(escritoT);
    COMPROBAR(t.size() == 1 && t[0].kind == kind && t[0].text == escritoT, escritoT);
    const QString leido = kind == Kind::String ? stringContent(t[0].text) : nameContent(t[0].text);
    COMPROBAR(leido == contenido, escritoT + QStringLiteral(" -> ") + leido);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString s = fuzz::texto(data, size);
    const QList<Token> tokens = tokenize(s);
    QString unidos;
    for (const Token& t : tokens) {
        COMPROBAR(!t.text.isEmpty(), s);
        COMPROBAR(empiezaComo(t), t.text);
        unidos += t.text;
    }
    COMPROBAR(unidos == s, unidos);
    COMPROBAR(escrito(parse(tokens)) == s, escrito(parse(tokens)));

    // The input itself as the content of a literal and of a bracketed name.
    unSoloToken(stringLiteral(s), Kind::String, s);
    unSoloToken(QStringLiteral("[") + QString(s).replace(u']', QStringLiteral("]]")) + QStringLiteral("]"), Kind::Name, s);
    unSoloToken(QStringLiteral("\"") + QString(s).replace(u'"', QStringLiteral("\"\"")) + QStringLiteral("\""), Kind::Name, s);
    return 0;
}
