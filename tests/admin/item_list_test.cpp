/*
 * Tests the price-list sub-panel of the settings page against the test database. Each test seeds
 * xmlist rows directly, opens the panel through open_item_panel and works its buttons. It then
 * checks what the list shows, what the table holds, and which boxes and balloons appeared. Boxes
 * are answered through dialog_seam: a test queues the next input or answer before the click that
 * raises the box, then reads the record of asked boxes. init and cleanup reset the seam and the
 * connection around every test, because several tests switch to an unreachable server partway
 * through.
 */
#include "admin_fixture.h"
#include "dialogs.h"
#include "gui_test.h"
#include "item_list.h"
#include "notices.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QCursor>
#include <QtTest>

// The price list: the live items listed, items added and soft-deleted after
// the login password has been given again.
class ItemListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;

    MainWindow& w() { return *window_; }
    // Valid only once open_item_panel or open_settings_panel has set window_; before that it
    // dereferences an empty pointer.
    ListView* list() { return w().超级列表框_项目设置; }

    // Writes to xmlist directly, bypassing the window, and returns the new id as the largest
    // xm_id, read in a second statement. qFatal is used because QVERIFY cannot return a string.
    // DELETED stores xm_del as 1, a soft-deleted row that the panel must not list.
    static QString add_item_row(const QString& name, const QString& price, bool deleted = false)
    {
        if (!run_sql(Statement("INSERT INTO xmlist(xm_name,xm_del,xm_money) VALUES (")
                         .values({name, deleted ? "1" : "0", price})
                         .sql(")")))
            qFatal("could not add an item");
        return query_value(Statement("SELECT MAX(xm_id) AS id FROM xmlist"), "id");
    }

    static QStringList item_column(const char* column)
    {
        // Every row, deleted ones included, in xm_id order, so the rows a test seeded and added
        // compare in the order they were written.
        return query_column(Statement("SELECT * FROM xmlist ORDER BY xm_id"), column);
    }

    // Six columns per row is the shape every comparison uses: id, name and price, then three
    // columns that the tests expect empty after a plain load.
    QList<QStringList> shown_rows()
    {
        QList<QStringList> rows;
        for (int row = 0; row < list()->row_count(); ++row) {
            QStringList texts;
            for (int column = 0; column < 6; ++column)
                texts.append(list()->cell(row, column));
            rows.append(texts);
        }
        return rows;
    }

    void open_item_panel()
    {
        // Replaces window_ with a fresh logged-in window, so any window the test held before is
        // destroyed here.
        window_ = open_settings_panel();
        click(window_.get(), QStringLiteral("按钮_系统设置_修改消费项目"));
        QVERIFY(!w().外形框_修改消费项目->isHidden());
    }

    void type_item(const QString& name, const QString& price)
    {
        type_into(window_.get(), QStringLiteral("编辑框_项目名称"), name);
        type_into(window_.get(), QStringLiteral("编辑框_项目金额"), price);
    }

    static void verify_item_password_asked()
    {
        // The password box is always the first box a price-list action raises, so it sits at
        // position 0.
        verify_password_asked(0, QStringLiteral("需要二次确认密码，请输入"), QStringLiteral("密码二次验证"));
    }

    static void verify_wrong_password_box()
    {
        // A wrong password raises exactly one more box, the refusal, right after the password box.
        QCOMPARE(dialog_seam::asked().size(), 2);
        verify_message_box(1, QStringLiteral("密码验证错误，不能修改"), QStringLiteral("温馨提示"));
    }

    // The row with this ID, clicked with the mouse.
    void choose_item(const QString& id)
    {
        // Finds the row by its id text in column 0 rather than by position. The current_row check
        // makes sure the click selected that row before the delete button acts on it.
        const int row = column_texts(list(), 0).indexOf(id);
        QVERIFY(row >= 0);
        click_row(list(), row);
        QCOMPARE(list()->current_row(), row);
    }

private slots:
    // Runs once for the whole test case, before the first init.
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        // Each test starts on the test server, with no queued answers and no recorded boxes.
        use_test_server();
        dialog_seam::clear();
    }

    void cleanup()
    {
        window_.reset();
        dialog_seam::clear();
        // Gives back the test server even to a test that failed before restoring it after
        // use_unreachable_server.
        set_connection_settings(test_server_settings());
    }

    void panel_lists_the_live_items()
    {
        // Seeds one live item, one deleted item, and a live item whose name holds quote and
        // backslash characters and whose price is negative. Only the two live ones are shown, in
        // id order, and loading asks no box.
        const QString foot = add_item_row(QStringLiteral("足疗"), QStringLiteral("88"));
        add_item_row(QStringLiteral("旧项目"), QStringLiteral("50"), true);
        const QString quoted = add_item_row(QStringLiteral("按'摩\\縗"), QStringLiteral("-5"));
        open_item_panel();
        QCOMPARE(shown_rows(), (QList<QStringList>{{foot, "足疗", "88", "", "", ""},
                                                   {quoted, "按'摩\\縗", "-5", "", "", ""}}));
        QVERIFY(dialog_seam::asked().isEmpty());

        // The reload must pick up both changes made behind the panel: 刮痧 appears and 足疗 drops out.
        add_item_row(QStringLiteral("刮痧"), QStringLiteral("60"));
        QVERIFY(run_sql(Statement("UPDATE xmlist SET xm_del = 1 WHERE xm_id = ").value(foot)));
        click(window_.get(), QStringLiteral("按钮_项目消费重新载入"));
        QCOMPARE(column_texts(list(), 1), QStringList({"按'摩\\縗", "刮痧"}));
        QVERIFY(dialog_seam::asked().isEmpty());
    }

    void failed_load_lists_nothing()
    {
        add_item_row(QStringLiteral("足疗"), QStringLiteral("88"));
        open_item_panel();
        QCOMPARE(list()->row_count(), 1);
        // The switch comes after a successful first load, so the earlier count of 1 proves that
        // the later 0 comes from the failed reload. The failure is silent and asks no box.
        use_unreachable_server();
        click(window_.get(), QStringLiteral("按钮_项目消费重新载入"));
        QCOMPARE(list()->row_count(), 0);
        QVERIFY(dialog_seam::asked().isEmpty());
    }

    // Both an empty name and a price that reads as zero or as no number are refused with the same
    // box. Here -0 and 000 check that the price is judged by its value, not by its text.
    void item_without_name_or_price_is_refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::newRow("price 0") << "足疗" << "0";
        QTest::newRow("price -0") << "足疗" << "-0";
        QTest::newRow("price 000") << "足疗" << "000";
        QTest::newRow("no price") << "足疗" << "";
        QTest::newRow("letters for a price") << "足疗" << "abc";
        QTest::newRow("no name") << "" << "50";
        QTest::newRow("nothing") << "" << "";
    }

    void item_without_name_or_price_is_refused()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        open_item_panel();
        type_item(name, price);
        // The expected price is whatever the box shows after typing, not the data row's text,
        // since the box may not take every character typed.
        const QString typed_price = w().编辑框_项目金额->text();
        dialog_seam::set_next_answer(Answer::Ok);
        click(window_.get(), QStringLiteral("按钮_新增项目"));
        // Only one box, the refusal, is asked; no password box comes before it, so the input is
        // checked before the password is asked.
        QCOMPARE(dialog_seam::asked().size(), 1);
        verify_message_box(0, QStringLiteral("项目名称和金额不能同时为空"), QStringLiteral("错误提示"));
        QVERIFY(item_column("xm_id").isEmpty());
        QCOMPARE(w().编辑框_项目名称->text(), name);
        QCOMPARE(w().编辑框_项目金额->text(), typed_price);
    }

    void item_is_added_as_typed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::newRow("plain") << "足疗" << "88";
        QTest::newRow("negative price") << "优惠" << "-5";
        QTest::newRow("quotes and a GBK backslash byte") << "按'摩\\縗" << "120";
        QTest::newRow("name of an existing item") << "修脚" << "30";
    }

    void item_is_added_as_typed()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        // The seeded row makes the new item land after an existing one. It also makes the last
        // data row add a second item under a name already in the table.
        const QString existing = add_item_row(QStringLiteral("修脚"), QStringLiteral("40"));
        open_item_panel();
        // Counts shown before are gone after the add.
        list()->set_cell(0, 5, QStringLiteral("7"));
        type_item(name, price);
        // Queued before the click; the password box takes it, and on success no further box
        // follows.
        dialog_seam::set_next_input(operator_password);
        BalloonRecorder balloons;
        click(window_.get(), QStringLiteral("按钮_新增项目"));

        verify_item_password_asked();
        QCOMPARE(dialog_seam::asked().size(), 1);
        QCOMPARE(balloons.balloons().size(), 1);
        QCOMPARE(balloons.last().text, QStringLiteral("新增成功"));
        // Success shows only a balloon, 10 pixels above the cursor, both in the recorder and on
        // the screen.
        QCOMPARE(balloons.last().position, QCursor::pos() - QPoint(0, 10));
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos() - QPoint(0, 10), "新增成功"));
        QCOMPARE(item_column("xm_name"), QStringList({"修脚", name}));
        QCOMPARE(item_column("xm_money"), QStringList({"40", price}));
        QCOMPARE(item_column("xm_del"), QStringList({"0", "0"}));
        QCOMPARE(item_column("xm_notes"), QStringList({"", ""}));
        // The id comes from the table, so the list must show the same id that the insert produced.
        const QString added = item_column("xm_id").last();
        QCOMPARE(shown_rows(), (QList<QStringList>{{existing, "修脚", "40", "", "", ""}, {added, name, price, "", "", ""}}));
        // Both boxes are emptied only after a successful add; in the refused and failed cases they
        // keep what was typed.
        QCOMPARE(w().编辑框_项目名称->text(), QString());
        QCOMPARE(w().编辑框_项目金额->text(), QString());
    }

    void item_is_not_added_without_the_password_data()
    {
        // An empty optional stands for a cancelled password box; a value is what was typed into
        // it.
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::newRow("cancelled") << std::optional<QString>();
        // Differs from operator_password only in case, so a case-insensitive comparison would let
        // it through.
        QTest::newRow("mistyped") << std::optional<QString>("Secret");
    }

    void item_is_not_added_without_the_password()
    {
        QFETCH(std::optional<QString>, typed);
        open_item_panel();
        type_item(QStringLiteral("足疗"), QStringLiteral("88"));
        dialog_seam::set_next_input(typed);
        // Answers the refusal box that follows a mistyped password; after a cancel no such box
        // appears and this answer goes unused.
        dialog_seam::set_next_answer(Answer::Ok);
        BalloonRecorder balloons;
        click(window_.get(), QStringLiteral("按钮_新增项目"));
        verify_item_password_asked();
        if (typed)
            verify_wrong_password_box();
        else
            QCOMPARE(dialog_seam::asked().size(), 1);
        QVERIFY(balloons.balloons().isEmpty());
        QVERIFY(item_column("xm_id").isEmpty());
        QCOMPARE(w().编辑框_项目名称->text(), QStringLiteral("足疗"));
        QCOMPARE(w().编辑框_项目金额->text(), QStringLiteral("88"));
    }

    void failed_insert_keeps_the_boxes_and_the_list()
    {
        add_item_row(QStringLiteral("修脚"), QStringLiteral("40"));
        open_item_panel();
        type_item(QStringLiteral("足疗"), QStringLiteral("88"));
        // The switch comes after the list has loaded, so only the insert meets the unreachable
        // server.
        use_unreachable_server();
        dialog_seam::set_next_input(operator_password);
        BalloonRecorder balloons;
        click(window_.get(), QStringLiteral("按钮_新增项目"));
        QCOMPARE(balloons.balloons().size(), 1);
        // A failed insert reports by balloon, not by box, and the list keeps its earlier row.
        QCOMPARE(balloons.last().text, QStringLiteral("操作失败，错误代码[561254545]"));
        QCOMPARE(w().编辑框_项目名称->text(), QStringLiteral("足疗"));
        QCOMPARE(w().编辑框_项目金额->text(), QStringLiteral("88"));
        QCOMPARE(column_texts(list(), 1), QStringList{"修脚"});
        // The test server comes back only to read the table and confirm that nothing was written.
        set_connection_settings(test_server_settings());
        QCOMPARE(item_column("xm_name"), QStringList{"修脚"});
    }

    void chosen_item_is_deleted_softly()
    {
        const QString first = add_item_row(QStringLiteral("修脚"), QStringLiteral("40"));
        const QString second = add_item_row(QStringLiteral("足疗"), QStringLiteral("88"));
        open_item_panel();
        choose_item(second);
        dialog_seam::set_next_input(operator_password);
        BalloonRecorder balloons;
        click(window_.get(), QStringLiteral("按钮_删除项目"));

        // A delete also asks the password first. On success it shows no balloon, sets xm_del to 1
        // and leaves the name and notes alone. The list then holds only the live item.
        verify_item_password_asked();
        QCOMPARE(dialog_seam::asked().size(), 1);
        QVERIFY(balloons.balloons().isEmpty());
        QCOMPARE(item_column("xm_del"), QStringList({"0", "1"}));
        QCOMPARE(item_column("xm_name"), QStringList({"修脚", "足疗"}));
        QCOMPARE(item_column("xm_notes"), QStringList({"", ""}));
        QCOMPARE(column_texts(list(), 0), QStringList{first});
    }

    // No row chosen, or a row without an ID: nothing is asked or changed.
    void delete_without_an_item_does_nothing_data()
    {
        QTest::addColumn<bool>("choose_row");
        QTest::newRow("no row chosen") << false;
        QTest::newRow("row without an ID") << true;
    }

    void delete_without_an_item_does_nothing()
    {
        QFETCH(bool, choose_row);
        add_item_row(QStringLiteral("修脚"), QStringLiteral("40"));
        open_item_panel();
        if (choose_row) {
            // Blanking the id cell of a selected row checks that the delete reads the id from
            // column 0 of the current row. It must stop before asking for the password when that
            // id is empty.
            list()->set_cell(0, 0, QString());
            click_row(list(), 0);
            QCOMPARE(list()->current_row(), 0);
        }
        click(window_.get(), QStringLiteral("按钮_删除项目"));
        QVERIFY(dialog_seam::asked().isEmpty());
        QCOMPARE(item_column("xm_del"), QStringList{"0"});
    }

    void item_is_not_deleted_without_the_password_data()
    {
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::newRow("cancelled") << std::optional<QString>();
        // An empty string typed into the box counts as a wrong password, a different case from the
        // cancelled box.
        QTest::newRow("mistyped") << std::optional<QString>("");
    }

    void item_is_not_deleted_without_the_password()
    {
        QFETCH(std::optional<QString>, typed);
        const QString id = add_item_row(QStringLiteral("修脚"), QStringLiteral("40"));
        open_item_panel();
        choose_item(id);
        dialog_seam::set_next_input(typed);
        dialog_seam::set_next_answer(Answer::Ok);
        click(window_.get(), QStringLiteral("按钮_删除项目"));
        verify_item_password_asked();
        if (typed)
            verify_wrong_password_box();
        else
            QCOMPARE(dialog_seam::asked().size(), 1);
        QCOMPARE(item_column("xm_del"), QStringList{"0"});
        QCOMPARE(column_texts(list(), 0), QStringList{id});
    }

    void failed_delete_shows_the_box()
    {
        const QString id = add_item_row(QStringLiteral("修脚"), QStringLiteral("40"));
        open_item_panel();
        choose_item(id);
        use_unreachable_server();
        dialog_seam::set_next_input(operator_password);
        dialog_seam::set_next_answer(Answer::Ok);
        click(window_.get(), QStringLiteral("按钮_删除项目"));
        // Unlike a failed add, a failed delete reports with a box at position 1, after the
        // password box. The list keeps the row.
        QCOMPARE(dialog_seam::asked().size(), 2);
        verify_message_box(1, QStringLiteral("操作失败"), QStringLiteral("错误提示[56522145]"));
        QCOMPARE(column_texts(list(), 0), QStringList{id});
        set_connection_settings(test_server_settings());
        QCOMPARE(item_column("xm_del"), QStringList{"0"});
    }

    // While the list shows every item, a deleted one can be deleted again:
    // quietly, and the live items are listed.
    void deleting_a_deleted_item_lists_the_live_ones()
    {
        const QString live = add_item_row(QStringLiteral("修脚"), QStringLiteral("40"));
        const QString gone = add_item_row(QStringLiteral("足疗"), QStringLiteral("88"), true);
        open_item_panel();
        // The count button starts hidden. Clicking it lists every item, with deleted ones shown as
        // _[name].
        w().按钮_项目消费次数统计->show();
        click(window_.get(), QStringLiteral("按钮_项目消费次数统计"));
        QCOMPARE(column_texts(list(), 1), QStringList({"修脚", "_[足疗]"}));
        choose_item(gone);
        dialog_seam::set_next_input(operator_password);
        click(window_.get(), QStringLiteral("按钮_删除项目"));
        // Deleting an already deleted row asks only the password box. The list is then loaded
        // again with the live items only.
        QCOMPARE(dialog_seam::asked().size(), 1);
        QCOMPARE(item_column("xm_del"), QStringList({"0", "1"}));
        QCOMPARE(shown_rows(), (QList<QStringList>{{live, "修脚", "40", "", "", ""}}));
    }

    // The quick-checkout panel offers the items it loaded: one deleted here
    // stays there until the panel loads its items again, and is gone then.
    void deleted_item_leaves_the_checkout_panel_at_its_next_load()
    {
        add_member_row("1", "张三", "13800001111");
        add_pay_row("1", "100", "");
        const QString kept = add_item_row(QStringLiteral("修脚"), QStringLiteral("40"));
        const QString gone = add_item_row(QStringLiteral("足疗"), QStringLiteral("88"));
        window_ = open_settings_panel();
        click(window_.get(), QStringLiteral("按钮_会员管理"));
        wait_for_member_totals(w());
        click_row(w().超级列表框_会员管理_会员列表, 0);
        click(window_.get(), QStringLiteral("按钮_消费"));
        const ListBox* items = w().列表框_快速消费_消费项目清单;
        const auto offered = [items] {
            QStringList entries;
            for (int i = 0; i < items->count(); ++i)
                entries.append(QString::number(items->item_number(i)) + ' ' + items->item(i)->text());
            return entries;
        };
        const QStringList both{kept + " 修脚[40]", gone + " 足疗[88]"};
        QCOMPARE(offered(), both);

        click(window_.get(), QStringLiteral("按钮_系统设置"));
        click(window_.get(), QStringLiteral("按钮_系统设置_修改消费项目"));
        choose_item(gone);
        dialog_seam::set_next_input(operator_password);
        click(window_.get(), QStringLiteral("按钮_删除项目"));
        QCOMPARE(item_column("xm_del"), QStringList({"0", "1"}));

        // Going back to member management shows the checkout panel still open, and it still offers
        // the item deleted meanwhile.
        click(window_.get(), QStringLiteral("按钮_会员管理"));
        QVERIFY(!w().外形框_快速消费->isHidden());
        QCOMPARE(offered(), both);
        // Clearing the checkout panel makes it load its items again, after which the deleted item
        // is gone.
        click(window_.get(), QStringLiteral("按钮_快速消费_清空"));
        QCOMPARE(offered(), QStringList{kept + " 修脚[40]"});
    }

    // Opening another sub-panel and coming back lists the items anew.
    void reopening_the_panel_lists_the_items_anew()
    {
        add_item_row(QStringLiteral("修脚"), QStringLiteral("40"));
        open_item_panel();
        w().按钮_项目消费次数统计->show();
        click(window_.get(), QStringLiteral("按钮_项目消费次数统计"));
        // After the count button, column 5 holds 0 for the one item.
        QCOMPARE(list()->cell(0, 5), QStringLiteral("0"));
        add_item_row(QStringLiteral("足疗"), QStringLiteral("88"));
        // Clicking the sub-panel button again, with no other step between, is enough to reload.
        // The item added behind the panel appears, and column 5 is empty again.
        click(window_.get(), QStringLiteral("按钮_系统设置_修改消费项目"));
        QCOMPARE(column_texts(list(), 1), QStringList({"修脚", "足疗"}));
        QCOMPARE(column_texts(list(), 5), QStringList({"", ""}));
    }
};

// Creates the application object that the widgets need, then runs each private slot, with init and
// cleanup around each one.
QTEST_MAIN(ItemListTest)
#include "item_list_test.moc"
