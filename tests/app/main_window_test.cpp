/*
 * Qt Test checks on the main window as open_main_window or open_logged_in_window builds it. They
 * cover the kind, place, visibility and caption of each listed control; the title, size, timer and
 * starting page; keyboard focus after clicks on spots with no child control; the newest-first box
 * as read from the settings file; and which pages the page buttons, set_current_page and the tab
 * bar may bring to front before and after log_in. Qt Test runs initTestCase once and init before
 * each test function, and it runs each test once per row its same-named data function adds.
 */
#include "gui_test.h"
#include "login.h"
#include "main_window.h"
#include "settings_file.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

// The window as it opens: every control where the window definition puts
// it, in its state at start, and the page rules before and after login.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test function or data row runs.
    void initTestCase() { prepare_window_tests(); }
    // Called before every test function and every data row, so each case starts against the test
    // server.
    void init() { use_test_server(); }

    // Each row is one expected control: its object name, the parent it sits in ("window", "page0"
    // to "page3", or another control's name), its class name, its x, y, width and height, whether
    // it starts hidden, and a caption. controls_stand_as_defined runs once per row.
    void controls_stand_as_defined_data()
    {
        add_control_columns();
        // The lambda only gives caption a default of empty, so rows without text can leave it off;
        // it forwards every argument to add_control_row unchanged.
        const auto row = [](const char* name, const char* where, const char* kind, QRect geometry, bool hidden,
                            const char* caption = "") { add_control_row(name, where, kind, geometry, hidden, caption); };
        // The four page buttons sit on y 40 at x 31, 127, 225 and 321, each 100 by 100.
        row("按钮_会员管理", "window", "PictureButton", {31, 40, 100, 100}, false);
        row("按钮_会员充值", "window", "PictureButton", {127, 40, 100, 100}, false);
        row("按钮_会员消费", "window", "PictureButton", {225, 40, 100, 100}, false);
        row("按钮_系统设置", "window", "PictureButton", {321, 40, 100, 100}, false);
        row("外形框1", "window", "ShapeFrame", {421, 52, 571, 88}, false);
        // 外形框_当前用户 starts hidden; record_pages_test expects it shown once a member is chosen in
        // the member list.
        row("外形框_当前用户", "window", "ShapeFrame", {750, 44, 232, 88}, true);
        // The y of 105 is checked again in window_opens_on_the_login_page.
        row("选择夹1", "window", "TabControl", {32, 105, 952, 559}, false);
        // The spare member list starts at y 704, below the bottom of the 700-pixel-high window,
        // and pages_open_after_login expects it still hidden after login.
        row("超级列表框_会员管理_会员列表备用", "window", "ListView", {32, 704, 950, 160}, true);

        // Controls under "page0" to "page3" sit on the pages of 选择夹1. The login controls are under
        // "page3", and window_opens_on_the_login_page expects current_page 3.
        row("编辑框_会员管理_搜索", "page0", "EditBox", {20, 69, 184, 40}, false);
        row("透明标签", "page0", "QLabel", {20, 47, 152, 23}, false, "请输入手机号查找");
        row("按钮_会员管理_搜索", "page0", "PictureButton", {206, 59, 77, 50}, false);
        row("按钮_新增会员", "page0", "PictureButton", {320, 56, 185, 50}, false);
        row("按钮_充值", "page0", "PictureButton", {509, 56, 114, 50}, false);
        row("按钮_消费", "page0", "PictureButton", {626, 56, 114, 50}, false);
        row("超级列表框_会员管理_会员列表", "page0", "ListView", {0, 127, 950, 432}, false);
        row("外形框_新增会员", "page0", "ShapeFrame", {96, 109, 344, 408}, true);
        row("外形框_快速消费", "page0", "ShapeFrame", {528, 112, 344, 408}, true);

        row("按钮_充值管理_所有用户", "page1", "PictureButton", {22, 59, 191, 50}, false);
        row("按钮_充值管理_当前用户", "page1", "PictureButton", {216, 59, 191, 50}, false);
        row("编辑框_充值管理_查询类型", "page1", "EditBox", {304, 35, 64, 24}, true);
        row("选择框_充值管理_指定日期", "page1", "QCheckBox", {419, 65, 88, 24}, false, "指定日期");
        row("外形框_充值管理_指定日期", "page1", "ShapeFrame", {503, 43, 440, 55}, true);
        row("标签_充值管理_汇总信息", "page1", "QLabel", {420, 91, 520, 24}, false);
        row("超级列表框_会员充值_充值列表", "page1", "ListView", {0, 127, 950, 432}, false);

        row("按钮_消费管理_所有用户", "page2", "PictureButton", {22, 59, 191, 50}, false);
        row("按钮_消费管理_当前用户", "page2", "PictureButton", {216, 59, 191, 50}, false);
        row("编辑框_消费管理_查询类型", "page2", "EditBox", {305, 35, 64, 24}, true);
        row("选择框_消费管理_指定日期", "page2", "QCheckBox", {419, 65, 88, 24}, false, "指定日期");
        row("外形框_消费管理_指定日期", "page2", "ShapeFrame", {503, 43, 440, 55}, true);
        row("标签_消费管理_汇总信息", "page2", "QLabel", {420, 91, 520, 24}, false);
        row("超级列表框_会员消费_消费列表", "page2", "ListView", {0, 127, 950, 432}, false);

        // In the date-range frame of each record page.
        row("日期框_充值管理_开始日期", "外形框_充值管理_指定日期", "QDateEdit", {2, 24, 140, 24}, false);
        // Each date-range frame holds a start box at x 2, a dash label at x 138 and an end box at
        // x 160, all on y 24.
        row("日期框_消费管理_开始日期", "外形框_消费管理_指定日期", "QDateEdit", {2, 24, 140, 24}, false);
        row("日期框_充值管理_结束日期", "外形框_充值管理_指定日期", "QDateEdit", {160, 24, 140, 24}, false);
        row("日期框_消费管理_结束日期", "外形框_消费管理_指定日期", "QDateEdit", {160, 24, 140, 24}, false);
        row("透明标签15", "外形框_充值管理_指定日期", "QLabel", {138, 24, 24, 24}, false, "—");
        row("透明标签20", "外形框_消费管理_指定日期", "QLabel", {138, 24, 24, 24}, false, "—");
        // The six shortcuts form two rows, on y 1 and y 24, of three links at x 304, 343 and 382.
        row("按钮_充值管理_今天", "外形框_充值管理_指定日期", "LinkLabel", {304, 1, 40, 24}, false, "今天");
        row("按钮_消费管理_今天", "外形框_消费管理_指定日期", "LinkLabel", {304, 1, 40, 24}, false, "今天");
        row("按钮_充值管理_昨天", "外形框_充值管理_指定日期", "LinkLabel", {343, 1, 40, 24}, false, "昨天");
        row("按钮_消费管理_昨天", "外形框_消费管理_指定日期", "LinkLabel", {343, 1, 40, 24}, false, "昨天");
        row("按钮_充值管理_近7天", "外形框_充值管理_指定日期", "LinkLabel", {382, 1, 48, 24}, false, "近7天");
        row("按钮_消费管理_近7天", "外形框_消费管理_指定日期", "LinkLabel", {382, 1, 48, 24}, false, "近7天");
        row("按钮_充值管理_本月", "外形框_充值管理_指定日期", "LinkLabel", {304, 24, 40, 24}, false, "本月");
        row("按钮_消费管理_本月", "外形框_消费管理_指定日期", "LinkLabel", {304, 24, 40, 24}, false, "本月");
        row("按钮_充值管理_上月", "外形框_充值管理_指定日期", "LinkLabel", {343, 24, 40, 24}, false, "上月");
        row("按钮_消费管理_上月", "外形框_消费管理_指定日期", "LinkLabel", {343, 24, 40, 24}, false, "上月");
        row("按钮_充值管理_近30天", "外形框_充值管理_指定日期", "LinkLabel", {382, 24, 48, 24}, false, "近30天");
        row("按钮_消费管理_近30天", "外形框_消费管理_指定日期", "LinkLabel", {382, 24, 48, 24}, false, "近30天");

        // page3 holds the login controls. The hidden 编辑框_用户名 is the box the window keeps focus
        // for, as focus_stays_in_the_box_being_typed_in expects.
        row("图片框1", "page3", "QLabel", {24, 55, 144, 128}, false);
        row("透明标签1", "page3", "QLabel", {24, 194, 152, 23}, false, "请输入登录用户名");
        row("组合框_登录用户名", "page3", "QComboBox", {25, 218, 184, 40}, false);
        row("透明标签2", "page3", "QLabel", {24, 264, 152, 23}, false, "请输入登录密码");
        row("编辑框_密码", "page3", "EditBox", {25, 286, 184, 40}, false);
        row("按钮_登录系统", "page3", "QPushButton", {40, 355, 144, 56}, false, "登录系统");
        row("编辑框_用户名", "page3", "EditBox", {25, 430, 184, 40}, true);
        row("外形框_系统设置", "page3", "ShapeFrame", {224, 53, 720, 464}, true);
        // The hidden flag is checked per control: this checkbox is listed as not hidden although
        // its parent 外形框_系统设置 starts hidden.
        row("选择框_新纪录在最前", "外形框_系统设置", "QCheckBox", {488, 4, 160, 32}, false, "新记录显示在最前");

        row("透明标签12", "外形框_当前用户", "QLabel", {12, 10, 72, 16}, false, "当前用户");
        row("编辑框_全局_卡号", "外形框_当前用户", "EditBox", {67, 10, 58, 16}, false);
        row("外形框10", "外形框_当前用户", "QFrame", {8, 29, 216, 1}, false);
        row("编辑框_全局_姓名", "外形框_当前用户", "EditBox", {4, 38, 166, 40}, false);
        row("标签_全局_卡余额提示", "外形框_当前用户", "QLabel", {169, 32, 54, 16}, false, "卡余额");
        row("编辑框_全局_余额", "外形框_当前用户", "EditBox", {170, 55, 58, 26}, false);

        // The new-member panel nests three levels deep: the group box 分组框_快速充值, one shape frame
        // per payment checkbox, then the checkbox inside.
        row("透明标签9", "外形框_新增会员", "QLabel", {32, 23, 72, 23}, false, "会员卡号");
        row("编辑框_新增会员_卡号", "外形框_新增会员", "EditBox", {113, 17, 119, 40}, false);
        row("按钮_会员管理_新增会员_获取卡号", "外形框_新增会员", "PictureButton", {239, 17, 60, 40}, false);
        row("透明标签7", "外形框_新增会员", "QLabel", {32, 66, 72, 23}, false, "会员姓名");
        row("编辑框_新增会员_姓名", "外形框_新增会员", "EditBox", {113, 60, 184, 40}, false);
        row("透明标签8", "外形框_新增会员", "QLabel", {32, 110, 72, 23}, false, "手机号码");
        row("编辑框_新增会员_手机号", "外形框_新增会员", "EditBox", {113, 103, 184, 40}, false);
        row("分组框_快速充值", "外形框_新增会员", "QGroupBox", {32, 162, 288, 142}, false, "快速充值");
        row("外形框2", "分组框_快速充值", "ShapeFrame", {8, 24, 80, 32}, false);
        row("选择框3", "外形框2", "QCheckBox", {16, 4, 48, 24}, false, "现金");
        row("外形框3", "分组框_快速充值", "ShapeFrame", {103, 24, 80, 32}, false);
        row("选择框1", "外形框3", "QCheckBox", {16, 4, 48, 24}, false, "微信");
        row("外形框4", "分组框_快速充值", "ShapeFrame", {198, 24, 80, 32}, false);
        row("选择框2", "外形框4", "QCheckBox", {10, 4, 62, 24}, false, "支付宝");
        row("外形框5", "分组框_快速充值", "ShapeFrame", {8, 72, 272, 62}, false);
        row("透明标签10", "外形框5", "QLabel", {12, 14, 32, 32}, false, "充");
        row("编辑框_新增会员_充值金额", "外形框5", "EditBox", {41, 9, 88, 41}, false);
        row("透明标签11", "外形框5", "QLabel", {141, 14, 32, 32}, false, "送");
        row("编辑框_新增会员_充值赠送", "外形框5", "EditBox", {173, 9, 88, 41}, false);
        row("标签_充值信息提示", "外形框_新增会员", "QLabel", {173, 304, 144, 24}, false);
        row("选择框_关闭时刷新用户列表", "外形框_新增会员", "QCheckBox", {192, 310, 96, 24}, true, "关闭时刷新用户列表");
        row("按钮_会员管理_新增会员_确定", "外形框_新增会员", "LinkLabel", {32, 320, 136, 70}, false, "确定");
        row("按钮_会员管理_新增会员_取消", "外形框_新增会员", "LinkLabel", {200, 340, 120, 50}, false, "关闭");
    }

    // Opens a fresh window for each data row and checks the control of the current row against its
    // expected name, parent, kind, geometry, hidden flag and caption.
    void controls_stand_as_defined()
    {
        const auto window = open_main_window();
        verify_control_of_row(*window);
    }

    // The window must open 1000 by 700 with page 3 in front and 时钟1 running at an interval of 200.
    // The newest-first box starts unticked, and the member list uses 16-pixel type with column 8
    // headed 卡余额.
    void window_opens_on_the_login_page()
    {
        const auto window = open_main_window();
        QCOMPARE(window->windowTitle(), QStringLiteral("卡维林-洗脚店管理系统"));
        QCOMPARE(window->size(), QSize(1000, 700));
        QCOMPARE(window->选择夹1->current_page(), 3);
        QCOMPARE(window->选择夹1->y(), 105);
        QVERIFY(window->时钟1->isActive());
        QCOMPARE(window->时钟1->interval(), 200);
        QVERIFY(!window->选择框_新纪录在最前->isChecked());
        QVERIFY(window->超级列表框_会员管理_会员列表->font().pixelSize() == 16);
        QCOMPARE(window->超级列表框_会员管理_会员列表->header_text(8), QStringLiteral("卡余额"));
        // QTRY_VERIFY passes as soon as the file is absent. The second check, after a 100 ms wait,
        // catches a settings file written after the first check had already passed.
        QTRY_VERIFY(!QFile::exists(settings_file_path()));
        QTest::qWait(100);
        QVERIFY(!QFile::exists(settings_file_path()));
        // control() finds controls by object name, so the balloon must carry that name and be the
        // very object the member points to.
        QCOMPARE(control(window.get(), QStringLiteral("气球提示框1")), window->气球提示框1);
        // The balloon must be its own top-level window that starts hidden, not a child drawn
        // inside the main window.
        QVERIFY(window->气球提示框1->isWindow());
        QVERIFY(window->气球提示框1->isHidden());
    }

    // The window holds the focus only for the hidden login-name box: once
    // the operator is in a box, a click on a label or a blank spot leaves
    // the focus in that box.
    void focus_stays_in_the_box_being_typed_in_data()
    {
        // logged_in picks open_logged_in_window over open_main_window; box is the object name of
        // the box typed into.
        QTest::addColumn<bool>("logged_in");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("spot"); // a control, "page" (the page in front) or "window"
        QTest::addColumn<QPoint>("point"); // in the spot
        // Each point lies in a spot with no child control; the test asserts that with childAt
        // before clicking.
        QTest::newRow("password box, its label") << false << "编辑框_密码" << "透明标签2" << QPoint(10, 10);
        QTest::newRow("password box, picture") << false << "编辑框_密码" << "图片框1" << QPoint(70, 60);
        QTest::newRow("password box, blank page") << false << "编辑框_密码" << "page" << QPoint(100, 530);
        QTest::newRow("password box, beside the pages") << false << "编辑框_密码" << "window" << QPoint(10, 300);
        QTest::newRow("search box, its label") << true << "编辑框_会员管理_搜索" << "透明标签" << QPoint(10, 10);
        QTest::newRow("search box, blank page") << true << "编辑框_会员管理_搜索" << "page" << QPoint(850, 80);
        QTest::newRow("search box, beside the pages") << true << "编辑框_会员管理_搜索" << "window" << QPoint(10, 300);
    }

    void focus_stays_in_the_box_being_typed_in()
    {
        QFETCH(bool, logged_in);
        QFETCH(QString, box);
        QFETCH(QString, spot);
        QFETCH(QPoint, point);
        const auto window = logged_in ? open_logged_in_window() : open_main_window();
        // Focus checks need an active window, so the test waits for activation before reading
        // QApplication::focusWidget.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Once logged in, the member page is brought to front with its page button. Before login
        // the window itself must hold focus from the start.
        if (logged_in)
            click(window.get(), QStringLiteral("按钮_会员管理"));
        else
            QCOMPARE(QApplication::focusWidget(), window.get()); // for the hidden login-name box

        click(window.get(), box);
        // Typing makes the box the one in use; the focus must then be in it before the blank-spot
        // click.
        QTest::keyClicks(control(window.get(), box), QStringLiteral("13"));
        QCOMPARE(QApplication::focusWidget(), control(window.get(), box));
        // "window" means the window itself, "page" the page of 选择夹1 now in front, and any other
        // value a control found by name; point is in the target's own coordinates.
        QWidget* target = spot == u"window" ? window.get()
            : spot == u"page"               ? window->选择夹1->page(window->选择夹1->current_page())
                                            : control(window.get(), spot);
        // If a child sat at the point, the click would land on that child and prove nothing about
        // blank spots.
        QCOMPARE(target->childAt(point), nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, point);
        // A click on a label, a picture or empty space must leave focus in the box.
        QCOMPARE(QApplication::focusWidget(), control(window.get(), box));
    }

    // The rows show that only the exact stored text 真 ticks the box. 假, an empty value, "1" and 真
    // followed by more text all leave it unticked.
    void newest_first_box_follows_the_settings_file_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("真") << "真" << true;
        QTest::newRow("假") << "假" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("digit 1") << "1" << false;
        QTest::newRow("真 with more") << "真的" << false;
    }

    void newest_first_box_follows_the_settings_file()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        // The file is removed first, so each row reads only the one value write_setting stores
        // under 列表显示配置 and 新纪录在最前.
        QFile::remove(settings_file_path());
        write_setting(QStringLiteral("列表显示配置"), QStringLiteral("新纪录在最前"), stored);
        const auto window = open_main_window(true);
        QCOMPARE(window->选择框_新纪录在最前->isChecked(), ticked);
    }

    // Before login, four page buttons, set_current_page for pages 0 to 2, and a direct tab-bar
    // change all leave page 3 in front. The tab bar's own index must also snap back to 3.
    void pages_stay_shut_before_login()
    {
        const auto window = open_main_window();
        for (const char* button : {"按钮_会员管理", "按钮_会员充值", "按钮_会员消费", "按钮_系统设置"}) {
            click(window.get(), QString::fromUtf8(button));
            QCOMPARE(window->选择夹1->current_page(), 3);
        }
        for (int page : {0, 1, 2}) {
            window->选择夹1->set_current_page(page);
            QCOMPARE(window->选择夹1->current_page(), 3);
        }
        // findChild reaches the QTabBar inside 选择夹1 to change the tab the way a user's tab click
        // would, bypassing set_current_page.
        auto* tabs = window->选择夹1->findChild<QTabBar*>();
        tabs->setCurrentIndex(1);
        QCOMPARE(window->选择夹1->current_page(), 3);
        QCOMPARE(tabs->currentIndex(), 3);
    }

    void pages_open_after_login()
    {
        // add_operator creates the account that log_in then uses to log in.
        add_operator(QStringLiteral("13900000001"), QStringLiteral("王五"), QStringLiteral("secret"));
        const auto window = open_main_window();
        log_in(*window, QStringLiteral("13900000001"), QStringLiteral("secret"));
        // The list is in page order, so buttons[page] opens that page. Visiting 1, 0, 2, 3 makes
        // every click move away from the page before it.
        const QStringList buttons{"按钮_会员管理", "按钮_会员充值", "按钮_会员消费", "按钮_系统设置"};
        for (int page : {1, 0, 2, 3}) {
            click(window.get(), buttons[page]);
            QCOMPARE(window->选择夹1->current_page(), page);
        }
        // After login a direct tab-bar change is let through as well.
        window->选择夹1->findChild<QTabBar*>()->setCurrentIndex(2);
        QCOMPARE(window->选择夹1->current_page(), 2);
        QVERIFY(window->超级列表框_会员管理_会员列表备用->isHidden());
    }

    // The search box stands on a page out of sight while the window is
    // built; what the operator types there is laid out in the box's own
    // font, bold 19 pixels, not in the window's.
    void search_box_shows_its_text_in_its_own_font()
    {
        const auto window = open_logged_in_window();
        click(window.get(), QStringLiteral("按钮_会员管理"));
        EditBox* box = window->编辑框_会员管理_搜索;
        click(window.get(), QStringLiteral("编辑框_会员管理_搜索"));
        QTest::keyClicks(box, QStringLiteral("13"));
        QCOMPARE(box->text(), QStringLiteral("13"));
        // The box's own font must be more than 4 pixels taller than the window font. A caret sized
        // by the window font would then fail the height check below.
        const QFontMetrics own(box->font());
        const QFontMetrics window_font(window->font());
        QVERIFY(own.height() > window_font.height() + 4);
        // ImCursorRectangle gives the caret in the box's coordinates. A height within 2 pixels of
        // one line of the box's font shows the text is laid out in that font, and the caret must
        // lie inside the box.
        const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY2(std::abs(caret.height() - own.height()) <= 2,
                 qPrintable(QStringLiteral("caret %1 high, a line of the box's font %2")
                                .arg(caret.height())
                                .arg(own.height())));
        QVERIFY(box->rect().contains(caret));
    }

    // The panel must land at the button's x and 5 pixels below its bottom edge, and be shown. The
    // button at (320, 56), 50 high, puts the panel at (320, 111).
    void floating_panel_opens_below_its_button()
    {
        const auto window = open_main_window();
        place_panel_below(window->外形框_新增会员, window->按钮_新增会员);
        QCOMPARE(window->外形框_新增会员->pos(), QPoint(320, 56 + 50 + 5));
        QVERIFY(!window->外形框_新增会员->isHidden());
    }
};

// QTEST_MAIN supplies main() and creates the application object the widgets need. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
