#include "member_panel.h"

#include "integer_value.h"
#include "main_window.h"
#include "member_inserts.h"
#include "member_list.h"
#include "shared_connection.h"
#include "statement.h"
#include "unsettled_changes.h"

namespace {

// The mode of the panel is the enabled state of the name box; the card box,
// the phone box and the card-number button always follow it.
void set_member_boxes_enabled(MainWindow& window, bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(window.编辑框_新增会员_卡号),
                             static_cast<QWidget*>(window.编辑框_新增会员_姓名),
                             static_cast<QWidget*>(window.编辑框_新增会员_手机号),
                             static_cast<QWidget*>(window.按钮_会员管理_新增会员_获取卡号)})
        control->setEnabled(enabled);
}

} // namespace

void install_member_panel(MainWindow& window)
{
    QObject::connect(window.按钮_新增会员, &QAbstractButton::clicked, &window, [&window] { open_new_member_panel(window); });
    QObject::connect(window.按钮_充值, &QAbstractButton::clicked, &window, [&window] { open_top_up_panel(window); });
    QObject::connect(window.按钮_会员管理_新增会员_获取卡号, &QAbstractButton::clicked, &window,
                     [&window] { fill_next_card_number(window); });
    QObject::connect(window.编辑框_新增会员_充值金额, &QLineEdit::textChanged, &window,
                     [&window] { update_top_up_hint_for_amount(window); });
    QObject::connect(window.编辑框_新增会员_充值赠送, &QLineEdit::textChanged, &window,
                     [&window] { update_top_up_hint_for_bonus(window); });
    QObject::connect(window.按钮_会员管理_新增会员_确定, &LinkLabel::left_mouse_pressed, &window,
                     [&window] { confirm_member_panel(window); });
    QObject::connect(window.按钮_会员管理_新增会员_取消, &LinkLabel::left_mouse_pressed, &window,
                     [&window] { close_member_panel(window); });
}

void open_new_member_panel(MainWindow& window)
{
    window.选择框_关闭时刷新用户列表->setChecked(false);
    window.外形框_快速消费->hide();
    set_member_boxes_enabled(window, true);
    window.标签_充值信息提示->clear();
    window.编辑框_新增会员_姓名->clear();
    window.编辑框_新增会员_手机号->clear();
    place_panel_below(window.外形框_新增会员, window.按钮_新增会员);
    window.编辑框_新增会员_姓名->setFocus();
    window.编辑框_新增会员_卡号->setText(next_card_number());
}

void open_top_up_panel(MainWindow& window)
{
    window.外形框_快速消费->hide();
    const ListView* members = window.超级列表框_会员管理_会员列表;
    const int row = members->current_row();
    if (row < 0 || members->cell(row, 0).isEmpty())
        return;
    place_panel_below(window.外形框_新增会员, window.按钮_充值);
    window.编辑框_新增会员_充值金额->clear();
    window.编辑框_新增会员_充值赠送->clear();
    window.编辑框_新增会员_卡号->setText(members->cell(row, 0));
    window.编辑框_新增会员_姓名->setText(members->cell(row, 1));
    window.编辑框_新增会员_手机号->setText(members->cell(row, 2));
    set_member_boxes_enabled(window, false);
    window.编辑框_新增会员_充值金额->setFocus();
}

void fill_next_card_number(MainWindow& window)
{
    window.编辑框_新增会员_卡号->setText(next_card_number());
    window.编辑框_新增会员_卡号->setFocus();
}

// One more than the largest card number ever given, deleted members
// included; empty when there is none or the statement fails.
QString next_card_number()
{
    SharedConnectionLock hold;
    DbConnection& connection = ensure_connection();
    if (!connection.execute(Statement("SELECT MAX(user_id)+1 AS max_id FROM userlist")))
        return {};
    RecordSet result = connection.store_result();
    const QString card_number = result.text("max_id");
    free_record_set(result);
    return card_number;
}

void update_top_up_hint(MainWindow& window)
{
    const qint64 total = saturating_sum(integer_value(window.编辑框_新增会员_充值金额->text()),
                                        integer_value(window.编辑框_新增会员_充值赠送->text()));
    window.标签_充值信息提示->setText(QStringLiteral("充值后可用余额:") + QString::number(total) + QStringLiteral("元"));
}

void update_top_up_hint_for_amount(MainWindow& window)
{
    update_top_up_hint(window);
}

void update_top_up_hint_for_bonus(MainWindow& window)
{
    update_top_up_hint(window);
}

// Changes whose fate the server has not told yet are asked about first: a
// press that settles one tells of it and books nothing (a top-up of the
// panel's card that turns out stored empties the panel where the panel still
// holds it), so the same top-up is not booked again; the next press books
// what the panel holds.
void confirm_member_panel(MainWindow& window)
{
    if (!UnsettledChanges::of(window).settle().isEmpty())
        return;
    const bool new_member = window.编辑框_新增会员_姓名->isEnabled();
    const bool with_amount = integer_value(window.编辑框_新增会员_充值金额->text()) != 0;
    if (new_member && !with_amount)
        add_member(window);
    else if (new_member)
        add_member_with_top_up(window);
    else if (with_amount)
        top_up_member(window);
}

void close_member_panel(MainWindow& window)
{
    window.外形框_新增会员->hide();
    if (window.选择框_关闭时刷新用户列表->isChecked()) {
        load_member_lists(window);
        start_member_totals_worker(window);
    }
}
