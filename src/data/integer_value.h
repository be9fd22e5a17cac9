#pragma once

#include <QString>

// The one integer value of a text, wherever a text becomes a number for a sum,
// a difference or a test: blanks before it are skipped, then an optional sign
// and the digits that follow are read and the rest is ignored. The empty text,
// and a text that does not begin with a number, give 0; a value beyond 64 bits
// stops at the largest (or smallest) one.
qint64 integer_value(const QString& text);
