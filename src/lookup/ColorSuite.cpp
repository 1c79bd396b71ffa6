/*
 * Turns the suite's colour numbers into QColor. "&H" text is read as hexadecimal, without a
 * trailing "&"; other text is read through its leading number. The low three bytes give red, green
 * and blue, so &HFF0000& is blue.
 */
#include "lookup/ColorSuite.h"

#include "suitelib/Text.h"

QColor colorSuite(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    const QString texto = valor.toString().trimmed();
    if (texto.isEmpty()) return {};
    long long n = 0;
    if (texto.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString hex = texto.mid(2);
        if (hex.endsWith(QLatin1Char('&'))) hex.chop(1);
        bool ok = false;
        n = hex.toLongLong(&ok, 16);
        if (!ok) return {};
    } else {
        n = static_cast<long long>(suite::leadingNumber(texto));
    }
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}
