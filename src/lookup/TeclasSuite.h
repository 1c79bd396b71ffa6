#pragma once
// Qt key events as the suite's key codes (the codes its key handlers test)
// and the suite's colour numbers as Qt colours.
#include <QColor>
#include <QVariant>

class QKeyEvent;

// The suite's key code of the key pressed: letters 65-90, digits 48-57,
// keypad digits 96-105 and operators 106-111, F1.. from 112, Backspace 8,
// Enter 13, Esc 27, Space 32, Page Up 33, Page Down 34, arrows 37-40,
// Insert 45, Delete 46; 0 for anything else.
int codigoTeclaSuite(const QKeyEvent& evento);
// The suite's Shift argument: 1 Shift, 2 Ctrl, 4 Alt, added together.
int shiftSuite(const QKeyEvent& evento);
// A colour number 0xBBGGRR (as a number or a text, "&H" hexadecimal
// included); invalid for a blank value.
QColor colorSuite(const QVariant& valor);
