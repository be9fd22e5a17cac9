#include "cost_page.h"

#include "cost_deletion.h"
#include "notices.h"
#include "records.h"

#include <QCursor>
#include <QStringBuilder>

namespace {

// The 备注 column of the list.
constexpr int notes_column = 7;

const QString twenty_blanks(20, u' ');

// A checkout of one item shows its notes; one of any other number of items
// shows its item count ("3个项目"), twenty blanks and a line break before them.
QString cost_notes_cell(const CostRecord& cost)
{
    if (!cost.xm_id.isEmpty())
        return cost.cost_notes;
    return cost.xm_name % twenty_blanks % QStringLiteral("\r\n") % cost.cost_notes;
}

QStringList take_cost_cells(CostRecord& cost)
{
    return list_row(std::move(cost.cost_id), std::move(cost.user_id), std::move(cost.user_name),
                    std::move(cost.cost_date), std::move(cost.xm_name), std::move(cost.xm_money),
                    std::move(cost.cost_money), cost_notes_cell(cost), operator_cell(cost.boss_id, cost.boss_name));
}

// What the cards were charged, not what the items cost.
void add_cost_amounts(const CostRecord& cost, RecordSums& sums)
{
    add_amount(sums[0], cost.cost_money);
}

const RecordColumns<CostRecord> cost_columns{read_cost_row, take_cost_cells, add_cost_amounts};

} // namespace

const RecordPageKind cost_page{
    .page_number = 2,
    .controls = &MainWindow::消费管理,
    .live_rows = [] { return Statement("SELECT * FROM ").table("costlist").sql(" WHERE `cost_del` <> 1"); },
    .time_column = [](Statement& statement) -> Statement& { return statement.sql("`cost_date`"); },
    .newest_first = [](Statement& statement) -> Statement& { return statement.sql(" ORDER BY `cost_id` DESC"); },
    .summary = [](qsizetype count, const RecordSums& sums) {
        return QStringLiteral("当前统计：总计消费%1次，合计总额%2元").arg(count).arg(sums[0]);
    },
    .routines = {
        .open_page = open_cost_page,
        .list_for_all_members = list_costs_for_all_members,
        .list_for_current_member = list_costs_for_current_member,
        .fill_list = fill_cost_list,
        .rerun_query = rerun_cost_query,
        .toggle_date_filter = toggle_cost_date_filter,
        .apply_start_date = apply_cost_start_date,
        .apply_end_date = apply_cost_end_date,
        .date_shortcuts = {set_cost_range_today, set_cost_range_yesterday, set_cost_range_last_seven_days,
                           set_cost_range_last_thirty_days, set_cost_range_this_month, set_cost_range_last_month},
    },
    .row_chosen = show_cost_notes_tip,
    .key_pressed = delete_selected_cost_record,
};

void install_cost_page(MainWindow& window) { install_record_page(window, cost_page); }
void open_cost_page(MainWindow& window) { open_record_page(window, cost_page); }
void list_costs_for_all_members(MainWindow& window) { list_records_for_all_members(window, cost_page); }
void list_costs_for_current_member(MainWindow& window) { list_records_for_current_member(window, cost_page); }
void fill_cost_list(MainWindow& window, ListView* list, const QString& card_number, bool range_in_use,
                    const QString& start, const QString& end)
{
    fill_record_list(window, cost_page, cost_columns, *list, {card_number, range_in_use, start, end});
}
void rerun_cost_query(MainWindow& window) { rerun_record_query(window, cost_page); }
void toggle_cost_date_filter(MainWindow& window) { toggle_record_date_filter(window, cost_page); }
void apply_cost_start_date(MainWindow& window) { rerun_cost_query(window); }
void apply_cost_end_date(MainWindow& window) { rerun_cost_query(window); }
void set_cost_range_today(MainWindow& window) { set_record_range(window, cost_page, DateShortcut::Today); }
void set_cost_range_yesterday(MainWindow& window) { set_record_range(window, cost_page, DateShortcut::Yesterday); }
void set_cost_range_last_seven_days(MainWindow& window)
{
    set_record_range(window, cost_page, DateShortcut::LastSevenDays);
}
void set_cost_range_last_thirty_days(MainWindow& window)
{
    set_record_range(window, cost_page, DateShortcut::LastThirtyDays);
}
void set_cost_range_this_month(MainWindow& window) { set_record_range(window, cost_page, DateShortcut::ThisMonth); }
void set_cost_range_last_month(MainWindow& window) { set_record_range(window, cost_page, DateShortcut::LastMonth); }

// The notes of the list's current row. Every run of exactly twenty blanks,
// found from the left without overlap, becomes a line break and a rule of
// eight dashes. The tip stands at the window's left + 660 and at the height
// of the mouse, and shows even an empty text.
void show_cost_notes_tip(MainWindow& window)
{
    const ListView* list = window.消费管理.记录列表;
    const int row = list->current_row();
    if (row < 0)
        return;
    QString notes = list->cell(row, notes_column);
    notes.replace(twenty_blanks, QStringLiteral("\r\n————————"));
    show_balloon({window.x() + 660, QCursor::pos().y()}, notes, -1, true);
}
