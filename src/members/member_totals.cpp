#include "member_totals.h"

#include "db_connection.h"
#include "integer_value.h"
#include "statement.h"

namespace {

// The first row of a statement's result; none when the statement failed or
// its result could not be read whole.
std::optional<RecordSet> result_of(DbConnection& connection, const Statement& statement)
{
    if (!connection.execute(statement))
        return std::nullopt;
    RecordSet result = connection.store_result();
    if (!result.is_held())
        return std::nullopt;
    return result;
}

} // namespace

// The amounts paid and charged are stored as typed, as texts. The server
// would sum texts as floating-point numbers, which lose whole yuan beyond
// 2^53 and come back in exponent form from 10^15 on; summed as exact
// decimals they come back as plain whole numbers (with their decimal part
// after the point, which the integer value ignores).

std::optional<PayTotals> query_member_pay_totals(const QString& card_number, DbConnection& connection)
{
    const std::optional<RecordSet> result = result_of(
        connection, Statement("SELECT SUM(CAST(pay_money AS DECIMAL(65,30))) AS pay_money_sum,"
                              "SUM(CAST(pay_total AS DECIMAL(65,30))) AS pay_total_sum,"
                              "COUNT(pay_money) AS pay_count FROM paylist WHERE `pay_del` <> 1 AND user_id = ")
                        .value(card_number));
    if (!result)
        return std::nullopt;
    return PayTotals{result->integer("pay_count"), result->integer("pay_money_sum"), result->integer("pay_total_sum")};
}

std::optional<CostTotals> query_member_cost_totals(const QString& card_number, DbConnection& connection)
{
    const std::optional<RecordSet> result = result_of(
        connection, Statement("SELECT SUM(CAST(cost_money AS DECIMAL(65,30))) AS cost_money_sum,COUNT(cost_money) AS cost_count "
                              "FROM costlist WHERE `cost_del` <> 1 AND user_id = ")
                        .value(card_number));
    if (!result)
        return std::nullopt;
    return CostTotals{result->integer("cost_count"), result->integer("cost_money_sum")};
}

qint64 balance_of(const PayTotals& pay, const CostTotals& cost)
{
    return saturating_difference(pay.pay_total_sum, cost.cost_money_sum);
}
