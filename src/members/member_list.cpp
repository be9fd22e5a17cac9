#include "member_list.h"

#include "integer_value.h"
#include "main_window.h"
#include "member_figures.h"
#include "member_panel.h"
#include "member_search.h"
#include "member_search_keys.h"
#include "card_totals.h"
#include "record_deletions.h"
#include "shared_connection.h"
#include "statement.h"
#include "unsettled_changes.h"
#include "workers.h"

#include <QElapsedTimer>

#include <utility>

namespace {

// Results go to the window in batches, a few dozen members or a twentieth
// of a second at a time, so that the window stays smooth while they arrive.
constexpr int batch_size = 64;
constexpr qint64 batch_ms = 50;

// The figures of one card as one reading found them.
template <typename Totals>
struct Reading {
    QString card_number;
    Totals totals;
    quint64 number;
};

template <typename Totals>
using TakeTotals = void (MemberFigures::*)(quint64 listing, const QString& card_number, quint64 reading,
                                           const Totals& totals);

// One pass of the worker: the statement for each card number on the
// worker's connection. Each reading that came whole goes to the window,
// which writes it into the rows of its card (MemberFigures); a statement
// that failed hands over nothing, so the card's figures stay unknown rather
// than 0.
template <typename Totals, typename Query>
void fill_totals(const WorkerTarget& target, const QStringList& card_numbers, WorkerReading& reading, Query query,
                 TakeTotals<Totals> take)
{
    QList<Reading<Totals>> batch;
    QElapsedTimer since_hand_over;
    since_hand_over.start();
    const auto hand_over_batch = [&] {
        if (batch.isEmpty())
            return;
        hand_over(target.window, [target, readings = std::move(batch), take] {
            MainWindow& window = *target.window;
            MemberFigures& figures = MemberFigures::of(window);
            const ListView::Batch one_repaint(*window.超级列表框_会员管理_会员列表);
            const ListView::Batch one_twin_repaint(*window.超级列表框_会员管理_会员列表备用);
            for (const Reading<Totals>& reading : readings)
                (figures.*take)(target.listing, reading.card_number, reading.number, reading.totals);
        });
        batch.clear();
        since_hand_over.restart();
    };
    for (const QString& card_number : card_numbers) {
        if (integer_value(card_number) == 0)
            continue;
        const quint64 number = reading.number();
        if (const std::optional<Totals> totals = query(card_number, reading.connection))
            batch.append({card_number, *totals, number});
        if (batch.size() >= batch_size || since_hand_over.elapsed() >= batch_ms)
            hand_over_batch();
    }
    hand_over_batch();
}

// Both parts of a recount of the card in one statement on a connection of
// its own, as one reading of one moment; false, and nothing written, unless
// it came whole.
bool read_card_totals(MainWindow& window, const QString& card_number)
{
    DbConnection connection = open_task_connection();
    const quint64 reading = MemberFigures::start_reading();
    const std::optional<CardTotals> totals = query_card_totals(card_number, connection);
    if (!totals)
        return false;
    MemberFigures::of(window).take_member_totals(card_number, reading, *totals);
    return true;
}

// Columns 3 to 8 of a visible row into the first twin row with its card
// number; the two rows then share their texts where they agree throughout.
void copy_row_totals(const ListView& from, int row, ListView& twin)
{
    const int twin_row = twin.first_row_with(0, from.cell(row, 0));
    if (twin_row >= 0)
        twin.copy_cells(twin_row, from, row, 3, 8);
}

// Where the listed columns stand in the result, looked up at its first row.
struct MemberColumns {
    bool found = false;
    int user_id = -1;
    int user_name = -1;
    int user_tel = -1;
};

} // namespace

void install_member_page(MainWindow& window)
{
    window.page_work[0] = [&window] { open_member_page(window); };
    QObject::connect(window.按钮_会员管理_搜索, &QAbstractButton::clicked, &window,
                     [&window] { reset_member_search(window); });
    QObject::connect(window.超级列表框_会员管理_会员列表, &ListView::row_chosen, &window,
                     [&window] { reopen_panels_for_selected_member(window); });
    QObject::connect(window.超级列表框_会员管理_会员列表, &ListView::key_pressed, &window,
                     [&window](int code) { delete_selected_member(window, code); });
    install_member_search(window);
    install_member_panel(window);
}

void load_member_lists(MainWindow& window)
{
    UnsettledChanges::of(window).settle();
    MemberFigures::of(window).new_listing();
    // The twin holds the whole of the last listing: room is made for as
    // many rows and a few more.
    const qsizetype expected_rows = window.超级列表框_会员管理_会员列表备用->row_count();
    window.超级列表框_会员管理_会员列表->clear_rows();
    window.超级列表框_会员管理_会员列表备用->clear_rows();

    Statement statement = Statement("SELECT * FROM ").table("userlist").sql(" WHERE `user_del` <> 1");
    if (window.选择框_新纪录在最前->isChecked())
        statement.sql(" ORDER BY `user_id` DESC");
    // Both lists hold the same rows, stored once until one of them changes.
    // The rows are read while the server sends them: the window waits for
    // the slower of the two, not for both one after the other. Only the
    // three columns the lists show are decoded.
    QList<QStringList> rows;
    rows.reserve(expected_rows + expected_rows / 16);
    {
        SharedConnectionLock hold;
        ensure_connection();
        MemberColumns columns;
        const int count = run_streamed_select(statement, [&](int) {
            const RecordSet& record = current_record_set();
            if (!columns.found) {
                columns = {true, record.column("user_id"), record.column("user_name"), record.column("user_tel")};
            }
            QStringList& row = rows.emplace_back(); // columns 3 to 8 empty
            row.reserve(3);
            row.append(record.text(columns.user_id));
            row.append(record.text(columns.user_name));
            row.append(record.text(columns.user_tel));
        });
        if (count < 0)
            rows.clear(); // the members that came before the line broke are not the members
        free_current_record_set();
    }
    window.超级列表框_会员管理_会员列表->append_rows(rows);
    window.超级列表框_会员管理_会员列表备用->append_rows(std::move(rows));
}

// The worker takes the card numbers out of the rows as they stand now, on
// its own thread: the window thread only hands it the shared rows. It first
// makes the search keys of the twin's rows (the same, stored once), so that
// the first keystroke finds them made.
void start_member_totals_worker(MainWindow& window)
{
    const ListView& twin = *window.超级列表框_会员管理_会员列表备用;
    start_worker([target = WorkerTarget{&window, MemberFigures::of(window).listing()},
                  rows = window.超级列表框_会员管理_会员列表->all_rows(), twin_rows = twin.all_rows(),
                  twin_revisions = std::array{twin.column_revision(1), twin.column_revision(2)}]() mutable {
        SearchKeyColumns keys = make_search_keys(twin_rows, twin_revisions);
        twin_rows = {};
        hand_over(target.window, [target, keys = std::move(keys)]() mutable {
            if (MemberFigures::of(*target.window).listing() == target.listing)
                MemberSearchKeys::of(*target.window).take(std::move(keys),
                                                          *target.window->超级列表框_会员管理_会员列表备用);
        });
        QStringList card_numbers;
        card_numbers.reserve(rows.size());
        for (const QStringList& row : std::as_const(rows))
            card_numbers.append(row.value(0));
        rows = {}; // the rows may go with the next load, whatever the worker still does
        run_member_totals_worker(target, std::move(card_numbers));
    });
}

quint64 WorkerReading::number() const
{
    return moment ? *moment : MemberFigures::start_reading();
}

void run_member_totals_worker(const WorkerTarget& target, QStringList card_numbers)
{
    compute_member_totals(target, card_numbers);
}

// Both passes read on one connection. Where the tables keep transactions
// they read one snapshot, so that a card's top-ups and consumption, read
// seconds apart, are of one moment whatever other counters book meanwhile.
// Where they do not, the second pass reads each card's two parts together
// in one statement, replacing the top-ups of the first.
void compute_member_totals(const WorkerTarget& target, const QStringList& card_numbers)
{
    if (!card_numbers.isEmpty()) {
        DbConnection connection = open_task_connection();
        if (connection.is_open()) {
            const quint64 moment = MemberFigures::start_reading();
            const TotalsReading snapshot(connection);
            WorkerReading reading{connection, snapshot.of_one_moment() ? std::optional(moment) : std::nullopt};
            fill_pay_totals_of_member_list(target, card_numbers, reading);
            fill_cost_totals_of_member_list(target, card_numbers, reading);
        }
    }
    hand_over(target.window, [target] {
        if (MemberFigures::of(*target.window).listing() == target.listing)
            copy_totals_to_twin_list(*target.window, false);
    });
}

void fill_pay_totals_of_member_list(const WorkerTarget& target, const QStringList& card_numbers,
                                    WorkerReading& reading)
{
    fill_totals<PayTotals>(target, card_numbers, reading, query_member_pay_totals, &MemberFigures::take_pay_totals);
}

void fill_cost_totals_of_member_list(const WorkerTarget& target, const QStringList& card_numbers,
                                     WorkerReading& reading)
{
    if (reading.moment)
        fill_totals<CostTotals>(target, card_numbers, reading, query_member_cost_totals,
                                &MemberFigures::take_cost_totals);
    else
        fill_totals<CardTotals>(target, card_numbers, reading, query_card_totals, &MemberFigures::take_card_totals);
}

void copy_totals_to_twin_list(MainWindow& window, bool selected_only)
{
    const ListView& members = *window.超级列表框_会员管理_会员列表;
    ListView& twin = *window.超级列表框_会员管理_会员列表备用;
    const ListView::Batch one_repaint(twin);
    if (selected_only) {
        const int row = members.current_row();
        if (row >= 0)
            copy_row_totals(members, row, twin);
        return;
    }
    for (int row = 0; row < members.row_count(); ++row)
        copy_row_totals(members, row, twin);
}

// A recount that does not come whole changes no figure: the row keeps what
// it showed, and a card that has just been changed keeps its balance
// unknown.
void refresh_selected_member_totals(MainWindow& window)
{
    ListView& members = *window.超级列表框_会员管理_会员列表;
    const int row = members.current_row();
    if (row < 0)
        return;
    const QString card_number = members.cell(row, 0);
    if (integer_value(card_number) == 0)
        return;
    if (!read_card_totals(window, card_number))
        return;
    if (!window.外形框_快速消费->isHidden()) { // shown, whichever page is in front
        window.编辑框_快速消费_现有余额->setText(members.cell(row, 8));
        window.open_quick_checkout();
    }
}

void refresh_card_totals(MainWindow& window, const QString& card_number)
{
    if (integer_value(card_number) != 0)
        read_card_totals(window, card_number);
}

void recount_member_after_change(MainWindow& window, const QString& card_number)
{
    MemberFigures::of(window).note_change(card_number);
    refresh_selected_member_totals(window);
    copy_totals_to_twin_list(window, true);
    const ListView& members = *window.超级列表框_会员管理_会员列表;
    const int row = members.current_row();
    if (row < 0 || members.cell(row, 0) != card_number)
        refresh_card_totals(window, card_number);
}

// The gate of the page button has let the logged-in operator through and
// shown page 0. The lists are loaded only when nothing is shown or sought.
void open_member_page(MainWindow& window)
{
    if (window.编辑框_会员管理_搜索->text().isEmpty() && window.超级列表框_会员管理_会员列表->row_count() == 0) {
        load_member_lists(window);
        start_member_totals_worker(window);
    }
}

void reset_member_search(MainWindow& window)
{
    window.编辑框_会员管理_搜索->setText(QString());
    load_member_lists(window);
    start_member_totals_worker(window);
}

// Each opener hides the other's panel, so at most one is reopened. A panel
// counts as shown by its own flag, whichever page is in front.
void reopen_panels_for_selected_member(MainWindow& window)
{
    if (!window.外形框_快速消费->isHidden())
        window.open_quick_checkout();
    if (!window.外形框_新增会员->isHidden())
        open_top_up_panel(window);
}
