/*
 * Tests the "确定结账" step against the test database. Each test opens a fresh member page, chooses a
 * member row, then picks items or types a total. It presses the button and checks three things:
 * the costlist rows, the balloon at the mouse pointer, and what the panel and both member lists
 * show afterwards. init gives card 1 (张三) a top-up of 100 and card 2 (no name) one of 50. It also
 * adds two price-list items, 足浴 at 30 and 优惠 at -10. cleanup drops the window, clears any fixed
 * clock source and points the connection back at the test server, so tests that change either do
 * not affect the next one.
 */
#include "checkout_driver.h"
#include "dates.h"
#include "gui_test.h"
#include "login.h"
#include "notices.h"
#include "shared_connection.h"
#include "test_database.h"
#include "text_codec.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

// "确定结账": the costlist row of a checkout, and how the member's figures,
// the member lists and the panel follow it.
class CheckoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;
    // Set again by init before every test, since each run inserts the item anew.
    QString foot_bath_id_; // of 足浴[30]

    MainWindow& w() { return *window_; }

    void open_checkout(int row)
    {
        // Each test gets its own window. window_ owns it, and cleanup resets it before the
        // connection settings are changed back.
        window_ = open_member_page();
        open_checkout_for(w(), row);
    }

    void check_out() { click(window_.get(), "按钮_快速消费_确定结账"); }

    void type_total(const QString& total)
    {
        // An empty value leaves the total box alone, so data rows with "" check the total the
        // picks themselves produce.
        if (!total.isEmpty())
            type_into(window_.get(), "编辑框_快速消费_消费总金额", total);
    }

    static QStringList stored(const char* column)
    {
        // Every row, ordered by cost_id: size() counts the rows written, and a one-element
        // expected list pins exactly one row.
        return query_column(Statement("SELECT * FROM costlist ORDER BY cost_id"), column);
    }

    // The results of a checkout stand at the mouse pointer.
    static QString result_balloon(const QString& text) { return balloon_text(text, QCursor::pos(), -1, false); }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "", "13912345678");
        add_pay_row("1", "100", "");
        add_pay_row("2", "50", "");
        foot_bath_id_ = add_item_row("足浴", "30");
        add_item_row("优惠", "-10");
    }

    void cleanup()
    {
        window_.reset();
        set_date_time_source({});
        set_connection_settings(test_server_settings());
    }

    void checkout_writes_one_row_data()
    {
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("with_item_id");
        QTest::addColumn<QString>("item_name");
        QTest::addColumn<QString>("money");
        QTest::newRow("one pick") << QStringList{"足浴[30]"} << "" << true << "足浴" << "30";
        QTest::newRow("one pick, total typed over") << QStringList{"足浴[30]"} << "25" << true << "足浴" << "25";
        // Two picks of one item give no single xm_id. The stored name records the count instead,
        // and the money is the sum, 30 + 30 = 60.
        QTest::newRow("two picks") << QStringList{"足浴[30]", "足浴[30]"} << "" << false << "2个项目" << "60";
        // What is charged is the number the panel checked, as a plain whole number.
        QTest::newRow("typed total, no pick") << QStringList{} << "030" << false << "0个项目" << "30";
    }

    void checkout_writes_one_row()
    {
        QFETCH(QStringList, picks);
        QFETCH(QString, typed);
        QFETCH(bool, with_item_id);
        QFETCH(QString, item_name);
        QFETCH(QString, money);
        open_checkout(0);
        for (const QString& entry : picks)
            pick_item(w(), entry);
        type_total(typed);
        QStringList notes;
        for (const QString& entry : picks)
            notes.append("{" + foot_bath_id_ + "}" + entry);

        BalloonRecorder balloons;
        // The stored time must fall between these two readings. Fixed-width, zero-padded text
        // compares in the same order as the times it shows.
        const QString before = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        check_out();
        const QString after = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        QCOMPARE(only_balloon(balloons), result_balloon("操作成功"));
        // The balloon must also be on screen at the pointer, not only recorded.
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "操作成功"));

        QCOMPARE(stored("cost_id").size(), 1);
        QCOMPARE(stored("cost_notes"), QStringList{notes.join("\r\n")});
        QCOMPARE(stored("cost_money"), QStringList{money});
        QCOMPARE(stored("cost_del"), QStringList{"0"});
        QCOMPARE(stored("xm_id"), QStringList{with_item_id ? foot_bath_id_ : QString()});
        QCOMPARE(stored("xm_name"), QStringList{item_name});
        QCOMPARE(stored("xm_money"), QStringList{money});
        QCOMPARE(stored("user_id"), QStringList{"1"});
        QCOMPARE(stored("user_name"), QStringList{"张三"});
        // The operator's id is read from bosslist by phone number, since this file does not insert
        // that row.
        const QString operator_id =
            query_value(Statement("SELECT boss_id FROM bosslist WHERE boss_tel = ").value("13900000001"), "boss_id");
        QCOMPARE(stored("boss_id"), QStringList{operator_id});
        QCOMPARE(stored("boss_name"), QStringList{"王五"});
        // The time on the 24-hour clock, as the other stored times.
        const QString date = stored("cost_date").value(0);
        QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(date).hasMatch(), qPrintable(date));
        // Plain string comparison is enough here, because the regular expression above has already
        // fixed the format.
        QVERIFY2(before <= date && date <= after, qPrintable(date));
    }

    // The counter's clock on the 24-hour dial, as the top-ups are stamped.
    void checkout_time_is_the_counter_clock_data() { add_stamped_time_rows(); }

    void checkout_time_is_the_counter_clock()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, stamped);
        open_checkout(0);
        pick_item(w(), "足浴[30]");
        // The fixed clock is set after the pick, so only the checkout itself reads it.
        set_date_time_source([now] { return now; });
        check_out();
        QCOMPARE(stored("cost_date"), QStringList{stamped});
    }

    void after_a_checkout_the_member_and_the_panel_follow()
    {
        open_checkout(0);
        pick_item(w(), "足浴[30]");
        check_out();

        QCOMPARE(w().编辑框_快速消费_备注->text(), QString());
        QVERIFY(!w().外形框_快速消费->isHidden());
        // The remaining balance drops by the charge: 100 - 30 = 70.
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), QStringLiteral("70"));
        QCOMPARE(checkout_state(w()), CheckoutState{});
        QCOMPARE(entry_texts(w().列表框_快速消费_消费项目清单), QStringList({"足浴[30]", "优惠[-10]"}));
        QCOMPARE(QApplication::focusWidget(), w().列表框_快速消费_消费项目清单);
        // Column 8 is the balance, as the cell(0, 8) checks elsewhere read it. Both the member
        // list and its 备用 twin must show the same recounted row.
        const QStringList figures{"1", "张三", "13800001111", "1", "100", "100", "1", "30", "70"};
        QCOMPARE(w().超级列表框_会员管理_会员列表->row_texts(0), figures);
        QCOMPARE(w().超级列表框_会员管理_会员列表备用->row_texts(0), figures);

        // The panel now holds no total: a second press does nothing.
        BalloonRecorder balloons;
        // After the reset the total is empty, so this press takes the no-total path: no balloon
        // and no second row.
        check_out();
        QVERIFY(balloons.balloons().isEmpty());
        QCOMPARE(stored("cost_id").size(), 1);
    }

    // Nothing to charge, or a total below 0, which would credit the card
    // (the total box takes no minus sign, but a negative price makes one).
    void no_positive_total_writes_nothing_data()
    {
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QString>("typed");
        QTest::newRow("no total") << QStringList{} << "";
        QTest::newRow("typed 0") << QStringList{} << "0";
        // The -10 price makes the total negative, which must write nothing.
        QTest::newRow("negative price") << QStringList{"优惠[-10]"} << "";
    }

    void no_positive_total_writes_nothing()
    {
        QFETCH(QStringList, picks);
        QFETCH(QString, typed);
        open_checkout(0);
        for (const QString& entry : picks)
            pick_item(w(), entry);
        type_total(typed);
        const CheckoutState before = checkout_state(w());
        const QString notes = w().编辑框_快速消费_备注->text();

        BalloonRecorder balloons;
        check_out();
        QVERIFY(balloons.balloons().isEmpty());
        QCOMPARE(stored("cost_id").size(), 0);
        QCOMPARE(checkout_state(w()), before);
        QCOMPARE(w().编辑框_快速消费_备注->text(), notes);
        // Column 8 still shows the balance from before the press.
        QCOMPARE(w().超级列表框_会员管理_会员列表->cell(0, 8), QStringLiteral("100"));
    }

    void lost_server_keeps_the_checkout()
    {
        open_checkout(0);
        pick_item(w(), "足浴[30]");
        const CheckoutState before = checkout_state(w());
        const QString notes = w().编辑框_快速消费_备注->text();

        // The server is made unreachable only after the pick, so the panel is filled and only the
        // write fails.
        use_unreachable_server();
        BalloonRecorder balloons;
        check_out();
        QCOMPARE(only_balloon(balloons), result_balloon("操作失败，请检查网络及数据库"));
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "操作失败，请检查网络及数据库"));
        QCOMPARE(checkout_state(w()), before);
        QCOMPARE(w().编辑框_快速消费_备注->text(), notes);
        QCOMPARE(w().超级列表框_会员管理_会员列表->cell(0, 8), QStringLiteral("100"));
        // stored() reads costlist through the shared settings, so they must point at the test
        // server again first.
        set_connection_settings(test_server_settings());
        QCOMPARE(stored("cost_id").size(), 0);
    }

    // The row is written for the member in the panel; with no member chosen
    // nothing is recounted, so the picks stay and only the notes go.
    // The card charged is read again although no member is chosen: its rows
    // in both lists and the panel show the new balance, and the checkout
    // starts anew, so that what was charged cannot be charged twice.
    void without_a_chosen_member_the_card_is_recounted()
    {
        // Card 2 has a balance of 50; the Ctrl-click then leaves no row chosen, as current_row -1
        // confirms.
        open_checkout(1);
        pick_item(w(), "足浴[30]");
        click_member_row(w(), 1, Qt::ControlModifier);
        QCOMPARE(w().超级列表框_会员管理_会员列表->current_row(), -1);

        BalloonRecorder balloons;
        check_out();
        QCOMPARE(only_balloon(balloons), result_balloon("操作成功"));
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "操作成功"));
        QCOMPARE(stored("user_id"), QStringList{"2"});
        QCOMPARE(stored("user_name"), QStringList{""});
        QCOMPARE(w().编辑框_快速消费_备注->text(), QString());
        QCOMPARE(checkout_state(w()), CheckoutState{});
        // The balance goes from 50 to 50 - 30 = 20.
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), QStringLiteral("20"));
        const ListView* members = w().超级列表框_会员管理_会员列表;
        const ListView* twin = w().超级列表框_会员管理_会员列表备用;
        // mid(3) skips the first three columns, which are card, name and phone in the figures
        // above, and compares the rest with the server's figures for card 2.
        QCOMPARE(members->row_texts(1).mid(3), member_figures_on_server("2"));
        // The twin's row is found by its card number in column 0 rather than by position.
        QCOMPARE(twin->row_texts(twin->first_row_with(0, "2")), members->row_texts(1));

        // The panel was reset, so a second press charges nothing more.
        check_out();
        QCOMPARE(stored("cost_id").size(), 1);
    }

    void texts_are_stored_byte_for_byte()
    {
        // Quotes, backslashes and CJK text are mixed in one value, so any change to escaping or
        // encoding on the way to the database shows up in the stored bytes.
        const QString name = QStringLiteral("O'Neil\\縗");
        const QString item = QStringLiteral("足'浴\\縗");
        add_member_row("4", name, "13600000000");
        add_pay_row("4", "100", "");
        add_item_row(item, "30");
        open_checkout(2);
        QCOMPARE(w().编辑框_快速消费_姓名->text(), name);
        pick_item(w(), item + "[30]");

        // Ctrl+A selects the note the pick wrote, so the typing replaces it. Return then starts a
        // second line, which is stored with CRLF.
        QTest::keyClick(w().编辑框_快速消费_备注, Qt::Key_A, Qt::ControlModifier);
        type_into(window_.get(), "编辑框_快速消费_备注", QStringLiteral("甲'乙\\丙縗"));
        QTest::keyClick(w().编辑框_快速消费_备注, Qt::Key_Return);
        type_into(window_.get(), "编辑框_快速消费_备注", QStringLiteral("第二行"));
        check_out();

        // Text converted to GBK bytes as upper-case hex, the same form SQL HEX() returns, so
        // stored bytes are compared exactly.
        const auto gbk_hex = [](const QString& text) { return QString::fromLatin1(to_gbk(text).toHex().toUpper()); };
        QCOMPARE(query_value(Statement("SELECT HEX(user_name) AS h FROM costlist"), "h"), gbk_hex(name));
        QCOMPARE(query_value(Statement("SELECT HEX(xm_name) AS h FROM costlist"), "h"), gbk_hex(item));
        QCOMPARE(query_value(Statement("SELECT HEX(cost_notes) AS h FROM costlist"), "h"),
                 gbk_hex(QStringLiteral("甲'乙\\丙縗\r\n第二行")));
    }
};

QTEST_MAIN(CheckoutTest)
#include "checkout_test.moc"
