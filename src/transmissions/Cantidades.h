#pragma once
// Counts as operators read them in messages.
#include <QString>

// 1234567 -> "1.234.567".
QString miles(long n);
// "1 registro", "1.234 registros".
QString cantidad(long n, const char* uno, const char* varios);
