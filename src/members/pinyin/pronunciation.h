#pragma once

#include <QString>

// Pronunciation data behind the member search: typing "zs" finds 张三.

// The first letter of the first reading of one two-byte GBK character, as a lowercase
// ASCII letter; 0 when the character has no reading.
char reading_initial(unsigned char lead, unsigned char trail);

// The search key of a cell: every character below 128 unchanged; every character that is a
// two-byte GBK character with a reading becomes the first letter of that reading; any other
// character (no reading, not GBK, or more than two bytes) stays unchanged.
// Safe to call from any thread.
QString to_pinyin_initials(const QString& text);
