/*
 * Counts how often each item in the price list was charged in costlist: every live charge, the
 * charges on each of the last seven calendar days, and those in a 30-day window. count_item_usage
 * walks the list rows, runs one query per item on the shared connection while holding its lock,
 * and writes the three results into columns 3 to 5. The day windows live in one optional shared by
 * all items; they are built from the current date at the first charge with a valid date and
 * rebuilt only when that date changes.
 */
#include "item_usage.h"

#include "dates.h"
#include "item_list.h"
#include "main_window.h"
#include "shared_connection.h"
#include "statement.h"

#include <QCoreApplication>

#include <array>
#include <optional>

namespace {

constexpr int day_windows = 7;
constexpr int month_window_days = 30;

// A window of whole days; both bounds belong to it.
struct Window {
    QDateTime start;
    QDateTime end;

    Window() = default;
    Window(const QDate& first_day, const QDate& last_day)
    {
        const DateRange range = date_range(first_day.startOfDay(), last_day.startOfDay());
        start = date_time_from_text(range.start);
        end = date_time_from_text(range.end);
    }

    // Inclusive at both ends, so a charge exactly at a bound counts.
    bool contains(const QDateTime& moment) const { return start <= moment && moment <= end; }
};

// The windows of one day: day k is the calendar day k days before it.
struct UsageWindows {
    QDate today;
    std::array<Window, day_windows> days;
    Window month;

    // The month window runs from the day 30 days before through this day; days[0] is this day and
    // days[6] the day six days before.
    explicit UsageWindows(const QDate& day)
        : today(day)
        , month(day.addDays(-month_window_days), day)
    {
        for (int k = 0; k < day_windows; ++k)
            days[k] = Window(day.addDays(-k), day.addDays(-k));
    }
};

struct UsageCounts {
    std::array<int, day_windows> days{};
    int month = 0;
    int total = 0;

    // The seven day counts, oldest day first, today last.
    QString day_text() const
    {
        QStringList texts;
        // Walks k downwards so the oldest day comes first: days[0] = 2, days[1] = 1 and the rest 0
        // give "0|0|0|0|0|1|2".
        for (int k = day_windows - 1; k >= 0; --k)
            texts.append(QString::number(days[k]));
        return texts.join(u'|');
    }
};

// The live consumption rows of one item; a failed query counts none.
UsageCounts count_one_item(DbConnection& connection, const QString& item_id, std::optional<UsageWindows>& windows)
{
    UsageCounts counts;
    // A query that fails returns all-zero counts, the same as an item never charged.
    if (!connection.execute(Statement("SELECT `cost_date` FROM ")
                                .table("costlist")
                                .sql(" WHERE `cost_del` <> 1 AND `xm_id` = ")
                                .value(item_id)))
        return counts;
    RecordSet rows = connection.store_result();
    for (int i = 0; i < rows.row_count(); ++i) {
        rows.seek(i);
        // Every live row adds to the total, even one whose cost_date cannot be read; only the
        // window counts need a valid date.
        ++counts.total;
        const QDateTime charged = date_time_from_text(rows.text("cost_date"));
        if (!charged.isValid())
            continue;
        // The date is read for each row, so a count that runs past midnight rebuilds the windows
        // for the new day.
        const QDate today = current_date_time().date();
        if (!windows || windows->today != today)
            windows.emplace(today);
        for (int k = 0; k < day_windows; ++k) {
            if (windows->days[k].contains(charged))
                ++counts.days[k];
        }
        // The month window is tested apart from the day windows, so a charge today adds to
        // days[0], the month and the total.
        if (windows->month.contains(charged))
            ++counts.month;
    }
    free_record_set(rows);
    return counts;
}

} // namespace

void show_item_usage(MainWindow& window)
{
    // All mode, so deleted items get their counts as well.
    load_item_list(window, ItemListMode::All);
    // Handles the pending events before the counting loop, which runs without returning to the
    // event loop.
    QCoreApplication::processEvents();
    count_item_usage(window);
}

void count_item_usage(MainWindow& window)
{
    ListView* list = window.超级列表框_项目设置;
    // The lock is held for the whole loop, one query per row.
    SharedConnectionLock hold;
    DbConnection& connection = ensure_connection();
    // Shared by every row so the windows are built once per count unless the date changes.
    std::optional<UsageWindows> windows;
    for (int row = 0; row < list->row_count(); ++row) {
        const UsageCounts counts = count_one_item(connection, list->cell(row, 0), windows);
        // Columns 3, 4 and 5 are the ones load_item_list leaves empty.
        list->set_cell(row, 3, counts.day_text());
        list->set_cell(row, 4, QString::number(counts.month));
        list->set_cell(row, 5, QString::number(counts.total));
    }
}
