#pragma once
#include <QString>

// How numbers are read from entry boxes and written back as text.
namespace Values {

// The longest leading decimal number of the text (optional sign, digits, one
// point), blanks before it skipped; 0 when the text has none. "12abc" is 12,
// "-3.5.1" is -3.5, "" and "abc" are 0.
double numericValue(const QString &text);

// Rounds to 2 decimals, a half going to the even neighbour (2.345 -> 2.34,
// 2.355 -> 2.36). Works on the decimal text of the value so binary
// representation errors do not tip a half.
double round2(double value);

// Plain decimal text: no exponent, no thousands separator, no trailing zeros
// ("2640", "4870.8", "-0.25").
QString plainNumber(double value);

} // namespace Values

// Dates as text: the same namespace, their own file.
#include "base/dates.h"
