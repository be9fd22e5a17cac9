/*
 * Tests the panel that shows the chosen member of the member list: hidden with no choice, filled
 * with the row's name, card and balance once a row is chosen, written again on a timer, kept
 * across pages, and hidden on deselection or search. Some tests hold a write lock on paylist from
 * a second connection, which keeps the member totals from loading. This checks that the balance is
 * blank while the totals are out and filled in once the lock goes. Waits and QTRY timeouts of 250
 * ms give the panel's periodic update time to run.
 */
#include "db_connection.h"
#include "gui_test.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QtTest>

// The current-member panel follows the chosen row of the member list.
class CurrentMemberPanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepare_window_tests(); }
    void init() { use_test_server(); }

    void panel_follows_the_chosen_row()
    {
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        add_cost_row("2", "35");
        const auto window = open_logged_in_window();
        // The wait lets a periodic update run first, so a panel wrongly shown with no row chosen
        // would already be visible.
        QTest::qWait(250);
        QVERIFY(window->外形框_当前用户->isHidden());

        click(window.get(), "按钮_会员管理");
        ListView* members = window->超级列表框_会员管理_会员列表;
        // Row 1 is card 2, 李四, who has a 35 cost and no top-up, so the balance is expected to read
        // -35.
        members->set_current_row(1);
        QTRY_VERIFY_WITH_TIMEOUT(!window->外形框_当前用户->isHidden(), 250);
        QCOMPARE(window->编辑框_全局_姓名->text(), QStringLiteral("李四"));
        QCOMPARE(window->编辑框_全局_卡号->text(), QStringLiteral("2"));
        // The balance is only known once the list's totals have loaded.
        wait_for_member_totals(*window);
        QTRY_COMPARE_WITH_TIMEOUT(window->编辑框_全局_余额->text(), QStringLiteral("-35"), 250);

        // Typed over, the boxes are written again at the next tick.
        window->编辑框_全局_姓名->setText(QStringLiteral("别人"));
        // The box is written over from the list on each tick, so a typed change lasts until the
        // next update.
        QTRY_COMPARE_WITH_TIMEOUT(window->编辑框_全局_姓名->text(), QStringLiteral("李四"), 250);

        // The member stays current on the other pages.
        click(window.get(), "按钮_会员充值");
        QTest::qWait(250);
        QVERIFY(!window->外形框_当前用户->isHidden());
        QCOMPARE(window->编辑框_全局_卡号->text(), QStringLiteral("2"));

        // With no row chosen, the panel is expected to hide again.
        members->deselect_all();
        QTRY_VERIFY_WITH_TIMEOUT(window->外形框_当前用户->isHidden(), 250);
    }

    // The panel shows the chosen member's balance as the list does: blank
    // while the list does not know it yet, and else its number, 0 included.
    void balance_shows_as_the_list_knows_it_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("spent");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("shown");
        QTest::newRow("not known yet") << "100" << "" << false << "";
        QTest::newRow("nothing booked") << "" << "" << true << "0";
        QTest::newRow("below zero") << "" << "35" << true << "-35";
        QTest::newRow("above zero") << "100" << "35" << true << "65";
    }

    void balance_shows_as_the_list_knows_it()
    {
        QFETCH(QString, paid);
        QFETCH(QString, spent);
        QFETCH(bool, known);
        QFETCH(QString, shown);
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        add_pay_row("1", "500", "");
        if (!paid.isEmpty())
            add_pay_row("2", paid, "");
        if (!spent.isEmpty())
            add_cost_row("2", spent);
        const auto window = open_logged_in_window();
        // Another counter's lock keeps the totals out while it stands.
        DbConnection blocker = DbConnection::connect(test_server_settings());
        // While the other connection holds the write lock, the window's totals query on paylist
        // waits, so column 8 of the list (the balance) stays blank.
        if (!known)
            QVERIFY(blocker.execute(Statement("LOCK TABLES paylist WRITE")));
        click(window.get(), "按钮_会员管理");
        ListView* members = window->超级列表框_会员管理_会员列表;
        if (known)
            wait_for_member_totals(*window);
        // The list cell and the panel must agree: for example, paid 100 and spent 35 show 65; no
        // rows at all show 0, not blank.
        QCOMPARE(members->cell(1, 8), shown);

        click_row(members, 1);
        QTRY_COMPARE(window->编辑框_全局_卡号->text(), QStringLiteral("2"));
        QVERIFY(!window->外形框_当前用户->isHidden());
        QCOMPARE(window->编辑框_全局_姓名->text(), QStringLiteral("李四"));
        QCOMPARE(window->编辑框_全局_余额->text(), shown);

        // The first member's balance in between, then the second's again.
        click_row(members, 0);
        QTRY_COMPARE(window->编辑框_全局_卡号->text(), QStringLiteral("1"));
        // Member 1 has a 500 top-up, so this reads 500 once the totals are known and blank
        // otherwise. A switch of rows must not carry over the other member's balance.
        QCOMPARE(window->编辑框_全局_余额->text(), known ? QStringLiteral("500") : QString());
        click_row(members, 1);
        QTRY_COMPARE(window->编辑框_全局_卡号->text(), QStringLiteral("2"));
        QCOMPARE(window->编辑框_全局_余额->text(), shown);

        if (!known) {
            // Releasing the lock lets the totals load. Member 2 paid 100 and spent nothing in this
            // row, so the panel fills in with 100.
            QVERIFY(blocker.execute(Statement("UNLOCK TABLES")));
            wait_for_member_totals(*window);
            QTRY_COMPARE(window->编辑框_全局_余额->text(), QStringLiteral("100"));
        }
    }

    void search_hides_the_panel_while_totals_are_out()
    {
        add_member_row("1", "张三", "13800001111");
        const auto window = open_logged_in_window();
        DbConnection blocker = DbConnection::connect(test_server_settings());
        QVERIFY(blocker.execute(Statement("LOCK TABLES paylist WRITE")));
        click(window.get(), "按钮_会员管理");
        click_row(window->超级列表框_会员管理_会员列表, 0);
        QTRY_VERIFY(!window->外形框_当前用户->isHidden());
        // The balance cell is blank, showing the totals were still out when the panel was shown.
        QCOMPARE(window->超级列表框_会员管理_会员列表->cell(0, 8), QString());
        QVERIFY(blocker.execute(Statement("UNLOCK TABLES")));

        // Typing a search hides the panel even though a row was chosen before.
        type_into(window.get(), "编辑框_会员管理_搜索", "zs");
        QTRY_VERIFY(window->外形框_当前用户->isHidden());
        wait_for_member_totals(*window);
    }
};

QTEST_MAIN(CurrentMemberPanelTest)
#include "current_member_panel_test.moc"
