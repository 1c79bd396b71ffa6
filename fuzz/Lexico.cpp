#include "Lexico.h"

using ado::sql::Kind;
using ado::sql::Token;

namespace fuzz {

namespace {

QString entre(const QString& contenido, QChar abre, QChar cierra) {
    return abre + QString(contenido).replace(cierra, QString(2, cierra)) + cierra;
}

bool cerrado(const Token& t) {
    switch (t.kind) {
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
