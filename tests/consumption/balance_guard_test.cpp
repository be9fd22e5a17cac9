#include "card_booking.h"
#include "card_lock.h"
#include "checkout.h"
#include "checkout_driver.h"
#include "db_connection.h"
#include "gui_test.h"
#include "notices.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QCursor>
#include <QtTest>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

// "确定结账" charges a card only what the server's balance of the card
// covers at that moment, whatever the panel showed: another counter may
// have charged the card meanwhile, or be charging it at the same moment.
// The bookings of all counters on one card take their turns, on tables of
// either engine a shop's database may have.
namespace {

// A checkout of 60 for 张三's card, as another counter books it on a
// connection of its own.
CostRecord checkout_at_another_counter()
{
    CostRecord record;
    record.cost_notes = QStringLiteral("{1}足浴[60]");
    record.cost_money = QStringLiteral("60");
    record.cost_del = QStringLiteral("0");
    record.cost_date = QStringLiteral("2026-12-15 10:00:00");
    record.xm_id = QStringLiteral("1");
    record.xm_name = QStringLiteral("足浴");
    record.xm_money = record.cost_money;
    record.user_id = QStringLiteral("1");
    record.user_name = QStringLiteral("张三");
    record.boss_id = QStringLiteral("9");
    record.boss_name = QStringLiteral("别的柜台");
    return record;
}

qint64 balance_on_server()
{
    return member_figures_on_server("1").last().toLongLong();
}

int top_ups_of_zhang_san()
{
    return query_value(Statement("SELECT COUNT(*) AS n FROM paylist WHERE user_id = 1"), "n").toInt();
}

int checkouts_of_zhang_san()
{
    return query_value(Statement("SELECT COUNT(*) AS n FROM costlist WHERE user_id = 1 AND cost_del <> 1"), "n").toInt();
}

} // namespace

class BalanceGuardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;

    MainWindow& w() { return *window_; }
    ListView* members() { return w().超级列表框_会员管理_会员列表; }

    // 张三's checkout panel, showing the balance of 100, with 足浴[60] picked.
    void pick_foot_bath_for_zhang_san()
    {
        window_ = open_member_page();
        open_checkout_for(w(), members()->first_row_with(0, "1"));
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), "100");
        pick_item(w(), "足浴[60]");
        QCOMPARE(checkout_state(w()), (CheckoutState{{"足浴[60]"}, "60", "1", "40"}));
    }

    void verify_figures_as_on_server()
    {
        const QStringList figures = member_figures_on_server("1");
        QCOMPARE(members()->row_texts(members()->first_row_with(0, "1")).mid(3), figures);
        const ListView* twin = w().超级列表框_会员管理_会员列表备用;
        QCOMPARE(twin->row_texts(twin->first_row_with(0, "1")).mid(3), figures);
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), figures.last());
    }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        add_member_row("1", "张三", "13800001111");
        add_pay_row("1", "100", "");
        add_item_row("足浴", "60");
    }

    void cleanup()
    {
        window_.reset();
        use_table_engine("InnoDB");
    }

    // Another counter charged 80 while the panel still showed 100: the
    // checkout of 60 books nothing, says the balance is short, and shows
    // the card's figures as they now are, its checkout begun anew.
    void a_charge_at_another_counter_meanwhile_is_seen()
    {
        pick_foot_bath_for_zhang_san();
        add_cost_row("1", "80");
        click(window_.get(), "按钮_快速消费_确定结账");

        QCOMPARE(checkouts_of_zhang_san(), 1);
        QCOMPARE(balance_on_server(), qint64(20));
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "余额不足，不能消费"));
        verify_figures_as_on_server();
        QCOMPARE(checkout_state(w()), CheckoutState{});
    }

    // Another counter holds the card's turn and charges 80 while this one
    // presses "确定结账": this counter waits for the turn, then reads the
    // balance left (20) and books nothing.
    void a_counter_waits_for_the_cards_turn_data() { add_engine_rows(); }

    void a_counter_waits_for_the_cards_turn()
    {
        QFETCH(QByteArray, engine);
        use_table_engine(engine);
        pick_foot_bath_for_zhang_san();

        std::atomic<bool> turn_taken{false};
        std::thread other_counter([&turn_taken] {
            DbConnection connection = DbConnection::connect(test_server_settings());
            const CardLock turn(connection, "1", 10);
            turn_taken = turn.is_held();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            connection.execute(Statement("INSERT INTO costlist(cost_money,cost_del,cost_date,xm_money,user_id,boss_id) "
                                         "VALUES ('80','0','2026-12-15 10:00:00','80','1','9')"));
        });
        QTRY_VERIFY(turn_taken);
        click(window_.get(), "按钮_快速消费_确定结账");
        other_counter.join();

        QCOMPARE(checkouts_of_zhang_san(), 1);
        QCOMPARE(balance_on_server(), qint64(20));
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "余额不足，不能消费"));
        verify_figures_as_on_server();
    }

    // A counter whose line broke while it held the card's turn: the server
    // keeps its connection, idle, holding the lock. The next checkout of
    // the card waits its while, then ends that connection and books.
    void a_turn_held_by_a_broken_counter_is_ended()
    {
        pick_foot_bath_for_zhang_san();
        DbConnection broken_counter = DbConnection::connect(test_server_settings());
        const CardLock turn(broken_counter, "1", 10);
        QVERIFY(turn.is_held());

        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(checkouts_of_zhang_san(), 1);
        QCOMPARE(balance_on_server(), qint64(40));
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "操作成功"));
        verify_figures_as_on_server();
        QVERIFY(!broken_counter.execute(Statement("SELECT 1")));
    }

    // Several counters and this one charge 60 of the card's 100 at the same
    // moment: one of them books it, and the card never goes below 0.
    void counters_charging_at_once_book_one_checkout_data() { add_engine_rows(); }

    void counters_charging_at_once_book_one_checkout()
    {
        QFETCH(QByteArray, engine);
        use_table_engine(engine);
        pick_foot_bath_for_zhang_san();

        constexpr int other_counters = 6;
        std::latch start(other_counters + 1);
        std::atomic<int> booked{0};
        std::vector<std::thread> counters;
        for (int i = 0; i < other_counters; ++i) {
            counters.emplace_back([&] {
                DbConnection connection = DbConnection::connect(test_server_settings());
                const Booking booking = cost_booking(checkout_at_another_counter());
                start.arrive_and_wait();
                if (book(connection, booking).outcome == BookingResult::Outcome::Booked)
                    ++booked;
            });
        }
        start.arrive_and_wait();
        click(window_.get(), "按钮_快速消费_确定结账");
        for (std::thread& counter : counters)
            counter.join();

        const QString told = balloon_on_screen(window_.get());
        const bool this_counter_booked = told == balloon_at(QCursor::pos(), "操作成功");
        QCOMPARE(booked + (this_counter_booked ? 1 : 0), 1);
        QCOMPARE(checkouts_of_zhang_san(), 1);
        QCOMPARE(balance_on_server(), qint64(40));
        if (!this_counter_booked)
            QCOMPARE(told, balloon_at(QCursor::pos(), "余额不足，不能消费"));
        verify_figures_as_on_server();
    }

    // A top-up of a negative total, a refund, lowers the card's balance as
    // a checkout does, and is guarded as one: checked under the card's turn
    // against the balance on the server, which another counter has charged
    // 10 meanwhile. One that would take the balance below 0 stores nothing,
    // says so, and shows the card's figures as they now are.
    void a_refund_is_guarded_by_the_balance_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("told");
        QTest::newRow("over the balance") << "-500" << false << "余额不足，不能退款";
        QTest::newRow("one yuan over") << "-91" << false << "余额不足，不能退款";
        QTest::newRow("to the last yuan") << "-90" << true << "充值成功";
        QTest::newRow("within it") << "-60" << true << "充值成功";
    }

    void a_refund_is_guarded_by_the_balance()
    {
        QFETCH(QString, amount);
        QFETCH(bool, stored);
        QFETCH(QString, told);
        window_ = open_member_page();
        click_member_row(w(), members()->first_row_with(0, "1"));
        click(window_.get(), "按钮_充值");
        type_into(window_.get(), "编辑框_新增会员_充值金额", amount);
        add_cost_row("1", "10");
        click(window_.get(), "按钮_会员管理_新增会员_确定");

        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos() - QPoint(0, 10), told));
        QCOMPARE(top_ups_of_zhang_san(), stored ? 2 : 1);
        QCOMPARE(balance_on_server(), stored ? 90 + amount.toLongLong() : 90);
        QCOMPARE(w().外形框_新增会员->isHidden(), stored);
        if (!stored)
            QCOMPARE(w().编辑框_新增会员_充值金额->text(), amount);
        const QStringList figures = member_figures_on_server("1");
        QCOMPARE(members()->row_texts(members()->first_row_with(0, "1")).mid(3), figures);
        const ListView* twin = w().超级列表框_会员管理_会员列表备用;
        QCOMPARE(twin->row_texts(twin->first_row_with(0, "1")).mid(3), figures);
    }

    // An Admin at another counter deletes 张三 while this counter's top-up
    // or checkout panel is open on him: the press stores nothing, says why,
    // closes the panel, and lists the members again, without 张三.
    void a_booking_for_a_member_deleted_elsewhere_data()
    {
        QTest::addColumn<bool>("checkout"); // else a top-up
        QTest::newRow("top-up") << false;
        QTest::newRow("checkout") << true;
    }

    void a_booking_for_a_member_deleted_elsewhere()
    {
        QFETCH(bool, checkout);
        window_ = open_member_page();
        if (checkout) {
            open_checkout_for(w(), members()->first_row_with(0, "1"));
            pick_item(w(), "足浴[60]");
        } else {
            click_member_row(w(), members()->first_row_with(0, "1"));
            click(window_.get(), "按钮_充值");
            type_into(window_.get(), "编辑框_新增会员_充值金额", "50");
        }
        QVERIFY(run_sql(Statement("UPDATE userlist SET user_del = 1, user_notes = '管理员于别的柜台删除了本用户' "
                                  "WHERE user_id = 1")));
        click(window_.get(), checkout ? "按钮_快速消费_确定结账" : "按钮_会员管理_新增会员_确定");

        const QString told = checkout ? balloon_at(QCursor::pos(), "该会员已被删除，不能消费")
                                      : balloon_at(QCursor::pos() - QPoint(0, 10), "该会员已被删除，不能充值");
        QCOMPARE(balloon_on_screen(window_.get()), told);
        QCOMPARE(top_ups_of_zhang_san(), 1);
        QCOMPARE(checkouts_of_zhang_san(), 0);
        QVERIFY(w().外形框_快速消费->isHidden());
        QVERIFY(w().外形框_新增会员->isHidden());
        QCOMPARE(members()->first_row_with(0, "1"), -1);
        QCOMPARE(w().超级列表框_会员管理_会员列表备用->first_row_with(0, "1"), -1);
    }
};

QTEST_MAIN(BalanceGuardTest)
#include "balance_guard_test.moc"
