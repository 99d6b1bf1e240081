#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// The number rules that files, counters and labels rely on.

// Lenient reading of a decimal number: blanks anywhere are ignored, an optional
// sign, digits, "." as the decimal separator whatever the locale, an optional
// exponent; reading stops at the first character that cannot continue the
// number. A text without a leading number gives 0. A number too large for a
// 64-bit real is an overflow error.
double Val(QStringView text);

// Whether Val finds a number at the start of the text (blanks aside).
bool StartsWithNumber(QStringView text);

// Whole number by rounding to the nearest, a half going to the even neighbour;
// a result outside -32768..32767 (or not a number) is an overflow error.
std::int16_t ToInt16(double value);

// Rounds to single precision; a magnitude beyond its range is an overflow error.
float ToSingle(double value);

// Shortest decimal text of a real: no leading blank, no trailing zeros after
// the separator, no separator for whole numbers (12, 12.5, 123, 0.25). Doubles
// carry 15 significant digits, singles 7; very large or small magnitudes use
// an exponent (1E+20).
QString ShortestText(double value);
QString ShortestText(float value);

// Pattern "00": a whole number of at least two digits, halves away from zero,
// a minus sign before negatives (-3 -> "-03").
QString FormatZeroZero(double value);

// Pattern "##.#": one decimal, no leading zero, the point always kept
// (9.96 -> "10.", 0.5 -> ".5", 0.04 -> ".").
QString FormatHashDotHash(double value);
