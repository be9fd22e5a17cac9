#pragma once

#include "records.h"

#include <QList>
#include <QString>

// A service item as an entry of the quick-checkout lists: the text shows the
// name followed by the price in square brackets, the number is the item id.
struct ItemEntry {
    QString text;
    qint64 number = 0;
};

// name[price] and the integer value of xm_id.
ItemEntry item_entry(const ItemRecord& item);

// The text between the first left delimiter found from the start position
// (counted from 1; 0 or less means the first character) and the next right
// delimiter after it; empty when either is missing. "#引号" in a delimiter
// stands for a double quote.
QString extract_between(const QString& text, QString left, QString right, qsizetype start = 0,
                        bool ignore_case = false);

// The price of an entry: the text between its first "[" and the next "]",
// and its integer value (0 without brackets or with nothing between them).
QString entry_price_text(const QString& entry_text);
qint64 entry_price(const QString& entry_text);

// The item's name: the entry text without its bracketed price.
QString entry_item_name(const QString& entry_text);

// The notes of a checkout: one line "{id}" + entry text per entry, in order,
// joined by CR LF; empty without entries.
QString checkout_notes(const QList<ItemEntry>& entries);
