#pragma once

#include "main_window.h"
#include "notices.h"

#include <QString>
#include <QStringList>

// The member page and its quick-checkout panel, worked as the operator does.

// A service item of the price list; its xm_id.
QString add_item_row(const QString& name, const QString& money, bool deleted = false);

// Clicks the member-list row at its place on screen; with Ctrl the click
// takes the row out of the selection again.
void click_member_row(MainWindow& window, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Double-clicks the entry of the item list that shows this text; the mouse
// pointer stays on it.
void pick_item(MainWindow& window, const QString& entry_text);

// Chooses the member of the row and presses "消费".
void open_checkout_for(MainWindow& window, int row);

QStringList entry_texts(const ListBox* list);
QList<qint64> entry_numbers(const ListBox* list);

// What the panel holds for the checkout: picks, total, count, balance after.
struct CheckoutState {
    QStringList picks;
    QString total;
    QString count;
    QString balance_after;
    bool operator==(const CheckoutState&) const = default;
};
CheckoutState checkout_state(const MainWindow& window);
char* toString(const CheckoutState& state); // for QCOMPARE

// A balloon as one text: what it said, where, and its two options, so that a
// test compares all of it at once. only_balloon gives the one balloon the
// recorder holds, or says how many it holds.
QString balloon_text(const QString& text, QPoint position, int style, bool flag);
QString only_balloon(const BalloonRecorder& balloons);
