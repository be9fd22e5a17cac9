#pragma once

#include <QDateTime>

#include <functional>

class MainWindow;

// How often each service item was charged: on each of the last seven days,
// in the last 30 days and in all, written into the three right-hand columns
// of the price list.

// Lists every item, deleted ones included, then counts.
void show_item_usage(MainWindow& window);

// Counts for the items the list holds, one query each on the shared
// connection with a record set of its own; the current record set is left
// as it is.
void count_item_usage(MainWindow& window);

// The clock the day windows are taken from, read for every row tested; an
// empty one restores the system's clock.
using UsageClock = std::function<QDateTime()>;
void set_usage_clock(UsageClock clock);
