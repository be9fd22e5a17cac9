/*
 * Keeps the current-member panel in step with the member list's chosen row, reading the name, card
 * number and balance from fixed columns on each timer tick.
 */
#include "current_member_panel.h"

#include "integer_value.h"
#include "main_window.h"

void install_current_member_panel(MainWindow& window)
{
    QObject::connect(window.时钟1, &QTimer::timeout, &window, [&window] { update_current_member_panel(window); });
}

void update_current_member_panel(MainWindow& window)
{
    const ListView* members = window.超级列表框_会员管理_会员列表;
    const int row = members->current_row();
    // A negative row means that no member is chosen, and the panel is hidden rather than left
    // showing an earlier member.
    if (row < 0) {
        window.外形框_当前用户->hide();
        return;
    }
    window.外形框_当前用户->show();
    window.编辑框_全局_姓名->setText(members->cell(row, 1));
    window.编辑框_全局_卡号->setText(members->cell(row, 0));
    // A balance not known yet stays blank, as in the lists, and not 0.
    const QString balance = members->cell(row, 8);
    window.编辑框_全局_余额->setText(balance.isEmpty() ? QString() : QString::number(integer_value(balance)));
}
