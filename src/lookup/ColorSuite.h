#pragma once
// The suite's colour numbers as Qt colours.
#include <QColor>
#include <QVariant>

// A colour number 0xBBGGRR (as a number or a text, "&H" hexadecimal
// included); invalid for a blank value.
QColor colorSuite(const QVariant& valor);
