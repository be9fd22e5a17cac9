#pragma once

#include "controls.h"

// The pictures of the picture buttons and the picture box, drawn by the
// program itself.

// A tile of the page-button row: a symbol above its caption.
enum class Symbol { Members, TopUp, Consumption, Settings, Search, Plus, Yen, Checkout, Document, Card, Refresh };

PictureButton::Painter tile_picture(Symbol symbol, const QString& caption, const QColor& colour);
PictureButton::Painter symbol_picture(Symbol symbol, const QColor& colour);

// A wide button: a symbol on the left and its words.
PictureButton::Painter banner_picture(Symbol symbol, const QString& words, const QColor& colour);

QPixmap shop_picture(const QSize& size);
