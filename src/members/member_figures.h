#pragma once

#include "card_totals.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <utility>

class MainWindow;

// The figures of the member lists (columns 3 to 8, MemberTotals) and the
// balance that the quick-checkout panel guards, kept to what the server
// says. Every reading of a member's totals takes a number before its
// statements run, so a later reading has a higher number; the readings of
// one moment (one statement, or a snapshot) share theirs. For each card
// this keeps which readings the shown figures come from, and when the
// program last changed the card's balance (or may have, where the server's
// reply was lost): a reading older than what a card shows, or than the
// change, is not written; a reading that failed never reaches here. The
// balance is written only where the top-ups and the consumption shown come
// from one reading, of one moment, made since the last change, and the card
// has no change the server has yet to confirm; otherwise it is unknown and
// shown blank, which the panel guards as 0.
//
// A card's figures go into its row of both lists, the visible one and the
// twin (the first row with its card number in each), so that a search shows
// what has arrived whenever it is typed. Each load of the member lists starts
// a new listing: the totals worker started for one listing writes into that
// listing only. Lives on the window thread, one per window.
class MemberFigures : public QObject {
    Q_OBJECT

public:
    // The window's own, made the first time it is asked for.
    static MemberFigures& of(MainWindow& window);

    // The number of a reading about to start; any thread.
    static quint64 start_reading();

    // The lists were loaded anew: the listing's number, which the totals
    // worker of the load carries with its results.
    quint64 new_listing();
    quint64 listing() const { return listing_; }

    // The totals worker's readings of the card for that listing.
    void take_pay_totals(quint64 listing, const QString& card_number, quint64 reading, const PayTotals& totals);
    void take_cost_totals(quint64 listing, const QString& card_number, quint64 reading, const CostTotals& totals);
    // The worker's reading of both parts of the card at one moment.
    void take_card_totals(quint64 listing, const QString& card_number, quint64 reading, const CardTotals& totals);
    // A recount: both parts of the card, read at one moment.
    void take_member_totals(const QString& card_number, quint64 reading, const CardTotals& totals);

    // The program has just changed the card's balance, or sent a change
    // whose outcome is not known: what was read of the card before counts
    // no longer, and its balance is unknown until a complete reading comes.
    void note_change(const QString& card_number);

    // Whether the card's balance is known: its rows and the panel show it.
    bool knows_balance(const QString& card_number) const;

private:
    struct Card {
        quint64 pay_reading = 0;  // the reading the shown top-ups come from; 0: none
        quint64 cost_reading = 0; // the same for the consumption
        quint64 changed = 0;      // the reading number taken at the last change
        qint64 pay_total_sum = 0;
        qint64 cost_money_sum = 0;
    };
    // A cell of a member row: its column and text.
    using Cell = std::pair<int, QString>;

    explicit MemberFigures(MainWindow& window);

    // Whether a reading is newer than the change and than the shown part it
    // would replace (pay_reading or cost_reading).
    static bool is_newer(const Card& card, quint64 Card::*shown, quint64 reading);
    static QList<Cell> take_pay_part(Card& card, quint64 reading, const PayTotals& totals);
    static QList<Cell> take_cost_part(Card& card, quint64 reading, const CostTotals& totals);
    bool balance_known(const QString& card_number, const Card& card) const;
    void show(const QString& card_number, const Card& card, QList<Cell> cells);

    MainWindow& window_;
    quint64 listing_ = 0;
    QHash<QString, Card> cards_;
};
