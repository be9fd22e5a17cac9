#include "member_figures.h"

#include "integer_value.h"
#include "main_window.h"
#include "unsettled_changes.h"

#include <algorithm>
#include <atomic>

namespace {

// Counts and sums of 0 are written as empty cells.
QString figure(qint64 value)
{
    return value == 0 ? QString() : QString::number(value);
}

} // namespace

// A change the server has yet to confirm changes the card as a change made.
MemberFigures::MemberFigures(MainWindow& window)
    : QObject(&window)
    , window_(window)
{
    connect(&UnsettledChanges::of(window), &UnsettledChanges::card_unsettled, this,
            [this](const QString& card_number) { note_change(card_number); });
}

MemberFigures& MemberFigures::of(MainWindow& window)
{
    if (auto* figures = window.findChild<MemberFigures*>(QString(), Qt::FindDirectChildrenOnly))
        return *figures;
    return *new MemberFigures(window);
}

quint64 MemberFigures::start_reading()
{
    static std::atomic<quint64> last_reading{0};
    return ++last_reading;
}

quint64 MemberFigures::new_listing()
{
    cards_.clear();
    return ++listing_;
}

void MemberFigures::take_pay_totals(quint64 listing, const QString& card_number, quint64 reading,
                                    const PayTotals& totals)
{
    if (listing != listing_)
        return;
    Card& card = cards_[card_number];
    if (is_newer(card, &Card::pay_reading, reading))
        show(card_number, card, take_pay_part(card, reading, totals));
}

void MemberFigures::take_cost_totals(quint64 listing, const QString& card_number, quint64 reading,
                                     const CostTotals& totals)
{
    if (listing != listing_)
        return;
    Card& card = cards_[card_number];
    if (is_newer(card, &Card::cost_reading, reading))
        show(card_number, card, take_cost_part(card, reading, totals));
}

void MemberFigures::take_card_totals(quint64 listing, const QString& card_number, quint64 reading,
                                     const CardTotals& totals)
{
    if (listing == listing_)
        take_member_totals(card_number, reading, totals);
}

void MemberFigures::take_member_totals(const QString& card_number, quint64 reading, const CardTotals& totals)
{
    Card& card = cards_[card_number];
    QList<Cell> cells;
    if (is_newer(card, &Card::pay_reading, reading))
        cells += take_pay_part(card, reading, totals.pay);
    if (is_newer(card, &Card::cost_reading, reading))
        cells += take_cost_part(card, reading, totals.cost);
    show(card_number, card, std::move(cells));
}

void MemberFigures::note_change(const QString& card_number)
{
    Card& card = cards_[card_number];
    card.changed = start_reading();
    show(card_number, card, {});
}

bool MemberFigures::knows_balance(const QString& card_number) const
{
    const auto card = cards_.constFind(card_number);
    return card != cards_.cend() && balance_known(card_number, *card);
}

bool MemberFigures::is_newer(const Card& card, quint64 Card::*shown, quint64 reading)
{
    return reading > std::max(card.*shown, card.changed);
}

// Columns 3 to 5 of the card's rows.
QList<MemberFigures::Cell> MemberFigures::take_pay_part(Card& card, quint64 reading, const PayTotals& totals)
{
    card.pay_reading = reading;
    card.pay_total_sum = totals.pay_total_sum;
    return {{3, figure(totals.pay_count)}, {4, figure(totals.pay_money_sum)}, {5, figure(totals.pay_total_sum)}};
}

// Columns 6 and 7 of the card's rows.
QList<MemberFigures::Cell> MemberFigures::take_cost_part(Card& card, quint64 reading, const CostTotals& totals)
{
    card.cost_reading = reading;
    card.cost_money_sum = totals.cost_money_sum;
    return {{6, figure(totals.cost_count)}, {7, figure(totals.cost_money_sum)}};
}

bool MemberFigures::balance_known(const QString& card_number, const Card& card) const
{
    return card.pay_reading == card.cost_reading && card.pay_reading > card.changed
        && !UnsettledChanges::of(window_).holds(card_number);
}

// The cells and the balance (column 5 less column 7 as the rows show them,
// or blank) go into the first row with the card number of each list: into
// the visible one, whose columns 3 to 8 the twin's row then shares. The
// panel that charges the card is given a balance it did not know yet, and
// loses one that a change has made unknown; a balance that is only not read
// yet for a new listing leaves the panel as it is.
void MemberFigures::show(const QString& card_number, const Card& card, QList<Cell> cells)
{
    const bool known = balance_known(card_number, card);
    const QString balance = known ? QString::number(saturating_difference(card.pay_total_sum, card.cost_money_sum))
                                  : QString();
    cells.append({8, balance});

    ListView& members = *window_.超级列表框_会员管理_会员列表;
    ListView& twin = *window_.超级列表框_会员管理_会员列表备用;
    const int row = members.first_row_with(0, card_number);
    const int twin_row = twin.first_row_with(0, card_number);
    if (row >= 0 || twin_row >= 0) {
        ListView& target = row >= 0 ? members : twin;
        for (const auto& [column, text] : std::as_const(cells))
            target.set_cell(row >= 0 ? row : twin_row, column, text);
        if (row >= 0 && twin_row >= 0)
            twin.copy_cells(twin_row, members, row, 3, 8);
    }

    if ((known || card.changed > 0) && window_.编辑框_快速消费_卡号->text() == card_number
        && window_.show_checkout_balance)
        window_.show_checkout_balance(balance);
}
