/*
 * Fills the settings panel on page 3: three buttons and the newest-first option along its top, and
 * three sub-panels made with hidden_frame, so they start hidden. Password boxes are made through
 * masked_box, so typed passwords show masked. The price-list sub-panel holds the item fields,
 * their buttons and a six-column list.
 */
#include "main_window.h"

// The settings panel on page 3: three buttons that each open a sub-panel
// below themselves, and the newest-first option.

namespace {

// Captions and widths pair by index, so both lists must stay six long; the widths add up to 540 of
// the list's 592 pixels.
const QStringList item_columns{"ID", "项目名称", "项目金额", "近七日次数", "30日计", "总计"};
const QList<int> item_column_widths{60, 170, 80, 110, 70, 50};

// An edit box placed like any other, then masked, used for every password field here.
EditBox* masked_box(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* box = place<EditBox>(parent, name, left, top, width, height);
    box->set_masked(true);
    return box;
}

} // namespace

void MainWindow::build_settings_panel()
{
    QWidget* panel = 外形框_系统设置;
    按钮_系统设置_修改消费项目 = place<QPushButton>(panel, "按钮_系统设置_修改消费项目", 8, 4, 112, 32, "修改消费项目");
    按钮_系统设置_修改密码 = place<QPushButton>(panel, "按钮_系统设置_修改密码", 124, 4, 80, 32, "修改密码");
    按钮_系统设置_新增管理员 = place<QPushButton>(panel, "按钮_系统设置_新增管理员", 208, 4, 80, 32, "新增管理员");
    选择框_新纪录在最前 = place<QCheckBox>(panel, "选择框_新纪录在最前", 488, 4, 160, 32, "新记录显示在最前");

    // The chained assignment stores the frame in its member and keeps a short local name for
    // placing its children.
    QWidget* password = 外形框_修改密码 = hidden_frame(panel, "外形框_修改密码", 488, 40, 208, 280);
    透明标签3 = transparent_label(password, "透明标签3", 8, 8, 152, 23, "请输入新密码");
    编辑框_输入新密码 = masked_box(password, "编辑框_输入新密码", 9, 30, 184, 40);
    透明标签4 = transparent_label(password, "透明标签4", 8, 72, 152, 23, "确认新密码");
    编辑框_新密码确认 = masked_box(password, "编辑框_新密码确认", 9, 94, 184, 40);
    按钮_修改密码确认 = place<QPushButton>(password, "按钮_修改密码确认", 16, 160, 176, 56, "确定修改");

    // Four label-and-box rows 64 pixels apart (boxes at 30, 94, 158, 222) and the button at 288
    // fit the frame's 374-pixel height.
    QWidget* operators = 外形框_系统设置_新增管理员 = hidden_frame(panel, "外形框_系统设置_新增管理员", 208, 40, 208, 374);
    透明标签21 = transparent_label(operators, "透明标签21", 8, 8, 152, 23, "姓名");
    编辑框_新增管理员_姓名 = place<EditBox>(operators, "编辑框_新增管理员_姓名", 9, 30, 184, 40);
    透明标签22 = transparent_label(operators, "透明标签22", 8, 72, 152, 23, "登录用户名(手机号)");
    编辑框_新增管理员_手机号 = place<EditBox>(operators, "编辑框_新增管理员_手机号", 9, 94, 184, 40);
    透明标签23 = transparent_label(operators, "透明标签23", 8, 136, 152, 23, "管理员密码");
    编辑框_新增管理员_密码 = masked_box(operators, "编辑框_新增管理员_密码", 9, 158, 184, 40);
    透明标签24 = transparent_label(operators, "透明标签24", 8, 200, 152, 23, "密码确认");
    编辑框_新增管理员_密码确认 = masked_box(operators, "编辑框_新增管理员_密码确认", 9, 222, 184, 40);
    按钮_系统设置_新增管理员_确认 = place<QPushButton>(operators, "按钮_系统设置_新增管理员_确认", 16, 288, 176, 56, "确定");

    QWidget* items = 外形框_修改消费项目 = hidden_frame(panel, "外形框_修改消费项目", 40, 104, 608, 400);
    透明标签5 = transparent_label(items, "透明标签5", 8, 8, 152, 23, "消费项目名称");
    编辑框_项目名称 = place<EditBox>(items, "编辑框_项目名称", 9, 32, 184, 40);
    透明标签6 = transparent_label(items, "透明标签6", 200, 8, 152, 23, "项目金额");
    编辑框_项目金额 = place<EditBox>(items, "编辑框_项目金额", 200, 32, 96, 40);
    // The item price takes whole amounts, a minus sign allowed.
    accept_amounts_only(编辑框_项目金额, AmountSign::MayBeNegative);
    按钮_新增项目 = place<QPushButton>(items, "按钮_新增项目", 304, 32, 72, 40, "新增项目");
    按钮_删除项目 = place<QPushButton>(items, "按钮_删除项目", 380, 32, 72, 40, "删除项目");
    按钮_项目消费重新载入 = place<QPushButton>(items, "按钮_项目消费重新载入", 456, 32, 64, 40, "重新载入");
    // Created so the member exists, then hidden.
    按钮_项目消费次数统计 = place<QPushButton>(items, "按钮_项目消费次数统计", 541, 32, 56, 40, "项目消费次数统计");
    按钮_项目消费次数统计->hide();
    // The list gets its captions and widths from the two lists at the top.
    超级列表框_项目设置 = place<ListView>(items, "超级列表框_项目设置", 8, 80, 592, 312, item_columns, item_column_widths);
}
