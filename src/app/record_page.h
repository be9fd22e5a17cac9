#pragma once

// The shape that the top-up and the consumption record pages share: the two
// queries and the query kind that remembers the last one, the date-range frame
// with its six shortcuts, the joining of the conditions, the listing with its
// summary line, and the rerun. Each page describes itself in a RecordPageKind
// (its controls, its table, its summary, its own routines) and defines its
// routines in its own file, each handing its kind to the step here that does
// the work for either page.

#include "main_window.h"
#include "shared_connection.h"
#include "statement.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <array>
#include <utility>

// The sums of a summary line, as many as the page adds up.
using RecordSums = std::array<qint64, 3>;

// Adds the integer value of an amount to a sum: every sum of a summary line
// grows here and nowhere else. At the ends of the 64-bit range the sum stays
// there instead of wrapping round.
void add_amount(qint64& sum, const QString& amount);

// "[" + boss_id + "]" + boss_name: the operator column of both lists.
QString operator_cell(const QString& boss_id, const QString& boss_name);

// A list row of these texts in their order, in one allocation. The texts
// are taken by reference and moved in where given as temporaries or with
// std::move, so nothing moves before every argument has been worked out.
template <typename... Texts>
QStringList list_row(Texts&&... texts)
{
    QStringList row;
    row.reserve(sizeof...(Texts));
    (row.append(std::forward<Texts>(texts)), ...);
    return row;
}

// The two query kinds that a page keeps in its hidden box.
extern const QString all_members_query;    // "所有用户"
extern const QString current_member_query; // "当前用户"

// What a page lists: one member's records or everybody's (empty card
// number), within the day range or over all dates.
struct RecordFilter {
    QString card_number;
    bool range_in_use = false;
    QString start; // the range's texts, empty when no range is in use
    QString end;
};

using PageRoutine = void (*)(MainWindow& window);
using FillRoutine = void (*)(MainWindow& window, ListView* list, const QString& card_number, bool range_in_use,
                             const QString& start, const QString& end);

// The routines of a record page under the names that the page gives them.
// Its controls run them, and the steps below run one another through them,
// so that a stack shows which page the work is for.
struct RecordPageRoutines {
    PageRoutine open_page;
    PageRoutine list_for_all_members;
    PageRoutine list_for_current_member;
    // Lists the rows that the filter lets through: fill_record_list with the
    // page's RecordColumns.
    FillRoutine fill_list;
    // Runs again the query that the page's query kind names.
    PageRoutine rerun_query;
    PageRoutine toggle_date_filter;
    PageRoutine apply_start_date;
    PageRoutine apply_end_date;
    // In the order of RecordPage::date_shortcuts: 今天, 昨天, 近7天, 近30天, 本月, 上月.
    std::array<PageRoutine, 6> date_shortcuts;
};

// One record page: where its controls are, the parts of its statement, how
// its rows are summed, its own routines, and what its list's row event does.
struct RecordPageKind {
    int page_number;
    RecordPage MainWindow::*controls;
    // "SELECT * FROM `karvelin`.`<table>` WHERE `<deletion mark>` <> 1"
    Statement (*live_rows)();
    // "`<time column>`", the column that the range bounds.
    Statement& (*time_column)(Statement& statement);
    // " ORDER BY `<id column>` DESC"
    Statement& (*newest_first)(Statement& statement);
    // The caption of the summary label for so many rows and their sums.
    QString (*summary)(qsizetype count, const RecordSums& sums);
    RecordPageRoutines routines;
    // Run when the list's chosen row changes, once that row is current and
    // selected; none on a page whose list has no such handler.
    void (*row_chosen)(MainWindow& window) = nullptr;
    // Run with the key code of a key pressed on the list.
    void (*key_pressed)(MainWindow& window, int code) = nullptr;
};

// Connects the page's controls to its routines and its page button to its
// open_page.
void install_record_page(MainWindow& window, const RecordPageKind& kind);

// The work of the page button once the gate has let the logged-in operator
// through and shown the page: the list emptied, and the current member
// listed while there is one; the summary and the query kind stay otherwise.
void open_record_page(MainWindow& window, const RecordPageKind& kind);

void list_records_for_all_members(MainWindow& window, const RecordPageKind& kind);
// Lists the member current at this moment; without one, empties the list.
void list_records_for_current_member(MainWindow& window, const RecordPageKind& kind);
// Runs again the query that the page's query kind names; nothing before the
// first query.
void rerun_record_query(MainWindow& window, const RecordPageKind& kind);
// Shows the date-range frame exactly while 指定日期 is ticked, then reruns.
void toggle_record_date_filter(MainWindow& window, const RecordPageKind& kind);

enum class DateShortcut { Today, Yesterday, LastSevenDays, LastThirtyDays, ThisMonth, LastMonth };

// The first and the last day that a shortcut puts into the date boxes. 近7天
// and 近30天 go back 7 and 30 days, so they span eight and thirty-one days.
std::pair<QDate, QDate> date_shortcut_range(DateShortcut shortcut, const QDateTime& now);

// Puts the shortcut's days into both date boxes, then reruns once.
void set_record_range(MainWindow& window, const RecordPageKind& kind, DateShortcut shortcut);

// The statement of a listing: the page's live rows, the member's card number
// and the range joined with AND, and the newest-first order when it is
// ticked. Every value enters escaped.
Statement record_query(const MainWindow& window, const RecordPageKind& kind, const RecordFilter& filter);

// Shows the listed rows in one go, laid out once however many they are, and
// writes the summary line.
void show_record_listing(MainWindow& window, const RecordPageKind& kind, ListView& list, QList<QStringList> rows,
                         const RecordSums& sums);

// How a page reads its rows: the row reader of its record type, the cells
// of a list row, and the amounts that its summary adds up. The cells take
// the record's texts rather than copy them: the next read_row fills every
// field afresh.
template <typename Record>
struct RecordColumns {
    void (*read_row)(Record& record, int n);
    QStringList (*take_cells)(Record& record);
    void (*add_amounts)(const Record& record, RecordSums& sums);
};

// Empties the list, runs the page's query, reads the rows of the result in
// order into one record, and shows them all at once with the summary. A
// failed statement lists nothing and sums nothing. Each row is summed
// before its cells take the record's texts.
template <typename Record>
void fill_record_list(MainWindow& window, const RecordPageKind& kind, const RecordColumns<Record>& columns,
                      ListView& list, const RecordFilter& filter)
{
    // Emptied now and filled below: the view lays the list out once, for
    // the rows it ends with.
    const ListView::Batch batch(list);
    list.clear_rows();
    const Statement statement = record_query(window, kind, filter);
    QList<QStringList> rows;
    RecordSums sums{};
    {
        SharedConnectionLock hold;
        ensure_connection();
        const int count = run_select(statement);
        rows.reserve(count);
        Record record; // one record serves for every row
        for (int n = 1; n <= count; ++n) {
            columns.read_row(record, n);
            columns.add_amounts(record, sums);
            rows.append(columns.take_cells(record));
        }
        free_current_record_set();
    }
    show_record_listing(window, kind, list, std::move(rows), sums);
}
