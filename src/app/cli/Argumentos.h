#pragma once
// The argument parser every command of cendral-cli shares: positional words
// and "--options", some of which take a value.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace cli {

struct OpcionDef {
    QString nombre;            // with its dashes: "--escala"
    bool llevaValor = false;   // takes the next word (or "--opcion=valor") as its value
};

class Argumentos {
public:
    // Reads `palabras`. Options may come before, between or after the
    // positional words; an option that takes a value takes the next word
    // whatever it looks like; "--" ends the options. A word that starts with
    // "-" and a letter is an option; "-" alone and negative numbers are
    // positional. Unknown options, a missing value and a value given to an
    // option that takes none are wrong usage: returns false with a Spanish
    // explanation in `error`.
    bool analizar(const QStringList& palabras, const QList<OpcionDef>& validas, QString* error);

    const QStringList& posicionales() const { return posicionales_; }
    bool tiene(const QString& opcion) const { return valores_.contains(opcion); }
    // The value of the option's last occurrence, or `porOmision` when absent.
    QString valor(const QString& opcion, const QString& porOmision = {}) const;
    // A whole-number option between `minimo` and `maximo`; `porOmision` when
    // absent. False, with the reason in `error`, when it is not such a number.
    bool entero(const QString& opcion, int minimo, int maximo, int porOmision, int* resultado, QString* error) const;

private:
    QStringList posicionales_;
    QMap<QString, QString> valores_;
};

}  // namespace cli
