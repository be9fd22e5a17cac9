#pragma once

#include <QString>

class DbConnection;
class ListView;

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
// close; all figures 0 when the statement fails.
PayTotals query_member_pay_totals(const QString& card_number, DbConnection& connection);
CostTotals query_member_cost_totals(const QString& card_number, DbConnection& connection);

// The card balance: the top-up total less the consumption.
qint64 balance_of(const PayTotals& pay, const CostTotals& cost);

// Columns 3 to 5, or 6 to 8 with the balance, of a member-list row. Counts
// and sums of 0 are written as empty cells; the balance always, as column 5
// minus column 7.
void write_pay_totals(ListView& list, int row, const PayTotals& totals);
void write_cost_totals(ListView& list, int row, const CostTotals& totals);
