/*
 * Splits command-line words into positional words and option values, checked against a list of
 * allowed option definitions, and then serves those values as text or as bounded integers.
 * analizar must run first: it clears earlier results, so each call starts afresh and a failed call
 * leaves partial results.
 */
#include "app/cli/Argumentos.h"

namespace cli {

namespace {
// "-" and "-5" are not options, so a lone dash or a negative number passes as a positional word.
bool esOpcion(const QString& p) {
    if (p.startsWith(QLatin1String("--"))) return p.size() > 2;
    return p.size() > 1 && p[0] == QLatin1Char('-') && p[1].isLetter();
}
}  // namespace

bool Argumentos::analizar(const QStringList& palabras, const QList<OpcionDef>& validas, QString* error) {
    posicionales_.clear();
    valores_.clear();
    auto fallar = [&](const QString& m) {
        if (error) *error = m;
        return false;
    };
    bool soloPosicionales = false;
    for (qsizetype i = 0; i < palabras.size(); ++i) {
        const QString& p = palabras[i];
        // After the first bare "--", every later word is positional, even one that looks like an
        // option.
        if (!soloPosicionales && p == QLatin1String("--")) {
            soloPosicionales = true;
            continue;
        }
        if (soloPosicionales || !esOpcion(p)) {
            posicionales_ << p;
            continue;
        }
        // "--n=3" splits at the first "=" into name "--n" and value "3"; "--s=a=b" gives value
        // "a=b".
        const qsizetype igual = p.indexOf(QLatin1Char('='));
        const QString nombre = igual > 0 ? p.left(igual) : p;
        const OpcionDef* def = nullptr;
        // When two definitions share a name, the last one wins.
        for (const OpcionDef& d : validas)
            if (d.nombre == nombre) def = &d;
        if (!def) return fallar(QStringLiteral("opción desconocida «%1».").arg(nombre));
        if (!def->llevaValor) {
            if (igual > 0) return fallar(QStringLiteral("la opción %1 no lleva valor.").arg(nombre));
            valores_[nombre] = QString();
        } else if (igual > 0) {
            valores_[nombre] = p.mid(igual + 1);
        } else if (i + 1 < palabras.size()) {
            valores_[nombre] = palabras[++i];
        } else {
            return fallar(QStringLiteral("falta el valor de la opción %1.").arg(nombre));
        }
    }
    return true;
}

QString Argumentos::valor(const QString& opcion, const QString& porOmision) const {
    return valores_.value(opcion, porOmision);
}

bool Argumentos::entero(const QString& opcion, int minimo, int maximo, int porOmision, int* resultado,
                        QString* error) const {
    // An absent option yields porOmision without any range check.
    if (!tiene(opcion)) {
        *resultado = porOmision;
        return true;
    }
    bool ok = false;
    // The value is trimmed first, so " 7 " reads as 7; the error message quotes it untrimmed.
    const int n = valor(opcion).trimmed().toInt(&ok);
    if (!ok || n < minimo || n > maximo) {
        if (error)
            *error = QStringLiteral("el valor de %1 debe ser un número entero entre %2 y %3, no «%4».")
                         .arg(opcion)
                         .arg(minimo)
                         .arg(maximo)
                         .arg(valor(opcion));
        return false;
    }
    *resultado = n;
    return true;
}

}  // namespace cli
