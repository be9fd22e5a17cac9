#pragma once

#include "controls.h"
#include "fonts.h"
#include "notices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <functional>

// The controls of a record page (top-ups, consumption), which both pages
// share in shape; each page names its own, as 按钮_充值管理_所有用户 or
// 按钮_消费管理_所有用户.
struct RecordPage {
    PictureButton* 所有用户;
    PictureButton* 当前用户;
    EditBox* 查询类型;   // hidden: which query the page ran last
    QCheckBox* 指定日期;
    ShapeFrame* 日期范围; // the date-range frame, shown while 指定日期 is ticked
    // In the date-range frame.
    QDateEdit* 开始日期;
    QLabel* 日期连线;     // "—" between the two dates
    QDateEdit* 结束日期;
    LinkLabel* 今天;
    LinkLabel* 昨天;
    LinkLabel* 近7天;
    LinkLabel* 近30天;
    LinkLabel* 本月;
    LinkLabel* 上月;
    QLabel* 汇总信息;
    ListView* 记录列表;

    // The six date shortcuts in the order 今天, 昨天, 近7天, 近30天, 本月, 上月.
    std::array<LinkLabel*, 6> date_shortcuts() const { return {今天, 昨天, 近7天, 近30天, 本月, 上月}; }
};

// The program's one window and every control on it, each known by its name.
// Controls of a page stand on that page of 选择夹1; those of a floating panel
// stand in the panel. The window itself does nothing: the handlers that the
// subsystems install give it its behaviour, and create_main_window
// (src/program) installs them all.
class MainWindow : public QWidget {
public:
    MainWindow();

    // Standing on the window.
    PictureButton* 按钮_会员管理;
    PictureButton* 按钮_会员充值;
    PictureButton* 按钮_会员消费;
    PictureButton* 按钮_系统设置;
    ShapeFrame* 外形框1;
    ShapeFrame* 外形框_当前用户;
    QLabel* 透明标签12;
    EditBox* 编辑框_全局_卡号;
    QFrame* 外形框10;
    EditBox* 编辑框_全局_姓名;
    QLabel* 标签_全局_卡余额提示;
    EditBox* 编辑框_全局_余额;
    TabControl* 选择夹1;
    ListView* 超级列表框_会员管理_会员列表备用;
    BalloonTip* 气球提示框1; // a window of its own, shown at screen positions
    QTimer* 时钟1;

    // Page 0, 会员管理.
    EditBox* 编辑框_会员管理_搜索;
    QLabel* 透明标签;
    PictureButton* 按钮_会员管理_搜索;
    PictureButton* 按钮_新增会员;
    PictureButton* 按钮_充值;
    PictureButton* 按钮_消费;
    ListView* 超级列表框_会员管理_会员列表;
    ShapeFrame* 外形框_新增会员;
    ShapeFrame* 外形框_快速消费;

    // In 外形框_新增会员: a new member, or a top-up of the chosen member.
    QLabel* 透明标签9;
    EditBox* 编辑框_新增会员_卡号;
    PictureButton* 按钮_会员管理_新增会员_获取卡号;
    QLabel* 透明标签7;
    EditBox* 编辑框_新增会员_姓名;
    QLabel* 透明标签8;
    EditBox* 编辑框_新增会员_手机号;
    QGroupBox* 分组框_快速充值;
    ShapeFrame* 外形框2;
    QCheckBox* 选择框3;
    ShapeFrame* 外形框3;
    QCheckBox* 选择框1;
    ShapeFrame* 外形框4;
    QCheckBox* 选择框2;
    ShapeFrame* 外形框5;
    QLabel* 透明标签10;
    EditBox* 编辑框_新增会员_充值金额;
    QLabel* 透明标签11;
    EditBox* 编辑框_新增会员_充值赠送;
    QLabel* 标签_充值信息提示;
    QCheckBox* 选择框_关闭时刷新用户列表;
    LinkLabel* 按钮_会员管理_新增会员_确定;
    LinkLabel* 按钮_会员管理_新增会员_取消;

    // In 外形框_快速消费: the quick checkout of the chosen member.
    QLabel* 透明标签16;
    EditBox* 编辑框_快速消费_姓名;
    CompactEditBox* 编辑框_快速消费_手机号; // the phone hint, over the name box
    QLabel* 透明标签13;
    EditBox* 编辑框_快速消费_现有余额;
    EditBox* 编辑框_快速消费_卡号;         // hidden: the member the checkout charges
    QLabel* 透明标签19;
    ShapeFrame* 外形框9;
    ListBox* 列表框_快速消费_消费项目清单; // the live service items
    ListBox* 列表框_快速消费_结账清单;     // hidden: the picks
    ShapeFrame* 外形框6;
    QLabel* 透明标签17;
    EditBox* 编辑框_快速消费_消费项目数;
    EditBox* 编辑框_快速消费_消费总金额;
    QLabel* 透明标签14;
    EditBox* 编辑框_快速消费_消费后余额;
    ShapeFrame* 外形框8;
    LinkLabel* 按钮_快速消费_确定结账;
    ShapeFrame* 外形框7;
    QLabel* 透明标签18;
    MultiLineEditBox* 编辑框_快速消费_备注;
    LinkLabel* 按钮_快速消费_清空;
    LinkLabel* 按钮_快速消费_关闭;

    // Pages 1, 会员充值, and 2, 会员消费.
    RecordPage 充值管理;
    RecordPage 消费管理;

    // Page 3, 系统设置.
    QLabel* 图片框1;
    QLabel* 透明标签1;
    QComboBox* 组合框_登录用户名;
    QLabel* 透明标签2;
    EditBox* 编辑框_密码;
    QPushButton* 按钮_登录系统;
    EditBox* 编辑框_用户名;
    ShapeFrame* 外形框_系统设置;

    // In 外形框_系统设置: the settings panel, its three sub-panels (password,
    // new operator, price list) and the newest-first option.
    QPushButton* 按钮_系统设置_修改消费项目;
    QPushButton* 按钮_系统设置_修改密码;
    QPushButton* 按钮_系统设置_新增管理员;
    QCheckBox* 选择框_新纪录在最前;
    ShapeFrame* 外形框_修改密码;
    QLabel* 透明标签3;
    EditBox* 编辑框_输入新密码;
    QLabel* 透明标签4;
    EditBox* 编辑框_新密码确认;
    QPushButton* 按钮_修改密码确认;
    ShapeFrame* 外形框_系统设置_新增管理员;
    QLabel* 透明标签21;
    EditBox* 编辑框_新增管理员_姓名;
    QLabel* 透明标签22;
    EditBox* 编辑框_新增管理员_手机号;
    QLabel* 透明标签23;
    EditBox* 编辑框_新增管理员_密码;
    QLabel* 透明标签24;
    EditBox* 编辑框_新增管理员_密码确认;
    QPushButton* 按钮_系统设置_新增管理员_确认;
    ShapeFrame* 外形框_修改消费项目;
    QLabel* 透明标签5;
    EditBox* 编辑框_项目名称;
    QLabel* 透明标签6;
    EditBox* 编辑框_项目金额; // whole numbers only, a minus sign allowed
    QPushButton* 按钮_新增项目;
    QPushButton* 按钮_删除项目;
    QPushButton* 按钮_项目消费重新载入;
    QPushButton* 按钮_项目消费次数统计; // hidden, and nothing shows it
    ListView* 超级列表框_项目设置;

    // The work of each page button once the gate lets it through, by page
    // number; the subsystem that owns a page installs it.
    std::array<std::function<void()>, 4> page_work;

    // Opens (or resets and refills) the quick-checkout panel for the chosen
    // member; installed by the consumption page.
    std::function<void()> open_quick_checkout;

    // Gives the quick-checkout panel the new balance of the card it charges,
    // read after a change; installed by the consumption page.
    std::function<void(const QString& balance)> show_checkout_balance;

    // The page button of each page, by page number.
    std::array<PictureButton*, 4> page_buttons() const;

    // Puts the keyboard focus on the hidden login-name box. A hidden box
    // cannot hold the focus itself, so the window holds it in its place and
    // hands the keys it receives on to the box, until another of its
    // controls takes the focus.
    void focus_login_name_box();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A change whose outcome the server has not told keeps the window open
    // unless the operator, told of it, closes all the same.
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build_new_member_panel();
    void build_quick_checkout_panel();
    void build_settings_panel();

    // Readies the pages out of sight for their first showing, one page at a
    // time between events, once the window has painted itself.
    void ready_pages_from(int page);
    bool pages_readied_ = false;
};

// A label that lets the panel show through, and a frame hidden at start.
QLabel* transparent_label(QWidget* parent, const char* name, int left, int top, int width, int height,
                          const QString& caption);
ShapeFrame* hidden_frame(QWidget* parent, const char* name, int left, int top, int width, int height);

// Shows a floating panel with its left at the anchor button's left and its
// top 5 pixels below the button; both stand on the same parent.
void place_panel_below(QWidget* panel, const QWidget* anchor);
