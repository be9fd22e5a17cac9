#include "admin_deletion.h"
#include "dialogs.h"
#include "dates.h"
#include "gui_test.h"
#include "login.h"
#include "notices.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QCursor>
#include <QSet>
#include <QTabBar>
#include <QtTest>

#include <memory>

// The Admin's Delete key on the member list, the top-up list and the
// consumption list, pressed as the operator does: a row clicked with the
// mouse, the key pressed on the list, the warning box answered. Where the
// three lists behave alike, one table of cases runs on all three.
namespace {

enum Which { Members, TopUps, Consumption };

// What the test reads and arranges in one of the shop's tables: its fields
// in record order, its key column, a spare column for a trigger to write, and
// its deletion and notes columns.
template <SqlName table, SqlName fields, SqlName key, SqlName spare, SqlName deletion, SqlName notes>
struct TableProbe {
    // Every row, its fields joined by '|', by key.
    static Statement rows()
    {
        return Statement("SELECT CONCAT_WS('|',").sql(fields.chars).sql(") AS r FROM ").sql(table.chars)
            .sql(" ORDER BY ").sql(key.chars);
    }
    // A trigger that stamps the connection of an UPDATE into the spare column.
    static Statement stamp()
    {
        return Statement("CREATE TRIGGER stamp_").sql(table.chars).sql(" BEFORE UPDATE ON ").sql(table.chars)
            .sql(" FOR EACH ROW SET NEW.").sql(spare.chars).sql(" = CONNECTION_ID()");
    }
    // The connection stamped into row 2.
    static Statement stamped()
    {
        return Statement("SELECT ").sql(spare.chars).sql(" AS c FROM ").sql(table.chars).sql(" WHERE ")
            .sql(key.chars).sql(" = 2");
    }
    // A trigger through which the server refuses every UPDATE of the table.
    static Statement refuse()
    {
        return Statement("CREATE TRIGGER refuse_").sql(table.chars).sql(" BEFORE UPDATE ON ").sql(table.chars)
            .sql(" FOR EACH ROW SIGNAL SQLSTATE '45000'");
    }
    static Statement drop_stamp() { return Statement("DROP TRIGGER IF EXISTS stamp_").sql(table.chars); }
    static Statement drop_refuse() { return Statement("DROP TRIGGER IF EXISTS refuse_").sql(table.chars); }
    // Row 2 deleted at another counter, which wrote its own note.
    static Statement delete_elsewhere(const QString& note)
    {
        return Statement("UPDATE ").sql(table.chars).sql(" SET ").sql(deletion.chars).sql(" = 1, ")
            .sql(notes.chars).sql(" = ").value(note).sql(" WHERE ").sql(key.chars).sql(" = 2");
    }
};

struct TableStatements {
    Statement (*rows)();
    Statement (*stamp)();
    Statement (*stamped)();
    Statement (*refuse)();
    Statement (*drop_stamp)();
    Statement (*drop_refuse)();
    Statement (*delete_elsewhere)(const QString& note);
};

template <typename Probe>
constexpr TableStatements statements_of{Probe::rows,       Probe::stamp,       Probe::stamped,
                                        Probe::refuse,     Probe::drop_stamp,  Probe::drop_refuse,
                                        Probe::delete_elsewhere};

const TableStatements userlist = statements_of<TableProbe<
    "userlist", "user_id,user_del,user_name,user_tel,user_key,user_add,user_wxid,user_notes", "user_id", "user_wxid",
    "user_del", "user_notes">>;
const TableStatements paylist = statements_of<TableProbe<
    "paylist", "pay_id,pay_time,pay_money,pay_give,pay_total,pay_method,pay_notes,pay_del,user_id,user_name,boss_id,"
               "boss_name", "pay_id", "pay_method", "pay_del", "pay_notes">>;
const TableStatements costlist = statements_of<TableProbe<
    "costlist", "cost_id,cost_notes,cost_money,cost_del,cost_date,xm_id,xm_name,xm_money,user_id,user_name,boss_id,"
                "boss_name", "cost_id", "xm_name", "cost_del", "cost_notes">>;

// One list as the Admin meets it, and the table behind it: where its
// deletion and notes fields stand among the fields, the end of the note, and
// the success notice, %1 the key and %2 the name.
struct ListUnderTest {
    const char* tag;
    const char* page_button;
    const char* all_members_button; // none for the member list
    int name_column;
    int card_column; // the card number of the member the row is or belongs to
    const TableStatements& table;
    int deletion_field, notes_field;
    const char* action_text;
    const char* success_notice;
};

const ListUnderTest lists[] = {
    {"members", "按钮_会员管理", nullptr, 1, 0, userlist, 1, 7, "删除了本用户", "删除用户成功，用户ID为：%1、用户姓名为：%2"},
    {"top-ups", "按钮_会员充值", "按钮_充值管理_所有用户", 2, 1, paylist, 7, 6, "删除了本条充值记录",
     "删除充值记录成功，ID为：%1、用户姓名为：%2"},
    {"consumption", "按钮_会员消费", "按钮_消费管理_所有用户", 2, 1, costlist, 3, 1, "删除了本条消费记录",
     "删除消费记录成功，ID为：%1、用户姓名为：%2"},
};

void drop_triggers()
{
    for (const ListUnderTest& list : lists) {
        if (!run_sql(list.table.drop_stamp()) || !run_sql(list.table.drop_refuse()))
            qFatal("could not drop a trigger");
    }
}

void add_member(const QString& card, const QString& name, const QString& phone)
{
    if (!run_sql(Statement("INSERT INTO userlist VALUES (")
                     .values({card, "0", name, phone, "钥匙" + card, "地址" + card, "wx" + card, "老会员" + card})
                     .sql(")")))
        qFatal("could not add a member");
}

// A top-up paying the amount, no bonus, by operator [7]王五.
void add_top_up(const QString& card, const QString& name, const QString& amount)
{
    if (!run_sql(Statement("INSERT INTO paylist(pay_time,pay_money,pay_give,pay_total,pay_method,pay_notes,pay_del,"
                           "user_id,user_name,boss_id,boss_name) VALUES (")
                     .values({"2024-05-01 10:00:00", amount, "", amount, "现金", "充值备注", "0", card, name, "7",
                              "王五"})
                     .sql(")")))
        qFatal("could not add a top-up");
}

// A checkout of one item charging the amount, by operator [7]王五.
void add_checkout(const QString& card, const QString& name, const QString& amount)
{
    if (!run_sql(Statement("INSERT INTO costlist(cost_notes,cost_money,cost_del,cost_date,xm_id,xm_name,xm_money,"
                           "user_id,user_name,boss_id,boss_name) VALUES (")
                     .values({"足疗 [" + amount + "]", amount, "0", "2024-05-02 10:00:00", "1", "足疗", amount, card,
                              name, "7", "王五"})
                     .sql(")")))
        qFatal("could not add a checkout");
}

// Three members; top-ups and checkouts 1 and 2 are 张三's, 3 李四's, 4 王芳's.
void add_shop_rows()
{
    add_member("1", "张三", "13800001111");
    add_member("2", "李四", "13912345678");
    add_member("3", "王芳", "13687654321");
    const QList<std::pair<QString, QString>> owners{{"1", "张三"}, {"1", "张三"}, {"2", "李四"}, {"3", "王芳"}};
    const QStringList top_ups{"100", "200", "300", "50"};
    const QStringList checkouts{"10", "20", "30", "5"};
    for (qsizetype i = 0; i < owners.size(); ++i) {
        add_top_up(owners[i].first, owners[i].second, top_ups[i]);
        add_checkout(owners[i].first, owners[i].second, checkouts[i]);
    }
}

QList<QStringList> table_rows(const ListUnderTest& list)
{
    QList<QStringList> rows;
    for (const QString& row : query_column(list.table.rows(), "r"))
        rows.append(row.split(u'|'));
    return rows;
}

// Every row of the three tables.
QList<QList<QStringList>> all_tables()
{
    QList<QList<QStringList>> tables;
    for (const ListUnderTest& list : lists)
        tables.append(table_rows(list));
    return tables;
}

// Row 2 of the list's table deleted at another counter while this one
// still lists it; the note that counter wrote.
QString delete_at_another_counter(const ListUnderTest& list)
{
    const QString note = "管理员其他[x][9]于2026-01-01 01:02:03" + QString(list.action_text);
    if (!run_sql(list.table.delete_elsewhere(note)))
        qFatal("could not delete a row at another counter");
    return note;
}

// The server's connections of the program, by their numbers. Asked on one
// connection of the test's own that stays open: a connection opened for each
// question would, just closed, still be on the server's list at the next one.
QSet<QString> open_connections()
{
    static DbConnection asking = DbConnection::connect(test_server_settings());
    if (!asking.execute(Statement("SELECT ID FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID()")))
        qFatal("could not list the server's connections");
    RecordSet rows = asking.store_result();
    QSet<QString> ids;
    for (int i = 0; i < rows.row_count(); ++i) {
        rows.seek(i);
        ids.insert(rows.text("ID"));
    }
    return ids;
}

QDateTime at(const char* text)
{
    return date_time_from_text(QString::fromLatin1(text));
}

void set_clock(const QDateTime& now)
{
    set_date_time_source([now] { return now; });
}

// A row of the test's table for each list; `rest` adds the columns after "list".
template <typename Rest>
void add_list_rows(const char* name, Rest rest)
{
    for (Which list : {Members, TopUps, Consumption})
        rest(QTest::addRow("%s: %s", lists[list].tag, name) << int(list));
}

// A table of one case on each of the lists.
void one_row_per_list(const char* name)
{
    QTest::addColumn<int>("list");
    add_list_rows(name, [](QTestData&) {});
}

} // namespace

class AdminDeletionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<BalloonRecorder> balloons;
    QPoint pointer;

    ListView* list_of(int which) const
    {
        return which == Members ? window->超级列表框_会员管理_会员列表
             : which == TopUps  ? window->充值管理.记录列表
                                : window->消费管理.记录列表;
    }
    ListView* members() const { return window->超级列表框_会员管理_会员列表; }
    ListView* twin() const { return window->超级列表框_会员管理_会员列表备用; }

    // The operator logs in and opens the member page, its lists loaded.
    void log_in_as(const QString& login_name)
    {
        add_operator(login_name, "店长", "secret");
        window = open_main_window();
        log_in(*window, login_name, "secret");
        click(window.get(), "按钮_会员管理");
        wait_for_member_totals(*window);
    }

    // The page of the list, listing the records of all members.
    void show_list(int which)
    {
        click(window.get(), lists[which].page_button);
        if (lists[which].all_members_button)
            click(window.get(), lists[which].all_members_button);
        QVERIFY(list_of(which)->isVisible());
    }

    // A click at the row; the mouse pointer stays there.
    void click_row_and_stay(ListView* list, int row, Qt::KeyboardModifiers modifiers = {})
    {
        pointer = click_row(list, row, modifiers);
        QCursor::setPos(pointer);
    }

    // The Admin on the list's page, its second row chosen.
    void admin_chooses_second_row(int which)
    {
        log_in_as("Admin");
        show_list(which);
        choose_row(which, 1);
    }

    void choose_row(int which, int row)
    {
        click_row_and_stay(list_of(which), row);
        QCOMPARE(list_of(which)->current_row(), row);
    }

    // The operator chooses the member's row on the member page; the panel
    // shows that member at the next tick.
    void choose_member(int row)
    {
        click(window.get(), "按钮_会员管理");
        choose_row(Members, row);
        QTRY_COMPARE_WITH_TIMEOUT(window->编辑框_全局_卡号->text(), members()->cell(row, 0), 1000);
    }

    // Back to a record page by its tab, which runs no query.
    void turn_to_page(int page_number)
    {
        auto* tabs = window->选择夹1->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page_number).center());
        QCOMPARE(window->选择夹1->current_page(), page_number);
    }

    // Delete pressed on the list; the warning box, should one come, gets the answer.
    void press_delete(int which, Answer answer, Qt::Key key = Qt::Key_Delete)
    {
        dialog_seam::clear();
        dialog_seam::set_next_answer(answer);
        balloons = std::make_unique<BalloonRecorder>();
        QTest::keyClick(list_of(which), key);
    }

    QStringList asked_titles() const
    {
        QStringList titles;
        for (const AskedDialog& box : dialog_seam::asked())
            titles.append(box.title);
        return titles;
    }

    QStringList recorded_notices() const
    {
        QStringList texts;
        for (const Balloon& balloon : balloons->balloons())
            texts.append(balloon.text);
        return texts;
    }

    // What the operator sees in the four lists, and what the three tables hold.
    QList<QStringList> everything() const
    {
        QList<QStringList> all;
        for (const ListView* list : {members(), twin(), list_of(TopUps), list_of(Consumption)}) {
            for (int row = 0; row < list->row_count(); ++row)
                all.append(list->row_texts(row));
            all.append({"----"});
        }
        for (const ListUnderTest& list : lists)
            all.append(table_rows(list));
        return all;
    }

    QStringList member_row(const QString& card) const { return members()->row_texts(members()->first_row_with(0, card)); }
    QStringList twin_row(const QString& card) const { return twin()->row_texts(twin()->first_row_with(0, card)); }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        drop_triggers();
        dialog_seam::clear();
        add_shop_rows();
    }

    void cleanup()
    {
        if (window && login_state.logged_in)
            wait_for_member_totals(*window); // no worker of a test outlives it
        window.reset();
        balloons.reset();
        dialog_seam::clear();
        set_date_time_source({});
        drop_triggers();
    }

    void delete_key_does_nothing_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("login_name");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row"); // -1: no row chosen; 4: a row whose key cell is empty
        const auto cases = [](const char* name, const char* login_name, Qt::Key key, int row) {
            add_list_rows(name, [&](QTestData& data) { data << QString(login_name) << int(key) << row; });
        };
        cases("admin", "admin", Qt::Key_Delete, 1);
        cases("ADMIN", "ADMIN", Qt::Key_Delete, 1);
        cases("Admin presses Backspace", "Admin", Qt::Key_Backspace, 1);
        cases("Admin presses Insert", "Admin", Qt::Key_Insert, 1);
        // Qt's code of the full stop is the Delete key's code of the lists.
        cases("Admin presses the full stop", "Admin", Qt::Key_Period, 1);
        cases("Admin, no row chosen", "Admin", Qt::Key_Delete, -1);
        cases("Admin, empty key cell", "Admin", Qt::Key_Delete, 4);
    }

    void delete_key_does_nothing()
    {
        QFETCH(int, list);
        QFETCH(QString, login_name);
        QFETCH(int, key);
        QFETCH(int, row);
        log_in_as(login_name);
        show_list(list);
        if (row == 4) {
            QStringList keyless(list_of(list)->column_count());
            keyless[lists[list].name_column] = "无卡号";
            list_of(list)->append_rows({keyless});
            row = list == Members ? 3 : 4;
        }
        if (row >= 0)
            choose_row(list, row);
        else
            QCOMPARE(list_of(list)->current_row(), -1);
        const QList<QStringList> before = everything();
        const QString balloon_before = balloon_on_screen(window.get());

        press_delete(list, Answer::Ok, Qt::Key(key));

        QCOMPARE(asked_titles(), QStringList());
        QCOMPARE(recorded_notices(), QStringList());
        QCOMPARE(balloon_on_screen(window.get()), balloon_before);
        QCOMPARE(everything(), before);
    }

    void cancel_changes_nothing_data() { one_row_per_list("cancel"); }

    void cancel_changes_nothing()
    {
        QFETCH(int, list);
        admin_chooses_second_row(list);
        const QList<QStringList> before = everything();

        press_delete(list, Answer::Cancel);

        QCOMPARE(dialog_seam::asked().size(), 1);
        const AskedDialog box = dialog_seam::asked().first();
        QCOMPARE(box.title, "危险提示！！！");
        QCOMPARE(box.text, "本操作非常危险，请您务必小心操作，如有疑问请首先致电开发者" + developer_telephone
                               + "，切记，你的数据务必重要\r\n————————————\r\n你可以点击取消终止操作");
        QCOMPARE(box.buttons, MessageButtons::OkCancel);
        QCOMPARE(box.icon, MessageIcon::None);
        QCOMPARE(recorded_notices(), QStringList{"未进行操作"});
        QCOMPARE(balloons->last().position, pointer - QPoint(0, 10));
        QCOMPARE(balloon_on_screen(window.get()), balloon_at(pointer - QPoint(0, 10), "未进行操作"));
        QCOMPARE(everything(), before);
    }

    void deletion_marks_the_row_with_a_note_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("written");
        const auto at_time = [](const char* name, const char* now, const char* written) {
            add_list_rows(name, [&](QTestData& data) { data << at(now) << QString(written); });
        };
        at_time("15:04:05", "2024-05-06 15:04:05", "2024-05-06 03:04:05");
        at_time("09:04:05", "2024-05-06 09:04:05", "2024-05-06 09:04:05");
        at_time("00:30:00", "2024-05-06 00:30:00", "2024-05-06 12:30:00");
    }

    void deletion_marks_the_row_with_a_note()
    {
        QFETCH(int, list);
        QFETCH(QDateTime, now);
        QFETCH(QString, written);
        const ListUnderTest& under_test = lists[list];
        admin_chooses_second_row(list);
        const QString key = list_of(list)->cell(1, 0);
        const QString name = list_of(list)->cell(1, under_test.name_column);
        QCOMPARE(key, "2");
        QList<QStringList> expected = table_rows(under_test);
        expected[1][under_test.deletion_field] = "1";
        expected[1][under_test.notes_field] = "管理员店长[Admin][1]于" + written + under_test.action_text;
        QList<QList<QStringList>> others;
        for (const ListUnderTest& other : lists) {
            if (&other != &under_test)
                others.append(table_rows(other));
        }
        set_clock(now);

        press_delete(list, Answer::Ok);

        QCOMPARE(asked_titles(), QStringList{"危险提示！！！"});
        const QString notice = QString(under_test.success_notice).arg(key, name);
        QCOMPARE(recorded_notices(), QStringList{notice});
        QCOMPARE(balloon_on_screen(window.get()), balloon_at(pointer - QPoint(0, 10), notice));
        QCOMPARE(table_rows(under_test), expected);
        for (const ListUnderTest& other : lists) {
            if (&other != &under_test)
                QCOMPARE(table_rows(other), others.takeFirst());
        }
        QCOMPARE(list_of(list)->first_row_with(0, key), -1);
    }

    void row_deleted_at_another_counter_only_leaves_the_list_data()
    {
        one_row_per_list("deleted at another counter");
    }

    void row_deleted_at_another_counter_only_leaves_the_list()
    {
        QFETCH(int, list);
        const ListUnderTest& under_test = lists[list];
        log_in_as("Admin");
        show_list(list);
        const QString note = delete_at_another_counter(under_test);
        // This counter loaded its lists before: the row is still listed,
        // and the figures of its member are those from before.
        QCOMPARE(list_of(list)->cell(1, 0), "2");
        const QString card = list_of(list)->cell(1, under_test.card_column);
        QCOMPARE(card, list == Members ? "2" : "1");
        if (list != Members)
            QVERIFY(member_row(card).mid(3) != member_figures_on_server(card));
        QList<QList<QStringList>> tables = all_tables();
        QCOMPARE(tables[list][1][under_test.deletion_field], "1");
        QCOMPARE(tables[list][1][under_test.notes_field], note);
        choose_row(list, 1);
        set_clock(at("2024-05-06 15:04:05"));
        const QString balloon_before = balloon_on_screen(window.get());

        press_delete(list, Answer::Ok);

        QCOMPARE(asked_titles(), QStringList{"危险提示！！！"});
        QCOMPARE(recorded_notices(), QStringList());
        QCOMPARE(balloon_on_screen(window.get()), balloon_before); // no new balloon
        // The other counter's note of who deleted it and when stays.
        QCOMPARE(all_tables(), tables);
        QCOMPARE(list_of(list)->first_row_with(0, "2"), -1);
        if (list == Members) {
            QCOMPARE(window->编辑框_会员管理_搜索->text(), QString());
            QCOMPARE(column_texts(members(), 0), QStringList({"1", "3"}));
            QCOMPARE(column_texts(twin(), 0), QStringList({"1", "3"}));
        } else {
            QCOMPARE(column_texts(list_of(list), 0), QStringList({"1", "3", "4"}));
            QCOMPARE(member_row(card).mid(3), member_figures_on_server(card));
            QCOMPARE(twin_row(card), member_row(card));
        }
    }

    void record_list_follows_its_last_query_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("recounted"); // the card number of the member recounted, if any
        QTest::addColumn<QStringList>("figures");
        // Behind the program's back 王芳 (3) topped up 1000 and spent 7 more.
        QTest::addRow("top-ups: all members") << int(TopUps) << "all" << QStringList{"2", "3", "4", "5"}
                                              << "当前统计：总计充值4次，实际付款1550元，赠送0元，合计总额1550元"
                                              << "3" << QStringList{"2", "1050", "1050", "2", "12", "1038"};
        QTest::addRow("consumption: all members") << int(Consumption) << "all" << QStringList{"2", "3", "4", "5"}
                                                  << "当前统计：总计消费4次，合计总额62元" << "3"
                                                  << QStringList{"2", "1050", "1050", "2", "12", "1038"};
        // 张三 (1) listed, then 李四 (2) chosen on the member page.
        QTest::addRow("top-ups: current member, another now")
            << int(TopUps) << "another" << QStringList{"3"}
            << "当前统计：总计充值1次，实际付款300元，赠送0元，合计总额300元" << "2"
            << QStringList{"1", "300", "300", "1", "30", "270"};
        QTest::addRow("consumption: current member, another now")
            << int(Consumption) << "another" << QStringList{"3"} << "当前统计：总计消费1次，合计总额30元" << "2"
            << QStringList{"1", "300", "300", "1", "30", "270"};
        // 张三 (1) listed, then no member chosen any more.
        QTest::addRow("top-ups: current member, none now")
            << int(TopUps) << "none" << QStringList{} << "" << "" << QStringList{};
        QTest::addRow("consumption: current member, none now")
            << int(Consumption) << "none" << QStringList{} << "" << "" << QStringList{};
    }

    void record_list_follows_its_last_query()
    {
        QFETCH(int, list);
        QFETCH(QString, query);
        QFETCH(QStringList, listed);
        QFETCH(QString, summary);
        QFETCH(QString, recounted);
        QFETCH(QStringList, figures);
        const int page_number = list == TopUps ? 1 : 2;
        log_in_as("Admin");
        const QStringList before_1 = member_row("1");
        if (query == "all") {
            choose_member(2); // 王芳
            show_list(list);
        } else {
            choose_member(0); // 张三
            click(window.get(), lists[list].page_button);
            QCOMPARE(column_texts(list_of(list), 0), QStringList({"1", "2"}));
            if (query == "another") {
                choose_member(1); // 李四
            } else {
                click(window.get(), "按钮_会员管理");
                click_row_and_stay(members(), 0, Qt::ControlModifier);
                QCOMPARE(members()->current_row(), -1);
                QTRY_VERIFY_WITH_TIMEOUT(window->外形框_当前用户->isHidden(), 1000);
            }
            turn_to_page(page_number);
            QCOMPARE(column_texts(list_of(list), 0), QStringList({"1", "2"}));
        }
        add_top_up("3", "王芳", "1000");
        add_checkout("3", "王芳", "7");
        choose_row(list, 0);
        const QString deleted = list_of(list)->cell(0, 0);
        QCOMPARE(deleted, "1");

        press_delete(list, Answer::Ok);

        QCOMPARE(recorded_notices().size(), 1);
        QCOMPARE(column_texts(list_of(list), 0), listed);
        const QLabel* summary_label = list == TopUps ? window->充值管理.汇总信息 : window->消费管理.汇总信息;
        QCOMPARE(summary_label->text(), summary);
        if (!recounted.isEmpty()) {
            QCOMPARE(member_row(recounted).mid(3), figures);
            QCOMPARE(twin_row(recounted), member_row(recounted));
        }
        // 张三's record went, and 张三's figures were read again, chosen or not.
        QCOMPARE(member_row("1").mid(3), member_figures_on_server("1"));
        QCOMPARE(twin_row("1"), member_row("1"));
        QVERIFY(member_row("1") != before_1);
    }

    void deleted_member_leaves_both_member_lists()
    {
        log_in_as("Admin");
        type_into(window.get(), "编辑框_会员管理_搜索", "1391");
        QCOMPARE(column_texts(members(), 0), QStringList{"2"});
        choose_row(Members, 0);

        press_delete(Members, Answer::Ok);

        QCOMPARE(recorded_notices(), QStringList{"删除用户成功，用户ID为：2、用户姓名为：李四"});
        QCOMPARE(window->编辑框_会员管理_搜索->text(), QString());
        QCOMPARE(column_texts(members(), 0), QStringList({"1", "3"}));
        QCOMPARE(column_texts(twin(), 0), QStringList({"1", "3"}));
        wait_for_member_totals(*window);
        for (int which : {TopUps, Consumption}) {
            show_list(which);
            QCOMPARE(column_texts(list_of(which), 1), QStringList({"1", "1", "2", "3"}));
        }
    }

    void deleted_member_closes_its_panels_data()
    {
        QTest::addColumn<QString>("opener"); // the button that opened the panel
        QTest::addColumn<QString>("typed_card"); // typed into the panel's card box, if anything
        QTest::addColumn<QString>("card_in_panel");
        QTest::addColumn<bool>("deleted_elsewhere");
        QTest::addColumn<bool>("closes");
        // 李四 (2) is deleted; the new-member panel proposes card number 4.
        QTest::addRow("top-up panel") << "按钮_充值" << "" << "2" << false << true;
        QTest::addRow("top-up panel, deleted at another counter") << "按钮_充值" << "" << "2" << true << true;
        QTest::addRow("quick checkout") << "按钮_消费" << "" << "2" << false << true;
        QTest::addRow("quick checkout, deleted at another counter") << "按钮_消费" << "" << "2" << true << true;
        // A new member is booked nothing to; the panel stays whatever its card box holds.
        QTest::addRow("new-member panel") << "按钮_新增会员" << "" << "4" << false << false;
        QTest::addRow("new-member panel, the deleted card typed in") << "按钮_新增会员" << "2" << "2" << false << false;
        QTest::addRow("new-member panel, deleted at another counter") << "按钮_新增会员" << "" << "4" << true << false;
    }

    void deleted_member_closes_its_panels()
    {
        QFETCH(QString, opener);
        QFETCH(QString, typed_card);
        QFETCH(QString, card_in_panel);
        QFETCH(bool, deleted_elsewhere);
        QFETCH(bool, closes);
        log_in_as("Admin");
        const bool checkout = opener == "按钮_消费";
        const QWidget* panel = checkout ? window->外形框_快速消费 : window->外形框_新增会员;
        const QWidget* other_panel = checkout ? window->外形框_新增会员 : window->外形框_快速消费;
        const QLineEdit* card_box = checkout ? window->编辑框_快速消费_卡号 : window->编辑框_新增会员_卡号;
        const bool new_member = opener == "按钮_新增会员";
        choose_row(Members, 1);
        click(window.get(), opener);
        if (!typed_card.isEmpty())
            type_into(window.get(), "编辑框_新增会员_卡号", typed_card);
        if (deleted_elsewhere)
            delete_at_another_counter(lists[Members]);
        // Back on the list, on the row chosen already: the panel stays as it is.
        choose_row(Members, 1);
        QVERIFY(!panel->isHidden());
        QVERIFY(other_panel->isHidden());
        QCOMPARE(card_box->text(), card_in_panel);
        if (!checkout)
            QCOMPARE(window->编辑框_新增会员_姓名->isEnabled(), new_member);

        press_delete(Members, Answer::Ok);

        QCOMPARE(recorded_notices(), deleted_elsewhere ? QStringList()
                                                       : QStringList{"删除用户成功，用户ID为：2、用户姓名为：李四"});
        QCOMPARE(query_column(Statement("SELECT user_id FROM userlist WHERE user_del = 1"), "user_id"),
                 QStringList{"2"});
        QCOMPARE(column_texts(members(), 0), QStringList({"1", "3"}));
        QCOMPARE(panel->isHidden(), closes);
        QVERIFY(other_panel->isHidden());
        if (!closes) {
            QCOMPARE(card_box->text(), card_in_panel);
            QVERIFY(window->编辑框_新增会员_姓名->isEnabled());
        }
    }

    void only_the_member_of_that_exact_card_number_goes()
    {
        add_member("9007199254740992", "赵六", "13700000001");
        add_member("9007199254740993", "钱七", "13700000002");
        log_in_as("Admin");
        choose_row(Members, members()->first_row_with(0, "9007199254740993"));

        press_delete(Members, Answer::Ok);

        QCOMPARE(recorded_notices(), QStringList{"删除用户成功，用户ID为：9007199254740993、用户姓名为：钱七"});
        QCOMPARE(query_column(Statement("SELECT user_id FROM userlist WHERE user_del = 1"), "user_id"),
                 QStringList{"9007199254740993"});
        QCOMPARE(column_texts(members(), 0), QStringList({"1", "2", "3", "9007199254740992"}));
    }

    void update_runs_on_a_connection_of_its_own_data() { one_row_per_list("accepted"); }

    void update_runs_on_a_connection_of_its_own()
    {
        QFETCH(int, list);
        admin_chooses_second_row(list);
        QVERIFY(run_sql(lists[list].table.stamp()));
        const unsigned long shared = shared_connection().server_thread_id();
        QVERIFY(shared != 0);

        press_delete(list, Answer::Ok);

        QCOMPARE(recorded_notices().size(), 1);
        const QString stamped = query_value(lists[list].table.stamped(), "c");
        QVERIFY(stamped.toULong() != 0);
        QVERIFY(stamped.toULong() != shared);
        QTRY_VERIFY_WITH_TIMEOUT(!open_connections().contains(stamped), 2000);
    }

    void failed_update_changes_nothing_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("reachable");
        add_list_rows("server unreachable", [](QTestData& data) { data << false; });
        add_list_rows("update refused", [](QTestData& data) { data << true; });
    }

    void failed_update_changes_nothing()
    {
        QFETCH(int, list);
        QFETCH(bool, reachable);
        admin_chooses_second_row(list);
        if (reachable)
            QVERIFY(run_sql(lists[list].table.refuse()));
        else
            use_unreachable_server();
        const QSet<QString> connections_before = open_connections();
        const QList<QStringList> before = everything();
        const QString balloon_before = balloon_on_screen(window.get());

        press_delete(list, Answer::Ok);

        QCOMPARE(asked_titles(), QStringList{"危险提示！！！"});
        QCOMPARE(recorded_notices(), QStringList());
        QCOMPARE(balloon_on_screen(window.get()), balloon_before);
        QCOMPARE(everything(), before);
        // Nothing the deletion opened stays open.
        // A connection closed a moment ago may still be listed by a busy server.
        QTRY_VERIFY_WITH_TIMEOUT(connections_before.contains(open_connections()), 10000);
    }
};

QTEST_MAIN(AdminDeletionTest)
#include "admin_deletion_test.moc"
