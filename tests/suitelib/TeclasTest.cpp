/*
 * Tests codigoTecla, which turns a Qt key and a keypad flag into a numeric key code, and
 * mascaraShift, which turns modifiers into a bit sum. Each case goes through both the QKeyEvent
 * overload and the overload taking a key and keypad flag, and the two must agree. Keys without a
 * code, such as Ñ, give 0.
 */
#include "suitelib/Teclas.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace suite;

TEST(Teclas, SuiteKeyCodesOfQtKeys) {
    struct Caso {
        int key;
        Qt::KeyboardModifiers mods;
        int codigo;
    };
    // Letters keep one code with or without Shift, and keypad digits (96 to 105) differ from
    // top-row digits (48 to 57). Keypad period and comma both give 110, Asterisk off the keypad
    // gives 0, keypad Enter equals Return (13), and keypad Left equals the arrow key (37).
    const Caso casos[] = {
        {Qt::Key_A, Qt::NoModifier, 65},          {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_0, Qt::NoModifier, 48},          {Qt::Key_9, Qt::NoModifier, 57},
        {Qt::Key_0, Qt::KeypadModifier, 96},      {Qt::Key_9, Qt::KeypadModifier, 105},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 106}, {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Minus, Qt::KeypadModifier, 109}, {Qt::Key_Period, Qt::KeypadModifier, 110},
        {Qt::Key_Comma, Qt::KeypadModifier, 110}, {Qt::Key_Slash, Qt::KeypadModifier, 111},
        {Qt::Key_Asterisk, Qt::NoModifier, 0},    {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Left, Qt::KeypadModifier, 37},   {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F9, Qt::NoModifier, 120},        {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_Backspace, Qt::NoModifier, 8},   {Qt::Key_Tab, Qt::NoModifier, 9},
        {Qt::Key_Return, Qt::NoModifier, 13},     {Qt::Key_Enter, Qt::NoModifier, 13},
        {Qt::Key_Shift, Qt::ShiftModifier, 16},   {Qt::Key_Control, Qt::ControlModifier, 17},
        {Qt::Key_Alt, Qt::AltModifier, 18},       {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_Space, Qt::NoModifier, 32},      {Qt::Key_PageUp, Qt::NoModifier, 33},
        {Qt::Key_PageDown, Qt::NoModifier, 34},   {Qt::Key_End, Qt::NoModifier, 35},
        {Qt::Key_Home, Qt::NoModifier, 36},       {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Right, Qt::NoModifier, 39},      {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Insert, Qt::NoModifier, 45},     {Qt::Key_Delete, Qt::NoModifier, 46},
        {Qt::Key_Ntilde, Qt::NoModifier, 0},
    };
    for (const Caso& c : casos) {
        QKeyEvent ev(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(codigoTecla(ev), c.codigo) << c.key;
        // The second overload sees only the keypad flag, so Shift, Ctrl or Alt on a key must not
        // change its code.
        EXPECT_EQ(codigoTecla(c.key, c.mods.testFlag(Qt::KeypadModifier)), c.codigo) << c.key;
    }
}

TEST(Teclas, ShiftMaskAddsShiftCtrlAndAlt) {
    EXPECT_EQ(mascaraShift(Qt::NoModifier), 0);
    EXPECT_EQ(mascaraShift(Qt::ShiftModifier), 1);
    EXPECT_EQ(mascaraShift(Qt::ControlModifier), 2);
    EXPECT_EQ(mascaraShift(Qt::AltModifier), 4);
    // Shift adds 1, Ctrl 2 and Alt 4, while the keypad flag adds nothing, so all four together
    // give 7.
    EXPECT_EQ(mascaraShift(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier), 7);
}
