#pragma once

#include <QFont>
#include <QStringList>

// A font of the first of the families that the system has.
QFont font_of(const QStringList& families, int pixel_size, bool bold);

// The font of the lists and of the picture buttons' words: "微软雅黑" where the
// system has it, else a CJK font.
QFont list_font(int pixel_size, bool bold = false);
