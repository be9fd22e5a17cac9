/*
 * Fills the new-member panel: card number with a refresh picture button, name and phone rows, then
 * a 快速充值 group with three payment check boxes, an amount and a gift box, and the confirm and close
 * links. The same panel serves a top-up of the chosen member.
 */
#include "main_window.h"

#include "pictures.h"

// The floating panels of the member page.

void MainWindow::build_new_member_panel()
{
    QWidget* panel = 外形框_新增会员;
    透明标签9 = transparent_label(panel, "透明标签9", 32, 23, 72, 23, "会员卡号");
    编辑框_新增会员_卡号 = place<EditBox>(panel, "编辑框_新增会员_卡号", 113, 17, 119, 40);
    // The Refresh symbol's side is 0.9 of the shorter side: 36 pixels on this 60 by 40 button.
    按钮_会员管理_新增会员_获取卡号 = place<PictureButton>(panel, "按钮_会员管理_新增会员_获取卡号", 239, 17, 60, 40,
                                                          symbol_picture(Symbol::Refresh, QColor(0x1f, 0x6f, 0xb2)));
    透明标签7 = transparent_label(panel, "透明标签7", 32, 66, 72, 23, "会员姓名");
    编辑框_新增会员_姓名 = place<EditBox>(panel, "编辑框_新增会员_姓名", 113, 60, 184, 40);
    透明标签8 = transparent_label(panel, "透明标签8", 32, 110, 72, 23, "手机号码");
    编辑框_新增会员_手机号 = place<EditBox>(panel, "编辑框_新增会员_手机号", 113, 103, 184, 40);

    分组框_快速充值 = place<QGroupBox>(panel, "分组框_快速充值", 32, 162, 288, 142, "快速充值");
    // Each check box sits in its own frame, so its position is frame-relative: 选择框3 at 16,4 lands
    // at 24,28 in the group box.
    外形框2 = place<ShapeFrame>(分组框_快速充值, "外形框2", 8, 24, 80, 32);
    选择框3 = place<QCheckBox>(外形框2, "选择框3", 16, 4, 48, 24, "现金");
    外形框3 = place<ShapeFrame>(分组框_快速充值, "外形框3", 103, 24, 80, 32);
    选择框1 = place<QCheckBox>(外形框3, "选择框1", 16, 4, 48, 24, "微信");
    外形框4 = place<ShapeFrame>(分组框_快速充值, "外形框4", 198, 24, 80, 32);
    选择框2 = place<QCheckBox>(外形框4, "选择框2", 10, 4, 62, 24, "支付宝");
    外形框5 = place<ShapeFrame>(分组框_快速充值, "外形框5", 8, 72, 272, 62);
    透明标签10 = transparent_label(外形框5, "透明标签10", 12, 14, 32, 32, "充");
    编辑框_新增会员_充值金额 = place<EditBox>(外形框5, "编辑框_新增会员_充值金额", 41, 9, 88, 41);
    accept_amounts_only(编辑框_新增会员_充值金额, AmountSign::MayBeNegative); // a refund is a top-up below 0
    透明标签11 = transparent_label(外形框5, "透明标签11", 141, 14, 32, 32, "送");
    编辑框_新增会员_充值赠送 = place<EditBox>(外形框5, "编辑框_新增会员_充值赠送", 173, 9, 88, 41);
    // A gift, unlike the amount, is never below 0.
    accept_amounts_only(编辑框_新增会员_充值赠送, AmountSign::NotNegative);

    // The hint label starts empty.
    标签_充值信息提示 = transparent_label(panel, "标签_充值信息提示", 173, 304, 144, 24, "");
    选择框_关闭时刷新用户列表 = place<QCheckBox>(panel, "选择框_关闭时刷新用户列表", 192, 310, 96, 24, "关闭时刷新用户列表");
    // Created but kept hidden.
    选择框_关闭时刷新用户列表->hide();
    // The confirm link is larger (136 by 70) than the close link beside it.
    按钮_会员管理_新增会员_确定 = place<LinkLabel>(panel, "按钮_会员管理_新增会员_确定", 32, 320, 136, 70, "确定");
    按钮_会员管理_新增会员_取消 = place<LinkLabel>(panel, "按钮_会员管理_新增会员_取消", 200, 340, 120, 50, "关闭");
}
