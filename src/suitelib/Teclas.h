#pragma once
// Qt keys as the suite's key codes: the numbers its KeyDown handlers test.
#include <Qt>

class QKeyEvent;

namespace suite {

// The suite's key code of a Qt key: letters 65-90, digits 48-57, keypad
// digits 96-105 and operators 106-111 (when `tecladoNumerico`), F1.. from 112,
// Backspace 8, Tab 9, Enter 13, Shift 16, Ctrl 17, Alt 18, Esc 27, Space 32,
// Page Up 33, Page Down 34, End 35, Home 36, arrows 37-40, Insert 45,
// Delete 46; 0 for anything else.
int codigoTecla(int teclaQt, bool tecladoNumerico = false);
// The same for a key event; the keypad flag comes from its modifiers (in the
// widget library: TeclasQt.cpp).
int codigoTecla(const QKeyEvent& evento);
// The suite's Shift argument: 1 Shift, 2 Ctrl, 4 Alt, added together.
int mascaraShift(Qt::KeyboardModifiers modificadores);

}  // namespace suite
