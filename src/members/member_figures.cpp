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

MemberFigures::MemberFigures(MainWindow& window)
    : QObject(&window)
    , window_(window)
{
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
    if (reading <= std::max(card.pay_reading, card.changed))
        return;
    write_pay_totals(card_number, card, reading, totals);
    write_balance(card_number, card);
}

void MemberFigures::take_cost_totals(quint64 listing, const QString& card_number, quint64 reading,
                                     const CostTotals& totals)
{
    if (listing != listing_)
        return;
    Card& card = cards_[card_number];
    if (reading <= std::max(card.cost_reading, card.changed))
        return;
    write_cost_totals(card_number, card, reading, totals);
    write_balance(card_number, card);
}

void MemberFigures::take_member_totals(const QString& card_number, quint64 reading, const PayTotals& pay,
                                       const CostTotals& cost)
{
    Card& card = cards_[card_number];
    if (reading > std::max(card.pay_reading, card.changed))
        write_pay_totals(card_number, card, reading, pay);
    if (reading > std::max(card.cost_reading, card.changed))
        write_cost_totals(card_number, card, reading, cost);
    write_balance(card_number, card);
}

void MemberFigures::note_change(const QString& card_number)
{
    Card& card = cards_[card_number];
    card.changed = start_reading();
    write_balance(card_number, card);
}

bool MemberFigures::knows_balance(const QString& card_number) const
{
    const auto card = cards_.constFind(card_number);
    return card != cards_.cend() && balance_known(card_number, *card);
}

bool MemberFigures::balance_known(const QString& card_number, const Card& card) const
{
    return card.pay_reading > card.changed && card.cost_reading > card.changed
        && !UnsettledChanges::of(window_).holds(card_number);
}

void MemberFigures::write_pay_totals(const QString& card_number, Card& card, quint64 reading, const PayTotals& totals)
{
    card.pay_reading = reading;
    card.pay_total_sum = totals.pay_total_sum;
    write_cells(card_number, 3,
                {figure(totals.pay_count), figure(totals.pay_money_sum), figure(totals.pay_total_sum)});
}

void MemberFigures::write_cost_totals(const QString& card_number, Card& card, quint64 reading,
                                      const CostTotals& totals)
{
    card.cost_reading = reading;
    card.cost_money_sum = totals.cost_money_sum;
    write_cells(card_number, 6, {figure(totals.cost_count), figure(totals.cost_money_sum)});
}

// The balance, column 5 less column 7 as the rows show them, or blank. The
// panel that charges the card is given a balance it did not know yet, and
// loses one that a change has made unknown; a balance that is only not read
// yet for a new listing leaves the panel as it is.
void MemberFigures::write_balance(const QString& card_number, const Card& card)
{
    const bool known = balance_known(card_number, card);
    const QString balance = known ? QString::number(saturating_difference(card.pay_total_sum, card.cost_money_sum))
                                  : QString();
    write_cells(card_number, 8, {balance});
    if ((known || card.changed > 0) && window_.编辑框_快速消费_卡号->text() == card_number
        && window_.show_checkout_balance)
        window_.show_checkout_balance(balance);
}

// Into the first row with the card number of each list; the twin's row then
// shares the texts of the visible one.
void MemberFigures::write_cells(const QString& card_number, int first_column, const QStringList& texts)
{
    ListView& members = *window_.超级列表框_会员管理_会员列表;
    ListView& twin = *window_.超级列表框_会员管理_会员列表备用;
    const int last_column = first_column + int(texts.size()) - 1;
    const int row = members.first_row_with(0, card_number);
    const int twin_row = twin.first_row_with(0, card_number);
    ListView& target = row >= 0 ? members : twin;
    const int target_row = row >= 0 ? row : twin_row;
    if (target_row < 0)
        return;
    for (int column = first_column; column <= last_column; ++column)
        target.set_cell(target_row, column, texts[column - first_column]);
    if (row >= 0 && twin_row >= 0)
        twin.copy_cells(twin_row, members, row, first_column, last_column);
}
