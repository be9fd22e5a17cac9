#include "card_totals.h"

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

// The amounts paid and charged are stored as typed, as texts. The server
// would sum texts as floating-point numbers, which lose whole yuan beyond
// 2^53 and come back in exponent form from 10^15 on; summed as exact
// decimals they come back as plain whole numbers (with their decimal part
// after the point, which the integer value ignores).
Statement& pay_sums_of(Statement& statement, const QString& card_number)
{
    return statement
        .sql("SELECT SUM(CAST(pay_money AS DECIMAL(65,30))) AS pay_money_sum,"
             "SUM(CAST(pay_total AS DECIMAL(65,30))) AS pay_total_sum,"
             "COUNT(pay_money) AS pay_count FROM paylist WHERE `pay_del` <> 1 AND user_id = ")
        .value(card_number);
}

Statement& cost_sums_of(Statement& statement, const QString& card_number)
{
    return statement
        .sql("SELECT SUM(CAST(cost_money AS DECIMAL(65,30))) AS cost_money_sum,COUNT(cost_money) AS cost_count "
             "FROM costlist WHERE `cost_del` <> 1 AND user_id = ")
        .value(card_number);
}

PayTotals pay_totals_of(const RecordSet& result)
{
    return {result.integer("pay_count"), result.integer("pay_money_sum"), result.integer("pay_total_sum")};
}

CostTotals cost_totals_of(const RecordSet& result)
{
    return {result.integer("cost_count"), result.integer("cost_money_sum")};
}

} // namespace

qint64 balance_of(const PayTotals& pay, const CostTotals& cost)
{
    return saturating_difference(pay.pay_total_sum, cost.cost_money_sum);
}

std::optional<PayTotals> query_member_pay_totals(const QString& card_number, DbConnection& connection)
{
    Statement statement("");
    const std::optional<RecordSet> result = result_of(connection, pay_sums_of(statement, card_number));
    if (!result)
        return std::nullopt;
    return pay_totals_of(*result);
}

std::optional<CostTotals> query_member_cost_totals(const QString& card_number, DbConnection& connection)
{
    Statement statement("");
    const std::optional<RecordSet> result = result_of(connection, cost_sums_of(statement, card_number));
    if (!result)
        return std::nullopt;
    return cost_totals_of(*result);
}

std::optional<CardTotals> query_card_totals(const QString& card_number, DbConnection& connection)
{
    Statement statement("SELECT * FROM (");
    pay_sums_of(statement, card_number).sql(") AS pay_part, (");
    cost_sums_of(statement, card_number).sql(") AS cost_part");
    const std::optional<RecordSet> result = result_of(connection, statement);
    if (!result)
        return std::nullopt;
    return CardTotals{pay_totals_of(*result), cost_totals_of(*result)};
}

Statement& select_tables_keeping_transactions(Statement& statement, std::initializer_list<QString> tables)
{
    return statement
        .sql("(SELECT COUNT(*) FROM information_schema.TABLES AS t "
             "JOIN information_schema.ENGINES AS e ON e.ENGINE = t.ENGINE "
             "WHERE t.TABLE_SCHEMA = DATABASE() AND e.TRANSACTIONS = 'YES' AND t.TABLE_NAME IN (")
        .values(tables)
        .sql(")) AS transactional");
}

// A snapshot's moment holds only under repeatable reads, whatever the
// server's default isolation: under read committed every statement would
// see a moment of its own.
TotalsReading::TotalsReading(DbConnection& connection)
    : connection_(connection)
{
    Statement tables("SELECT ");
    if (!connection_.execute(select_tables_keeping_transactions(tables, {"paylist", "costlist"})))
        return;
    if (connection_.store_result().integer("transactional") != 2)
        return;
    one_moment_ = connection_.execute(Statement("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"))
               && connection_.execute(Statement("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY"));
}

TotalsReading::~TotalsReading()
{
    if (one_moment_ && connection_.is_open() && !connection_.is_lost())
        connection_.execute(Statement("COMMIT"));
}
