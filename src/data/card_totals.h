#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

class DbConnection;
class Statement;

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

// Both, as the server found them at one moment.
struct CardTotals {
    PayTotals pay;
    CostTotals cost;
};

// The card balance: the top-up total less the consumption.
qint64 balance_of(const PayTotals& pay, const CostTotals& cost);

// One statement each on the given connection, which they neither open nor
// close. A statement that fails reads nothing: its figures are unknown, not
// 0 (a member without live rows reads as 0). Two of them read the card at
// two moments, unless a TotalsReading holds them to one.
std::optional<PayTotals> query_member_pay_totals(const QString& card_number, DbConnection& connection);
std::optional<CostTotals> query_member_cost_totals(const QString& card_number, DbConnection& connection);

// Both parts in one statement, which the server reads at one moment on
// tables of any engine (it locks a MyISAM statement's tables together).
std::optional<CardTotals> query_card_totals(const QString& card_number, DbConnection& connection);

// Appends "(...) AS transactional" to a select list: how many of the named
// tables of the connection's schema keep transactions (InnoDB does, MyISAM
// does not).
Statement& select_tables_keeping_transactions(Statement& statement, std::initializer_list<QString> tables);

// A reading of many cards' figures on one connection, statement after
// statement. Where both tables keep transactions, every statement of the
// reading sees the rows as they stood when it began (a consistent
// snapshot, read only), so a card's top-ups and consumption read by two
// statements, seconds apart, are of one moment. Where a table keeps none
// (MyISAM), no statement sees another's moment: the reader reads a card's
// parts together with query_card_totals where it needs them of one moment.
class TotalsReading {
public:
    explicit TotalsReading(DbConnection& connection);
    ~TotalsReading(); // ends the snapshot
    TotalsReading(const TotalsReading&) = delete;
    TotalsReading& operator=(const TotalsReading&) = delete;

    bool of_one_moment() const { return one_moment_; }

private:
    DbConnection& connection_;
    bool one_moment_ = false;
};
