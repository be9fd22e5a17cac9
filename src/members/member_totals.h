#pragma once

#include <QString>

#include <optional>

class DbConnection;

// What a member topped up and consumed, from the live rows.
struct PayTotals {
    qint64 pay_count = 0;
    qint64 pay_money_sum = 0;
    qint64 pay_total_sum = 0;
};

struct CostTotals {
    qint64 cost_count = 0;
    qint64 cost_money_sum = 0;
};

// One statement each on the given connection, which they neither open nor
// close. A statement that fails reads nothing: its figures are unknown, not
// 0 (a member without live rows reads as 0).
std::optional<PayTotals> query_member_pay_totals(const QString& card_number, DbConnection& connection);
std::optional<CostTotals> query_member_cost_totals(const QString& card_number, DbConnection& connection);

// The card balance: the top-up total less the consumption.
qint64 balance_of(const PayTotals& pay, const CostTotals& cost);
