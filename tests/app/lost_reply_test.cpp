#include "card_booking.h"
#include "card_lock.h"
#include "checkout_driver.h"
#include "dates.h"
#include "db_connection.h"
#include "dialogs.h"
#include "gui_test.h"
#include "line_relay.h"
#include "member_inserts.h"
#include "notices.h"
#include "passwords.h"
#include "program_exit.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QCursor>
#include <QtTest>

#include <atomic>

Q_DECLARE_METATYPE(LineRelay::Break)

// A checkout, a top-up and a deletion whose reply from the server is lost on
// the way: the line breaks after the server carried the statement out, or
// before it reached the server, or goes silent. The program asks the server
// what became of it, shows the truth (stored, not stored, or not known yet),
// and never books the same thing twice. The program's connections pass a
// relay that breaks the line where it is told; the test's own statements go
// to the server directly.
class LostReplyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<LineRelay> relay_;
    quint64 tick_ = 1'000'000;
    QString admin_id_;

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
        admin_id_ = add_operator("Admin", "店长", "secret");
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

    // 张三's balance is unknown: blank in both lists.
    void verify_zhang_san_unknown()
    {
        QCOMPARE(members()->cell(members()->first_row_with(0, "1"), 8), QString());
        QCOMPARE(twin()->cell(twin()->first_row_with(0, "1"), 8), QString());
    }

    void check_out_foot_bath()
    {
        open_checkout_for(w(), members()->first_row_with(0, "1"));
        pick_item(w(), "足浴[30]");
        click(window_.get(), "按钮_快速消费_确定结账");
    }

    // The top-up panel of 张三 with the amount typed in, not yet confirmed.
    void type_top_up_for_zhang_san(const QString& amount)
    {
        click_member_row(w(), members()->first_row_with(0, "1"));
        click(window_.get(), "按钮_充值");
        type_into(window_.get(), "编辑框_新增会员_充值金额", amount);
    }

    void confirm_top_up() { click(window_.get(), "按钮_会员管理_新增会员_确定"); }

    // All members' top-ups listed on the top-up page, and 张三's chosen by a
    // click that leaves the pointer on it; its row, -1 when it is missing.
    int choose_zhang_san_top_up()
    {
        click(window_.get(), "按钮_会员充值");
        click(window_.get(), "按钮_充值管理_所有用户");
        ListView* top_ups = w().充值管理.记录列表;
        const int row = column_texts(top_ups, 1).indexOf("1");
        if (row >= 0)
            QCursor::setPos(click_row(top_ups, row));
        return row;
    }

    // The next COMMIT is carried out and its reply lost, and no new
    // connection reaches the server, so the program cannot ask.
    void lose_the_reply_to_the_commit_and_the_server()
    {
        relay_->break_at("COMMIT", LineRelay::Break::AfterReply);
        relay_->refuse_connections(true);
    }

    // A top-up of 50 for 张三, stored on the server, whose fate the program
    // cannot learn.
    void top_up_50_unknown()
    {
        open_member_page_through_relay();
        type_top_up_for_zhang_san("50");
        lose_the_reply_to_the_commit_and_the_server();
        confirm_top_up();
        QCOMPARE(pay_rows(), 2);
    }

    // A notice of the top-up panel, 10 pixels above the pointer.
    static QString top_up_notice(const QString& text) { return balloon_at(QCursor::pos() - QPoint(0, 10), text); }
    static QString checkout_notice(const QString& text) { return balloon_at(QCursor::pos(), text); }

    static QString unknown_text(const QString& what)
    {
        return "服务器暂时无法确认" + what + "是否已完成。\r\n确认之前，本卡不能充值或消费。";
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
        program_exit_seam::replace({});
        window_.reset();
        relay_.reset();
        set_connection_settings(test_server_settings());
        set_connection_time_limits({});
        set_tick_source({});
        set_date_time_source({});
        reset_shared_connection();
        use_table_engine("InnoDB");
    }

    // The server stored the checkout and the reply to its COMMIT was lost:
    // the program finds the row by its id and says the checkout went
    // through. The server carried the INSERT out but the line broke before
    // the COMMIT, or the INSERT never reached it: nothing is stored, the
    // program says so, and the next press books the checkout once.
    void a_checkout_whose_reply_is_lost_data()
    {
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<LineRelay::Break>("how");
        QTest::addColumn<bool>("stored");
        QTest::newRow("committed, reply lost") << QByteArray("COMMIT") << LineRelay::Break::AfterReply << true;
        QTest::newRow("inserted, reply lost before the commit")
            << QByteArray("INSERT INTO `costlist`") << LineRelay::Break::AfterReply << false;
        QTest::newRow("never reached the server")
            << QByteArray("INSERT INTO `costlist`") << LineRelay::Break::BeforeStatement << false;
    }

    void a_checkout_whose_reply_is_lost()
    {
        QFETCH(QByteArray, statement);
        QFETCH(LineRelay::Break, how);
        QFETCH(bool, stored);
        open_member_page_through_relay();
        relay_->break_at(statement, how);
        check_out_foot_bath();
        QCOMPARE(relay_->breaks(), 1);

        QCOMPARE(cost_rows(), stored ? 1 : 0);
        QCOMPARE(balloon_on_screen(window_.get()), checkout_notice(stored ? "操作成功" : "操作失败，请检查网络及数据库"));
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
        type_top_up_for_zhang_san("50");
        relay_->break_at("COMMIT", LineRelay::Break::AfterReply);
        confirm_top_up();
        QCOMPARE(relay_->breaks(), 1);

        QCOMPARE(pay_rows(), 2);
        QCOMPARE(balloon_on_screen(window_.get()), top_up_notice("充值成功"));
        QVERIFY(w().外形框_新增会员->isHidden());
        QCOMPARE(members()->cell(members()->first_row_with(0, "1"), 8), "150");
        verify_zhang_san_as_on_server();
    }

    // Two counters logged in as one operator top 张三's card up by 50 in
    // the same second. The line of this one breaks before its INSERT reaches
    // the server, or after the server carried it out uncommitted; the other
    // counter takes the card's turn and books. This counter's own booking is
    // not stored, and it says so: the other counter's row is not taken for
    // it. A table without transactions has only the booking's columns to go
    // by, and takes the other counter's alike row for its own, as the README
    // says.
    void two_counters_as_one_operator_book_alike_in_one_second_data()
    {
        QTest::addColumn<QByteArray>("engine");
        QTest::addColumn<LineRelay::Break>("how");
        QTest::addColumn<QString>("told");
        QTest::newRow("InnoDB, INSERT never reached the server")
            << QByteArray("InnoDB") << LineRelay::Break::BeforeStatement
            << "充值错误\r\n\r\n请你检查网络或者数据库连接，如有疑问联系开发者";
        QTest::newRow("InnoDB, INSERT carried out, reply lost")
            << QByteArray("InnoDB") << LineRelay::Break::AfterReply
            << "充值错误\r\n\r\n请你检查网络或者数据库连接，如有疑问联系开发者";
        QTest::newRow("MyISAM, INSERT never reached the server: the limit")
            << QByteArray("MyISAM") << LineRelay::Break::BeforeStatement << "充值成功";
    }

    void two_counters_as_one_operator_book_alike_in_one_second()
    {
        QFETCH(QByteArray, engine);
        QFETCH(LineRelay::Break, how);
        QFETCH(QString, told);
        use_table_engine(engine);
        set_date_time_source([] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)); });
        open_member_page_through_relay();
        type_top_up_for_zhang_san("50");

        std::atomic<bool> other_booked{false};
        relay_->after_break([&other_booked, boss_id = admin_id_] {
            PayRecord top_up;
            top_up.pay_time = QStringLiteral("2026-12-15 10:00:00");
            top_up.pay_money = QStringLiteral("50");
            top_up.pay_total = QStringLiteral("50");
            top_up.pay_del = QStringLiteral("0");
            top_up.user_id = QStringLiteral("1");
            top_up.user_name = QStringLiteral("张三");
            top_up.boss_id = boss_id;
            top_up.boss_name = QStringLiteral("店长");
            DbConnection other_counter = DbConnection::connect(test_server_settings());
            other_booked = book(other_counter, pay_booking(top_up)).outcome == BookingResult::Outcome::Booked;
        });
        relay_->break_at("INSERT INTO `paylist`", how);
        confirm_top_up();
        QCOMPARE(relay_->breaks(), 1);
        QVERIFY(other_booked);

        QCOMPARE(pay_rows(), 2); // the first top-up of 100 and the other counter's 50
        QCOMPARE(balloon_on_screen(window_.get()), top_up_notice(told));
        QCOMPARE(w().外形框_新增会员->isHidden(), told == u"充值成功");
        verify_zhang_san_as_on_server();
    }

    // The top-up deleted on the server and the reply lost: the program
    // finds the row deleted by its own note, tells the Admin, lists the
    // page again and recounts the card.
    void a_deletion_whose_reply_is_lost()
    {
        open_member_page_through_relay();
        ListView* top_ups = w().充值管理.记录列表;
        const int row = choose_zhang_san_top_up();
        QVERIFY(row >= 0);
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

    // The Admin deletes a top-up while another connection holds its row (a
    // tool, a slow server): the UPDATE waits past the read limit, still
    // holding the card's turn. The program waits for that turn, ends the
    // waiting UPDATE, and only then reads the row: not deleted, and it says
    // so. The UPDATE never lands once the other connection lets go, and the
    // lists show what the server holds.
    void a_deletion_waiting_behind_a_row_lock()
    {
        set_connection_time_limits({.connect_seconds = 5, .read_seconds = 2, .write_seconds = 2});
        open_member_page_through_relay();
        ListView* top_ups = w().充值管理.记录列表;
        const int row = choose_zhang_san_top_up();
        QVERIFY(row >= 0);
        const QString pay_id = top_ups->cell(row, 0);
        const QStringList listed = column_texts(top_ups, 0);

        DbConnection tool = DbConnection::connect(test_server_settings());
        QVERIFY(tool.execute(Statement("START TRANSACTION")));
        QVERIFY(tool.execute(Statement("SELECT pay_id FROM paylist WHERE pay_id = ").value(pay_id).sql(" FOR UPDATE")));
        QCOMPARE(tool.store_result().row_count(), 1);
        dialog_seam::set_next_answer(Answer::Ok);
        QTest::keyClick(top_ups, Qt::Key_Delete);

        QCOMPARE(balloon_on_screen(window_.get()),
                 balloon_at(QCursor::pos() - QPoint(0, 10), "服务器已确认：删除卡号1的充值记录" + pay_id + "没有完成"));
        QCOMPARE(query_value(Statement("SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST "
                                       "WHERE INFO LIKE 'UPDATE%paylist%'"),
                             "n"),
                 "0");
        QVERIFY(tool.execute(Statement("COMMIT")));
        QCOMPARE(query_value(Statement("SELECT pay_del FROM paylist WHERE pay_id = ").value(pay_id), "pay_del"), "0");
        QCOMPARE(column_texts(top_ups, 0), listed);
        QCOMPARE(members()->cell(members()->first_row_with(0, "1"), 8), "100");
        verify_zhang_san_as_on_server();
    }

    // The reply is lost and the server cannot be reached to ask: the
    // operator is told that nobody knows yet whether the checkout is
    // stored, the card's balance is unknown, and the card takes no booking;
    // once the server answers again, the next press finds the checkout
    // stored, says so of that checkout, and charges nothing more.
    void a_lost_checkout_the_server_cannot_be_asked_about_yet()
    {
        open_member_page_through_relay();
        lose_the_reply_to_the_commit_and_the_server();
        check_out_foot_bath();
        QCOMPARE(cost_rows(), 1);
        QCOMPARE(balloon_on_screen(window_.get()), checkout_notice(unknown_text("卡号1的消费30元")));
        verify_zhang_san_unknown();
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), QString());

        let_time_pass();
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(cost_rows(), 1);
        QCOMPARE(balloon_on_screen(window_.get()),
                 checkout_notice("服务器还不能确认卡号1的消费30元是否已完成，确认之前本卡不能充值或消费。"));

        relay_->refuse_connections(false);
        let_time_pass();
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(cost_rows(), 1);
        QCOMPARE(balloon_on_screen(window_.get()), checkout_notice("服务器已确认：卡号1的消费30元已完成"));
        QCOMPARE(checkout_state(w()), CheckoutState{});
        QCOMPARE(members()->cell(members()->first_row_with(0, "1"), 8), "70");
        verify_zhang_san_as_on_server();
    }

    // A top-up stored, its reply lost, and no new connection reaches the
    // server: the operator is told that it is not known whether the 50 of
    // card 1 are stored, not that they failed. Closing the window asks the
    // server once more; while it still cannot tell, the operator is told
    // which change is unknown and may keep the window open; once it tells,
    // the window closes without a word.
    void an_unknown_top_up_is_told_and_holds_the_window_open()
    {
        top_up_50_unknown();
        QCOMPARE(balloon_on_screen(window_.get()), top_up_notice(unknown_text("卡号1的充值50元")));
        QVERIFY(!w().外形框_新增会员->isHidden());
        QCOMPARE(w().编辑框_新增会员_充值金额->text(), "50");
        verify_zhang_san_unknown();

        dialog_seam::set_next_answer(Answer::Cancel);
        QVERIFY(!w().close());
        QVERIFY(w().isVisible());
        QCOMPARE(dialog_seam::asked().size(), 1);
        QVERIFY2(dialog_seam::asked().last().text.contains("卡号1的充值50元"),
                 qPrintable(dialog_seam::asked().last().text));
        QCOMPARE(dialog_seam::asked().last().buttons, MessageButtons::OkCancel);

        relay_->refuse_connections(false);
        QVERIFY(w().close());
        QCOMPARE(dialog_seam::asked().size(), 1);
        QCOMPARE(pay_rows(), 2);
    }

    void closing_with_an_unknown_checkout_the_operator_confirms()
    {
        open_member_page_through_relay();
        lose_the_reply_to_the_commit_and_the_server();
        check_out_foot_bath();
        dialog_seam::set_next_answer(Answer::Ok);
        QVERIFY(w().close());
        QVERIFY(dialog_seam::asked().last().text.contains("卡号1的消费30元"));
        QCOMPARE(cost_rows(), 1);
    }

    // A new password ends the program, as closing the window does: with a
    // top-up whose fate the server cannot tell yet, the operator is told of
    // it and may stay, the password unchanged; once the server tells, the
    // operator hears what became of it and the password changes.
    void a_new_password_with_an_unknown_top_up()
    {
        QList<int> program_ends;
        program_exit_seam::replace([&program_ends](int code) { program_ends.append(code); });
        top_up_50_unknown();
        const auto password_stored = [this](const QString& password) {
            const QString key = query_value(Statement("SELECT boss_key FROM bosslist WHERE boss_id = ").value(admin_id_),
                                            "boss_key");
            return check_password(key, password) == PasswordCheck::Matches;
        };
        click(window_.get(), "按钮_系统设置");
        dialog_seam::set_next_input("secret");
        click(window_.get(), "按钮_系统设置_修改密码");
        type_into(window_.get(), "编辑框_输入新密码", "n3w");
        type_into(window_.get(), "编辑框_新密码确认", "n3w");
        dialog_seam::clear();

        dialog_seam::set_next_answer(Answer::Cancel);
        click(window_.get(), "按钮_修改密码确认");
        QCOMPARE(dialog_seam::asked().size(), 1);
        QVERIFY2(dialog_seam::asked().last().text.contains("卡号1的充值50元"), qPrintable(dialog_seam::asked().last().text));
        QVERIFY2(dialog_seam::asked().last().text.contains("修改密码"), qPrintable(dialog_seam::asked().last().text));
        QCOMPARE(dialog_seam::asked().last().buttons, MessageButtons::OkCancel);
        QVERIFY(program_ends.isEmpty());
        QVERIFY(password_stored("secret"));
        QVERIFY(!w().外形框_修改密码->isHidden());
        QCOMPARE(w().编辑框_输入新密码->text(), "n3w");
        verify_zhang_san_unknown();

        relay_->refuse_connections(false);
        let_time_pass();
        dialog_seam::set_next_answer(Answer::Ok);
        click(window_.get(), "按钮_修改密码确认");
        QCOMPARE(balloon_on_screen(window_.get()), top_up_notice("服务器已确认：卡号1的充值50元已完成"));
        QCOMPARE(dialog_seam::asked().size(), 2);
        QCOMPARE(dialog_seam::asked().last().text, "修改成功，需要重新登录");
        QCOMPARE(program_ends, QList<int>{0});
        QVERIFY(password_stored("n3w"));
        QCOMPARE(pay_rows(), 2);
        verify_zhang_san_as_on_server();
    }

    // After an unknown top-up of 50 the operator types 100 and presses
    // "确定" once the server answers: that press tells of the 50 (stored)
    // and books nothing; the panel keeps the 100; the next press books it.
    void a_changed_amount_after_an_unknown_top_up()
    {
        top_up_50_unknown();

        type_into(window_.get(), "编辑框_新增会员_充值金额", "100");
        relay_->refuse_connections(false);
        let_time_pass();
        confirm_top_up();
        QCOMPARE(balloon_on_screen(window_.get()), top_up_notice("服务器已确认：卡号1的充值50元已完成"));
        QCOMPARE(pay_rows(), 2);
        QVERIFY(!w().外形框_新增会员->isHidden());
        QCOMPARE(w().编辑框_新增会员_充值金额->text(), "100");
        QCOMPARE(members()->cell(members()->first_row_with(0, "1"), 8), "150");
        verify_zhang_san_as_on_server();

        confirm_top_up();
        QCOMPARE(balloon_on_screen(window_.get()), top_up_notice("充值成功"));
        QCOMPARE(pay_rows(), 3);
        QVERIFY(w().外形框_新增会员->isHidden());
        QCOMPARE(members()->cell(members()->first_row_with(0, "1"), 8), "250");
        verify_zhang_san_as_on_server();
    }

    // The line goes silent after a statement of the checkout reached the
    // server: the read limit ends the wait, and the server, which never
    // heard the program go, still holds the card's lock for the silent
    // connection; the program ends that connection, then finds the row where
    // the COMMIT reached the server and none where only the INSERT did (the
    // ended connection's transaction is rolled back).
    void a_checkout_on_a_line_that_goes_silent_data()
    {
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<bool>("stored");
        QTest::newRow("after the commit") << QByteArray("COMMIT") << true;
        QTest::newRow("after the insert") << QByteArray("INSERT INTO `costlist`") << false;
    }

    void a_checkout_on_a_line_that_goes_silent()
    {
        QFETCH(QByteArray, statement);
        QFETCH(bool, stored);
        set_connection_time_limits({.connect_seconds = 5, .read_seconds = 2, .write_seconds = 2});
        open_member_page_through_relay();
        relay_->break_at(statement, LineRelay::Break::SilentAfter);
        check_out_foot_bath();
        QCOMPARE(relay_->breaks(), 1);
        QCOMPARE(cost_rows(), stored ? 1 : 0);
        QCOMPARE(balloon_on_screen(window_.get()), checkout_notice(stored ? "操作成功" : "操作失败，请检查网络及数据库"));
        verify_zhang_san_as_on_server();
    }

    // The server restarts while a checkout's fate is unknown, and gives the
    // lost connection's number to another counter, which now holds 张三's
    // turn. The program does not end that counter for the lost one: it
    // waits until the turn is free, then finds the checkout.
    void a_lost_connection_number_reused_after_a_restart()
    {
        // The program's connections get numbers that the server, started
        // anew, reaches again after a few connections.
        for (int i = 0; i < 30; ++i)
            DbConnection::connect(test_server_settings());
        open_member_page_through_relay();
        open_checkout_for(w(), members()->first_row_with(0, "1"));
        pick_item(w(), "足浴[30]");
        const unsigned long lost_number = shared_connection().server_thread_id();
        lose_the_reply_to_the_commit_and_the_server();
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(balloon_on_screen(window_.get()), checkout_notice(unknown_text("卡号1的消费30元")));

        restart_test_server();
        DbConnection other_counter;
        for (unsigned long i = 0; i <= lost_number + 100; ++i) {
            DbConnection connection = DbConnection::connect(test_server_settings());
            QVERIFY(connection.is_open());
            if (connection.server_thread_id() >= lost_number) {
                other_counter = std::move(connection);
                break;
            }
        }
        QCOMPARE(other_counter.server_thread_id(), lost_number);
        std::optional<CardLock> turn;
        turn.emplace(other_counter, "1", 10);
        QVERIFY(turn->is_held());

        relay_->refuse_connections(false);
        let_time_pass();
        click(window_.get(), "按钮_快速消费_确定结账");
        QVERIFY(other_counter.execute(Statement("SELECT 1")));
        QCOMPARE(balloon_on_screen(window_.get()),
                 checkout_notice("服务器还不能确认卡号1的消费30元是否已完成，确认之前本卡不能充值或消费。"));
        verify_zhang_san_unknown();

        turn.reset();
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(balloon_on_screen(window_.get()), checkout_notice("服务器已确认：卡号1的消费30元已完成"));
        QCOMPARE(cost_rows(), 1);
        verify_zhang_san_as_on_server();
    }
};

QTEST_MAIN(LostReplyTest)
#include "lost_reply_test.moc"
