#pragma once
// CONSULTASLEN.KVR, the column widths the list dialog remembers: one line per
// table, "table","w1|w2|...|" and CR LF, in Windows-1252. Tables compare
// without regard to letter case.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The width lists of `tabla` in the file's bytes, in file order: each later
// one is applied over the earlier ones.
QStringList listasDeAnchos(const QByteArray& contenido, const QString& tabla);

// The file's bytes with `tabla`'s lines replaced by one line holding `lista`,
// written last. Every other line is kept as it was, in order; blank lines go.
QByteArray conListaDeAnchos(const QByteArray& contenido, const QString& tabla, const QString& lista);

// The widths of a list: the text before each "|". Text after the last "|" is no width.
QStringList anchosDeLista(const QString& lista);
