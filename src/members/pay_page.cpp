#include "pay_page.h"

#include "record_deletions.h"
#include "records.h"

namespace {

QStringList take_pay_cells(PayRecord& pay)
{
    return list_row(std::move(pay.pay_id), std::move(pay.user_id), std::move(pay.user_name), std::move(pay.pay_time),
                    std::move(pay.pay_money), std::move(pay.pay_give), std::move(pay.pay_total),
                    std::move(pay.pay_method), std::move(pay.pay_notes), operator_cell(pay.boss_id, pay.boss_name));
}

void add_pay_amounts(const PayRecord& pay, RecordSums& sums)
{
    add_amount(sums[0], pay.pay_money);
    add_amount(sums[1], pay.pay_give);
    add_amount(sums[2], pay.pay_total);
}

const RecordColumns<PayRecord> pay_columns{read_pay_row, take_pay_cells, add_pay_amounts};

QString pay_summary(qsizetype count, const RecordSums& sums)
{
    return QStringLiteral("当前统计：总计充值%1次，实际付款%2元，赠送%3元，合计总额%4元")
        .arg(count)
        .arg(sums[0])
        .arg(sums[1])
        .arg(sums[2]);
}

Statement live_pays()
{
    return Statement("SELECT * FROM ").table("paylist").sql(" WHERE `pay_del` <> 1");
}

} // namespace

const RecordPageKind pay_page{
    .page_number = 1,
    .controls = &MainWindow::充值管理,
    .live_rows = live_pays,
    .time_column = [](Statement& statement) -> Statement& { return statement.sql("`pay_time`"); },
    .newest_first = [](Statement& statement) -> Statement& { return statement.sql(" ORDER BY `pay_id` DESC"); },
    .summary = pay_summary,
    .fill = [](MainWindow& window, const RecordPageKind& kind, ListView& list, const RecordFilter& filter) {
        fill_record_list(window, kind, pay_columns, list, filter);
    },
    .key_pressed = delete_selected_pay_record,
};
