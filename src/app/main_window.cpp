#include "main_window.h"

#include "pictures.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

const QStringList member_columns{"卡号", "姓名", "手机号", "充值次数", "实付金额", "充值总额", "消费次数", "消费金额", "卡余额"};
const QList<int> member_column_widths{80, 100, 120, 80, 100, 100, 80, 100, 100};

const QColor page_colour(0x2e, 0x7d, 0x6b);
const QColor action_colour(0x1f, 0x6f, 0xb2);
const QColor record_colour(0xc0, 0x39, 0x2b);
const QColor member_colour(0x27, 0x8e, 0x4a);

QFont font_of(const QStringList& families, int pixel_size, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

ListView* member_list(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* list = place<ListView>(parent, name, left, top, width, height, member_columns, member_column_widths);
    list->setFont(list_font(16));
    return list;
}

// The controls of a record page; `area` completes their names.
RecordPage record_page(QWidget* page, const QString& area, const char* list_name, int query_kind_left)
{
    const auto name = [&area](const char* kind, const char* role) {
        return QString::fromUtf8(kind) + area + QString::fromUtf8(role);
    };
    RecordPage controls;
    controls.所有用户 = place<PictureButton>(page, name("按钮_", "_所有用户"), 22, 59, 191, 50,
                                             banner_picture(Symbol::Document, "所有记录", record_colour));
    controls.当前用户 = place<PictureButton>(page, name("按钮_", "_当前用户"), 216, 59, 191, 50,
                                             banner_picture(Symbol::Card, "当前用户", member_colour));
    controls.查询类型 = place<EditBox>(page, name("编辑框_", "_查询类型"), query_kind_left, 35, 64, 24);
    controls.查询类型->hide();
    controls.指定日期 = place<QCheckBox>(page, name("选择框_", "_指定日期"), 419, 65, 88, 24, "指定日期");
    controls.日期范围 = place<ShapeFrame>(page, name("外形框_", "_指定日期"), 503, 43, 440, 55);
    controls.日期范围->hide();
    controls.汇总信息 = place<QLabel>(page, name("标签_", "_汇总信息"), 420, 91, 520, 24);
    controls.记录列表 = place<ListView>(page, QString::fromUtf8(list_name), 0, 127, 950, 432, QStringList{}, QList<int>{});
    return controls;
}

} // namespace

QLabel* transparent_label(QWidget* parent, const char* name, int left, int top, int width, int height,
                          const QString& caption)
{
    auto* label = place<QLabel>(parent, name, left, top, width, height, caption);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

ShapeFrame* hidden_frame(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* frame = place<ShapeFrame>(parent, name, left, top, width, height);
    frame->hide();
    return frame;
}

QFont list_font(int pixel_size, bool bold)
{
    return font_of({"微软雅黑", "Noto Sans CJK SC", "Noto Sans CJK"}, pixel_size, bold);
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

    充值管理 = record_page(选择夹1->page(1), "充值管理", "超级列表框_会员充值_充值列表", 304);
    消费管理 = record_page(选择夹1->page(2), "消费管理", "超级列表框_会员消费_消费列表", 305);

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
