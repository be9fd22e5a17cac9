#include "member_totals.h"

#include "controls.h"
#include "db_connection.h"
#include "integer_value.h"
#include "statement.h"

namespace {

QString figure(qint64 value)
{
    return value == 0 ? QString() : QString::number(value);
}

} // namespace

PayTotals query_member_pay_totals(const QString& card_number, DbConnection& connection)
{
    PayTotals totals;
    if (!connection.execute(Statement("SELECT SUM(pay_money) AS pay_money_sum,SUM(pay_total) AS pay_total_sum,"
                                      "COUNT(pay_money) AS pay_count FROM paylist WHERE `pay_del` <> 1 AND user_id = ")
                                .value(card_number)))
        return totals;
    const RecordSet result = connection.store_result();
    totals.pay_money_sum = result.integer("pay_money_sum");
    totals.pay_total_sum = result.integer("pay_total_sum");
    totals.pay_count = result.integer("pay_count");
    return totals;
}

CostTotals query_member_cost_totals(const QString& card_number, DbConnection& connection)
{
    CostTotals totals;
    if (!connection.execute(Statement("SELECT SUM(cost_money) AS cost_money_sum,COUNT(cost_money) AS cost_count "
                                      "FROM costlist WHERE `cost_del` <> 1 AND user_id = ")
                                .value(card_number)))
        return totals;
    const RecordSet result = connection.store_result();
    totals.cost_money_sum = result.integer("cost_money_sum");
    totals.cost_count = result.integer("cost_count");
    return totals;
}

void write_pay_totals(ListView& list, int row, const PayTotals& totals)
{
    list.set_cell(row, 3, figure(totals.pay_count));
    list.set_cell(row, 4, figure(totals.pay_money_sum));
    list.set_cell(row, 5, figure(totals.pay_total_sum));
}

void write_cost_totals(ListView& list, int row, const CostTotals& totals)
{
    list.set_cell(row, 6, figure(totals.cost_count));
    list.set_cell(row, 7, figure(totals.cost_money_sum));
    list.set_cell(row, 8, QString::number(integer_value(list.cell(row, 5)) - integer_value(list.cell(row, 7))));
}
