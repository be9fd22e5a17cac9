#pragma once

#include "item_entries.h"

#include <QList>

class ListBox;
class MainWindow;

// The quick-checkout panel 外形框_快速消费 of the member page: the service
// items, the picks with their total, count and remaining balance, the notes.
void install_quick_checkout(MainWindow& window);

void open_quick_checkout(MainWindow& window);
void load_checkout_items(ListBox& list);
void add_item_to_checkout_list(MainWindow& window);
void check_total_against_balance(MainWindow& window);
void show_checkout_items_tip(MainWindow& window);
void clear_quick_checkout(MainWindow& window);
void close_quick_checkout(MainWindow& window);

// Drops the picks: the checkout list, total, item count and balance after
// checkout empty; the member, the items and the notes stay.
void empty_checkout(MainWindow& window);

// The card the panel charges has this balance now.
void show_checkout_balance(MainWindow& window, const QString& balance);

// The picks of the checkout list, in the order picked.
QList<ItemEntry> checkout_entries(const MainWindow& window);
