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

// The result of one statement; none when it failed, so that every figure
// read from it is 0, as is an empty sum.
RecordSet result_of(DbConnection& connection, const Statement& statement)
{
    return connection.execute(statement) ? connection.store_result() : RecordSet();
}

} // namespace

// The amounts paid and charged are stored as typed, as texts. The server
// would sum texts as floating-point numbers, which lose whole yuan beyond
// 2^53 and come back in exponent form from 10^15 on; summed as exact
// decimals they come back as plain whole numbers (with their decimal part
// after the point, which the integer value ignores).

PayTotals query_member_pay_totals(const QString& card_number, DbConnection& connection)
{
    const RecordSet result = result_of(
        connection, Statement("SELECT SUM(CAST(pay_money AS DECIMAL(65,30))) AS pay_money_sum,"
                              "SUM(CAST(pay_total AS DECIMAL(65,30))) AS pay_total_sum,"
                              "COUNT(pay_money) AS pay_count FROM paylist WHERE `pay_del` <> 1 AND user_id = ")
                        .value(card_number));
    return {result.integer("pay_count"), result.integer("pay_money_sum"), result.integer("pay_total_sum")};
}

CostTotals query_member_cost_totals(const QString& card_number, DbConnection& connection)
{
    const RecordSet result = result_of(
        connection, Statement("SELECT SUM(CAST(cost_money AS DECIMAL(65,30))) AS cost_money_sum,COUNT(cost_money) AS cost_count "
                              "FROM costlist WHERE `cost_del` <> 1 AND user_id = ")
                        .value(card_number));
    return {result.integer("cost_count"), result.integer("cost_money_sum")};
}

qint64 balance_of(const PayTotals& pay, const CostTotals& cost)
{
    return saturating_difference(pay.pay_total_sum, cost.cost_money_sum);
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
    list.set_cell(row, 8,
                  QString::number(saturating_difference(integer_value(list.cell(row, 5)), integer_value(list.cell(row, 7)))));
}
