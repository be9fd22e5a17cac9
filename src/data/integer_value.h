#pragma once

#include <QString>

// The one integer value of a text, wherever a text becomes a number for a sum,
// a difference or a test: blanks before it are skipped, then an optional sign
// and the digits that follow are read and the rest is ignored. The empty text,
// and a text that does not begin with a number, give 0; a value beyond 64 bits
// stops at the largest (or smallest) one.
qint64 integer_value(const QString& text);

// Sums and differences of amounts, which stop at the largest (or smallest)
// 64-bit value instead of wrapping round.
qint64 saturating_sum(qint64 a, qint64 b);
qint64 saturating_difference(qint64 a, qint64 b);
