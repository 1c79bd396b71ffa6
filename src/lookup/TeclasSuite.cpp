/*
 * Translates Qt key events into the suite's numeric key codes and modifier mask, and the suite's
 * colour values into QColor.
 */
#include "lookup/TeclasSuite.h"

#include "suitelib/Text.h"

#include <QKeyEvent>

int codigoTeclaSuite(const QKeyEvent& evento) {
    const int k = evento.key();
    // The keypad is checked first because Qt reports a keypad digit with the same key as the main
    // row. Keypad 7 gives 96 + 7 = 103, while the top-row 7 gives 55.
    if (evento.modifiers() & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return 96 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    // Qt's values for A-Z and 0-9 already equal the suite's codes. F keys count on from 112, so F5
    // is 116.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

int shiftSuite(const QKeyEvent& evento) {
    int s = 0;
    if (evento.modifiers() & Qt::ShiftModifier) s |= 1;
    if (evento.modifiers() & Qt::ControlModifier) s |= 2;
    if (evento.modifiers() & Qt::AltModifier) s |= 4;
    return s;
}

QColor colorSuite(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    const QString texto = valor.toString().trimmed();
    if (texto.isEmpty()) return {};
    long long n = 0;
    // A text value may be "&H" hexadecimal, in any letter case, with an optional trailing "&". Bad
    // hex digits give an invalid colour; any other text goes to suite::leadingNumber.
    if (texto.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString hex = texto.mid(2);
        if (hex.endsWith(QLatin1Char('&'))) hex.chop(1);
        bool ok = false;
        n = hex.toLongLong(&ok, 16);
        if (!ok) return {};
    } else {
        n = static_cast<long long>(suite::leadingNumber(texto));
    }
    // The lowest byte is red, so &HFF0000& (16711680) gives red 0, green 0 and blue 255.
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}
