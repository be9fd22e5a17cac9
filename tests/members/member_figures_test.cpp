#include "checkout_driver.h"
#include "gui_test.h"
#include "line_relay.h"
#include "shared_connection.h"
#include "notices.h"
#include "test_database.h"
#include "window_fixture.h"
#include "workers.h"

#include <QCursor>
#include <QtTest>

// The figures of the member lists against the rows on the server, after
// whatever changed a balance: a checkout or a top-up while a search is
// shown, results of the totals worker that were read before a change or
// for an earlier listing, sums of amounts that a table keeps as texts.
class MemberFiguresTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;

    MainWindow& w() { return *window_; }
    ListView* members() { return w().超级列表框_会员管理_会员列表; }
    ListView* twin() { return w().超级列表框_会员管理_会员列表备用; }

    // Every row of both lists shows its member's figures as the server
    // reckons them from the rows.
    void verify_figures_agree_with_the_server()
    {
        for (ListView* list : {members(), twin()}) {
            for (int row = 0; row < list->row_count(); ++row) {
                const QString card = list->cell(row, 0);
                QCOMPARE(list->row_texts(row).mid(3), member_figures_on_server(card));
            }
        }
    }

    // The top-up panel of the member in that row, an amount typed and "确定".
    void top_up(int row, const QString& amount)
    {
        click_member_row(w(), row);
        click(window_.get(), "按钮_充值");
        type_into(window_.get(), "编辑框_新增会员_充值金额", amount);
        click(window_.get(), "按钮_会员管理_新增会员_确定");
    }

    // Logged in, the member page opened and its totals worker run to its
    // end, with everything it handed over still held back.
    void open_member_page_with_totals_held()
    {
        window_ = open_logged_in_window();
        hold_window_thread_queue(true);
        click(window_.get(), "按钮_会员管理");
        QTRY_COMPARE(running_worker_count(), std::size_t(0));
    }

    int row_of(const QString& card) { return members()->first_row_with(0, card); }

    // Every row the search shows holds what its twin row holds: the
    // figures that have arrived, whenever the search was typed.
    void verify_search_shows_what_has_arrived()
    {
        for (int row = 0; row < members()->row_count(); ++row)
            QCOMPARE(members()->row_texts(row), twin()->row_texts(twin()->first_row_with(0, members()->cell(row, 0))));
    }

    // The card's row shows the server's figures, or none yet with its
    // balance blank.
    void verify_figures_known_or_blank(const QString& card)
    {
        const QStringList shown = members()->row_texts(row_of(card)).mid(3);
        if (!shown.last().isEmpty())
            QCOMPARE(shown, member_figures_on_server(card));
    }

    // A checkout panel opened on the card reads the card's figures into the
    // panel and the card's row, and a pick of 足浴[60] that the balance
    // covers passes without a word.
    void open_checkout_reading_the_card(const QString& card, qint64 balance)
    {
        BalloonRecorder balloons;
        open_checkout_for(w(), row_of(card));
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), QString::number(balance));
        QCOMPARE(members()->row_texts(row_of(card)).mid(3), member_figures_on_server(card));
        pick_item(w(), "足浴[60]");
        const CheckoutState picked{{"足浴[60]"}, "60", "1", QString::number(balance - 60)};
        QCOMPARE(checkout_state(w()), picked);
        QVERIFY(balloons.balloons().isEmpty());
    }

    // The operator's search: the box emptied, then the text typed.
    void search(const QString& text) { type_into(window_.get(), "编辑框_会员管理_搜索", text); }

    // The program's connections pass a relay from now on.
    std::unique_ptr<LineRelay> relay_program_connections()
    {
        auto relay = std::make_unique<LineRelay>();
        set_connection_settings(relay->settings());
        reset_shared_connection();
        return relay;
    }

    static int cost_rows() { return query_value(Statement("SELECT COUNT(*) AS n FROM costlist"), "n").toInt(); }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        add_member_row("3", "王芳", "13687654321");
        add_pay_row("1", "100", "");
        add_pay_row("2", "50", "10");
        add_pay_row("3", "200", "");
        add_cost_row("3", "20");
        add_item_row("足浴", "60");
    }

    void cleanup()
    {
        use_table_engine("InnoDB");
        hold_window_thread_queue(false);
        window_.reset();
        set_connection_settings(test_server_settings());
        reset_shared_connection();
    }

    // Another counter tops card 1 up by 500 and charges 200 between the
    // worker's reading of the card's top-ups and its reading of the card's
    // consumption. The figures shown together, and the balance made of
    // them, are of one moment: before both bookings where the tables keep
    // transactions (one snapshot), after both where they keep none (the
    // card's two parts read again together). The checkout panel guards
    // that balance, and the server's balance books the pick.
    void a_change_between_a_cards_two_readings_data() { add_engine_rows(); }

    void a_change_between_a_cards_two_readings()
    {
        QFETCH(QByteArray, engine);
        use_table_engine(engine);
        add_cost_row("1", "30");
        const QStringList before = member_figures_on_server("1");
        window_ = open_logged_in_window();
        const std::unique_ptr<LineRelay> relay = relay_program_connections();
        relay->before_statement("`cost_del` <> 1 AND user_id = '1'", [] {
            add_pay_row("1", "500", "");
            add_cost_row("1", "200");
        });
        click(window_.get(), "按钮_会员管理");
        wait_for_member_totals(w());

        const QStringList one_moment = engine == "InnoDB" ? before : member_figures_on_server("1");
        QCOMPARE(one_moment.last(), engine == "InnoDB" ? "70" : "370");
        QCOMPARE(members()->row_texts(row_of("1")).mid(3), one_moment);
        QCOMPARE(twin()->row_texts(twin()->first_row_with(0, "1")).mid(3), one_moment);

        BalloonRecorder balloons;
        open_checkout_for(w(), row_of("1"));
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), one_moment.last());
        pick_item(w(), "足浴[60]");
        QVERIFY(balloons.balloons().isEmpty());
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(cost_rows(), 4);
        QCOMPARE(members()->row_texts(row_of("1")).mid(3), member_figures_on_server("1"));
        QCOMPARE(members()->cell(row_of("1"), 8), "310");
    }

    // With a search shown no member row is chosen, so the recount of the
    // chosen member finds nobody; the card that changed is read again all
    // the same, in the search's rows and in the twin, and a panel opened
    // on those rows again guards the new balance.
    void a_change_during_a_search_reaches_the_rows_of_its_card_data()
    {
        QTest::addColumn<bool>("checkout"); // else a top-up
        QTest::newRow("checkout") << true;
        QTest::newRow("top-up") << false;
    }

    void a_change_during_a_search_reaches_the_rows_of_its_card()
    {
        QFETCH(bool, checkout);
        window_ = open_member_page();
        if (checkout) {
            open_checkout_for(w(), row_of("1"));
            pick_item(w(), "足浴[60]");
        } else {
            click_member_row(w(), row_of("1"));
            click(window_.get(), "按钮_充值");
            type_into(window_.get(), "编辑框_新增会员_充值金额", "30");
        }
        type_into(window_.get(), "编辑框_会员管理_搜索", "zs");
        QCOMPARE(column_texts(members(), 0), QStringList{"1"});
        QCOMPARE(members()->current_row(), -1);

        BalloonRecorder balloons;
        click(window_.get(), checkout ? "按钮_快速消费_确定结账" : "按钮_会员管理_新增会员_确定");
        QCOMPARE(balloons.balloons().size(), 1);
        const QString balance = checkout ? "40" : "130";
        QCOMPARE(member_figures_on_server("1").last(), balance);
        QCOMPARE(members()->cell(0, 8), balance);
        verify_figures_agree_with_the_server();
        if (checkout) {
            QCOMPARE(w().编辑框_快速消费_现有余额->text(), balance);
            QCOMPARE(checkout_state(w()), CheckoutState{});
        }

        // The card charged from the search's row: the panel guards the
        // new balance, which 60 exceeds after the checkout and fits after
        // the top-up.
        open_checkout_for(w(), 0);
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), balance);
        pick_item(w(), "足浴[60]");
        if (checkout)
            QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "余额不足，不能消费"));
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(cost_rows(), 2); // 王芳's, and one of 60 for 张三
        QCOMPARE(members()->cell(0, 8), checkout ? "40" : "70");
        verify_figures_agree_with_the_server();
    }

    // The worker's results are held back while the operator tops up 张三 and
    // charges the card: read before those, they are older than the recounts
    // and, let through afterwards, change nothing of 张三's figures.
    void totals_read_before_a_change_never_overwrite_it()
    {
        open_member_page_with_totals_held();
        QVERIFY(held_routine_count() > 0);
        QCOMPARE(members()->cell(row_of("1"), 8), QString()); // nothing in yet

        top_up(row_of("1"), "30");
        QCOMPARE(members()->cell(row_of("1"), 8), "130");
        open_checkout_for(w(), row_of("1"));
        pick_item(w(), "足浴[60]");
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(members()->cell(row_of("1"), 8), "70");
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), "70");

        apply_held_routines();
        hold_window_thread_queue(false);
        QCOMPARE(members()->cell(row_of("1"), 8), "70");
        QCOMPARE(members()->cell(row_of("3"), 8), "180");
        verify_figures_agree_with_the_server();
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), "70");
    }

    // The lists are loaded anew while the first worker's results wait: they
    // belong to the first listing and land nowhere in the second, which
    // keeps blank figures until its own worker's results arrive.
    void totals_of_an_earlier_listing_never_land_in_a_later_one()
    {
        open_member_page_with_totals_held();
        const std::size_t first_worker = held_routine_count();

        add_cost_row("1", "25"); // behind the program's back, between the two listings
        click(window_.get(), "按钮_会员管理_搜索"); // empties the search and loads anew
        QTRY_COMPARE(running_worker_count(), std::size_t(0));
        QVERIFY(held_routine_count() > first_worker);

        apply_held_routines(first_worker);
        for (ListView* list : {members(), twin()})
            for (int row = 0; row < list->row_count(); ++row)
                QCOMPARE(list->row_texts(row).mid(3), QStringList(6));

        apply_held_routines();
        hold_window_thread_queue(false);
        QCOMPARE(members()->cell(row_of("1"), 8), "75");
        verify_figures_agree_with_the_server();
    }

    // A checkout panel opened on a row whose figures had not come yet reads
    // the card's figures itself, into the panel and the card's rows, and
    // the worker's older readings arriving afterwards change nothing.
    void a_panel_opened_before_the_figures_came_reads_them()
    {
        open_member_page_with_totals_held();
        add_cost_row("1", "10"); // after the worker read the card
        open_checkout_reading_the_card("1", 90);

        apply_held_routines();
        hold_window_thread_queue(false);
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), "90");
        QCOMPARE(checkout_state(w()), (CheckoutState{{"足浴[60]"}, "60", "1", "30"}));
        verify_figures_agree_with_the_server();
    }

    // The operator searches while the worker's results come in steps: the
    // top-ups first, then the consumption. Each search shows what has
    // arrived for its rows, and once the consumption is in, 王芳's row is
    // the server's, however the search was typed; so is the balance the
    // checkout panel guards.
    void a_search_typed_while_the_totals_come_shows_what_has_arrived()
    {
        open_member_page_with_totals_held();
        const std::size_t results = held_routine_count(); // the keys, top-ups, consumption, the copy
        QCOMPARE(results, std::size_t(4));
        for (std::size_t step = 0; step < results; ++step) {
            apply_held_routines(1);
            for (const QString& text : {QStringLiteral("wf"), QStringLiteral("1368"), QStringLiteral("1")}) {
                search(text);
                QVERIFY(members()->row_count() > 0);
                verify_search_shows_what_has_arrived();
                for (const char* card : {"1", "2", "3"})
                    if (row_of(card) >= 0)
                        verify_figures_known_or_blank(card);
            }
        }
        search("wf");
        QCOMPARE(members()->row_texts(0).mid(3), member_figures_on_server("3"));
        open_checkout_for(w(), 0);
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), "180");
        search("");
        click(window_.get(), "按钮_会员管理"); // the whole list again, its figures read anew
        hold_window_thread_queue(false);
        wait_for_member_totals(w());
        verify_figures_agree_with_the_server();
    }

    // The line breaks at the worker's first consumption statement: no
    // member's consumption is known, and no balance is shown or guarded as
    // the top-up total; a checkout panel opened on a member reads the card.
    void a_worker_whose_consumption_statement_fails_shows_no_balance()
    {
        window_ = open_logged_in_window();
        const auto relay = relay_program_connections();
        relay->break_at("FROM costlist WHERE", LineRelay::Break::BeforeStatement);
        click(window_.get(), "按钮_会员管理");
        QTRY_COMPARE(running_worker_count(), std::size_t(0));
        QTRY_COMPARE(twin()->cell(twin()->first_row_with(0, "3"), 5), "200"); // the top-ups are in
        QCOMPARE(relay->breaks(), 1);
        for (ListView* list : {members(), twin()}) {
            for (int row = 0; row < list->row_count(); ++row) {
                const QStringList figures = member_figures_on_server(list->cell(row, 0));
                QCOMPARE(list->row_texts(row).mid(3), figures.mid(0, 3) + QStringList(3));
            }
        }

        open_checkout_reading_the_card("3", 180);
    }

    // The line breaks at the recount's consumption statement after a
    // checkout: the card's balance shows blank, in both lists and the
    // panel, which refuses what it cannot tell is covered, until a whole
    // reading comes; the server's balance never goes below 0.
    void a_recount_whose_consumption_statement_fails_leaves_the_balance_unknown()
    {
        window_ = open_member_page();
        const auto relay = relay_program_connections();
        open_checkout_for(w(), row_of("1"));
        pick_item(w(), "足浴[60]");
        // The checkout's own look at the balance passes; the recount's breaks.
        relay->break_at("FROM costlist WHERE", LineRelay::Break::BeforeStatement, 1);
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(relay->breaks(), 1);
        QCOMPARE(member_figures_on_server("1").last(), "40");
        QCOMPARE(members()->cell(row_of("1"), 8), QString());
        QCOMPARE(twin()->cell(twin()->first_row_with(0, "1"), 8), QString());
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), QString());
        QCOMPARE(checkout_state(w()), CheckoutState{});

        pick_item(w(), "足浴[60]");
        QCOMPARE(checkout_state(w()), CheckoutState{});
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "余额不足，不能消费"));
        type_into(window_.get(), "编辑框_快速消费_消费总金额", "40");
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(member_figures_on_server("1").last(), "40");

        // "清空" refills the panel for the chosen member, reading the card.
        click(window_.get(), "按钮_快速消费_清空");
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), "40");
        QCOMPARE(members()->row_texts(row_of("1")).mid(3), member_figures_on_server("1"));
        QCOMPARE(twin()->row_texts(twin()->first_row_with(0, "1")).mid(3), member_figures_on_server("1"));
    }

    // The member lists are reloaded while the checkout panel holds a pick.
    // As the figures come anew, the panel keeps its balance and its one
    // checkout, and says nothing; where another counter has charged the
    // card meanwhile, a checkout the balance no longer covers starts anew
    // with the warning. What is then booked agrees in count, notes and money.
    void a_reload_with_the_checkout_panel_open_data()
    {
        QTest::addColumn<bool>("charged_elsewhere");
        QTest::newRow("card unchanged") << false;
        QTest::newRow("card charged at another counter") << true;
    }

    void a_reload_with_the_checkout_panel_open()
    {
        QFETCH(bool, charged_elsewhere);
        const QString pedicure_id = add_item_row("修脚", "30");
        window_ = open_member_page();
        open_checkout_for(w(), row_of("1"));
        pick_item(w(), "足浴[60]");
        const CheckoutState one_pick{{"足浴[60]"}, "60", "1", "40"};
        QCOMPARE(checkout_state(w()), one_pick);
        if (charged_elsewhere)
            add_cost_row("1", "50");

        BalloonRecorder balloons;
        hold_window_thread_queue(true);
        click(window_.get(), "按钮_会员管理_搜索");
        QTRY_COMPARE(running_worker_count(), std::size_t(0));
        while (held_routine_count() > 0) {
            QCOMPARE(w().编辑框_快速消费_现有余额->text(), row_of("1") >= 0 && !members()->cell(row_of("1"), 8).isEmpty()
                                                             ? members()->cell(row_of("1"), 8)
                                                             : QStringLiteral("100"));
            if (w().编辑框_快速消费_现有余额->text() == u"100") {
                QCOMPARE(checkout_state(w()), one_pick);
                QVERIFY(balloons.balloons().isEmpty());
            }
            apply_held_routines(1);
        }
        hold_window_thread_queue(false);

        const QString balance = charged_elsewhere ? "50" : "100";
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), balance);
        if (charged_elsewhere) {
            QCOMPARE(checkout_state(w()), CheckoutState{});
            QCOMPARE(w().编辑框_快速消费_备注->text(), QString());
            QCOMPARE(balloons.balloons().size(), 1);
            QCOMPARE(balloon_on_screen(window_.get()),
                     balloon_at({w().x() + 900, w().y() + 360}, "余额不足，不能消费"));
        } else {
            QCOMPARE(checkout_state(w()), one_pick);
            QVERIFY(balloons.balloons().isEmpty());
        }

        pick_item(w(), "修脚[30]");
        click(window_.get(), "按钮_快速消费_确定结账");
        const Statement newest("SELECT * FROM costlist WHERE user_id = 1 ORDER BY cost_id DESC LIMIT 1");
        const QString foot_bath_id = query_value(Statement("SELECT xm_id FROM xmlist WHERE xm_name = '足浴'"), "xm_id");
        if (charged_elsewhere) {
            QCOMPARE(query_value(newest, "cost_money"), "30");
            QCOMPARE(query_value(newest, "xm_name"), "修脚");
            QCOMPARE(query_value(newest, "xm_id"), pedicure_id);
            QCOMPARE(query_value(newest, "cost_notes"), "{" + pedicure_id + "}修脚[30]");
        } else {
            QCOMPARE(query_value(newest, "cost_money"), "90");
            QCOMPARE(query_value(newest, "xm_name"), "2个项目");
            QCOMPARE(query_value(newest, "xm_id"), QString());
            QCOMPARE(query_value(newest, "cost_notes"),
                     "{" + foot_bath_id + "}足浴[60]\r\n{" + pedicure_id + "}修脚[30]");
        }
        QCOMPARE(member_figures_on_server("1").last(), charged_elsewhere ? "20" : "10");
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), member_figures_on_server("1").last());
        verify_figures_agree_with_the_server();
    }

    // Sums of a text column beyond 2^53 and from 10^15 on, where reading
    // them as floating point would lose yuan or give an exponent.
    void sums_of_amounts_kept_as_texts_are_exact()
    {
        QVERIFY(run_sql(Statement("ALTER TABLE paylist MODIFY pay_total VARCHAR(32) NOT NULL DEFAULT ''")));
        const auto restore = qScopeGuard([] {
            run_sql(Statement("DELETE FROM paylist"));
            run_sql(Statement("ALTER TABLE paylist MODIFY pay_total BIGINT NOT NULL DEFAULT 0"));
        });
        add_pay_row("2", "9007199254740993", "");
        add_pay_row("2", "1000000000000000", "");
        add_cost_row("2", "1");

        window_ = open_member_page();
        const QStringList figures{"3", "10007199254741043", "10007199254741053", "1", "1", "10007199254741052"};
        QCOMPARE(figures, member_figures_on_server("2")); // what the server reckons
        QCOMPARE(members()->row_texts(row_of("2")).mid(3), figures);
        verify_figures_agree_with_the_server();

        // The recount of the chosen member reads the same way.
        top_up(row_of("2"), "1");
        QCOMPARE(members()->row_texts(row_of("2")).mid(3), member_figures_on_server("2"));
        QCOMPARE(members()->cell(row_of("2"), 8), "10007199254741053");
    }
};

QTEST_MAIN(MemberFiguresTest)
#include "member_figures_test.moc"
