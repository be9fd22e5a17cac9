#include "checkout_driver.h"
#include "dialogs.h"
#include "gui_test.h"
#include "login.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QCursor>
#include <QtTest>

// The shop's server restarts while the window stands open and logged in, its
// shared connection ended by the restart without a word. The operator's
// first press after it works: the connection, unused for seconds, is asked
// whether it still answers before it is used, and made anew when it does not.
class ServerRestartTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;

    MainWindow& w() { return *window_; }
    ListView* members() { return w().超级列表框_会员管理_会员列表; }
    int zhang_san_row() { return members()->first_row_with(0, "1"); }

    // 张三's rows in the table.
    static int pay_rows() { return query_value(Statement("SELECT COUNT(*) AS n FROM paylist WHERE user_id = 1"), "n").toInt(); }
    static int cost_rows() { return query_value(Statement("SELECT COUNT(*) AS n FROM costlist WHERE user_id = 1"), "n").toInt(); }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        dialog_seam::clear();
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        add_pay_row("1", "100", "");
        add_item_row("足浴", "30");
    }

    void cleanup()
    {
        window_.reset();
        reset_shared_connection();
    }

    // Each press readied before the restart and made after it, as the
    // first use of the shared connection since.
    void the_first_press_after_a_restart_data()
    {
        QTest::addColumn<QString>("press");
        QTest::newRow("top-up") << "top-up";
        QTest::newRow("checkout") << "checkout";
        QTest::newRow("reload of the member list") << "reload";
    }

    void the_first_login_after_a_restart()
    {
        add_operator("13900000001", "王五", "secret");
        window_ = open_main_window();
        QTRY_VERIFY(w().组合框_登录用户名->findText("13900000001") >= 0);
        restart_test_server();
        w().组合框_登录用户名->setCurrentText("13900000001");
        type_into(window_.get(), "编辑框_密码", "secret");
        click(window_.get(), "按钮_登录系统");
        QCOMPARE(login_state.logged_in, 1);
        QCOMPARE(w().按钮_登录系统->text(), "登录成功");
    }

    void the_first_press_after_a_restart()
    {
        QFETCH(QString, press);
        window_ = open_member_page();
        if (press == u"top-up") {
            click_member_row(w(), zhang_san_row());
            click(window_.get(), "按钮_充值");
            type_into(window_.get(), "编辑框_新增会员_充值金额", "50");
        } else if (press == u"checkout") {
            open_checkout_for(w(), zhang_san_row());
            pick_item(w(), "足浴[30]");
        }

        restart_test_server();

        if (press == u"top-up") {
            click(window_.get(), "按钮_会员管理_新增会员_确定");
            QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos() - QPoint(0, 10), "充值成功"));
            QCOMPARE(pay_rows(), 2);
            QCOMPARE(members()->cell(zhang_san_row(), 8), "150");
        } else if (press == u"checkout") {
            click(window_.get(), "按钮_快速消费_确定结账");
            QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "操作成功"));
            QCOMPARE(cost_rows(), 1);
            QCOMPARE(members()->cell(zhang_san_row(), 8), "70");
        } else {
            click(window_.get(), "按钮_会员管理_搜索");
            QCOMPARE(column_texts(members(), 1), (QStringList{"张三", "李四"}));
            wait_for_member_totals(w());
            QCOMPARE(members()->cell(zhang_san_row(), 8), "100");
        }
        QCOMPARE(members()->row_texts(zhang_san_row()).mid(3), member_figures_on_server("1"));
    }
};

QTEST_MAIN(ServerRestartTest)
#include "server_restart_test.moc"
