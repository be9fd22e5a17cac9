/*
 * Builds PictureButton painters and a pixmap from a few shared drawing steps: a state-shaded
 * rounded background, a white line symbol scaled to a square box, and white bold words.
 * tile_picture, symbol_picture and banner_picture differ only in how they split the area between
 * symbol and words. Each returns a function that keeps its arguments and draws on every paint, in
 * the state the button passes in.
 */
#include "pictures.h"

#include "fonts.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Hovered is 15% lighter and pressed 20% darker; resting keeps the colour as given.
QColor shade(const QColor& colour, PictureButton::State state)
{
    switch (state) {
    case PictureButton::State::Hovered:
        return colour.lighter(115);
    case PictureButton::State::Pressed:
        return colour.darker(120);
    case PictureButton::State::Resting:
        break;
    }
    return colour;
}

// Draws the symbol in white inside the square box.
void draw_symbol(QPainter& painter, Symbol symbol, const QRectF& box)
{
    // Saved so the pen and brush set here do not leak into the caller's painter.
    painter.save();
    // Every shape is measured in u, a tenth of the box width, and stays within about 4u of the
    // centre. A 36-pixel box gives u 3.6 and a pen 2.88 wide; boxes under 18.75 pixels get the 1.5
    // minimum.
    const qreal u = box.width() / 10.0;
    QPen pen(Qt::white, std::max<qreal>(1.5, u * 0.8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    switch (symbol) {
    case Symbol::Members: // a head and shoulders
        painter.drawEllipse(QPointF(c.x(), c.y() - 1.5 * u), 1.8 * u, 1.8 * u);
        // drawArc counts angles in sixteenths of a degree, so 0 to 180 * 16 is the upper half, the
        // shoulders.
        painter.drawArc(QRectF(c.x() - 3.5 * u, c.y() + 1 * u, 7 * u, 6 * u), 0, 180 * 16);
        break;
    case Symbol::TopUp: // a coin with a plus
    // Both draw the coin ring, then branch on the mark inside it.
    case Symbol::Yen: {
        painter.drawEllipse(c, 3.8 * u, 3.8 * u);
        if (symbol == Symbol::TopUp) {
            painter.drawLine(QPointF(c.x() - 2 * u, c.y()), QPointF(c.x() + 2 * u, c.y()));
            painter.drawLine(QPointF(c.x(), c.y() - 2 * u), QPointF(c.x(), c.y() + 2 * u));
        } else {
            painter.drawLine(QPointF(c.x() - 1.6 * u, c.y() - 2.2 * u), QPointF(c.x(), c.y()));
            painter.drawLine(QPointF(c.x() + 1.6 * u, c.y() - 2.2 * u), QPointF(c.x(), c.y()));
            painter.drawLine(QPointF(c.x(), c.y()), QPointF(c.x(), c.y() + 2.4 * u));
            painter.drawLine(QPointF(c.x() - 1.5 * u, c.y() + 0.4 * u), QPointF(c.x() + 1.5 * u, c.y() + 0.4 * u));
            painter.drawLine(QPointF(c.x() - 1.5 * u, c.y() + 1.5 * u), QPointF(c.x() + 1.5 * u, c.y() + 1.5 * u));
        }
        break;
    }
    // Both symbols draw the same basin and steam.
    case Symbol::Consumption: // a basin with rising steam
    case Symbol::Checkout: {
        QPainterPath basin;
        basin.moveTo(c.x() - 4 * u, c.y());
        basin.lineTo(c.x() + 4 * u, c.y());
        basin.quadTo(c.x() + 3.5 * u, c.y() + 3.5 * u, c.x(), c.y() + 3.5 * u);
        basin.quadTo(c.x() - 3.5 * u, c.y() + 3.5 * u, c.x() - 4 * u, c.y());
        painter.drawPath(basin);
        // Three wisps at -1.8u, 0 and +1.8u from the centre.
        for (int i = -1; i <= 1; ++i) {
            QPainterPath steam;
            const qreal x = c.x() + i * 1.8 * u;
            steam.moveTo(x, c.y() - 1 * u);
            steam.cubicTo(x - u, c.y() - 2 * u, x + u, c.y() - 3 * u, x, c.y() - 4 * u);
            painter.drawPath(steam);
        }
        break;
    }
    case Symbol::Settings: { // a gear
        painter.drawEllipse(c, 1.4 * u, 1.4 * u);
        // Eight teeth 45 degrees apart, each from the ring at 2.6u out to 3.8u. The save and
        // restore give every tooth the unrotated origin.
        for (int i = 0; i < 8; ++i) {
            painter.save();
            painter.translate(c);
            painter.rotate(i * 45.0);
            painter.drawLine(QPointF(0, -2.6 * u), QPointF(0, -3.8 * u));
            painter.restore();
        }
        painter.drawEllipse(c, 2.6 * u, 2.6 * u);
        break;
    }
    case Symbol::Search: // a magnifying glass
        painter.drawEllipse(QPointF(c.x() - 0.8 * u, c.y() - 0.8 * u), 2.6 * u, 2.6 * u);
        painter.drawLine(QPointF(c.x() + 1.1 * u, c.y() + 1.1 * u), QPointF(c.x() + 3.4 * u, c.y() + 3.4 * u));
        break;
    case Symbol::Plus:
        painter.drawLine(QPointF(c.x() - 3 * u, c.y()), QPointF(c.x() + 3 * u, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - 3 * u), QPointF(c.x(), c.y() + 3 * u));
        break;
    case Symbol::Document: // a page with lines
        painter.drawRect(QRectF(c.x() - 2.6 * u, c.y() - 3.5 * u, 5.2 * u, 7 * u));
        for (int i = 0; i < 3; ++i)
            painter.drawLine(QPointF(c.x() - 1.4 * u, c.y() - 1.5 * u + i * 1.6 * u),
                             QPointF(c.x() + 1.4 * u, c.y() - 1.5 * u + i * 1.6 * u));
        break;
    case Symbol::Card: // a card with a stripe
        painter.drawRoundedRect(QRectF(c.x() - 4 * u, c.y() - 2.6 * u, 8 * u, 5.2 * u), u, u);
        painter.drawLine(QPointF(c.x() - 4 * u, c.y() - 0.8 * u), QPointF(c.x() + 4 * u, c.y() - 0.8 * u));
        break;
    case Symbol::Refresh: { // a cloud with a circular arrow
        QPainterPath cloud;
        cloud.moveTo(c.x() - 3.5 * u, c.y() + 2 * u);
        // QPainterPath::arcTo takes whole degrees, and a negative span runs clockwise, chaining
        // three bumps into the cloud outline.
        cloud.arcTo(QRectF(c.x() - 4.5 * u, c.y() - 1 * u, 3 * u, 3 * u), 270, -180);
        cloud.arcTo(QRectF(c.x() - 2.5 * u, c.y() - 3.5 * u, 5 * u, 5 * u), 180, -180);
        cloud.arcTo(QRectF(c.x() + 1.5 * u, c.y() - 1 * u, 3 * u, 3 * u), 90, -180);
        cloud.closeSubpath();
        painter.drawPath(cloud);
        // Starts at 30 degrees and sweeps 280, leaving an 80-degree gap in the circle.
        painter.drawArc(QRectF(c.x() - 1.2 * u, c.y() - 1.2 * u, 2.4 * u, 2.4 * u), 30 * 16, 280 * 16);
        break;
    }
    }
    painter.restore();
}

void draw_background(QPainter& painter, const QRectF& area, const QColor& colour, PictureButton::State state)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade(colour, state));
    // Inset by one pixel on each side, with corners of radius 8.
    painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), 8, 8);
}

// The words in white, centred in the area, in the bold face of the lists'
// font, whose strokes stay apart at the buttons' small sizes.
void draw_words(QPainter& painter, const QRectF& area, const QString& words, int pixel_size)
{
    // The bold list font at the given pixel size.
    painter.setFont(list_font(pixel_size, true));
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, words);
}

} // namespace

PictureButton::Painter tile_picture(Symbol symbol, const QString& caption, const QColor& colour)
{
    // The captures are copies, so the painter outlives the arguments.
    return [=](QPainter& painter, const QRect& area, PictureButton::State state) {
        draw_background(painter, area, colour, state);
        // The symbol takes 0.55 of the height at the top, and the words fill the rest. At a height
        // of 100 the symbol is 55, the words' area starts at top + 63 and is 33 high, and the font
        // is 14 pixels (100 / 7).
        const qreal side = area.height() * 0.55;
        draw_symbol(painter, symbol, QRectF(area.center().x() - side / 2, area.top() + 6, side, side));
        draw_words(painter, QRectF(area.left(), area.top() + side + 8, area.width(), area.height() - side - 12), caption,
                   area.height() / 7);
    };
}

PictureButton::Painter symbol_picture(Symbol symbol, const QColor& colour)
{
    return [=](QPainter& painter, const QRect& area, PictureButton::State state) {
        draw_background(painter, area, colour, state);
        // The symbol is centred at 0.9 of the shorter side, with no words.
        const qreal side = std::min(area.width(), area.height()) * 0.9;
        draw_symbol(painter, symbol, QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side));
    };
}

PictureButton::Painter banner_picture(Symbol symbol, const QString& words, const QColor& colour)
{
    return [=](QPainter& painter, const QRect& area, PictureButton::State state) {
        draw_background(painter, area, colour, state);
        // The symbol takes 0.8 of the height at the left, and the words fill the rest to the
        // right. At a height of 40 the symbol is 32 and the font 16 pixels.
        const qreal side = area.height() * 0.8;
        draw_symbol(painter, symbol, QRectF(area.left() + 6, area.center().y() - side / 2, side, side));
        draw_words(painter, QRectF(area.left() + side + 6, area.top(), area.width() - side - 12, area.height()), words,
                   area.height() * 2 / 5);
    };
}

QPixmap shop_picture(const QSize& size)
{
    // Filled transparent first so the corners outside the rounded shape stay clear. Unlike the
    // button painters, this one turns antialiasing on itself.
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0x7d, 0x6b));
    // Inset 4 pixels with corners of radius 16, then the consumption symbol at 0.7 of the shorter
    // side in the middle.
    painter.drawRoundedRect(area.adjusted(4, 4, -4, -4), 16, 16);
    const qreal side = std::min(area.width(), area.height()) * 0.7;
    draw_symbol(painter, Symbol::Consumption, QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side));
    return picture;
}
