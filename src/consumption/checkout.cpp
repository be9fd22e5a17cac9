#include "checkout.h"

#include "controls.h"
#include "dates.h"
#include "integer_value.h"
#include "login.h"
#include "main_window.h"
#include "member_list.h"
#include "member_totals.h"
#include "notices.h"
#include "quick_checkout.h"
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

// The card's balance on the server, read under its lock, against the charge.
BalanceCheck balance_covers(DbConnection& connection, const QString& card_number, qint64 amount)
{
    const std::optional<PayTotals> pay = query_member_pay_totals(card_number, connection);
    const std::optional<CostTotals> cost = pay ? query_member_cost_totals(card_number, connection) : std::nullopt;
    if (!pay || !cost)
        return BalanceCheck::Failed;
    return balance_of(*pay, *cost) >= amount ? BalanceCheck::Covered : BalanceCheck::Short;
}

// What follows a checkout the server stored, whether its reply came at once
// or the server told later: what was charged cannot be charged again, so a
// panel that still charges the card starts anew, also where no chosen
// member makes the recount reset it.
void checkout_booked(MainWindow& window, const QString& card_number)
{
    const bool panel_charges_card = window.编辑框_快速消费_卡号->text() == card_number;
    if (panel_charges_card)
        window.编辑框_快速消费_备注->clear();
    show_checkout_result(QStringLiteral("操作成功"));
    if (panel_charges_card)
        empty_checkout(window);
    recount_member_after_change(window, card_number);
}

// The server stored a row below the card's balance: the card's figures are
// read again, which drops a checkout its balance no longer covers.
void balance_found_short(MainWindow& window, const QString& card_number)
{
    refresh_card_totals(window, card_number);
    show_checkout_result(QStringLiteral("余额不足，不能消费"));
}

// The line broke after the checkout was sent: the server is asked whether
// it stored the row. Until it can tell, the checkout counts as failed, the
// card's balance as unknown, and the card takes no other booking.
void settle_lost_checkout(MainWindow& window, const Booking& booking, const BookingResult& lost)
{
    const auto booked = [&window, card_number = booking.card_number] { checkout_booked(window, card_number); };
    if (settle_lost_booking(window, booking, lost, booked) == ChangeOutcome::Made)
        booked();
    else
        show_checkout_result(failure_text);
}

} // namespace

void check_out(MainWindow& window)
{
    // A checkout of this card whose fate was unknown is settled first: when
    // the server stored it, this press shows so and charges nothing more.
    UnsettledChanges& unsettled = UnsettledChanges::of(window);
    unsettled.settle();
    const std::optional<qint64> amount = amount_to_charge(window);
    if (!amount)
        return;
    CostRecord record = checkout_record(window, *amount);
    if (unsettled.holds(record.user_id)) {
        show_checkout_result(failure_text);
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
        checkout_booked(window, record.user_id);
        break;
    case BookingResult::Outcome::BalanceShort:
        balance_found_short(window, record.user_id);
        break;
    case BookingResult::Outcome::NotBooked:
        show_checkout_result(failure_text);
        break;
    case BookingResult::Outcome::ReplyLost:
        settle_lost_checkout(window, cost_booking(record), result);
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
        .insert = Statement("INSERT INTO `costlist`(`cost_notes`,`cost_money`,`cost_del`,`cost_date`,`xm_id`,`xm_name`,"
                            "`xm_money`,`user_id`,`user_name`,`boss_id`,`boss_name`) VALUES (")
                      .values({record.cost_notes, record.cost_money, record.cost_del, record.cost_date, record.xm_id,
                               record.xm_name, record.xm_money, record.user_id, record.user_name, record.boss_id,
                               record.boss_name})
                      .sql(")"),
        .highest_id = Statement("SELECT COALESCE(MAX(cost_id), 0) AS id FROM costlist"),
        .own_row =
            [record](const QString& above) {
                return Statement("SELECT cost_id AS id FROM costlist WHERE cost_id > ")
                    .value(above)
                    .sql(" AND user_id = ")
                    .value(record.user_id)
                    .sql(" AND cost_date = ")
                    .value(record.cost_date)
                    .sql(" AND cost_money = ")
                    .value(record.cost_money)
                    .sql(" AND xm_name = ")
                    .value(record.xm_name)
                    .sql(" AND boss_id = ")
                    .value(record.boss_id)
                    .sql(" LIMIT 1");
            },
        .check_balance = [card_number = record.user_id, amount = integer_value(record.cost_money)](
                             DbConnection& connection) { return balance_covers(connection, card_number, amount); },
    };
}
