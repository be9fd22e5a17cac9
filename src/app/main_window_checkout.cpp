/*
 * Fills the quick-checkout panel, which must already exist in 外形框_快速消费, with its controls at fixed
 * pixel positions relative to their parent. Two of them are hidden holders, the charged card
 * number and the list of picks, kept as data for the consumption page's handlers.
 */
#include "main_window.h"

// The quick-checkout panel of the member page.

namespace {

// A one-pixel-high frame drawn as a horizontal line, so it reads as a thin rule whatever the
// width.
ShapeFrame* rule_line(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* line = place<ShapeFrame>(parent, name, left, top, width, 1);
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace

void MainWindow::build_quick_checkout_panel()
{
    QWidget* panel = 外形框_快速消费;
    透明标签16 = transparent_label(panel, "透明标签16", 14, 25, 42, 40, "会员姓名");
    编辑框_快速消费_姓名 = place<EditBox>(panel, "编辑框_快速消费_姓名", 48, 17, 136, 48);
    // The name box only shows. The phone hint placed next falls inside its area (48 to 184 across,
    // 17 to 65 down) and, being created later, is drawn over it.
    编辑框_快速消费_姓名->setEnabled(false);
    // Three lines of 10 pixels in a box 36 pixels high.
    编辑框_快速消费_手机号 = place<CompactEditBox>(panel, "编辑框_快速消费_手机号", 55, 24, 121, 36, list_font(9), 10);
    透明标签13 = transparent_label(panel, "透明标签13", 203, 25, 21, 40, "余额");
    编辑框_快速消费_现有余额 = place<EditBox>(panel, "编辑框_快速消费_现有余额", 228, 17, 98, 48);
    编辑框_快速消费_现有余额->setEnabled(false);
    编辑框_快速消费_现有余额->setAlignment(Qt::AlignCenter);
    // Hidden, so it only holds the number of the card being charged.
    编辑框_快速消费_卡号 = place<EditBox>(panel, "编辑框_快速消费_卡号", 224, 69, 80, 24);
    编辑框_快速消费_卡号->hide();
    透明标签19 = transparent_label(panel, "透明标签19", 16, 69, 128, 30, "双击选择消费项目");
    外形框9 = rule_line(panel, "外形框9", 144, 82, 195);
    列表框_快速消费_消费项目清单 = place<ListBox>(panel, "列表框_快速消费_消费项目清单", 12, 95, 181, 179);
    // The picks list lies over the item list's area but stays hidden; it carries data, not
    // display.
    列表框_快速消费_结账清单 = place<ListBox>(panel, "列表框_快速消费_结账清单", 49, 160, 103, 75);
    列表框_快速消费_结账清单->hide();

    外形框6 = place<ShapeFrame>(panel, "外形框6", 207, 95, 120, 70);
    // Controls in 外形框6 use its coordinates: 9,1 here is 216,96 on the panel.
    透明标签17 = transparent_label(外形框6, "透明标签17", 9, 1, 56, 20, "消费项目");
    编辑框_快速消费_消费项目数 = place<EditBox>(外形框6, "编辑框_快速消费_消费项目数", 67, 1, 46, 20);
    编辑框_快速消费_消费项目数->setAlignment(Qt::AlignCenter);
    编辑框_快速消费_消费总金额 = place<EditBox>(外形框6, "编辑框_快速消费_消费总金额", 8, 24, 105, 41);
    编辑框_快速消费_消费总金额->setAlignment(Qt::AlignCenter);
    // The count box above takes any text; only the total is held to non-negative amounts.
    accept_amounts_only(编辑框_快速消费_消费总金额, AmountSign::NotNegative);

    透明标签14 = transparent_label(panel, "透明标签14", 205, 168, 32, 16, "余额");
    // The after-checkout balance starts out showing 0.
    编辑框_快速消费_消费后余额 = place<EditBox>(panel, "编辑框_快速消费_消费后余额", 244, 168, 72, 16, "0");
    外形框8 = rule_line(panel, "外形框8", 208, 186, 120);
    按钮_快速消费_确定结账 = place<LinkLabel>(panel, "按钮_快速消费_确定结账", 207, 204, 120, 70, "确定结账");

    外形框7 = place<ShapeFrame>(panel, "外形框7", 12, 274, 181, 124);
    透明标签18 = transparent_label(外形框7, "透明标签18", 5, 2, 50, 16, "备注");
    编辑框_快速消费_备注 = place<MultiLineEditBox>(外形框7, "编辑框_快速消费_备注", 0, 20, 181, 104);
    编辑框_快速消费_备注->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Clear and close stack in the right column below the checkout button.
    按钮_快速消费_清空 = place<LinkLabel>(panel, "按钮_快速消费_清空", 208, 295, 120, 50, "清空");
    按钮_快速消费_关闭 = place<LinkLabel>(panel, "按钮_快速消费_关闭", 208, 348, 120, 50, "关闭窗口");
}
