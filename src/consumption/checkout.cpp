#include "checkout.h"

#include "controls.h"
#include "dates.h"
#include "integer_value.h"
#include "login.h"
#include "main_window.h"
#include "member_list.h"
#include "notices.h"
#include "quick_checkout.h"
#include "record_deletions.h"
#include "shared_connection.h"
#include "statement.h"
#include "unsettled_changes.h"

#include <QCursor>

namespace {

const QString failure_text = QStringLiteral("操作失败，请检查网络及数据库");

void show_checkout_result(const QString& text)
{
    show_balloon(QCursor::pos(), text, -1);
}

// The amount the panel charges: its total, where the total box's own check
// passes it and it is above 0. A total below 0 (picks of discounts alone, a
// balance below 0 set back into it) would credit the card, and one of more
// digits than the box takes is none the operator could type: neither is
// charged, as a total of 0 is not.
std::optional<qint64> amount_to_charge(const MainWindow& window)
{
    const QString total = window.编辑框_快速消费_消费总金额->text();
    if (!is_plain_amount(total, AmountSign::NotNegative) || integer_value(total) == 0)
        return std::nullopt;
    return integer_value(total);
}

// The checkout as the panel holds it, charging the amount that was checked,
// written as a plain whole number.
CostRecord checkout_record(const MainWindow& window, qint64 amount)
{
    CostRecord record;
    record.user_id = window.编辑框_快速消费_卡号->text();
    record.user_name = window.编辑框_快速消费_姓名->text();
    record.boss_id = login_state.operator_id;
    record.boss_name = login_state.operator_name;
    record.cost_notes = window.编辑框_快速消费_备注->text();
    const QList<ItemEntry> entries = checkout_entries(window);
    if (entries.size() == 1) {
        record.xm_id = QString::number(entries.first().number);
        record.xm_name = entry_item_name(entries.first().text);
    } else {
        record.xm_name = QString::number(entries.size()) + QStringLiteral("个项目");
    }
    record.cost_money = QString::number(amount);
    record.xm_money = record.cost_money;
    record.cost_del = QStringLiteral("0");
    return record;
}

// The checkout for the operator: its card and amount.
QString checkout_description(const CostRecord& record)
{
    return QStringLiteral("卡号%1的消费%2元").arg(record.user_id, record.cost_money);
}

// The panel holds that checkout still: it charges the card that amount.
bool panel_holds(const MainWindow& window, const CostRecord& record)
{
    return window.编辑框_快速消费_卡号->text() == record.user_id
        && window.编辑框_快速消费_消费总金额->text() == record.cost_money;
}

// What was charged cannot be charged again: a panel that still holds the
// checkout starts anew, also where no chosen member makes the recount
// reset it.
void forget_charged_checkout(MainWindow& window, const CostRecord& record)
{
    if (!panel_holds(window, record))
        return;
    window.编辑框_快速消费_备注->clear();
    empty_checkout(window);
}

// What follows a checkout the server stored when its reply came.
void checkout_booked(MainWindow& window, const CostRecord& record)
{
    const bool panel_charges_card = window.编辑框_快速消费_卡号->text() == record.user_id;
    if (panel_charges_card)
        window.编辑框_快速消费_备注->clear();
    show_checkout_result(QStringLiteral("操作成功"));
    if (panel_charges_card)
        empty_checkout(window);
    recount_member_after_change(window, record.user_id);
}

// The server, asked later, told what became of a checkout whose reply was
// lost: the operator is told of that checkout; a panel that still holds it
// starts anew where it was stored, and any other is left as it is.
void checkout_told_later(MainWindow& window, const CostRecord& record, ChangeOutcome outcome)
{
    show_checkout_result(told_later_text(checkout_description(record), outcome));
    if (outcome == ChangeOutcome::Made) {
        forget_charged_checkout(window, record);
        recount_member_after_change(window, record.user_id);
    } else {
        refresh_card_totals(window, record.user_id);
    }
}

// The server's balance is below the charge: the card's figures are read
// again, which drops a checkout its balance no longer covers.
void balance_found_short(MainWindow& window, const QString& card_number)
{
    refresh_card_totals(window, card_number);
    show_checkout_result(QStringLiteral("余额不足，不能消费"));
}

// The line broke after the checkout was sent: the server is asked whether
// it stored the row. Until it can tell, the checkout is not known, the
// card's balance is unknown, and the card takes no other booking.
void settle_lost_checkout(MainWindow& window, const CostRecord& record, const LostBooking& lost)
{
    const QString description = checkout_description(record);
    const ChangeOutcome outcome =
        settle_lost_booking(window, cost_booking(record), lost, description,
                            [&window, record](ChangeOutcome told) { checkout_told_later(window, record, told); });
    switch (outcome) {
    case ChangeOutcome::Made:
        checkout_booked(window, record);
        break;
    case ChangeOutcome::NotMade:
        refresh_card_totals(window, record.user_id); // whatever else the card saw meanwhile
        show_checkout_result(failure_text);
        break;
    case ChangeOutcome::Unknown:
        show_checkout_result(unknown_outcome_text(description));
        break;
    }
}

} // namespace

// Changes whose fate the server has not told are asked about first; a press
// that settles one tells of it and books nothing, and a card whose change is
// still unknown takes no checkout.
void check_out(MainWindow& window)
{
    UnsettledChanges& unsettled = UnsettledChanges::of(window);
    if (!unsettled.settle().isEmpty())
        return;
    const std::optional<qint64> amount = amount_to_charge(window);
    if (!amount)
        return;
    CostRecord record = checkout_record(window, *amount);
    if (unsettled.holds(record.user_id)) {
        show_checkout_result(card_waits_text(unsettled.descriptions(record.user_id)));
        return;
    }

    BookingResult result;
    {
        // One hold of the shared connection from making sure of it through
        // the booking.
        SharedConnectionLock hold;
        ensure_connection();
        result = insert_cost_record(record);
    }
    switch (result.outcome) {
    case BookingResult::Outcome::Booked:
        checkout_booked(window, record);
        break;
    case BookingResult::Outcome::BalanceShort:
        balance_found_short(window, record.user_id);
        break;
    case BookingResult::Outcome::MemberDeleted:
        show_checkout_result(QStringLiteral("该会员已被删除，不能消费"));
        member_found_deleted(window, record.user_id);
        break;
    case BookingResult::Outcome::NotBooked:
        show_checkout_result(failure_text);
        break;
    case BookingResult::Outcome::ReplyLost:
        settle_lost_checkout(window, record, result.lost);
        break;
    }
}

BookingResult insert_cost_record(CostRecord& record)
{
    record.cost_date = format_date_time(current_date_time(), QStringLiteral("yyyy-MM-dd "),
                                        QStringLiteral("HH:mm:ss"));
    SharedConnectionLock hold;
    return book(shared_connection(), cost_booking(record));
}

Booking cost_booking(const CostRecord& record)
{
    return {
        .card_number = record.user_id,
        .table = BookedTable::Checkouts,
        .insert = Statement("INSERT INTO `costlist`(`cost_notes`,`cost_money`,`cost_del`,`cost_date`,`xm_id`,`xm_name`,"
                            "`xm_money`,`user_id`,`user_name`,`boss_id`,`boss_name`) VALUES (")
                      .values({record.cost_notes, record.cost_money, record.cost_del, record.cost_date, record.xm_id,
                               record.xm_name, record.xm_money, record.user_id, record.user_name, record.boss_id,
                               record.boss_name})
                      .sql(")"),
        .own_columns =
            [record](Statement& select) -> Statement& {
                return select.sql(" AND user_id = ")
                    .value(record.user_id)
                    .sql(" AND cost_date = ")
                    .value(record.cost_date)
                    .sql(" AND cost_money = ")
                    .value(record.cost_money)
                    .sql(" AND xm_name = ")
                    .value(record.xm_name)
                    .sql(" AND boss_id = ")
                    .value(record.boss_id);
            },
        .balance_change = -integer_value(record.cost_money),
    };
}
