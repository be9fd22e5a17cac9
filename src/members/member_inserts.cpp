#include "member_inserts.h"

#include "dates.h"
#include "dialogs.h"
#include "integer_value.h"
#include "login.h"
#include "main_window.h"
#include "member_list.h"
#include "member_panel.h"
#include "notices.h"
#include "record_deletions.h"
#include "shared_connection.h"
#include "statement.h"
#include "unsettled_changes.h"

#include <QThread>

namespace {

const QString card_empty_text = QStringLiteral("用户卡号为空，无能新建");
const QString name_and_phone_empty_text = QStringLiteral("会员姓名和手机号不能同时为空，请重新输入");
const QString card_taken_text = QStringLiteral("这个卡号系统中已经存在，请重新输入");
const QString top_up_failed_text = QStringLiteral("充值错误\r\n\r\n请你检查网络或者数据库连接，如有疑问联系开发者");
// A top-up of a negative total that would take the card's balance below 0.
const QString refund_refused_text = QStringLiteral("余额不足，不能退款");
const QString friendly_title = QStringLiteral("温馨提示");
const QString error_title = QStringLiteral("错误提示");

MemberRecord member_from_panel(const MainWindow& window)
{
    MemberRecord record;
    record.user_id = window.编辑框_新增会员_卡号->text();
    record.user_del = QStringLiteral("0");
    record.user_name = window.编辑框_新增会员_姓名->text();
    record.user_tel = window.编辑框_新增会员_手机号->text();
    return record;
}

// The amounts are stored as the numbers the program reckoned with, written
// as plain whole numbers; a bonus left empty stays empty.
PayRecord top_up_from_panel(const MainWindow& window)
{
    PayRecord record;
    record.pay_time = format_date_time(current_date_time(), QStringLiteral("yyyy-MM-dd "),
                                       QStringLiteral("hh:mm:ss"), true);
    const QString bonus = window.编辑框_新增会员_充值赠送->text();
    const qint64 money = integer_value(window.编辑框_新增会员_充值金额->text());
    const qint64 give = integer_value(bonus);
    record.pay_money = QString::number(money);
    record.pay_give = bonus.isEmpty() ? QString() : QString::number(give);
    record.pay_total = QString::number(saturating_sum(money, give));
    record.user_id = window.编辑框_新增会员_卡号->text();
    record.user_name = window.编辑框_新增会员_姓名->text();
    record.boss_id = login_state.operator_id;
    record.boss_name = login_state.operator_name;
    return record;
}

// How the two new-member flows tell the operator that a check refused.
enum class Refusal { Notice, MessageBox };

void refuse(Refusal refusal, const QString& text, const QString& title)
{
    if (refusal == Refusal::Notice)
        show_notice(text);
    else
        show_message_box(text, title, MessageButtons::Ok, MessageIcon::Error);
}

// The checks both new-member flows make before the insert; false when one
// refused, with the operator told and the focus where the fault is.
bool member_passes_checks(MainWindow& window, const MemberRecord& member, Refusal refusal)
{
    if (member.user_id.isEmpty()) {
        refuse(refusal, card_empty_text, friendly_title);
        window.编辑框_新增会员_卡号->setFocus();
        return false;
    }
    if (member.user_name.isEmpty() && member.user_tel.isEmpty()) {
        refuse(refusal, name_and_phone_empty_text, friendly_title);
        window.编辑框_新增会员_姓名->setFocus();
        window.编辑框_新增会员_手机号->setFocus();
        return false;
    }
    if (card_number_taken(member.user_id)) {
        refuse(refusal, card_taken_text, refusal == Refusal::Notice ? friendly_title : error_title);
        window.编辑框_新增会员_卡号->setFocus();
        return false;
    }
    return true;
}

// The question after an accepted member: OK readies the panel for the
// next member; Cancel (false) hides it.
bool continue_adding_members(MainWindow& window)
{
    if (show_message_box(QStringLiteral("操作成功，是否继续新增会员"), friendly_title, MessageButtons::OkCancel)
        == Answer::Ok) {
        fill_next_card_number(window);
        window.编辑框_新增会员_姓名->setFocus();
        return true;
    }
    window.外形框_新增会员->hide();
    return false;
}

void empty_top_up_boxes(MainWindow& window)
{
    window.编辑框_新增会员_充值金额->clear();
    window.编辑框_新增会员_充值赠送->clear();
    window.标签_充值信息提示->clear();
}

void empty_name_and_phone(MainWindow& window)
{
    window.编辑框_新增会员_姓名->clear();
    window.编辑框_新增会员_手机号->clear();
}

// The panel tops up the card now.
bool panel_tops_up(const MainWindow& window, const QString& card_number)
{
    return !window.编辑框_新增会员_姓名->isEnabled() && window.编辑框_新增会员_卡号->text() == card_number;
}

// The top-up for the operator: its card and amounts.
QString top_up_description(const PayRecord& top_up)
{
    QString description = QStringLiteral("卡号%1的充值%2元").arg(top_up.user_id, top_up.pay_money);
    if (integer_value(top_up.pay_give) != 0)
        description += QStringLiteral("（赠送%1元）").arg(top_up.pay_give);
    return description;
}

// The panel holds that top-up still: the card, the amount and the bonus.
bool panel_holds(const MainWindow& window, const PayRecord& top_up)
{
    const PayRecord held = top_up_from_panel(window);
    return panel_tops_up(window, top_up.user_id) && held.pay_money == top_up.pay_money
        && held.pay_give == top_up.pay_give;
}

// What follows a top-up of a listed member that the server stored when its
// reply came.
void top_up_booked(MainWindow& window, const QString& card_number)
{
    show_notice(QStringLiteral("充值成功"));
    if (panel_tops_up(window, card_number)) {
        empty_top_up_boxes(window);
        window.外形框_新增会员->hide();
    }
    recount_member_after_change(window, card_number);
}

// The server, asked later, told what became of a top-up whose reply was
// lost: the operator is told of that top-up; a panel that still holds it
// empties and closes where it was stored, and any other is left as the
// operator left it.
void top_up_told_later(MainWindow& window, const PayRecord& top_up, ChangeOutcome outcome)
{
    show_notice(told_later_text(top_up_description(top_up), outcome));
    if (outcome == ChangeOutcome::NotMade) {
        refresh_card_totals(window, top_up.user_id);
        return;
    }
    if (panel_holds(window, top_up)) {
        empty_top_up_boxes(window);
        window.外形框_新增会员->hide();
    }
    recount_member_after_change(window, top_up.user_id);
}

// How a top-up went, as far as the server can tell now.
enum class TopUpOutcome { Stored, NotStored, Unknown, BalanceShort, MemberDeleted };

// Books the top-up on the shared connection, which the caller holds and has
// made sure of. Where the line broke after it was sent, the server is asked
// whether it stored the row; where it cannot tell yet, the top-up waits
// among the window's unsettled changes, the card's balance is unknown and
// the card takes no other booking until the server tells.
TopUpOutcome book_top_up(MainWindow& window, PayRecord& top_up)
{
    const BookingResult result = insert_pay_record(top_up);
    switch (result.outcome) {
    case BookingResult::Outcome::Booked:
        return TopUpOutcome::Stored;
    case BookingResult::Outcome::NotBooked:
        return TopUpOutcome::NotStored;
    case BookingResult::Outcome::BalanceShort:
        return TopUpOutcome::BalanceShort;
    case BookingResult::Outcome::MemberDeleted:
        return TopUpOutcome::MemberDeleted;
    case BookingResult::Outcome::ReplyLost:
        break;
    }
    const auto when_told = [&window, top_up](ChangeOutcome told) { top_up_told_later(window, top_up, told); };
    switch (settle_lost_booking(window, pay_booking(top_up), result.lost, top_up_description(top_up), when_told)) {
    case ChangeOutcome::Made:
        return TopUpOutcome::Stored;
    case ChangeOutcome::NotMade:
        // Whatever else the card saw meanwhile is shown.
        refresh_card_totals(window, top_up.user_id);
        return TopUpOutcome::NotStored;
    case ChangeOutcome::Unknown:
        break;
    }
    return TopUpOutcome::Unknown;
}

// The member in the panel, checked and inserted; true when the server
// accepted it, and then the lists are to be refreshed when the panel closes.
// The caller holds the shared connection from before this call through its
// last statement on it.
bool insert_member_from_panel(MainWindow& window, Refusal refusal)
{
    const MemberRecord member = member_from_panel(window);
    ensure_connection();
    if (!member_passes_checks(window, member, refusal) || !insert_member_record(member))
        return false;
    window.选择框_关闭时刷新用户列表->setChecked(true);
    return true;
}

} // namespace

void add_member(MainWindow& window)
{
    {
        SharedConnectionLock hold;
        if (!insert_member_from_panel(window, Refusal::Notice))
            return;
    }
    empty_name_and_phone(window);
    if (!continue_adding_members(window)) {
        load_member_lists(window);
        start_member_totals_worker(window);
    }
}

void add_member_with_top_up(MainWindow& window)
{
    PayRecord top_up;
    TopUpOutcome outcome = TopUpOutcome::NotStored;
    {
        // The top-up goes out on the connection made ready for the member.
        SharedConnectionLock hold;
        if (!insert_member_from_panel(window, Refusal::MessageBox))
            return;
        show_notice(QStringLiteral("用户新建成功，开始直接收费..."));
        top_up = top_up_from_panel(window);
        outcome = book_top_up(window, top_up);
    }
    switch (outcome) {
    case TopUpOutcome::Stored:
        QThread::msleep(500);
        show_notice(QStringLiteral("充值成功"));
        empty_top_up_boxes(window);
        break;
    case TopUpOutcome::Unknown:
        show_message_box(unknown_outcome_text(top_up_description(top_up)), error_title, MessageButtons::Ok,
                         MessageIcon::Error);
        window.编辑框_新增会员_充值金额->setFocus();
        break;
    case TopUpOutcome::BalanceShort:
        show_message_box(refund_refused_text, error_title, MessageButtons::Ok, MessageIcon::Error);
        window.编辑框_新增会员_充值金额->setFocus();
        break;
    case TopUpOutcome::NotStored:
    case TopUpOutcome::MemberDeleted:
        show_message_box(top_up_failed_text, error_title, MessageButtons::Ok, MessageIcon::Error);
        window.编辑框_新增会员_充值金额->setFocus();
        break;
    }

    if (!continue_adding_members(window))
        empty_name_and_phone(window);
}

// Changes whose fate the server had not told were asked about before
// (confirm_member_panel); a card whose change is still unknown takes no
// top-up.
void top_up_member(MainWindow& window)
{
    PayRecord top_up = top_up_from_panel(window);
    UnsettledChanges& unsettled = UnsettledChanges::of(window);
    if (unsettled.holds(top_up.user_id)) {
        show_notice(card_waits_text(unsettled.descriptions(top_up.user_id)));
        window.编辑框_新增会员_充值金额->setFocus();
        return;
    }
    TopUpOutcome outcome = TopUpOutcome::NotStored;
    {
        SharedConnectionLock hold;
        ensure_connection();
        outcome = book_top_up(window, top_up);
    }
    switch (outcome) {
    case TopUpOutcome::Stored:
        top_up_booked(window, top_up.user_id);
        return;
    case TopUpOutcome::NotStored:
        show_notice(top_up_failed_text);
        break;
    case TopUpOutcome::Unknown:
        show_notice(unknown_outcome_text(top_up_description(top_up)));
        break;
    case TopUpOutcome::BalanceShort:
        show_notice(refund_refused_text);
        refresh_card_totals(window, top_up.user_id);
        break;
    case TopUpOutcome::MemberDeleted:
        show_notice(QStringLiteral("该会员已被删除，不能充值"));
        member_found_deleted(window, top_up.user_id);
        return;
    }
    window.编辑框_新增会员_充值金额->setFocus();
}

bool insert_member_record(const MemberRecord& record)
{
    SharedConnectionLock hold;
    return shared_connection().execute(
        Statement("INSERT INTO `userlist`(`user_id`,`user_del`,`user_name`,`user_tel`,`user_key`,`user_add`,"
                  "`user_wxid`,`user_notes`) VALUES (")
            .values({record.user_id, record.user_del, record.user_name, record.user_tel, record.user_key,
                     record.user_add, record.user_wxid, record.user_notes})
            .sql(")"));
}

BookingResult insert_pay_record(PayRecord& record)
{
    record.pay_del = QStringLiteral("0");
    SharedConnectionLock hold;
    return book(shared_connection(), pay_booking(record));
}

Booking pay_booking(const PayRecord& record)
{
    return {
        .card_number = record.user_id,
        .table = BookedTable::TopUps,
        .insert = Statement("INSERT INTO `paylist`(`pay_time`,`pay_money`,`pay_give`,`pay_total`,`pay_method`,"
                            "`pay_notes`,`pay_del`,`user_id`,`user_name`,`boss_id`,`boss_name`) VALUES (")
                      .values({record.pay_time, record.pay_money, record.pay_give, record.pay_total, record.pay_method,
                               record.pay_notes, record.pay_del, record.user_id, record.user_name, record.boss_id,
                               record.boss_name})
                      .sql(")"),
        .own_columns =
            [record](Statement& select) -> Statement& {
                return select.sql(" AND user_id = ")
                    .value(record.user_id)
                    .sql(" AND pay_time = ")
                    .value(record.pay_time)
                    .sql(" AND pay_money = ")
                    .value(record.pay_money)
                    .sql(" AND pay_total = ")
                    .value(record.pay_total)
                    .sql(" AND boss_id = ")
                    .value(record.boss_id);
            },
        .balance_change = integer_value(record.pay_total),
    };
}

bool card_number_taken(const QString& card_number)
{
    SharedConnectionLock hold;
    const bool taken = run_select(Statement("SELECT * FROM userlist WHERE user_id = ").value(card_number)) > 0;
    free_current_record_set();
    return taken;
}
