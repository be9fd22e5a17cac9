/*
 * Builds fonts sized in pixels from an ordered list of families, with list_font fixing that list
 * for the lists.
 */
#include "fonts.h"

QFont font_of(const QStringList& families, int pixel_size, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

QFont list_font(int pixel_size, bool bold)
{
    return font_of({"微软雅黑", "Noto Sans CJK SC", "Noto Sans CJK"}, pixel_size, bold);
}
