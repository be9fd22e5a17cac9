#include "checkout_driver.h"
#include "db_connection.h"
#include "dialogs.h"
#include "gui_test.h"
#include "line_relay.h"
#include "notices.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QCursor>
#include <QtTest>

Q_DECLARE_METATYPE(LineRelay::Break)

// A checkout, a top-up and a deletion whose reply from the server is lost on
// the way: the line breaks after the server carried the statement out, or
// before it reached the server, or goes silent. The program asks the server
// what became of it, shows the truth, and never books the same thing twice.
// The program's connections pass a relay that breaks the line where it is
// told; the test's own statements go to the server directly.
class LostReplyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<LineRelay> relay_;
    quint64 tick_ = 1'000'000;

    MainWindow& w() { return *window_; }
    ListView* members() { return w().超级列表框_会员管理_会员列表; }
    ListView* twin() { return w().超级列表框_会员管理_会员列表备用; }

    // 张三's rows in the table.
    static int cost_rows() { return query_value(Statement("SELECT COUNT(*) AS n FROM costlist WHERE user_id = 1"), "n").toInt(); }
    static int pay_rows() { return query_value(Statement("SELECT COUNT(*) AS n FROM paylist WHERE user_id = 1"), "n").toInt(); }

    // The Admin on the member page, the program's connections passing the
    // relay from now on.
    void open_member_page_through_relay()
    {
        add_operator("Admin", "店长", "secret");
        window_ = open_main_window();
        log_in(w(), "Admin", "secret");
        relay_ = std::make_unique<LineRelay>();
        set_connection_settings(relay_->settings());
        reset_shared_connection();
        set_tick_source([this] { return tick_; });
        click(window_.get(), "按钮_会员管理");
        wait_for_member_totals(w());
    }

    // Lets the shared connection, broken with the line, be opened anew: it
    // is sought again no sooner than five seconds after the last attempt.
    void let_time_pass() { tick_ += 6000; }

    // 张三's figures in both lists and the panel's balance are the server's.
    void verify_zhang_san_as_on_server()
    {
        const QStringList figures = member_figures_on_server("1");
        QCOMPARE(members()->row_texts(members()->first_row_with(0, "1")).mid(3), figures);
        QCOMPARE(twin()->row_texts(twin()->first_row_with(0, "1")).mid(3), figures);
        if (w().编辑框_快速消费_卡号->text() == u"1")
            QCOMPARE(w().编辑框_快速消费_现有余额->text(), figures.last());
    }

    void check_out_foot_bath()
    {
        open_checkout_for(w(), members()->first_row_with(0, "1"));
        pick_item(w(), "足浴[30]");
        click(window_.get(), "按钮_快速消费_确定结账");
    }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        dialog_seam::clear();
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        add_pay_row("1", "100", "");
        add_pay_row("2", "50", "");
        add_item_row("足浴", "30");
    }

    void cleanup()
    {
        window_.reset();
        relay_.reset();
        set_connection_settings(test_server_settings());
        set_connection_time_limits({});
        set_tick_source({});
        reset_shared_connection();
    }

    // The server stored the checkout and its reply was lost: the program
    // finds the row and says the checkout went through; the server never
    // got it: the program says it failed, and the next press books it once.
    void a_checkout_whose_reply_is_lost_data()
    {
        QTest::addColumn<LineRelay::Break>("how");
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored, reply lost") << LineRelay::Break::AfterReply << true;
        QTest::newRow("never reached the server") << LineRelay::Break::BeforeStatement << false;
    }

    void a_checkout_whose_reply_is_lost()
    {
        QFETCH(LineRelay::Break, how);
        QFETCH(bool, stored);
        open_member_page_through_relay();
        relay_->break_at("INSERT INTO `costlist`", how);
        check_out_foot_bath();
        QCOMPARE(relay_->breaks(), 1);

        QCOMPARE(cost_rows(), stored ? 1 : 0);
        const QString told = stored ? "操作成功" : "操作失败，请检查网络及数据库";
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), told));
        verify_zhang_san_as_on_server();
        const CheckoutState kept{{"足浴[30]"}, "30", "1", "70"};
        QCOMPARE(checkout_state(w()), stored ? CheckoutState{} : kept);

        // Pressed again, a checkout that went through charges nothing more,
        // and one that did not is booked once.
        let_time_pass();
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(cost_rows(), 1);
        QCOMPARE(members()->cell(members()->first_row_with(0, "1"), 8), "70");
        verify_zhang_san_as_on_server();
    }

    void a_top_up_whose_reply_is_lost()
    {
        open_member_page_through_relay();
        click_member_row(w(), members()->first_row_with(0, "1"));
        click(window_.get(), "按钮_充值");
        type_into(window_.get(), "编辑框_新增会员_充值金额", "50");
        relay_->break_at("INSERT INTO `paylist`", LineRelay::Break::AfterReply);
        click(window_.get(), "按钮_会员管理_新增会员_确定");
        QCOMPARE(relay_->breaks(), 1);

        QCOMPARE(pay_rows(), 2);
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos() - QPoint(0, 10), "充值成功"));
        QVERIFY(w().外形框_新增会员->isHidden());
        QCOMPARE(members()->cell(members()->first_row_with(0, "1"), 8), "150");
        verify_zhang_san_as_on_server();
    }

    // The top-up deleted on the server and the reply lost: the program
    // finds the row deleted by its own note, tells the Admin, lists the
    // page again and recounts the card.
    void a_deletion_whose_reply_is_lost()
    {
        open_member_page_through_relay();
        click(window_.get(), "按钮_会员充值");
        click(window_.get(), "按钮_充值管理_所有用户");
        ListView* top_ups = w().充值管理.记录列表;
        const int row = column_texts(top_ups, 1).indexOf("1");
        QVERIFY(row >= 0);
        QCursor::setPos(click_row(top_ups, row));
        const QString pay_id = top_ups->cell(row, 0);
        const QString name = top_ups->cell(row, 2);
        relay_->break_at("`paylist` SET `pay_del` = 1", LineRelay::Break::AfterReply);
        dialog_seam::set_next_answer(Answer::Ok);
        QTest::keyClick(top_ups, Qt::Key_Delete);
        QCOMPARE(relay_->breaks(), 1);

        QCOMPARE(query_value(Statement("SELECT pay_del FROM paylist WHERE user_id = 1"), "pay_del"), "1");
        QCOMPARE(balloon_on_screen(window_.get()),
                 balloon_at(QCursor::pos() - QPoint(0, 10), "删除充值记录成功，ID为：" + pay_id + "、用户姓名为：" + name));
        QCOMPARE(column_texts(top_ups, 1), QStringList{"2"});
        QCOMPARE(members()->cell(members()->first_row_with(0, "1"), 8), "0");
        verify_zhang_san_as_on_server();
    }

    // The reply is lost and the server cannot be reached to ask: the
    // checkout counts as failed, the card's balance as unknown, and the card
    // takes no booking; once the server answers again, the next press finds
    // the checkout stored and charges nothing more.
    void a_lost_checkout_the_server_cannot_be_asked_about_yet()
    {
        open_member_page_through_relay();
        relay_->break_at("INSERT INTO `costlist`", LineRelay::Break::AfterReply);
        relay_->refuse_connections(true);
        check_out_foot_bath();
        QCOMPARE(cost_rows(), 1);
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "操作失败，请检查网络及数据库"));
        const int row = members()->first_row_with(0, "1");
        QCOMPARE(members()->cell(row, 8), QString());
        QCOMPARE(twin()->cell(twin()->first_row_with(0, "1"), 8), QString());
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), QString());

        let_time_pass();
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(cost_rows(), 1);
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "操作失败，请检查网络及数据库"));

        relay_->refuse_connections(false);
        let_time_pass();
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(cost_rows(), 1);
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "操作成功"));
        QCOMPARE(checkout_state(w()), CheckoutState{});
        QCOMPARE(members()->cell(row, 8), "70");
        verify_zhang_san_as_on_server();
    }

    // The line goes silent after the checkout reached the server: the read
    // limit ends the wait, and the server, which never heard the program go,
    // still holds the card's lock for the silent connection; the program
    // ends that connection, then finds its row.
    void a_checkout_on_a_line_that_goes_silent()
    {
        set_connection_time_limits({.connect_seconds = 5, .read_seconds = 2, .write_seconds = 2});
        open_member_page_through_relay();
        relay_->break_at("INSERT INTO `costlist`", LineRelay::Break::SilentAfter);
        check_out_foot_bath();
        QCOMPARE(relay_->breaks(), 1);
        QCOMPARE(cost_rows(), 1);
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "操作成功"));
        verify_zhang_san_as_on_server();
    }
};

QTEST_MAIN(LostReplyTest)
#include "lost_reply_test.moc"
