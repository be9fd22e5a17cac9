#include "main_window.h"

#include "dates.h"
#include "pictures.h"
#include "unsettled_changes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace {

const QStringList member_columns{"卡号", "姓名", "手机号", "充值次数", "实付金额", "充值总额", "消费次数", "消费金额", "卡余额"};
const QList<int> member_column_widths{80, 100, 120, 80, 100, 100, 80, 100, 100};

const QColor page_colour(0x2e, 0x7d, 0x6b);
const QColor action_colour(0x1f, 0x6f, 0xb2);
const QColor record_colour(0xc0, 0x39, 0x2b);
const QColor member_colour(0x27, 0x8e, 0x4a);

ListView* member_list(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* list = place<ListView>(parent, name, left, top, width, height, member_columns, member_column_widths);
    list->setFont(list_font(16));
    return list;
}

// The names of the record pages' controls, role by role: [0] on the top-up
// page, [1] on the consumption page; and the columns of their lists.
template <typename T>
using PageNames = std::array<T, 2>;
struct RecordPageNames {
    PageNames<const char*> 所有用户, 当前用户, 查询类型;
    PageNames<int> query_kind_left;
    PageNames<const char*> 指定日期, 日期范围, 开始日期, 日期连线, 结束日期;
    PageNames<std::array<const char*, 6>> date_shortcuts; // 今天, 昨天, 近7天, 近30天, 本月, 上月
    PageNames<const char*> 汇总信息, 记录列表;
    PageNames<QStringList> columns;
    PageNames<QList<int>> column_widths; // column 0, the record's id, is out of sight
};

const RecordPageNames record_page_names{
    .所有用户 = {"按钮_充值管理_所有用户", "按钮_消费管理_所有用户"},
    .当前用户 = {"按钮_充值管理_当前用户", "按钮_消费管理_当前用户"},
    .查询类型 = {"编辑框_充值管理_查询类型", "编辑框_消费管理_查询类型"},
    .query_kind_left = {304, 305},
    .指定日期 = {"选择框_充值管理_指定日期", "选择框_消费管理_指定日期"},
    .日期范围 = {"外形框_充值管理_指定日期", "外形框_消费管理_指定日期"},
    .开始日期 = {"日期框_充值管理_开始日期", "日期框_消费管理_开始日期"},
    .日期连线 = {"透明标签15", "透明标签20"},
    .结束日期 = {"日期框_充值管理_结束日期", "日期框_消费管理_结束日期"},
    .date_shortcuts = {{{"按钮_充值管理_今天", "按钮_充值管理_昨天", "按钮_充值管理_近7天", "按钮_充值管理_近30天",
                         "按钮_充值管理_本月", "按钮_充值管理_上月"},
                        {"按钮_消费管理_今天", "按钮_消费管理_昨天", "按钮_消费管理_近7天", "按钮_消费管理_近30天",
                         "按钮_消费管理_本月", "按钮_消费管理_上月"}}},
    .汇总信息 = {"标签_充值管理_汇总信息", "标签_消费管理_汇总信息"},
    .记录列表 = {"超级列表框_会员充值_充值列表", "超级列表框_会员消费_消费列表"},
    .columns = {{{"充值ID", "会员卡号", "姓名", "充值时间", "实付金额", "赠送", "充值总额", "充值方式", "备注", "操作员"},
                 {"消费ID", "会员卡号", "姓名", "消费时间", "项目", "金额", "卡扣款", "备注", "操作员"}}},
    .column_widths = {{{0, 80, 100, 170, 100, 60, 100, 100, 80, 100}, {0, 80, 100, 170, 100, 60, 100, 160, 100}}},
};

// The six date shortcuts in the frame, in the order of date_shortcuts.
struct DateShortcutLink {
    const char* caption;
    QRect geometry;
};
const std::array<DateShortcutLink, 6> date_shortcut_links{{
    {"今天", {304, 1, 40, 24}},
    {"昨天", {343, 1, 40, 24}},
    {"近7天", {382, 1, 48, 24}},
    {"近30天", {382, 24, 48, 24}},
    {"本月", {304, 24, 40, 24}},
    {"上月", {343, 24, 40, 24}},
}};

QDateEdit* date_box(QWidget* parent, const char* name, int left)
{
    auto* box = place<QDateEdit>(parent, name, left, 24, 140, 24);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setDate(current_date_time().date());
    return box;
}

LinkLabel* date_shortcut(QWidget* frame, const char* name, const DateShortcutLink& link)
{
    const QRect& at = link.geometry;
    auto* label =
        place<LinkLabel>(frame, name, at.x(), at.y(), at.width(), at.height(), QString::fromUtf8(link.caption));
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    return label;
}

// The controls of record page `which` (0 top-ups, 1 consumption).
RecordPage record_page(QWidget* page, std::size_t which)
{
    const RecordPageNames& names = record_page_names;
    RecordPage controls;
    controls.所有用户 = place<PictureButton>(page, names.所有用户[which], 22, 59, 191, 50,
                                             banner_picture(Symbol::Document, "所有记录", record_colour));
    controls.当前用户 = place<PictureButton>(page, names.当前用户[which], 216, 59, 191, 50,
                                             banner_picture(Symbol::Card, "当前用户", member_colour));
    controls.查询类型 = place<EditBox>(page, names.查询类型[which], names.query_kind_left[which], 35, 64, 24);
    controls.查询类型->hide();
    controls.指定日期 = place<QCheckBox>(page, names.指定日期[which], 419, 65, 88, 24, "指定日期");
    controls.日期范围 = hidden_frame(page, names.日期范围[which], 503, 43, 440, 55);
    // The dash lies beneath the two date boxes, which overlap its ends.
    controls.日期连线 = transparent_label(controls.日期范围, names.日期连线[which], 138, 24, 24, 24, "—");
    controls.日期连线->setAlignment(Qt::AlignCenter);
    controls.开始日期 = date_box(controls.日期范围, names.开始日期[which], 2);
    controls.结束日期 = date_box(controls.日期范围, names.结束日期[which], 160);
    LinkLabel** links[] = {&controls.今天, &controls.昨天, &controls.近7天, &controls.近30天, &controls.本月, &controls.上月};
    for (std::size_t i = 0; i < date_shortcut_links.size(); ++i)
        *links[i] = date_shortcut(controls.日期范围, names.date_shortcuts[which][i], date_shortcut_links[i]);
    controls.汇总信息 = place<QLabel>(page, names.汇总信息[which], 420, 91, 520, 24);
    controls.记录列表 = place<ListView>(page, names.记录列表[which], 0, 127, 950, 432, names.columns[which],
                                        names.column_widths[which]);
    controls.记录列表->setFont(list_font(16));
    // The record's id is out of sight: the header would widen a column of
    // width 0 to its least section size, so the column is hidden instead.
    controls.记录列表->setColumnHidden(0, true);
    return controls;
}

} // namespace

QLabel* transparent_label(QWidget* parent, const char* name, int left, int top, int width, int height,
                          const QString& caption)
{
    auto* label = place<QLabel>(parent, name, left, top, width, height, caption);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // A caption wider than its label goes on in a second line, as the narrow
    // labels two lines high beside the checkout's name and balance expect.
    label->setWordWrap(true);
    return label;
}

ShapeFrame* hidden_frame(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* frame = place<ShapeFrame>(parent, name, left, top, width, height);
    frame->hide();
    return frame;
}

MainWindow::MainWindow()
{
    setWindowTitle(QStringLiteral("卡维林-洗脚店管理系统"));
    move(50, 50);
    resize(1000, 887);

    按钮_会员管理 = place<PictureButton>(this, "按钮_会员管理", 31, 40, 100, 100,
                                         tile_picture(Symbol::Members, "会员管理", page_colour));
    按钮_会员充值 = place<PictureButton>(this, "按钮_会员充值", 127, 40, 100, 100,
                                         tile_picture(Symbol::TopUp, "会员充值", page_colour));
    按钮_会员消费 = place<PictureButton>(this, "按钮_会员消费", 225, 40, 100, 100,
                                         tile_picture(Symbol::Consumption, "会员消费", page_colour));
    按钮_系统设置 = place<PictureButton>(this, "按钮_系统设置", 321, 40, 100, 100,
                                         tile_picture(Symbol::Settings, "系统设置", page_colour));
    外形框1 = place<ShapeFrame>(this, "外形框1", 421, 52, 571, 88);
    外形框_当前用户 = hidden_frame(this, "外形框_当前用户", 750, 44, 232, 88);
    透明标签12 = transparent_label(外形框_当前用户, "透明标签12", 12, 10, 72, 16, "当前用户");
    编辑框_全局_卡号 = place<EditBox>(外形框_当前用户, "编辑框_全局_卡号", 67, 10, 58, 16);
    外形框10 = place<QFrame>(外形框_当前用户, "外形框10", 8, 29, 216, 1);
    外形框10->setFrameShape(QFrame::HLine);
    编辑框_全局_姓名 = place<EditBox>(外形框_当前用户, "编辑框_全局_姓名", 4, 38, 166, 40);
    标签_全局_卡余额提示 = transparent_label(外形框_当前用户, "标签_全局_卡余额提示", 169, 32, 54, 16, "卡余额");
    编辑框_全局_余额 = place<EditBox>(外形框_当前用户, "编辑框_全局_余额", 170, 55, 58, 26);
    for (QLineEdit* box : {编辑框_全局_卡号, 编辑框_全局_姓名, 编辑框_全局_余额})
        box->setFrame(false);
    选择夹1 = place<TabControl>(this, "选择夹1", 32, 133, 952, 559,
                                QStringList{"会员管理", "会员充值", "会员消费", "系统设置"});
    超级列表框_会员管理_会员列表备用 = member_list(this, "超级列表框_会员管理_会员列表备用", 32, 704, 950, 160);
    超级列表框_会员管理_会员列表备用->hide();
    气球提示框1 = new BalloonTip(this);
    气球提示框1->setObjectName(QStringLiteral("气球提示框1"));
    时钟1 = new QTimer(this);
    时钟1->setObjectName(QStringLiteral("时钟1"));
    时钟1->setInterval(200);

    QWidget* page = 选择夹1->page(0);
    编辑框_会员管理_搜索 = place<EditBox>(page, "编辑框_会员管理_搜索", 20, 69, 184, 40);
    编辑框_会员管理_搜索->setFont(list_font(19, true));
    透明标签 = transparent_label(page, "透明标签", 20, 47, 152, 23, "请输入手机号查找");
    透明标签->setFont(font_of({"宋体", "Noto Serif CJK SC", "Noto Sans CJK SC"}, 16, false));
    按钮_会员管理_搜索 = place<PictureButton>(page, "按钮_会员管理_搜索", 206, 59, 77, 50,
                                              symbol_picture(Symbol::Search, action_colour));
    按钮_新增会员 = place<PictureButton>(page, "按钮_新增会员", 320, 56, 185, 50,
                                         banner_picture(Symbol::Plus, "新增会员", member_colour));
    按钮_充值 = place<PictureButton>(page, "按钮_充值", 509, 56, 114, 50, banner_picture(Symbol::Yen, "充值", action_colour));
    按钮_消费 = place<PictureButton>(page, "按钮_消费", 626, 56, 114, 50,
                                     banner_picture(Symbol::Checkout, "消费", record_colour));
    超级列表框_会员管理_会员列表 = member_list(page, "超级列表框_会员管理_会员列表", 0, 127, 950, 432);
    外形框_新增会员 = hidden_frame(page, "外形框_新增会员", 96, 109, 344, 408);
    外形框_快速消费 = hidden_frame(page, "外形框_快速消费", 528, 112, 344, 408);
    build_new_member_panel();
    build_quick_checkout_panel();

    充值管理 = record_page(选择夹1->page(1), 0);
    消费管理 = record_page(选择夹1->page(2), 1);

    page = 选择夹1->page(3);
    图片框1 = place<QLabel>(page, "图片框1", 24, 55, 144, 128);
    图片框1->setPixmap(shop_picture({144, 128}));
    透明标签1 = transparent_label(page, "透明标签1", 24, 194, 152, 23, "请输入登录用户名");
    组合框_登录用户名 = place<QComboBox>(page, "组合框_登录用户名", 25, 218, 184, 40);
    组合框_登录用户名->setEditable(true);
    // A login name stays as typed: no completion, which would match without
    // regard to case, and no new list entry on Enter.
    组合框_登录用户名->setCompleter(nullptr);
    组合框_登录用户名->setInsertPolicy(QComboBox::NoInsert);
    透明标签2 = transparent_label(page, "透明标签2", 24, 264, 152, 23, "请输入登录密码");
    编辑框_密码 = place<EditBox>(page, "编辑框_密码", 25, 286, 184, 40);
    编辑框_密码->set_masked(true);
    按钮_登录系统 = place<QPushButton>(page, "按钮_登录系统", 40, 355, 144, 56, "登录系统");
    编辑框_用户名 = place<EditBox>(page, "编辑框_用户名", 25, 430, 184, 40);
    编辑框_用户名->hide();
    外形框_系统设置 = hidden_frame(page, "外形框_系统设置", 224, 53, 720, 464);
    build_settings_panel();

    // The band of page tabs lies behind the row of page buttons.
    选择夹1->lower();

    // The window holds the focus only in the place of the hidden login-name
    // box: once a control of its own has the focus, a click on a label or a
    // blank spot leaves the focus where it is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != this && now->window() == this)
            setFocusPolicy(Qt::NoFocus);
    });

    时钟1->start();
}

void MainWindow::focus_login_name_box()
{
    // Taken back as soon as another control of the window has the focus.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (UnsettledChanges::of(*this).may_close())
        event->accept();
    else
        event->ignore();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (QApplication::focusWidget() == this && 编辑框_用户名->isHidden())
        emit 编辑框_用户名->key_pressed(key_code(event));
    else
        QWidget::keyPressEvent(event);
}

std::array<PictureButton*, 4> MainWindow::page_buttons() const
{
    return {按钮_会员管理, 按钮_会员充值, 按钮_会员消费, 按钮_系统设置};
}

void place_panel_below(QWidget* panel, const QWidget* anchor)
{
    panel->move(anchor->x(), anchor->y() + anchor->height() + 5);
    panel->show();
}
