/*
 * Drives the main window's member page against a test database. Each test seeds member, payment
 * and charge rows with the add_*_row helpers, opens a logged-in window, and checks the texts of
 * the member list and of its hidden twin list. Columns 3 to 8 are filled by a background worker.
 * Tests therefore call wait_for_member_totals before reading them, or hold the worker back with a
 * table lock. Other tests call refresh_selected_member_totals to recount only the chosen row, then
 * check how the result reaches the twin list and the checkout panel.
 */
#include "db_connection.h"
#include "gui_test.h"
#include "member_list.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QtTest>

// The member lists, their totals from the background worker, and the
// recount of one member.
class MemberPageTest : public QObject {
    Q_OBJECT

    static QStringList row(const ListView* list, int index) { return list->row_texts(index); }

private slots:
    void initTestCase() { prepare_window_tests(); }
    // Runs before each test function, so a test that switched to an unreachable server does not
    // carry that over to the next one.
    void init() { use_test_server(); }

    void lists_show_live_members_with_their_totals()
    {
        // A last argument of true marks a row as deleted. Card 4 must not be listed, and the
        // deleted payment of 50 and charge of 10 must not be counted.
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        add_member_row("3", "王芳", "13687654321");
        add_member_row("4", "已删", "13000000000", true);
        add_pay_row("2", "100", "");
        add_cost_row("2", "150");
        // Card 3 adds up to 2 payments and 100 + 30 = 130 paid ("030" reads as 30). With the bonus
        // of 20 that is 150 in total; one charge of 30 then leaves 150 − 30 = 120. Card 2 ends at
        // 100 − 150 = −50.
        add_pay_row("3", "100", "20");
        add_pay_row("3", "030", "");
        add_pay_row("3", "50", "", true);
        add_cost_row("3", "30");
        add_cost_row("3", "10", true);
        const auto window = open_logged_in_window();
        click(window.get(), "按钮_会员管理");
        QCOMPARE(window->选择夹1->current_page(), 0);
        const ListView* members = window->超级列表框_会员管理_会员列表;
        // Three rows, because the deleted member is left out even before the totals arrive.
        QCOMPARE(members->row_count(), 3);
        wait_for_member_totals(*window);

        // Columns are card, name, phone, payment count, paid, total with bonus, charge count,
        // charged and balance. A member with no rows gets empty figures but a balance of 0.
        const QList<QStringList> expected{
            {"1", "张三", "13800001111", "", "", "", "", "", "0"},
            {"2", "李四", "13912345678", "1", "100", "100", "1", "150", "-50"},
            {"3", "王芳", "13687654321", "2", "130", "150", "1", "30", "120"},
        };
        QCOMPARE(members->first_row_with(0, "4"), -1);
        for (const QStringList& texts : expected) {
            // Rows are looked up by card rather than by position, so the check holds whatever
            // order the list uses.
            QCOMPARE(row(members, members->first_row_with(0, texts[0])), texts);
            const ListView* twin = window->超级列表框_会员管理_会员列表备用;
            QCOMPARE(row(twin, twin->first_row_with(0, texts[0])), texts);
        }
        // The twin holds the same rows and figures yet stays hidden.
        QVERIFY(window->超级列表框_会员管理_会员列表备用->isHidden());
    }

    void newest_first_orders_by_card_number()
    {
        for (const char* card : {"2", "10", "7"})
            add_member_row(card, "会员", "");
        const auto window = open_logged_in_window();
        window->选择框_新纪录在最前->setChecked(true);
        click(window.get(), "按钮_会员管理");
        // Newest first sorts cards as numbers; a text order would put "7" first.
        QCOMPARE(column_texts(window->超级列表框_会员管理_会员列表, 0), QStringList({"10", "7", "2"}));
        QCOMPARE(column_texts(window->超级列表框_会员管理_会员列表备用, 0), QStringList({"10", "7", "2"}));
    }

    void member_button_loads_only_an_empty_unsought_list()
    {
        add_member_row("1", "张三", "13800001111");
        const auto window = open_logged_in_window();
        click(window.get(), "按钮_会员管理");
        // The first press loads the list from the database.
        QCOMPARE(window->超级列表框_会员管理_会员列表->row_count(), 1);

        add_member_row("2", "李四", "13912345678");
        click(window.get(), "按钮_会员管理");
        // A second press does not reload a list that already has rows, so card 2, added since,
        // stays out.
        QCOMPARE(window->超级列表框_会员管理_会员列表->row_count(), 1);

        type_into(window.get(), "编辑框_会员管理_搜索", "qq");
        // The search "qq" matches nobody. Pressing the button then still does not reload, because
        // the search box is not empty.
        QCOMPARE(window->超级列表框_会员管理_会员列表->row_count(), 0);
        click(window.get(), "按钮_会员管理");
        QCOMPARE(window->超级列表框_会员管理_会员列表->row_count(), 0);

        window->编辑框_会员管理_搜索->clear();
        click(window.get(), "按钮_会员管理");
        // After the search box is cleared, the press lists both members, including card 2, which
        // was added after the first load.
        QCOMPARE(column_texts(window->超级列表框_会员管理_会员列表, 1), QStringList({"张三", "李四"}));
    }

    void search_button_empties_the_search_and_reloads()
    {
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        const auto window = open_logged_in_window();
        click(window.get(), "按钮_会员管理");
        type_into(window.get(), "编辑框_会员管理_搜索", "ls");
        // Card 3 and its payment are added after the window loaded, so only a reload from the
        // database can show them.
        add_member_row("3", "王芳", "13687654321");
        add_pay_row("3", "80", "");
        click(window.get(), "按钮_会员管理_搜索");
        // The search button empties the box before reloading, so the reload is not narrowed by
        // "ls".
        QCOMPARE(window->编辑框_会员管理_搜索->text(), QString());
        QCOMPARE(window->超级列表框_会员管理_会员列表->row_count(), 3);
        wait_for_member_totals(*window);
        // Row 2 is card 3, whose balance is the 80 it paid.
        QCOMPARE(window->超级列表框_会员管理_会员列表->cell(2, 8), QStringLiteral("80"));
    }

    // While the worker is held up, a search shows other rows: the figures
    // that arrive land in the rows of the members they belong to, in the
    // search's rows and in the twin alike, also for members no longer shown.
    void figures_find_their_members_in_a_search_result()
    {
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        add_member_row("3", "赵森", "13800138000");
        add_pay_row("1", "10", "");
        add_pay_row("2", "20", "");
        add_pay_row("3", "30", "5");
        add_cost_row("3", "7");
        const auto window = open_logged_in_window();

        // A second connection takes a write lock on paylist. The worker cannot read payments until
        // the unlock below, so the search runs before any figures come back.
        DbConnection blocker = DbConnection::connect(test_server_settings());
        QVERIFY(blocker.execute(Statement("LOCK TABLES paylist WRITE")));
        click(window.get(), "按钮_会员管理");
        type_into(window.get(), "编辑框_会员管理_搜索", "zs");
        const ListView* members = window->超级列表框_会员管理_会员列表;
        // The search shows cards 1 and 3 in rows 0 and 1; card 2 drops out of the shown list but
        // stays in the twin.
        QCOMPARE(column_texts(members, 1), QStringList({"张三", "赵森"}));
        QVERIFY(blocker.execute(Statement("UNLOCK TABLES")));

        wait_for_member_totals(*window);
        QCOMPARE(row(members, 0), QStringList({"1", "张三", "13800001111", "1", "10", "10", "", "", "10"}));
        // Card 3 paid 30 plus a bonus of 5, which gives 35; less the charge of 7 that leaves 28.
        QCOMPARE(row(members, 1), QStringList({"3", "赵森", "13800138000", "1", "30", "35", "1", "7", "28"}));
        const ListView* twin = window->超级列表框_会员管理_会员列表备用;
        // The twin keeps all three members, including card 2's balance of 20, which arrived while
        // card 2 was not shown.
        QCOMPARE(column_texts(twin, 8), QStringList({"10", "20", "28"}));
    }

    // The recount reads the chosen member's card into its rows of both
    // lists; other cards keep what they showed.
    void recount_changes_the_chosen_member_only()
    {
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        const auto window = open_member_page();
        ListView* members = window->超级列表框_会员管理_会员列表;

        add_pay_row("2", "100", "50");
        add_cost_row("2", "35");
        add_pay_row("1", "99", "");
        refresh_selected_member_totals(*window); // no chosen row: nothing
        // The page was loaded before these payments and charges, so both balances still read 0.
        QCOMPARE(column_texts(members, 8), QStringList({"0", "0"}));

        members->set_current_row(1);
        refresh_selected_member_totals(*window);
        // Card 2 now reads 100 paid and 150 with the bonus of 50, leaving 150 − 35 = 115. Card 1's
        // new payment of 99 is not read because its row was not chosen.
        QCOMPARE(row(members, 1), QStringList({"2", "李四", "13912345678", "1", "100", "150", "1", "35", "115"}));
        QCOMPARE(members->cell(0, 8), QStringLiteral("0"));
        QCOMPARE(row(window->超级列表框_会员管理_会员列表备用, 1), row(members, 1));
        // Copying the totals to the twin once more changes neither row there.
        copy_totals_to_twin_list(*window, true);
        QCOMPARE(row(window->超级列表框_会员管理_会员列表备用, 1), row(members, 1));
        QCOMPARE(window->超级列表框_会员管理_会员列表备用->cell(0, 8), QStringLiteral("0"));
    }

    // Card number 0 stands for no card: passed over by the worker and the recount.
    void card_number_zero_gets_no_figures()
    {
        add_member_row("0", "无卡", "13100000000");
        add_member_row("5", "李四", "13912345678");
        add_pay_row("0", "100", "");
        const auto window = open_member_page();
        ListView* members = window->超级列表框_会员管理_会员列表;
        // Card 0 gets no figures at all, not even the balance of 0 that a member without payments
        // shows, although a payment of 100 is stored for it.
        QCOMPARE(row(members, 0), QStringList({"0", "无卡", "13100000000", "", "", "", "", "", ""}));
        members->set_current_row(0);
        refresh_selected_member_totals(*window);
        QCOMPARE(members->cell(0, 8), QString());
    }

    // A recount run while another page is in front, as after a deletion on
    // page 1 or 2, reaches the checkout panel: shown is the panel's own flag,
    // though its page lies behind. So does a newly chosen row.
    void recount_from_another_page_reaches_the_shown_checkout_panel()
    {
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        add_pay_row("2", "100", "");
        const auto window = open_member_page();
        ListView* members = window->超级列表框_会员管理_会员列表;
        const QLineEdit* balance = window->编辑框_快速消费_现有余额;
        QStringList reopened; // the balance box at each reopening of the panel
        // open_quick_checkout is replaced by a recorder, so each reopening is logged with the
        // balance box's text at that moment.
        window->open_quick_checkout = [&] { reopened.append(balance->text()); };
        click_row(members, 1);
        window->外形框_快速消费->show();
        click(window.get(), "按钮_会员充值");
        // The top-up button switches to page 1, after which the checkout panel is not visible,
        // though it was never hidden itself.
        QCOMPARE(window->选择夹1->current_page(), 1);
        QVERIFY(!window->外形框_快速消费->isVisible());

        add_cost_row("2", "30");
        refresh_selected_member_totals(*window);
        // 100 paid less the new charge of 30.
        QCOMPARE(members->cell(1, 8), QStringLiteral("70"));
        // The recount reopened the checkout panel once, and the balance box already held the new
        // balance when it did.
        QCOMPARE(reopened, QStringList{"70"});

        reopen_panels_for_selected_member(*window);
        // Reopening for the chosen row reaches the panel as well, since the panel's own flag still
        // says shown.
        QCOMPARE(reopened.size(), 2);
        window->外形框_快速消费->hide();
        refresh_selected_member_totals(*window);
        reopen_panels_for_selected_member(*window);
        // Once the panel is hidden, neither the recount nor the reopening calls it.
        QCOMPARE(reopened.size(), 2);

        // The top-up panel likewise.
        click(window.get(), "按钮_会员管理");
        click(window.get(), "按钮_充值");
        type_into(window.get(), "编辑框_新增会员_充值金额", "50");
        click(window.get(), "按钮_会员充值");
        // Reopening also refreshes the top-up panel opened by 按钮_充值: it stays shown and its amount
        // box is emptied.
        reopen_panels_for_selected_member(*window);
        QVERIFY(!window->外形框_新增会员->isHidden());
        QCOMPARE(window->编辑框_新增会员_充值金额->text(), QString());
    }

    // Sums from 10^15 on come back as exact whole numbers, beyond 2^53 too,
    // and stop at the 64-bit edges.
    void large_totals_read_back_exactly_data()
    {
        QTest::addColumn<QStringList>("paid");
        QTest::addColumn<QStringList>("charged");
        QTest::addColumn<QStringList>("figures"); // columns 3 to 8
        // Paid and charged cancel out to a balance of 0.
        QTest::newRow("10^15") << QStringList{"1000000000000000"} << QStringList{"1000000000000000"}
                               << QStringList{"1", "1000000000000000", "1000000000000000", "1", "1000000000000000", "0"};
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly. Adding 10^15 gives
        // 10007199254740993, and the charge of 1 leaves 10007199254740992.
        QTest::newRow("beyond 2^53") << QStringList{"9007199254740993", "1000000000000000"} << QStringList{"1"}
                                     << QStringList{"2", "10007199254740993", "10007199254740993", "1", "1", "10007199254740992"};
        // Two payments of 2^63 − 1 would overflow. Paid, total and the balance 2^63 − 1 + 5 all
        // stop at 9223372036854775807.
        QTest::newRow("beyond 64 bits") << QStringList{"9223372036854775807", "9223372036854775807"} << QStringList{"-5"}
                                        << QStringList{"2", "9223372036854775807", "9223372036854775807", "1", "-5",
                                                       "9223372036854775807"};
        // Two payments of −(2^63 − 1) sum below the 64-bit range. Paid, total and the balance
        // after a charge of 5 all stop at −2^63.
        QTest::newRow("below 64 bits") << QStringList{"-9223372036854775807", "-9223372036854775807"} << QStringList{"5"}
                                       << QStringList{"2", "-9223372036854775808", "-9223372036854775808", "1", "5",
                                                      "-9223372036854775808"};
    }

    void large_totals_read_back_exactly()
    {
        QFETCH(QStringList, paid);
        QFETCH(QStringList, charged);
        QFETCH(QStringList, figures);
        add_member_row("1", "张三", "13800001111");
        for (const QString& amount : paid)
            add_pay_row("1", amount, "");
        for (const QString& amount : charged)
            add_cost_row("1", amount);
        const auto window = open_member_page();
        const QStringList expected = QStringList{"1", "张三", "13800001111"} + figures;
        QCOMPARE(row(window->超级列表框_会员管理_会员列表, 0), expected);

        click_row(window->超级列表框_会员管理_会员列表, 0);
        // The recount of the chosen row must give the same figures as the worker did.
        refresh_selected_member_totals(*window);
        QCOMPARE(row(window->超级列表框_会员管理_会员列表, 0), expected);
    }

    // A reading that failed is unknown, not 0: the row keeps its figures.
    void recount_without_a_connection_changes_nothing()
    {
        add_member_row("1", "张三", "13800001111");
        add_pay_row("1", "100", "");
        const auto window = open_member_page();
        ListView* members = window->超级列表框_会员管理_会员列表;
        members->set_current_row(0);
        // The recount runs against an unreachable server, and the settings are set back right
        // after it.
        use_unreachable_server();
        refresh_selected_member_totals(*window);
        set_connection_settings(test_server_settings());
        // Still no charges and a balance of 100, as the worker read them before the server went
        // away.
        QCOMPARE(row(members, 0), QStringList({"1", "张三", "13800001111", "1", "100", "100", "", "", "100"}));
    }

    void chosen_row_reopens_the_shown_checkout_panel()
    {
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        const auto window = open_logged_in_window();
        int reopened = 0;
        window->open_quick_checkout = [&reopened] { ++reopened; };
        click(window.get(), "按钮_会员管理");
        window->超级列表框_会员管理_会员列表->set_current_row(0);
        // Choosing a row while the checkout panel is hidden does not call it.
        QCOMPARE(reopened, 0);
        window->外形框_快速消费->show();
        window->超级列表框_会员管理_会员列表->set_current_row(1);
        // With the panel shown, choosing another row reopens it exactly once.
        QCOMPARE(reopened, 1);
    }
};

QTEST_MAIN(MemberPageTest)
#include "member_page_test.moc"
