/*
 * Counts checkout rows per service item into seven one-day windows, a 30-day window and an
 * all-time total, using the item panel of the main window and columns 3 to 5 of its list. A fixed
 * clock set in init anchors every window. Each test first inserts item and checkout rows, then
 * opens the panel and clicks the usage button, so the count sees those rows. In the seven-day
 * string the oldest day comes first and today last. cleanup hands the clock back and restores the
 * connection settings that two tests switch away.
 */
#include "admin_fixture.h"
#include "dates.h"
#include "dialogs.h"
#include "gui_test.h"
#include "item_usage.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QtTest>

// The usage statistics of the service items: which consumption rows count
// in which of the seven day windows, the 30-day window and the total.
class ItemUsageTest : public QObject {
    Q_OBJECT

    // Thursday 5 March 2026, mid-morning: the 30-day window reaches back into
    // February, to Tuesday 3 February.
    const QDateTime now_{QDate(2026, 3, 5), QTime(10, 15, 30)};

    // Replaced each time a panel opens. cleanup resets it so no window outlives a test.
    std::unique_ptr<MainWindow> window_;

    MainWindow& w() { return *window_; }
    // The list whose cells carry the counts. Columns 3, 4 and 5 hold the seven-day string, the
    // 30-day count and the total.
    ListView* list() { return w().超级列表框_项目设置; }

    static QString add_item_row(const QString& name, bool deleted = false)
    {
        // Inserts an item priced 50 and returns the greatest id. That is the new row's id only
        // while ids grow and nothing else inserts between the two statements.
        if (!run_sql(Statement("INSERT INTO xmlist(xm_name,xm_del,xm_money) VALUES (")
                         .values({name, deleted ? "1" : "0", "50"})
                         .sql(")")))
            qFatal("could not add an item");
        return query_value(Statement("SELECT MAX(xm_id) AS id FROM xmlist"), "id");
    }

    static void add_charge(const QString& item_id, const QString& time, bool deleted = false)
    {
        // A checkout of 50 by operator and user 1. The time goes in as the text given, so the data
        // rows below can hold unreadable or impossible dates. An empty item_id makes a checkout
        // that names no item.
        if (!run_sql(Statement("INSERT INTO costlist(cost_money,cost_del,cost_date,xm_id,xm_money,user_id,boss_id) "
                               "VALUES (")
                         .values({"50", deleted ? "1" : "0", time, item_id, "50", "1", "1"})
                         .sql(")")))
            qFatal("could not add a checkout");
    }

    void open_item_panel()
    {
        window_ = open_settings_panel();
        // The item sub-panel opens without a password prompt, so no input is queued here.
        click(window_.get(), QStringLiteral("按钮_系统设置_修改消费项目"));
    }

    // The hidden statistics button shown and clicked.
    void click_usage_button()
    {
        // The button starts hidden, so it is shown before the click.
        w().按钮_项目消费次数统计->show();
        click(window_.get(), QStringLiteral("按钮_项目消费次数统计"));
    }

    void show_usage()
    {
        open_item_panel();
        click_usage_button();
    }

    QStringList counts_of_row(int row)
    {
        return {list()->cell(row, 3), list()->cell(row, 4), list()->cell(row, 5)};
    }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        dialog_seam::clear();
        // Every clock read returns now_ unless a test swaps the source.
        set_date_time_source([this] { return now_; });
    }

    void cleanup()
    {
        window_.reset();
        // An empty source hands the clock back.
        set_date_time_source({});
        set_connection_settings(test_server_settings());
    }

    void one_charge_counts_in_its_windows_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("counts");
        // Windows start at local midnight: 00:00:00 today and even a time later than now both land
        // in the last slot.
        QTest::newRow("today 00:00:00") << "2026-03-05 00:00:00" << false << QStringList{"0|0|0|0|0|0|1", "1", "1"};
        QTest::newRow("today, later than now") << "2026-03-05 23:59:59" << false << QStringList{"0|0|0|0|0|0|1", "1", "1"};
        // One second before midnight falls into yesterday, slot 5.
        QTest::newRow("yesterday 23:59:59") << "2026-03-04 23:59:59" << false << QStringList{"0|0|0|0|0|1|0", "1", "1"};
        // Six days ago, 27 February, is the oldest slot, index 0. 26 February, seven days back,
        // drops out of the seven but stays in the 30-day count.
        QTest::newRow("six days ago 00:00:00") << "2026-02-27 00:00:00" << false << QStringList{"1|0|0|0|0|0|0", "1", "1"};
        QTest::newRow("six days ago 23:59:59") << "2026-02-27 23:59:59" << false << QStringList{"1|0|0|0|0|0|0", "1", "1"};
        QTest::newRow("seven days ago 23:59:59") << "2026-02-26 23:59:59" << false << QStringList{"0|0|0|0|0|0|0", "1", "1"};
        // 30 days back from 5 March is 3 February, because February 2026 has 28 days. Its midnight
        // counts, and one second earlier does not.
        QTest::newRow("thirty days ago 00:00:00") << "2026-02-03 00:00:00" << false << QStringList{"0|0|0|0|0|0|0", "1", "1"};
        QTest::newRow("a second earlier") << "2026-02-02 23:59:59" << false << QStringList{"0|0|0|0|0|0|0", "0", "1"};
        // Future times, unreadable text, an empty time and an impossible date all count only in
        // the total.
        QTest::newRow("tomorrow") << "2026-03-06 00:00:00" << false << QStringList{"0|0|0|0|0|0|0", "0", "1"};
        QTest::newRow("next year") << "2027-03-05 10:00:00" << false << QStringList{"0|0|0|0|0|0|0", "0", "1"};
        QTest::newRow("unreadable") << "gestern" << false << QStringList{"0|0|0|0|0|0|0", "0", "1"};
        QTest::newRow("empty") << "" << false << QStringList{"0|0|0|0|0|0|0", "0", "1"};
        QTest::newRow("no such day") << "2026-02-30 10:00:00" << false << QStringList{"0|0|0|0|0|0|0", "0", "1"};
        // A deleted checkout counts nowhere, not even in the total.
        QTest::newRow("deleted, today") << "2026-03-05 09:00:00" << true << QStringList{"0|0|0|0|0|0|0", "0", "0"};
    }

    void one_charge_counts_in_its_windows()
    {
        QFETCH(QString, time);
        QFETCH(bool, deleted);
        QFETCH(QStringList, counts);
        const QString id = add_item_row(QStringLiteral("足疗"));
        add_charge(id, time, deleted);
        show_usage();
        // One item, so exactly one row whatever the charge.
        QCOMPARE(list()->row_count(), 1);
        QCOMPARE(counts_of_row(0), counts);
    }

    // Every item, deleted ones too, with its own charges only; a checkout of
    // several items stores no item and counts for none.
    void every_item_is_counted()
    {
        const QString foot = add_item_row(QStringLiteral("足疗"));
        const QString gone = add_item_row(QStringLiteral("修脚"), true);
        const QString idle = add_item_row(QStringLiteral("刮痧"));
        // For foot, two charges today go to slot 6 and 3 March, two days back, goes to slot 4. 10
        // February adds to the 30 days and 31 December only to the total, giving 30-day 4 and
        // total 5.
        for (const char* time : {"2026-03-05 08:00:00", "2026-03-05 09:00:00", "2026-03-03 12:00:00",
                                 "2026-02-10 12:00:00", "2025-12-31 23:59:59"})
            add_charge(foot, QString::fromLatin1(time));
        // Deleted, so it adds nothing to foot.
        add_charge(foot, QStringLiteral("2026-03-05 10:00:00"), true);
        // 28 February is five days back (slot 1) and 1 March four days back (slot 2). Both count
        // although their item is deleted.
        for (const char* time : {"2026-02-28 10:00:00", "2026-03-01 10:00:00"})
            add_charge(gone, QString::fromLatin1(time));
        // No item id: these two checkouts match no item and add to no row.
        add_charge(QString(), QStringLiteral("2026-03-05 10:00:00"));
        add_charge(QString(), QStringLiteral("2026-03-04 10:00:00"));

        show_usage();
        QCOMPARE(column_texts(list(), 0), QStringList({foot, gone, idle}));
        // Rows follow id order, and the deleted item's name is shown wrapped as _[name].
        QCOMPARE(column_texts(list(), 1), QStringList({"足疗", "_[修脚]", "刮痧"}));
        QCOMPARE(counts_of_row(0), QStringList({"0|0|0|0|1|0|2", "4", "5"}));
        QCOMPARE(counts_of_row(1), QStringList({"0|1|1|0|0|0|0", "2", "2"}));
        QCOMPARE(counts_of_row(2), QStringList({"0|0|0|0|0|0|0", "0", "0"}));
        // Counting asks the operator nothing.
        QVERIFY(dialog_seam::asked().isEmpty());
    }

    // The counting keeps to record sets of its own: the current record set
    // stays as the last query left it.
    void counting_leaves_the_current_record_set_alone()
    {
        const QString id = add_item_row(QStringLiteral("足疗"));
        add_charge(id, QStringLiteral("2026-03-05 08:00:00"));
        add_member_row(QStringLiteral("7"), QStringLiteral("张三"), QStringLiteral("13800001111"));
        show_usage();
        // Leaves one user row held in the current record set before the recount.
        QCOMPARE(run_select(Statement("SELECT * FROM userlist")), 1);
        // Recounting on the open panel must not replace that set, or the checks below would see
        // item rows.
        count_item_usage(w());
        QVERIFY(current_record_set().is_held());
        QCOMPARE(current_record_set().row_count(), 1);
        QCOMPARE(current_record_set().text("user_name"), QStringLiteral("张三"));
        QCOMPARE(counts_of_row(0), QStringList({"0|0|0|0|0|0|1", "1", "1"}));
        // Releases the set this test's own select left held.
        free_current_record_set();
    }

    // A failed query counts as a result without rows.
    void failed_query_counts_nothing()
    {
        const QString id = add_item_row(QStringLiteral("足疗"));
        add_charge(id, QStringLiteral("2026-03-05 08:00:00"));
        show_usage();
        QCOMPARE(counts_of_row(0), QStringList({"0|0|0|0|0|0|1", "1", "1"}));
        // From here every query fails.
        use_unreachable_server();
        count_item_usage(w());
        // The row stays listed, but each count drops to zero.
        QCOMPARE(counts_of_row(0), QStringList({"0|0|0|0|0|0|0", "0", "0"}));
    }

    // The windows follow the clock as each row is tested: a count that runs
    // past midnight takes the rows after it against the new day.
    void windows_follow_the_clock_per_row()
    {
        const QString id = add_item_row(QStringLiteral("足疗"));
        add_charge(id, QStringLiteral("2026-03-05 08:00:00"));
        add_charge(id, QStringLiteral("2026-03-05 09:00:00"));
        open_item_panel();
        // Counts clock reads. The first read says 23:59:59 on 5 March, every later read midnight
        // on 6 March.
        int reads = 0;
        set_date_time_source([&reads] {
            ++reads;
            return reads == 1 ? QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59))
                              : QDateTime(QDate(2026, 3, 6), QTime(0, 0, 0));
        });
        click_usage_button();
        // Two charge rows, two reads: the clock is read per row, not once for the whole count.
        QCOMPARE(reads, 2);
        // The row tested before midnight counts as today and the one tested after as yesterday.
        // That gives slots 5 and 6 one each, while the 30-day and total counts take both.
        QCOMPARE(counts_of_row(0), QStringList({"0|0|0|0|0|1|1", "2", "2"}));
    }
};

QTEST_MAIN(ItemUsageTest)
#include "item_usage_test.moc"
