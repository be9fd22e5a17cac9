/*
 * Tests the quick-checkout panel up to the checkout press: opening it for the chosen member, the
 * item list, picks limited by the balance, a typed total, the picks tip and the phone hint. It
 * also checks how the panel shares its place with the new-member and top-up panel. init gives card
 * 1 (张三) a balance of 100, card 2 (no name) 50 and card 3 (李四) -50. It adds seven price-list
 * items, one of them deleted, and keeps their ids in insertion order. Most tests open a fresh
 * page, open the panel for a row, then act and compare checkout_state, the notes box and recorded
 * balloons.
 */
#include "checkout_driver.h"
#include "gui_test.h"
#include "notices.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

// The quick-checkout panel: opening it for the chosen member, picking items
// within the balance, a typed total, the picks tip, and its place beside the
// new-member and top-up panel.
class QuickCheckoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;
    // The indexes follow the insertion order in init. Index 2, the deleted 修脚, never appears in
    // the item list.
    QStringList item_ids_; // of 足浴, 按摩, 修脚 (deleted), 采耳, 加钟, 洗脚, A[B]

    MainWindow& w() { return *window_; }

    void open_page() { window_ = open_member_page(); }
    void open_checkout(int row) { open_checkout_for(w(), row); }
    void pick(const QString& entry) { pick_item(w(), entry); }

    QString phone_hint(const QString& phone)
    {
        // Three lines joined by CRLF, the phone number last in brackets.
        return QStringLiteral("本会员姓名为空\r\n----------------\r\n手机号[") + phone + "]";
    }

    // The panel shows this member, with the live items to pick from.
    void verify_member_shown(const QString& card, const QString& name, const QString& balance)
    {
        QVERIFY(!w().外形框_快速消费->isHidden());
        QCOMPARE(w().编辑框_快速消费_卡号->text(), card);
        QCOMPARE(w().编辑框_快速消费_姓名->text(), name);
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), balance);
        // Six entries: the seven items minus the deleted one.
        QCOMPARE(entry_texts(w().列表框_快速消费_消费项目清单).size(), 6);
    }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "", "13912345678");
        add_member_row("3", "李四", "13700000000");
        add_pay_row("1", "100", "");
        // This top-up row gives card 2 the balance of 50 that the panel shows for it.
        add_pay_row("2", "40", "10");
        add_pay_row("3", "100", "");
        // A cost of 150 against a top-up of 100 leaves card 3 at -50.
        add_cost_row("3", "150");
        item_ids_.clear();
        // The loop order fixes the indexes of item_ids_ used by the data rows below.
        for (const auto& [name, money, deleted] : {std::tuple{"足浴", "30", false}, {"按摩", "60", false},
                                                   {"修脚", "20", true}, {"采耳", "40", false},
                                                   {"加钟", "41", false}, {"洗脚", "", false}, {"A[B]", "30", false}})
            item_ids_.append(add_item_row(name, money, deleted));
    }

    void cleanup()
    {
        window_.reset();
        set_connection_settings(test_server_settings());
    }

    void panel_opens_for_the_chosen_member()
    {
        open_page();
        // The new-member panel is opened first, so the test can check that opening the checkout
        // hides it.
        click(window_.get(), "按钮_新增会员");
        open_checkout(0);

        QVERIFY(w().外形框_新增会员->isHidden());
        QVERIFY(!w().外形框_快速消费->isHidden());
        QCOMPARE(w().外形框_快速消费->pos(), QPoint(603, 111));
        QCOMPARE(w().外形框_快速消费->size(), QSize(344, 408));
        QCOMPARE(w().编辑框_快速消费_卡号->text(), QStringLiteral("1"));
        QVERIFY(w().编辑框_快速消费_卡号->isHidden());
        QCOMPARE(w().编辑框_快速消费_姓名->text(), QStringLiteral("张三"));
        QVERIFY(!w().编辑框_快速消费_姓名->isEnabled());
        QVERIFY(w().编辑框_快速消费_手机号->isHidden());
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), QStringLiteral("100"));
        QVERIFY(!w().编辑框_快速消费_现有余额->isEnabled());

        const ListBox* items = w().列表框_快速消费_消费项目清单;
        QCOMPARE(entry_texts(items), QStringList({"足浴[30]", "按摩[60]", "采耳[40]", "加钟[41]", "洗脚[]", "A[B][30]"}));
        QList<qint64> live_ids;
        // Index 2 is skipped: list entries carry the ids of the live items only, in list order.
        for (int i : {0, 1, 3, 4, 5, 6})
            live_ids.append(item_ids_[i].toLongLong());
        QCOMPARE(entry_numbers(items), live_ids);
        QCOMPARE(QApplication::focusWidget(), items);

        QCOMPARE(checkout_state(w()), CheckoutState{});
        QVERIFY(w().列表框_快速消费_结账清单->isHidden());
        QCOMPARE(w().编辑框_快速消费_备注->text(), QString());
    }

    void member_without_a_name_shows_the_phone_hint()
    {
        open_page();
        open_checkout(1);
        QCOMPARE(w().编辑框_快速消费_姓名->text(), QString());
        QVERIFY(!w().编辑框_快速消费_手机号->isHidden());
        QCOMPARE(w().编辑框_快速消费_手机号->text(), phone_hint("13912345678"));
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), QStringLiteral("50"));
        // The hint covers the name box.
        QWidget* phone = w().编辑框_快速消费_手机号;
        // childAt finds the topmost widget at the name box's centre. It must be the hint or a
        // child of it, such as its viewport.
        const QWidget* on_top = w().外形框_快速消费->childAt(w().编辑框_快速消费_姓名->geometry().center());
        QVERIFY(on_top == phone || phone->isAncestorOf(on_top));

        // For a member with a name the hint is hidden, but its text is still rewritten with that
        // member's phone.
        open_checkout(0);
        QVERIFY(w().编辑框_快速消费_手机号->isHidden());
        QCOMPARE(w().编辑框_快速消费_手机号->text(), phone_hint("13800001111"));
    }

    // The hint's three lines stand whole inside its box of 121 x 36, the
    // phone number on the last, and the box keeps the place and size of the
    // window definition.
    void phone_hint_shows_all_three_lines()
    {
        open_page();
        open_checkout(1);
        CompactEditBox* hint = w().编辑框_快速消费_手机号;
        QCOMPARE(hint->geometry(), QRect(55, 24, 121, 36));
        QVERIFY(hint->isVisible());
        const QRect inside = hint->viewport()->rect();
        QTextCursor cursor(hint->document());
        // Each CRLF line must be its own text block. The cursor's rectangles at the block's start
        // and end must lie inside the viewport, so no line is clipped.
        for (const QString& line : phone_hint("13912345678").split("\r\n")) {
            QVERIFY(cursor.block().isValid());
            QCOMPARE(cursor.block().text(), line);
            const QRect start = hint->cursorRect(cursor);
            cursor.movePosition(QTextCursor::EndOfBlock);
            const QRect end = hint->cursorRect(cursor);
            QVERIFY2(inside.contains(start) && inside.contains(end),
                     qPrintable(QStringLiteral("%1 from (%2, %3) to (%4, %5), box %6 x %7")
                                    .arg(line).arg(start.left()).arg(start.top()).arg(end.right()).arg(end.bottom())
                                    .arg(inside.width()).arg(inside.height())));
            cursor.movePosition(QTextCursor::NextBlock);
        }
        // The box must not need scrolling to show all three lines.
        QVERIFY(hint->verticalScrollBar()->value() == 0);
    }

    // The panel is reset for the newly chosen member before any of its own
    // checks runs: the total that a negative balance set back does not come
    // back as the next member's starting total.
    void next_member_starts_from_an_empty_total()
    {
        open_page();
        open_checkout(2); // 李四, -50
        type_into(window_.get(), "编辑框_快速消费_消费总金额", "5");
        // Card 3's balance is negative, so the typed 5 is replaced by -50.
        QCOMPARE(w().编辑框_快速消费_消费总金额->text(), QStringLiteral("-50"));

        BalloonRecorder balloons;
        click_member_row(w(), 0); // 张三, 100
        // The reset happens before the panel's own checks, so the stale -50 raises no warning for
        // the next member.
        QVERIFY(balloons.balloons().isEmpty());
        verify_member_shown("1", "张三", "100");
        QCOMPARE(checkout_state(w()), CheckoutState{});

        pick("按摩[60]");
        // 100 - 60 leaves 40 after the pick.
        QCOMPARE(checkout_state(w()), (CheckoutState{{"按摩[60]"}, "60", "1", "40"}));
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(query_column(Statement("SELECT cost_money FROM costlist WHERE user_id = 1"), "cost_money"),
                 QStringList{"60"});
        // The row's figures after the checkout must match the server's for card 1.
        QCOMPARE(w().超级列表框_会员管理_会员列表->row_texts(0).mid(3), member_figures_on_server("1"));
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), QStringLiteral("40"));
    }

    // Without a chosen member the picks go, and nothing else changes: the
    // panel keeps its member and its items, shown or hidden.
    void without_a_chosen_member_only_the_picks_go()
    {
        open_page();
        open_checkout(0);
        pick("足浴[30]");
        const QString notes = w().编辑框_快速消费_备注->text();
        QCOMPARE(notes, "{" + item_ids_[0] + "}足浴[30]");

        // The Ctrl-click removes the choice, so "清空" has no member to reload.
        click_member_row(w(), 0, Qt::ControlModifier);
        QCOMPARE(w().超级列表框_会员管理_会员列表->current_row(), -1);
        click(window_.get(), "按钮_快速消费_清空");
        QCOMPARE(checkout_state(w()), CheckoutState{});
        verify_member_shown("1", "张三", "100");
        QCOMPARE(w().编辑框_快速消费_备注->text(), notes);

        pick("按摩[60]");
        // Closing hides the panel but keeps the picks.
        click(window_.get(), "按钮_快速消费_关闭");
        QVERIFY(w().外形框_快速消费->isHidden());
        QCOMPARE(checkout_state(w()).picks, QStringList({"按摩[60]"}));

        click(window_.get(), "按钮_新增会员");
        // With no member chosen, "消费" shows neither panel and clears the picks.
        click(window_.get(), "按钮_消费");
        QVERIFY(w().外形框_新增会员->isHidden());
        QVERIFY(w().外形框_快速消费->isHidden());
        QCOMPARE(checkout_state(w()), CheckoutState{});
    }

    // Pressing "消费" again, or "清空", starts an empty checkout for the
    // member chosen now; the notes stay until the next pick.
    void pressing_again_starts_afresh()
    {
        open_page();
        open_checkout(0);
        pick("足浴[30]");
        pick("按摩[60]");
        const QString notes = w().编辑框_快速消费_备注->text();
        // "消费" again resets the picks and total but leaves the notes.
        click(window_.get(), "按钮_消费");
        QCOMPARE(checkout_state(w()), CheckoutState{});
        verify_member_shown("1", "张三", "100");
        QCOMPARE(w().编辑框_快速消费_备注->text(), notes);

        pick("采耳[40]");
        // Choosing card 3 while the panel is shown moves it to that member, and "清空" then resets
        // for 李四.
        click_member_row(w(), 2);
        click(window_.get(), "按钮_快速消费_清空");
        QCOMPARE(checkout_state(w()), CheckoutState{});
        verify_member_shown("3", "李四", "-50");
        // The notes now hold only the pick made after the reset.
        QCOMPARE(w().编辑框_快速消费_备注->text(), "{" + item_ids_[3] + "}采耳[40]");
    }

    void picks_add_up_data()
    {
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QList<int>>("notes_items"); // into item_ids_
        QTest::newRow("one item") << QStringList{"足浴[30]"} << "30" << "70" << QList<int>{0};
        QTest::newRow("same item twice") << QStringList{"足浴[30]", "足浴[30]"} << "60" << "40" << QList<int>{0, 0};
        QTest::newRow("to the last yuan") << QStringList{"按摩[60]", "采耳[40]"} << "100" << "0" << QList<int>{1, 3};
        // An empty price adds 0, but the pick still counts, so the count is 1 and the balance
        // stays 100.
        QTest::newRow("nothing between the brackets") << QStringList{"洗脚[]"} << "0" << "100" << QList<int>{5};
        // "A[B][30]" prices at 0, as entry_price reads "B", so only 足浴 adds 30 while the count is
        // 2.
        QTest::newRow("bracket in the name") << QStringList{"A[B][30]", "足浴[30]"} << "30" << "70" << QList<int>{6, 0};
    }

    void picks_add_up()
    {
        QFETCH(QStringList, picks);
        QFETCH(QString, total);
        QFETCH(QString, after);
        QFETCH(QList<int>, notes_items);
        open_page();
        open_checkout(0);
        BalloonRecorder balloons;
        for (const QString& entry : picks)
            pick(entry);
        QVERIFY(balloons.balloons().isEmpty());
        const CheckoutState expected{picks, total, QString::number(picks.size()), after};
        QCOMPARE(checkout_state(w()), expected);
        QStringList lines;
        for (int i = 0; i < picks.size(); ++i)
            lines.append("{" + item_ids_[notes_items[i]] + "}" + picks[i]);
        QCOMPARE(w().编辑框_快速消费_备注->text(), lines.join("\r\n"));
        QList<qint64> numbers;
        for (int i : notes_items)
            numbers.append(item_ids_[i].toLongLong());
        // Entries of the 结账清单 carry the item ids of the picks, in pick order.
        QCOMPARE(entry_numbers(w().列表框_快速消费_结账清单), numbers);
    }

    void pick_beyond_the_balance_is_refused_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QString>("refused");
        // 60 + 41 = 101 is one yuan past the balance of 100.
        QTest::newRow("one yuan more") << 0 << QStringList{"按摩[60]"} << "加钟[41]";
        // 60 + 40 uses the whole 100, so even 30 more is refused.
        QTest::newRow("after the last yuan") << 0 << QStringList{"按摩[60]", "采耳[40]"} << "足浴[30]";
        // At -50 every priced pick is refused.
        QTest::newRow("negative balance") << 2 << QStringList{} << "足浴[30]";
    }

    void pick_beyond_the_balance_is_refused()
    {
        QFETCH(int, row);
        QFETCH(QStringList, picks);
        QFETCH(QString, refused);
        open_page();
        open_checkout(row);
        for (const QString& entry : picks)
            pick(entry);
        const CheckoutState before = checkout_state(w());
        const QString notes = w().编辑框_快速消费_备注->text();

        BalloonRecorder balloons;
        pick(refused);
        // The refusal balloon sits at the pointer like the results, but with its last option true.
        QCOMPARE(only_balloon(balloons), balloon_text("余额不足，不能消费", QCursor::pos(), -1, true));
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "余额不足，不能消费"));
        QCOMPARE(checkout_state(w()), before);
        QCOMPARE(w().编辑框_快速消费_备注->text(), notes);
    }

    void typed_total_stays_within_the_balance_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("warned");
        QTest::newRow("below") << 0 << "80" << "80" << "20" << false;
        QTest::newRow("the whole balance") << 0 << "100" << "100" << "0" << false;
        // A typed total within the balance is kept as typed, "030", while the balance after reads
        // 70.
        QTest::newRow("kept as typed") << 0 << "030" << "030" << "70" << false;
        // Above the balance, the total is cut to 100, the balance after goes to 0, and a warning
        // follows.
        QTest::newRow("above") << 0 << "150" << "100" << "0" << true;
        // With a balance of -50, the total becomes -50, the balance after reads 0, and a warning
        // is still shown.
        QTest::newRow("negative balance") << 2 << "5" << "-50" << "0" << true;
    }

    void typed_total_stays_within_the_balance()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, total);
        QFETCH(QString, after);
        QFETCH(bool, warned);
        open_page();
        open_checkout(row);
        BalloonRecorder balloons;
        type_into(window_.get(), "编辑框_快速消费_消费总金额", typed);
        QCOMPARE(checkout_state(w()), (CheckoutState{{}, total, "", after}));
        QCOMPARE(w().编辑框_快速消费_备注->text(), QString());
        if (warned) {
            // The warning for a typed total is placed relative to the window, not the pointer, and
            // focus returns to the total box.
            const QPoint place(w().x() + 900, w().y() + 360);
            QCOMPARE(only_balloon(balloons), balloon_text("余额不足，不能消费", place, -1, true));
            QCOMPARE(balloon_on_screen(window_.get()), balloon_at(place, "余额不足，不能消费"));
            QCOMPARE(QApplication::focusWidget(), w().编辑框_快速消费_消费总金额);
        } else {
            QVERIFY(balloons.balloons().isEmpty());
        }
    }

    void item_count_shows_the_picks()
    {
        open_page();
        open_checkout(0);
        // The picks tip stands 15 pixels above the pointer, with options 1 and true.
        const auto picks_tip = [](const QString& text) {
            const QPoint mouse = QCursor::pos();
            return balloon_text(text, {mouse.x(), mouse.y() - 15}, 1, true);
        };
        BalloonRecorder balloons;
        click(window_.get(), "编辑框_快速消费_消费项目数");
        // With no picks the tip still appears, with empty text.
        QCOMPARE(only_balloon(balloons), picks_tip(""));

        pick("足浴[30]");
        pick("洗脚[]");
        // Cleared so only_balloon sees only the second tip.
        balloons.clear();
        click(window_.get(), "编辑框_快速消费_消费项目数");
        QCOMPARE(only_balloon(balloons), picks_tip("足浴[30]\r\n洗脚[]"));
        const QPoint mouse = QCursor::pos();
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at({mouse.x(), mouse.y() - 15}, "足浴[30]\r\n洗脚[]"));
    }

    void panels_exclude_each_other()
    {
        open_page();
        open_checkout(0);
        // "充值" uses the 外形框_新增会员 panel, so it also hides the checkout.
        click(window_.get(), "按钮_充值");
        QVERIFY(w().外形框_快速消费->isHidden());
        QVERIFY(!w().外形框_新增会员->isHidden());

        click(window_.get(), "按钮_消费");
        QVERIFY(w().外形框_新增会员->isHidden());
        QVERIFY(!w().外形框_快速消费->isHidden());

        click(window_.get(), "按钮_新增会员");
        QVERIFY(w().外形框_快速消费->isHidden());
        QVERIFY(!w().外形框_新增会员->isHidden());
    }

    void choosing_another_member_reopens_the_shown_panel_data()
    {
        QTest::addColumn<bool>("by_mouse");
        QTest::newRow("click at the row") << true;
        QTest::newRow("arrow key") << false;
    }

    void choosing_another_member_reopens_the_shown_panel()
    {
        QFETCH(bool, by_mouse);
        open_page();
        open_checkout(0);
        pick("足浴[30]");
        if (by_mouse)
            click_member_row(w(), 1);
        else
            QTest::keyClick(w().超级列表框_会员管理_会员列表, Qt::Key_Down);
        // Both ways of moving to card 2 reopen the shown panel for it and drop the picks.
        verify_member_shown("2", "", "50");
        QVERIFY(!w().编辑框_快速消费_手机号->isHidden());
        QCOMPARE(checkout_state(w()), CheckoutState{});

        click(window_.get(), "按钮_快速消费_关闭");
        click_member_row(w(), 2);
        // Once the panel is closed, choosing a member neither shows it nor refills it; the card
        // box still holds 2.
        QVERIFY(w().外形框_快速消费->isHidden());
        QCOMPARE(w().编辑框_快速消费_卡号->text(), QStringLiteral("2"));
    }

    void failed_item_query_lists_no_items()
    {
        open_page();
        // The page is already open, so only the item query meets the unreachable server. The
        // failure leaves an empty list and shows no balloon.
        use_unreachable_server();
        BalloonRecorder balloons;
        open_checkout(0);
        QVERIFY(!w().外形框_快速消费->isHidden());
        QCOMPARE(w().列表框_快速消费_消费项目清单->count(), 0);
        QVERIFY(balloons.balloons().isEmpty());
    }
};

QTEST_MAIN(QuickCheckoutTest)
#include "quick_checkout_test.moc"
