/*
 * Writes counts with a dot every three digits, so 1234567 gives "1.234.567" and -1234 gives
 * "-1.234"; cantidad adds the singular word only for exactly 1.
 */
#include "transmissions/Cantidades.h"

QString miles(long n) {
    QString cifras = QString::number(n < 0 ? -n : n);
    for (qsizetype i = cifras.size() - 3; i > 0; i -= 3) cifras.insert(i, QLatin1Char('.'));
    return n < 0 ? QLatin1Char('-') + cifras : cifras;
}

QString cantidad(long n, const char* uno, const char* varios) {
    return miles(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? uno : varios);
}
