/*
 * Describes the top-up page to the shared record-page steps: which paylist rows are live, how a
 * fetched record becomes list cells, which amounts are summed and how the summary line reads them.
 * pay_page gathers these with the page's routines and its Delete-key handler. Each exported
 * function only runs one record-page step on pay_page, so the page's behaviour is set by that one
 * table. pay_columns ties the reading, cell-taking and summing of a row together for
 * fill_record_list.
 */
#include "pay_page.h"

#include "record_deletions.h"
#include "records.h"

namespace {

// Moves the record's texts into the cells instead of copying them, so those fields of pay are left
// moved-from. The operator cell is built from boss_id and boss_name, which are not moved. The
// order of the cells matters: record_deletion reads the record key from column 0, the card number
// from column 1 and the member's name from column 2.
QStringList take_pay_cells(PayRecord& pay)
{
    return list_row(std::move(pay.pay_id), std::move(pay.user_id), std::move(pay.user_name), std::move(pay.pay_time),
                    std::move(pay.pay_money), std::move(pay.pay_give), std::move(pay.pay_total),
                    std::move(pay.pay_method), std::move(pay.pay_notes), operator_cell(pay.boss_id, pay.boss_name));
}

// The slots line up with pay_summary: slot 0 takes the amount paid, slot 1 the amount given and
// slot 2 the total credited.
void add_pay_amounts(const PayRecord& pay, RecordSums& sums)
{
    add_amount(sums[0], pay.pay_money);
    add_amount(sums[1], pay.pay_give);
    add_amount(sums[2], pay.pay_total);
}

const RecordColumns<PayRecord> pay_columns{read_pay_row, take_pay_cells, add_pay_amounts};

// For example, 3 top-ups with sums 300, 30 and 330 read 总计充值3次，实际付款300元，赠送30元，合计总额330元.
QString pay_summary(qsizetype count, const RecordSums& sums)
{
    return QStringLiteral("当前统计：总计充值%1次，实际付款%2元，赠送%3元，合计总额%4元")
        .arg(count)
        .arg(sums[0])
        .arg(sums[1])
        .arg(sums[2]);
}

// Only rows whose pay_del is not 1 count as live, so a top-up marked deleted drops out of the list
// and out of the sums.
Statement live_pays()
{
    return Statement("SELECT * FROM ").table("paylist").sql(" WHERE `pay_del` <> 1");
}

} // namespace

// Both date edits only rerun the query, so a changed start or end date takes effect at once. The
// same rerun_pay_query is what pay_deletion runs after it marks a top-up deleted.
const RecordPageKind pay_page{
    .page_number = 1,
    .controls = &MainWindow::充值管理,
    .live_rows = live_pays,
    .time_column = [](Statement& statement) -> Statement& { return statement.sql("`pay_time`"); },
    .newest_first = [](Statement& statement) -> Statement& { return statement.sql(" ORDER BY `pay_id` DESC"); },
    .summary = pay_summary,
    .routines = {
        .open_page = open_pay_page,
        .list_for_all_members = list_pays_for_all_members,
        .list_for_current_member = list_pays_for_current_member,
        .fill_list = fill_pay_list,
        .rerun_query = rerun_pay_query,
        .toggle_date_filter = toggle_pay_date_filter,
        .apply_start_date = apply_pay_start_date,
        .apply_end_date = apply_pay_end_date,
        .date_shortcuts = {set_pay_range_today, set_pay_range_yesterday, set_pay_range_last_seven_days,
                           set_pay_range_last_thirty_days, set_pay_range_this_month, set_pay_range_last_month},
    },
    .key_pressed = delete_selected_pay_record,
};

void install_pay_page(MainWindow& window) { install_record_page(window, pay_page); }
void open_pay_page(MainWindow& window) { open_record_page(window, pay_page); }
void list_pays_for_all_members(MainWindow& window) { list_records_for_all_members(window, pay_page); }
void list_pays_for_current_member(MainWindow& window) { list_records_for_current_member(window, pay_page); }
// The list arrives as a pointer but is dereferenced unchecked, so it must not be null.
void fill_pay_list(MainWindow& window, ListView* list, const QString& card_number, bool range_in_use,
                   const QString& start, const QString& end)
{
    fill_record_list(window, pay_page, pay_columns, *list, {card_number, range_in_use, start, end});
}
void rerun_pay_query(MainWindow& window) { rerun_record_query(window, pay_page); }
void toggle_pay_date_filter(MainWindow& window) { toggle_record_date_filter(window, pay_page); }
void apply_pay_start_date(MainWindow& window) { rerun_pay_query(window); }
void apply_pay_end_date(MainWindow& window) { rerun_pay_query(window); }
void set_pay_range_today(MainWindow& window) { set_record_range(window, pay_page, DateShortcut::Today); }
void set_pay_range_yesterday(MainWindow& window) { set_record_range(window, pay_page, DateShortcut::Yesterday); }
void set_pay_range_last_seven_days(MainWindow& window)
{
    set_record_range(window, pay_page, DateShortcut::LastSevenDays);
}
void set_pay_range_last_thirty_days(MainWindow& window)
{
    set_record_range(window, pay_page, DateShortcut::LastThirtyDays);
}
void set_pay_range_this_month(MainWindow& window) { set_record_range(window, pay_page, DateShortcut::ThisMonth); }
void set_pay_range_last_month(MainWindow& window) { set_record_range(window, pay_page, DateShortcut::LastMonth); }
