#pragma once

class MainWindow;

// How often each service item was charged: on each of the last seven days,
// in the last 30 days and in all, written into the three right-hand columns
// of the price list.

// Lists every item, deleted ones included, then counts.
void show_item_usage(MainWindow& window);

// Counts for the items the list holds, one query each on the shared
// connection with a record set of its own; the current record set is left
// as it is. The day windows are taken from the counter's clock as each row
// is tested.
void count_item_usage(MainWindow& window);
