/*
 * Tests the panel that adds a member or tops one up, on the member page of a fresh main window
 * held in window_ for each test. init seeds cards 1 and 2 and clears what dialog_seam has
 * recorded; the answers a test queues there answer the dialogs the code asks. cleanup destroys the
 * window and restores the clock source and connection settings that some tests change. Tests fill
 * the five boxes with fill_panel and press "确定" or "关闭". They then check the boxes through
 * panel_texts, the notices through BalloonRecorder or balloon_on_screen, and the stored rows
 * through counts on userlist and paylist.
 */
#include "dates.h"
#include "dialogs.h"
#include "gui_test.h"
#include "login.h"
#include "member_panel.h"
#include "notices.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCursor>
#include <QRegularExpression>
#include <QtTest>

// The new-member and top-up panel and what its "确定" and "关闭" do.
class MemberPanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;

    MainWindow& w() { return *window_; }

    // Each test opens its own window; the previous one was destroyed in cleanup.
    void open_page() { window_ = open_member_page(); }

    // Sets all five boxes in panel order, so any amount left out is emptied too.
    void fill_panel(const QString& card, const QString& name, const QString& phone, const QString& amount = {},
                    const QString& bonus = {})
    {
        w().编辑框_新增会员_卡号->setText(card);
        w().编辑框_新增会员_姓名->setText(name);
        w().编辑框_新增会员_手机号->setText(phone);
        w().编辑框_新增会员_充值金额->setText(amount);
        w().编辑框_新增会员_充值赠送->setText(bonus);
    }

    void confirm() { click(window_.get(), "按钮_会员管理_新增会员_确定"); }
    void close_panel() { click(window_.get(), "按钮_会员管理_新增会员_取消"); }

    QStringList panel_texts()
    {
        // Order is card, name, phone, amount, bonus; the expected lists in the tests follow it.
        return {w().编辑框_新增会员_卡号->text(), w().编辑框_新增会员_姓名->text(), w().编辑框_新增会员_手机号->text(),
                w().编辑框_新增会员_充值金额->text(), w().编辑框_新增会员_充值赠送->text()};
    }

    // Reads the column named n as an int; the counting queries below alias COUNT(*) to n for this.
    static int count_rows(const Statement& statement) { return query_value(statement, "n").toInt(); }
    static int member_rows() { return count_rows(Statement("SELECT COUNT(*) AS n FROM userlist")); }
    static int pay_rows() { return count_rows(Statement("SELECT COUNT(*) AS n FROM paylist")); }

    // Cards shown in the main list, used to tell whether a reload happened.
    QStringList shown_cards() const { return column_texts(window_->超级列表框_会员管理_会员列表, 0); }


private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        dialog_seam::clear();
        // Cards 1 and 2 exist in every test, so the proposed next card is 3 unless a test adds
        // more.
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
    }

    void cleanup()
    {
        window_.reset();
        set_date_time_source({});
        // Restoring the settings here also covers tests that end while pointed at an unreachable
        // server.
        set_connection_settings(test_server_settings());
    }

    void next_card_number_counts_deleted_members_data()
    {
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("proposed");
        // The proposal is the largest card plus 1, counting live and deleted members alike;
        // deleted card 9 still gives 10.
        QTest::newRow("after a deleted member") << QStringList{"3", "4", "5"} << "9" << "10";
        // With no deleted row, the largest live card, 30, gives 31.
        QTest::newRow("after the largest live card") << QStringList{"30"} << "" << "31";
    }

    void next_card_number_counts_deleted_members()
    {
        QFETCH(QStringList, live);
        QFETCH(QString, deleted);
        QFETCH(QString, proposed);
        for (const QString& card : live)
            add_member_row(card, "会员", "");
        if (!deleted.isEmpty())
            add_member_row(deleted, "已删", "", true);
        open_page();
        click(window_.get(), "按钮_新增会员");
        QCOMPARE(w().编辑框_新增会员_卡号->text(), proposed);
    }

    void next_card_number_is_empty_without_members_or_server()
    {
        // Also removes the seeded members, leaving no card to count from.
        QVERIFY(run_sql(Statement("DELETE FROM userlist")));
        open_page();
        w().编辑框_新增会员_卡号->setText("77");
        click(window_.get(), "按钮_新增会员");
        // With no member at all, the box is emptied rather than keeping the 77 typed before.
        QCOMPARE(w().编辑框_新增会员_卡号->text(), QString());

        add_member_row("4", "王芳", "");
        click(window_.get(), "按钮_会员管理_新增会员_获取卡号");
        // The 获取卡号 button proposes 4 + 1 and puts focus in the card box.
        QCOMPARE(w().编辑框_新增会员_卡号->text(), QStringLiteral("5"));
        QCOMPARE(QApplication::focusWidget(), w().编辑框_新增会员_卡号);
        use_unreachable_server();
        click(window_.get(), "按钮_会员管理_新增会员_获取卡号");
        // When the server cannot be reached, the box is emptied rather than left at 5.
        QCOMPARE(w().编辑框_新增会员_卡号->text(), QString());
    }

    void new_member_mode_keeps_the_amounts()
    {
        open_page();
        // Opening for a new member clears this checkbox and hides the checkout panel.
        w().选择框_关闭时刷新用户列表->setChecked(true);
        w().外形框_快速消费->show();
        fill_panel("x", "旧名", "旧号", "100", "20");
        click(window_.get(), "按钮_新增会员");
        QVERIFY(!w().选择框_关闭时刷新用户列表->isChecked());
        QVERIFY(w().外形框_快速消费->isHidden());
        QVERIFY(!w().外形框_新增会员->isHidden());
        QCOMPARE(w().外形框_新增会员->pos(), QPoint(320, 111));
        // The card is proposed as 3 and name and phone are cleared, while the amount 100 and bonus
        // 20 typed before stay. The panel opens at (320, 111).
        QCOMPARE(panel_texts(), QStringList({"3", "", "", "100", "20"}));
        QCOMPARE(w().标签_充值信息提示->text(), QString());
        for (QWidget* control : {static_cast<QWidget*>(w().编辑框_新增会员_卡号), static_cast<QWidget*>(w().编辑框_新增会员_姓名),
                                 static_cast<QWidget*>(w().编辑框_新增会员_手机号),
                                 static_cast<QWidget*>(w().按钮_会员管理_新增会员_获取卡号)})
            QVERIFY(control->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w().编辑框_新增会员_姓名);
    }

    void top_up_mode_takes_the_chosen_member()
    {
        open_page();
        w().外形框_快速消费->show();
        fill_panel("x", "y", "z", "5", "6");
        click(window_.get(), "按钮_充值"); // no chosen row: only the checkout panel goes
        QVERIFY(w().外形框_快速消费->isHidden());
        QVERIFY(w().外形框_新增会员->isHidden());
        // The boxes keep what was typed.
        QCOMPARE(panel_texts(), QStringList({"x", "y", "z", "5", "6"}));

        w().超级列表框_会员管理_会员列表->set_current_row(1);
        click(window_.get(), "按钮_充值");
        // Top-up mode opens the panel further right, at x 509 instead of 320.
        QCOMPARE(w().外形框_新增会员->pos(), QPoint(509, 111));
        // Card, name and phone come from the chosen row, both amounts are emptied, the identity
        // boxes and 获取卡号 are disabled, and focus goes to the amount box.
        QCOMPARE(panel_texts(), QStringList({"2", "李四", "13912345678", "", ""}));
        QVERIFY(!w().编辑框_新增会员_姓名->isEnabled());
        QVERIFY(!w().编辑框_新增会员_卡号->isEnabled());
        QVERIFY(!w().编辑框_新增会员_手机号->isEnabled());
        QVERIFY(!w().按钮_会员管理_新增会员_获取卡号->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w().编辑框_新增会员_充值金额);

        // A row with no card number leaves the panel as it is.
        w().超级列表框_会员管理_会员列表->set_cell(0, 0, "");
        w().外形框_新增会员->hide();
        w().超级列表框_会员管理_会员列表->set_current_row(0);
        click(window_.get(), "按钮_充值");
        QVERIFY(w().外形框_新增会员->isHidden());
        // The boxes still hold card 2 from the earlier opening.
        QCOMPARE(panel_texts(), QStringList({"2", "李四", "13912345678", "", ""}));
    }

    void choosing_a_row_turns_a_new_member_into_a_top_up()
    {
        open_page();
        click(window_.get(), "按钮_新增会员");
        fill_panel("3", "半个", "", "50", "");
        // Choosing row 0 while a new member is being entered turns the panel to card 1 and drops
        // the half-filled name and amount.
        w().超级列表框_会员管理_会员列表->set_current_row(0);
        QVERIFY(!w().编辑框_新增会员_姓名->isEnabled());
        QCOMPARE(panel_texts(), QStringList({"1", "张三", "13800001111", "", ""}));
    }

    void hint_sums_amount_and_bonus_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<QString>("hint");
        // The hint shows amount + bonus, here 100 + 20 = 120.
        QTest::newRow("both") << "100" << "20" << "充值后可用余额:120元";
        // "030" counts as 30.
        QTest::newRow("amount only") << "030" << "" << "充值后可用余额:30元";
        QTest::newRow("none") << "" << "" << "充值后可用余额:0元";
        // A negative amount is summed as it stands: −50 + 10 = −40.
        QTest::newRow("negative") << "-50" << "10" << "充值后可用余额:-40元";
        // The boxes take nine digits at most, and the bonus no minus sign.
        QTest::newRow("largest amounts") << "9223372036854775807" << "9223372036854775807" << "充值后可用余额:1844674406元";
        // Each box keeps nine digits, so the largest case is 922337203 + 922337203 = 1844674406.
        // The amount may keep a minus sign and holds −922337203, while the bonus drops its sign
        // and holds 1, giving −922337202.
        QTest::newRow("smallest amounts") << "-9223372036854775808" << "-1" << "充值后可用余额:-922337202元";
    }

    void hint_sums_amount_and_bonus()
    {
        QFETCH(QString, amount);
        QFETCH(QString, bonus);
        QFETCH(QString, hint);
        open_page();
        w().超级列表框_会员管理_会员列表->set_current_row(0);
        click(window_.get(), "按钮_充值");
        w().编辑框_新增会员_充值金额->setText("1"); // so that emptying it below is a change
        type_into(window_.get(), "编辑框_新增会员_充值金额", amount);
        type_into(window_.get(), "编辑框_新增会员_充值赠送", bonus);
        QCOMPARE(w().标签_充值信息提示->text(), hint);
    }

    // The notice of a top-up stands above the mouse pointer that clicked
    // "确定" and stays on screen while the operator goes on.
    void top_up_notice_stays_on_screen_data()
    {
        QTest::addColumn<bool>("server_up");
        QTest::addColumn<QString>("notice");
        QTest::newRow("accepted") << true << "充值成功";
        // With no server the refusal notice appears in the same place.
        QTest::newRow("refused") << false << "充值错误\r\n\r\n请你检查网络或者数据库连接，如有疑问联系开发者";
    }

    void top_up_notice_stays_on_screen()
    {
        QFETCH(bool, server_up);
        QFETCH(QString, notice);
        open_page();
        click_row(w().超级列表框_会员管理_会员列表, 1);
        click(window_.get(), "按钮_充值");
        type_into(window_.get(), "编辑框_新增会员_充值金额", "100");
        if (!server_up)
            use_unreachable_server();

        QWidget* link = control(window_.get(), "按钮_会员管理_新增会员_确定");
        // The pointer is moved to the centre of 确定 before the press, so the notice's place can be
        // computed from it.
        const QPoint pointer = link->mapToGlobal(link->rect().center());
        QCursor::setPos(pointer);
        confirm();
        // The notice stands 10 pixels above the pointer.
        const QString balloon = balloon_at(pointer - QPoint(0, 10), notice);
        QCOMPARE(balloon_on_screen(window_.get()), balloon);

        // Clicking into another box moves the focus but leaves the notice showing.
        click(window_.get(), "编辑框_会员管理_搜索");
        QCOMPARE(QApplication::focusWidget(), w().编辑框_会员管理_搜索);
        QCOMPARE(balloon_on_screen(window_.get()), balloon);
        // The settings are set back before counting, so pay_rows can read the database in the
        // refused case too.
        set_connection_settings(test_server_settings());
        QCOMPARE(pay_rows(), server_up ? 1 : 0);
    }

    // The notice of a refused member stands over "确定", just pressed; the
    // name typed in, "确定" pressed again at once takes the press through
    // the notice and adds the member.
    void second_press_through_the_notice_adds_the_member()
    {
        open_page();
        click(window_.get(), "按钮_新增会员");
        fill_panel("3", "", "");
        // Card 3 with neither name nor phone is refused.
        confirm();
        QWidget* link = control(window_.get(), "按钮_会员管理_新增会员_确定");
        const QPoint pointer = link->mapToGlobal(link->rect().center());
        // The press leaves the pointer on the centre of 确定.
        QCOMPARE(QCursor::pos(), pointer);
        QCOMPARE(balloon_on_screen(window_.get()),
                 balloon_at(pointer - QPoint(0, 10), "会员姓名和手机号不能同时为空，请重新输入"));
        // The notice covers the pointer, so a click there lands on the notice, not on 确定.
        QVERIFY(w().气球提示框1->geometry().contains(pointer));
        QCOMPARE(member_rows(), 2);

        type_into(window_.get(), "编辑框_新增会员_姓名", "王芳");
        dialog_seam::set_next_answer(Answer::Cancel);
        // The second click at the same point is passed through the notice to 确定. The member is
        // added, and the question whether to go on is answered with Cancel.
        click_on_screen(pointer);
        QCOMPARE(dialog_seam::asked().size(), 1);
        QCOMPARE(dialog_seam::asked()[0].text, QStringLiteral("操作成功，是否继续新增会员"));
        QVERIFY(w().外形框_新增会员->isHidden());
        // Cancel closes the panel and reloads, so card 3 is listed.
        QCOMPARE(shown_cards(), QStringList({"1", "2", "3"}));
        QCOMPARE(column_texts(w().超级列表框_会员管理_会员列表, 1), QStringList({"张三", "李四", "王芳"}));
    }

    // The counter's clock on the 24-hour dial, whatever the hour.
    void top_up_time_is_the_counter_clock_data() { add_stamped_time_rows(); }

    void top_up_time_is_the_counter_clock()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, stamped);
        open_page();
        click_row(w().超级列表框_会员管理_会员列表, 1);
        click(window_.get(), "按钮_充值");
        type_into(window_.get(), "编辑框_新增会员_充值金额", "100");
        // The clock is fixed only now, after the panel was opened and filled, so the time it gives
        // is the one read at the press of 确定.
        set_date_time_source([now] { return now; });
        confirm();
        // pay_time holds exactly the stamped text for the fixed time, and the payment goes to card
        // 2.
        QCOMPARE(query_column(Statement("SELECT pay_time FROM paylist"), "pay_time"), QStringList{stamped});
        QCOMPARE(query_value(Statement("SELECT user_id FROM paylist"), "user_id"), QStringLiteral("2"));
    }

    void new_member_checks_refuse_data()
    {
        QTest::addColumn<bool>("with_amount");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        const QString no_card = "用户卡号为空，无能新建";
        const QString no_name = "会员姓名和手机号不能同时为空，请重新输入";
        const QString taken = "这个卡号系统中已经存在，请重新输入";
        // Each refusal runs twice: without an amount it shows as a balloon, with an amount as an
        // error dialog.
        for (bool with_amount : {false, true}) {
            const QString kind = with_amount ? ", with top-up" : "";
            QTest::addRow("no card%s", qPrintable(kind)) << with_amount << "" << "王芳" << "" << no_card << "温馨提示" << "编辑框_新增会员_卡号";
            QTest::addRow("no name nor phone%s", qPrintable(kind)) << with_amount << "9" << "" << "" << no_name << "温馨提示" << "编辑框_新增会员_手机号";
            // A card in use is refused; with a top-up its dialog is titled 错误提示 rather than 温馨提示.
            QTest::addRow("card taken%s", qPrintable(kind)) << with_amount << "2" << "王芳" << "" << taken << (with_amount ? "错误提示" : "温馨提示") << "编辑框_新增会员_卡号";
            // Card 8 belongs to the deleted member added in the test, so deleted cards count as
            // taken.
            QTest::addRow("deleted member's card%s", qPrintable(kind)) << with_amount << "8" << "王芳" << "" << taken << (with_amount ? "错误提示" : "温馨提示") << "编辑框_新增会员_卡号";
        }
    }

    void new_member_checks_refuse()
    {
        QFETCH(bool, with_amount);
        QFETCH(QString, card);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        // With deleted card 8, the userlist holds 3 rows before the press.
        add_member_row("8", "已删", "", true);
        open_page();
        click(window_.get(), "按钮_新增会员");
        fill_panel(card, name, phone, with_amount ? "100" : "", "");
        BalloonRecorder balloons;
        // An answer is queued for a possible dialog; the cases without an amount check that none
        // is asked.
        dialog_seam::set_next_answer(Answer::Ok);
        confirm();
        if (with_amount) {
            QCOMPARE(dialog_seam::asked().size(), 1);
            QCOMPARE(dialog_seam::asked()[0].text, text);
            QCOMPARE(dialog_seam::asked()[0].title, title);
            QCOMPARE(dialog_seam::asked()[0].icon, MessageIcon::Error);
            QVERIFY(balloons.balloons().isEmpty());
        } else {
            QVERIFY(dialog_seam::asked().isEmpty());
            QCOMPARE(balloons.balloons().size(), 1);
            QCOMPARE(balloons.last().text, text);
        }
        // Focus goes to the box that needs correcting, compared by object name.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // Nothing is stored: still the two seeded members plus the deleted one, and no payment.
        QCOMPARE(member_rows(), 3);
        QCOMPARE(pay_rows(), 0);
        QCOMPARE(panel_texts(), QStringList({card, name, phone, with_amount ? "100" : "", ""}));
        QVERIFY(!w().选择框_关闭时刷新用户列表->isChecked());
        QVERIFY(!w().外形框_新增会员->isHidden());
    }

    void name_or_phone_alone_is_enough_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::newRow("name") << "王芳" << "";
        QTest::newRow("phone") << "" << "13687654321";
    }

    void name_or_phone_alone_is_enough()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        open_page();
        click(window_.get(), "按钮_新增会员");
        fill_panel("3", name, phone);
        dialog_seam::set_next_answer(Answer::Ok);
        confirm();
        // The phone is stored exactly as typed, empty in the name-only case.
        QCOMPARE(query_column(Statement("SELECT user_tel FROM userlist WHERE user_id = ").value("3"), "user_tel"),
                 QStringList{phone});
    }

    void added_member_and_another()
    {
        open_page();
        click(window_.get(), "按钮_新增会员");
        // The name holds a quote, a backslash and a rare character and must be stored unchanged. A
        // bonus of 50 without an amount makes no payment.
        fill_panel("3", "O'縗\\", "136", "", "50");
        BalloonRecorder balloons;
        dialog_seam::set_next_answer(Answer::Ok);
        confirm();
        QCOMPARE(dialog_seam::asked().size(), 1);
        QCOMPARE(dialog_seam::asked()[0].text, QStringLiteral("操作成功，是否继续新增会员"));
        QCOMPARE(dialog_seam::asked()[0].title, QStringLiteral("温馨提示"));
        // The question offers OK and Cancel. OK was queued, so the panel stays open for another
        // member.
        QCOMPARE(dialog_seam::asked()[0].buttons, MessageButtons::OkCancel);
        QVERIFY(balloons.balloons().isEmpty());

        const Statement row = Statement("SELECT * FROM userlist WHERE user_id = ").value("3");
        QCOMPARE(query_value(row, "user_name"), QStringLiteral("O'縗\\"));
        QCOMPARE(query_value(row, "user_tel"), QStringLiteral("136"));
        QCOMPARE(query_value(row, "user_del"), QStringLiteral("0"));
        QCOMPARE(query_value(row, "user_notes"), QString());
        QCOMPARE(pay_rows(), 0);

        // The insert sets the reload-on-close checkbox, but the list itself is not reloaded yet.
        QVERIFY(w().选择框_关闭时刷新用户列表->isChecked());
        QVERIFY(!w().外形框_新增会员->isHidden());
        // Ready for the next member: card 4 is proposed, name and phone are cleared, and the bonus
        // 50 is kept.
        QCOMPARE(panel_texts(), QStringList({"4", "", "", "", "50"}));
        QCOMPARE(QApplication::focusWidget(), w().编辑框_新增会员_姓名);
        QCOMPARE(shown_cards(), QStringList({"1", "2"}));
    }

    void added_member_and_done_reloads_the_lists()
    {
        open_page();
        // A search is active before the member is added.
        type_into(window_.get(), "编辑框_会员管理_搜索", "zs");
        click(window_.get(), "按钮_新增会员");
        fill_panel("3", "赵森", "");
        dialog_seam::set_next_answer(Answer::Cancel);
        confirm();
        QVERIFY(w().外形框_新增会员->isHidden());
        // Cancel hides the panel and empties every box but the card.
        QCOMPARE(panel_texts(), QStringList({"3", "", "", "", ""}));
        QCOMPARE(w().编辑框_会员管理_搜索->text(), QStringLiteral("zs"));
        // The reload lists all members in both lists, although the search box still holds "zs".
        QCOMPARE(shown_cards(), QStringList({"1", "2", "3"}));
        QCOMPARE(column_texts(w().超级列表框_会员管理_会员列表备用, 0), QStringList({"1", "2", "3"}));
        wait_for_member_totals(w());
    }

    void first_top_up_is_stored_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<QString>("total");
        QTest::newRow("without bonus") << "100" << "" << "100";
        QTest::newRow("with bonus") << "100" << "20" << "120";
        // 9223372036854775807 + 1 stops at the 64-bit limit instead of wrapping.
        QTest::newRow("at the 64-bit limit") << "9223372036854775807" << "1" << "9223372036854775807";
    }

    void first_top_up_is_stored()
    {
        QFETCH(QString, amount);
        QFETCH(QString, bonus);
        QFETCH(QString, total);
        open_page();
        click(window_.get(), "按钮_新增会员");
        fill_panel("3", "王芳", "13687654321", amount, bonus);
        BalloonRecorder balloons;
        dialog_seam::set_next_answer(Answer::Ok);
        // A window of one second on each side of the press bounds the stored time.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        confirm();
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        // The member insert and the payment each show a balloon, in that order.
        QCOMPARE(balloons.balloons().size(), 2);
        QCOMPARE(balloons.balloons()[0].text, QStringLiteral("用户新建成功，开始直接收费..."));
        QCOMPARE(balloons.balloons()[1].text, QStringLiteral("充值成功"));
        const Statement pay = Statement("SELECT * FROM paylist");
        QCOMPARE(query_value(pay, "pay_money"), amount);
        QCOMPARE(query_value(pay, "pay_give"), bonus);
        // pay_total is amount + bonus, for example 100 + 20 = 120; pay_give reads back as the
        // bonus text, empty when none was typed.
        QCOMPARE(query_value(pay, "pay_total"), total);
        QCOMPARE(query_value(pay, "pay_del"), QStringLiteral("0"));
        QCOMPARE(query_value(pay, "pay_method"), QString());
        QCOMPARE(query_value(pay, "user_id"), QStringLiteral("3"));
        QCOMPARE(query_value(pay, "user_name"), QStringLiteral("王芳"));
        // The operator is taken from login_state.
        QCOMPARE(query_value(pay, "boss_id"), login_state.operator_id);
        QCOMPARE(query_value(pay, "boss_name"), QStringLiteral("王五"));
        const QString time = query_value(pay, "pay_time");
        // The time is stored as yyyy-MM-dd HH:mm:ss and parsed back to check that it falls within
        // the window.
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(time).hasMatch());
        const QDateTime stored = QDateTime::fromString(time, "yyyy-MM-dd HH:mm:ss");
        QVERIFY(stored >= before && stored <= after);

        // After OK the next card, 4, is proposed. Here name and phone stay while both amounts are
        // cleared.
        QCOMPARE(panel_texts(), QStringList({"4", "王芳", "13687654321", "", ""}));
        QCOMPARE(w().标签_充值信息提示->text(), QString());
        QCOMPARE(QApplication::focusWidget(), w().编辑框_新增会员_姓名);
        // No reload happens while the panel stays open.
        QCOMPARE(shown_cards(), QStringList({"1", "2"}));
    }

    void first_top_up_and_done_changes_no_list()
    {
        open_page();
        click(window_.get(), "按钮_新增会员");
        fill_panel("3", "王芳", "", "100", "");
        dialog_seam::set_next_answer(Answer::Cancel);
        // Cancel hides the panel without reloading, but the checkbox stays set for the next close.
        confirm();
        QVERIFY(w().外形框_新增会员->isHidden());
        QCOMPARE(panel_texts(), QStringList({"3", "", "", "", ""}));
        QCOMPARE(shown_cards(), QStringList({"1", "2"}));
        QVERIFY(w().选择框_关闭时刷新用户列表->isChecked());
    }

    void refused_first_top_up_keeps_the_amounts()
    {
        open_page();
        click(window_.get(), "按钮_新增会员");
        fill_panel("3", "王芳", "", "100", "20");
        // With paylist renamed, the member insert works and the payment insert fails.
        QVERIFY(run_sql(Statement("RENAME TABLE paylist TO paylist_away")));
        dialog_seam::set_next_answer(Answer::Ok);
        // Two answers are queued in order: OK for the error dialog, then Cancel for the question
        // whether to go on.
        dialog_seam::set_next_answer(Answer::Cancel);
        confirm();
        QVERIFY(run_sql(Statement("RENAME TABLE paylist_away TO paylist")));

        const QList<AskedDialog> asked = dialog_seam::asked();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].text, QStringLiteral("充值错误\r\n\r\n请你检查网络或者数据库连接，如有疑问联系开发者"));
        QCOMPARE(asked[0].title, QStringLiteral("错误提示"));
        QCOMPARE(asked[0].icon, MessageIcon::Error);
        QCOMPARE(asked[1].text, QStringLiteral("操作成功，是否继续新增会员"));
        // The member is kept although its payment was refused.
        QCOMPARE(member_rows(), 3);
        QCOMPARE(pay_rows(), 0);
        QVERIFY(w().外形框_新增会员->isHidden());
        // Name and phone are cleared while amount and bonus stay, so the top-up can be tried
        // again.
        QCOMPARE(panel_texts(), QStringList({"3", "", "", "100", "20"}));
    }

    void refused_member_insert_loses_nothing_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("member only") << "";
        QTest::newRow("with top-up") << "100";
    }

    void refused_member_insert_loses_nothing()
    {
        QFETCH(QString, amount);
        open_page();
        click(window_.get(), "按钮_新增会员");
        fill_panel("3", "王芳", "136", amount, "5");
        // With the server unreachable, the member insert itself fails.
        use_unreachable_server();
        BalloonRecorder balloons;
        confirm();
        // No balloon and no dialog is shown for this failure.
        QVERIFY(balloons.balloons().isEmpty());
        QVERIFY(dialog_seam::asked().isEmpty());
        set_connection_settings(test_server_settings());
        QCOMPARE(member_rows(), 2);
        // The boxes keep everything typed, amounts included, and the panel stays open with the
        // checkbox unset.
        QCOMPARE(panel_texts(), QStringList({"3", "王芳", "136", amount, "5"}));
        QVERIFY(!w().选择框_关闭时刷新用户列表->isChecked());
        QVERIFY(!w().外形框_新增会员->isHidden());
    }

    void top_up_updates_the_chosen_row_and_its_twin()
    {
        add_pay_row("2", "50", "");
        add_cost_row("2", "20");
        open_page();
        add_member_row("3", "新来", ""); // not listed until a reload
        w().超级列表框_会员管理_会员列表->set_current_row(1);
        click(window_.get(), "按钮_充值");
        type_into(window_.get(), "编辑框_新增会员_充值金额", "100");
        type_into(window_.get(), "编辑框_新增会员_充值赠送", "20");
        BalloonRecorder balloons;
        // Before the press, card 2 had one payment of 50 and one charge of 20.
        confirm();
        QCOMPARE(balloons.last().text, QStringLiteral("充值成功"));
        QVERIFY(w().外形框_新增会员->isHidden());
        QCOMPARE(panel_texts(), QStringList({"2", "李四", "13912345678", "", ""}));
        QCOMPARE(w().标签_充值信息提示->text(), QString());
        // After topping up 100 with a bonus of 20, card 2 shows 2 payments and 50 + 100 = 150
        // paid. The total is 50 + 120 = 170, with one charge of 20, leaving 170 − 20 = 150.
        const QStringList expected{"2", "李四", "13912345678", "2", "150", "170", "1", "20", "150"};
        QCOMPARE(w().超级列表框_会员管理_会员列表->row_texts(1), expected);
        QCOMPARE(w().超级列表框_会员管理_会员列表备用->row_texts(1), expected);
        // Only the chosen row is updated; card 3, added after the page loaded, is still not
        // listed.
        QCOMPARE(shown_cards(), QStringList({"1", "2"}));
        // The stored payment's total is 100 + 20.
        QCOMPARE(query_value(Statement("SELECT pay_total FROM paylist WHERE pay_give = ").value("20"), "pay_total"),
                 QStringLiteral("120"));
    }

    // Whichever way the operator chooses another member while the top-up
    // panel is open, the row event finds that member chosen (current and
    // selected) and the panel turns to them.
    void chosen_member_reaches_the_open_panel_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("down arrow") << "key";
        QTest::newRow("code") << "code";
    }

    void chosen_member_reaches_the_open_panel()
    {
        QFETCH(QString, way);
        open_page();
        ListView* members = w().超级列表框_会员管理_会员列表;
        click_row(members, 0);
        click(window_.get(), "按钮_充值");
        QCOMPARE(panel_texts(), QStringList({"1", "张三", "13800001111", "", ""}));

        QList<QPair<int, int>> seen; // the chosen row and the current row when the event came
        QList<QList<int>> selected;
        // Records, at the moment row_chosen fires, the row it names, the current row and the
        // selection.
        connect(members, &ListView::row_chosen, this, [&](int row) {
            seen.append({row, members->current_row()});
            selected.append(members->selected_rows());
        });
        if (way == u"mouse") {
            click_row(members, 1);
        } else if (way == u"key") {
            members->setFocus();
            // The down arrow moves from row 0 to row 1.
            QTest::keyClick(members, Qt::Key_Down);
        } else {
            members->set_current_row(1);
        }
        // Each way fires the signal exactly once, with row 1 already current and the only row
        // selected.
        QCOMPARE(seen, (QList<QPair<int, int>>{{1, 1}}));
        QCOMPARE(selected, QList<QList<int>>{{1}});
        QCOMPARE(members->current_row(), 1);
        QCOMPARE(panel_texts(), QStringList({"2", "李四", "13912345678", "", ""}));
        QVERIFY(!w().编辑框_新增会员_姓名->isEnabled());
    }

    // With the panel open for one member, the operator clicks another and
    // tops up: the top-up is stored for the one clicked, and that member's
    // row shows the new figures in both lists.
    void top_up_after_a_click_goes_to_the_clicked_member()
    {
        add_member_row("3", "王芳", "13687654321");
        add_pay_row("2", "50", "");
        add_pay_row("3", "10", "");
        open_page();
        ListView* members = w().超级列表框_会员管理_会员列表;
        // The panel is first opened for card 3 in row 2.
        click_row(members, 2);
        click(window_.get(), "按钮_充值");
        type_into(window_.get(), "编辑框_新增会员_充值金额", "7");
        // Clicking row 1 while the panel is open turns it to card 2 before the amount is typed.
        click_row(members, 1);
        type_into(window_.get(), "编辑框_新增会员_充值金额", "100");
        BalloonRecorder balloons;
        confirm();
        QCOMPARE(balloons.last().text, QStringLiteral("充值成功"));
        QCOMPARE(query_column(Statement("SELECT user_id FROM paylist WHERE pay_money = ").value("100"), "user_id"),
                 QStringList{"2"});
        QCOMPARE(query_column(Statement("SELECT user_name FROM paylist WHERE pay_money = ").value("100"), "user_name"),
                 QStringList{"李四"});
        // Card 2's 50 and the new 100 make 2 payments and 150; with no charges, 150 is left.
        const QStringList topped_up{"2", "李四", "13912345678", "2", "150", "150", "", "", "150"};
        QCOMPARE(members->row_texts(1), topped_up);
        QCOMPARE(w().超级列表框_会员管理_会员列表备用->row_texts(1), topped_up);
        // Card 3 keeps the figures it was loaded with.
        const QStringList untouched{"3", "王芳", "13687654321", "1", "10", "10", "", "", "10"};
        QCOMPARE(members->row_texts(2), untouched);
        QCOMPARE(w().超级列表框_会员管理_会员列表备用->row_texts(2), untouched);
    }

    void zero_top_up_does_nothing_data()
    {
        QTest::addColumn<QString>("amount");
        // Empty, 0 and non-numeric amounts all count as no top-up, even with a bonus of 50.
        QTest::newRow("empty") << "";
        QTest::newRow("0") << "0";
        QTest::newRow("no number") << "abc";
    }

    void zero_top_up_does_nothing()
    {
        QFETCH(QString, amount);
        open_page();
        w().超级列表框_会员管理_会员列表->set_current_row(0);
        click(window_.get(), "按钮_充值");
        fill_panel("1", "张三", "13800001111", amount, "50");
        BalloonRecorder balloons;
        // Nothing happens: no notice, no dialog and no payment, and the panel stays open.
        confirm();
        QVERIFY(balloons.balloons().isEmpty());
        QVERIFY(dialog_seam::asked().isEmpty());
        QCOMPARE(pay_rows(), 0);
        QVERIFY(!w().外形框_新增会员->isHidden());
    }

    void refused_top_up_keeps_the_panel()
    {
        open_page();
        w().超级列表框_会员管理_会员列表->set_current_row(0);
        click(window_.get(), "按钮_充值");
        type_into(window_.get(), "编辑框_新增会员_充值金额", "100");
        use_unreachable_server();
        BalloonRecorder balloons;
        // Focus is moved to the bonus box before the press.
        click(window_.get(), "编辑框_新增会员_充值赠送");
        confirm();
        QCOMPARE(balloons.last().text, QStringLiteral("充值错误\r\n\r\n请你检查网络或者数据库连接，如有疑问联系开发者"));
        // After the refusal, focus returns to the amount box, and the amount stays for another
        // try.
        QCOMPARE(QApplication::focusWidget(), w().编辑框_新增会员_充值金额);
        QVERIFY(!w().外形框_新增会员->isHidden());
        QCOMPARE(w().编辑框_新增会员_充值金额->text(), QStringLiteral("100"));
        set_connection_settings(test_server_settings());
        QCOMPARE(pay_rows(), 0);
    }

    // After a member insert "关闭" reloads, and keeps doing so until the
    // panel next opens for a new member.
    void close_reloads_after_an_insert()
    {
        open_page();
        // Closing with no insert made does not reload.
        close_panel();
        click(window_.get(), "按钮_新增会员");
        close_panel();
        add_member_row("5", "外来", "");
        // Card 5, added directly to the database, stays unlisted after both closes.
        QCOMPARE(shown_cards(), QStringList({"1", "2"}));

        click(window_.get(), "按钮_新增会员");
        fill_panel("3", "王芳", "");
        dialog_seam::set_next_answer(Answer::Ok);
        confirm();
        // After an insert, 关闭 reloads, so cards 3 and 5 appear.
        close_panel();
        QVERIFY(w().外形框_新增会员->isHidden());
        QCOMPARE(shown_cards(), QStringList({"1", "2", "3", "5"}));

        add_member_row("6", "又来", "");
        w().超级列表框_会员管理_会员列表->set_current_row(0);
        // Opening in top-up mode does not clear the flag, so its close reloads too and lists card
        // 6.
        click(window_.get(), "按钮_充值");
        close_panel();
        QCOMPARE(shown_cards(), QStringList({"1", "2", "3", "5", "6"}));

        add_member_row("7", "再来", "");
        // Opening for a new member clears the flag, so the following close does not list card 7.
        click(window_.get(), "按钮_新增会员");
        close_panel();
        QCOMPARE(shown_cards(), QStringList({"1", "2", "3", "5", "6"}));
        wait_for_member_totals(w());
    }
};

QTEST_MAIN(MemberPanelTest)
#include "member_panel_test.moc"
