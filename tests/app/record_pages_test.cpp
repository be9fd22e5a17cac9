/*
 * Drives the top-up and consumption record pages of a logged-in main window through clicks and
 * keys, and checks the listed rows, the summary line and the query-kind box. Each test first seeds
 * paylist or costlist. page_with then reads the row's page index, opens the window and opens that
 * page; cleanup resets the window and the clock. A fake clock set in init fixes "now", so the date
 * boxes and shortcuts give known days. pages[] ties each page index to its page button, its
 * RecordPage member and its tab number.
 */
#include "dates.h"
#include "gui_test.h"
#include "integer_value.h"
#include "notices.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QCursor>
#include <QHeaderView>
#include <QTabBar>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

// The top-up and the consumption record pages, driven as the operator does:
// page buttons, the two query buttons, the "指定日期" box, the date boxes
// and the six shortcuts, the member chosen in the member list. Where the
// pages behave alike, one table of cases runs on both.
namespace {

// One record page as the operator meets it.
struct PageUnderTest {
    const char* tag;
    const char* page_button;
    // Pointer to the MainWindow member that holds this page's controls; controls() applies it to
    // the open window.
    RecordPage MainWindow::*controls;
    // Index in 选择夹1 that the page button must bring to front.
    int page_number;
};

// Indexed by the Page enum below, so TopUps must stay 0 and Consumption 1.
const PageUnderTest pages[] = {
    {"top-ups", "按钮_会员充值", &MainWindow::充值管理, 1},
    {"consumption", "按钮_会员消费", &MainWindow::消费管理, 2},
};

enum Page { TopUps, Consumption };

// A record of the page's table: a top-up paying the amount, or a checkout
// of one item charging it; the operator is [7]王五.
void add_record(int page, const QString& card, const QString& time, const QString& amount, bool deleted = false)
{
    // Deleted records get "1" in pay_del or cost_del; the tests expect them never to be listed.
    const QString del = deleted ? "1" : "0";
    // A top-up stores the amount as the payment, with an empty gift and a total of the amount's
    // integer value. A checkout stores it as both the charge and the item price of one item. Both
    // keep the card in user_id.
    const bool added =
        page == TopUps
            ? run_sql(Statement("INSERT INTO paylist(pay_time,pay_money,pay_give,pay_total,pay_del,user_id,user_name,"
                                "boss_id,boss_name) VALUES (")
                          .values({time, amount, "", QString::number(integer_value(amount)), del, card, "会员", "7",
                                   "王五"})
                          .sql(")"))
            : run_sql(Statement("INSERT INTO costlist(cost_notes,cost_money,cost_del,cost_date,xm_id,xm_name,xm_money,"
                                "user_id,user_name,boss_id,boss_name) VALUES (")
                          .values({"足疗 [" + amount + "]", amount, del, time, "1", "足疗", amount, card, "会员", "7",
                                   "王五"})
                          .sql(")"));
    // qFatal stops the whole run, because a test missing its records would check nothing.
    if (!added)
        qFatal("could not add a record");
}

// A checkout as the checkout writes it.
void add_checkout(const QString& xm_id, const QString& xm_name, const QString& xm_money, const QString& cost_money,
                  const QString& notes)
{
    // Member, operator and time are fixed; the caller gives the item id, name, price, card charge
    // and notes, including the empty item id of a multi-item checkout.
    if (!run_sql(Statement("INSERT INTO costlist(cost_notes,cost_money,cost_del,cost_date,xm_id,xm_name,xm_money,"
                           "user_id,user_name,boss_id,boss_name) VALUES (")
                     .values({notes, cost_money, "0", "2024-05-15 10:00:00", xm_id, xm_name, xm_money, "3", "张三", "7",
                              "王五"})
                     .sql(")")))
        qFatal("could not add a checkout");
}

// The summary line for so many records that paid or charged so much.
QString summary_line(int page, qint64 count, qint64 sum)
{
    // For top-ups %2 fills both the paid and the total amount, with the gift at 0, matching
    // add_record's empty gifts. For example, count 2 and sum 30 give 2 top-ups, 30 paid and 30 in
    // total.
    return page == TopUps ? QString("当前统计：总计充值%1次，实际付款%2元，赠送0元，合计总额%2元").arg(count).arg(sum)
                          : QString("当前统计：总计消费%1次，合计总额%2元").arg(count).arg(sum);
}

QDateTime at(const char* text)
{
    return date_time_from_text(QString::fromLatin1(text));
}

// The counter's clock stands still at this moment.
void set_clock(const QDateTime& now)
{
    // now is captured by value, so the source keeps returning that moment; cleanup removes it with
    // an empty function.
    set_date_time_source([now] { return now; });
}

// A row of the test's table for each page; `rest` adds the columns after
// "page".
void add_page_rows(const char* name, const std::function<void(QTestData&)>& rest = {})
{
    for (int page : {TopUps, Consumption}) {
        // Rows are named "tag: name", e.g. "top-ups: listed twice". The page index is streamed
        // first, so "page" must be the table's first column.
        QTestData& row = QTest::addRow("%s: %s", pages[page].tag, name) << page;
        if (rest)
            rest(row);
    }
}

// The table of a test that runs alike on both pages.
void both_pages(const char* name)
{
    QTest::addColumn<int>("page");
    add_page_rows(name);
}

// A record as a test puts it into the page's table.
struct Stamped {
    QString card;
    QString time;
    QString amount;
    // The default lets most records be written with only card, time and amount.
    bool deleted = false;
};

} // namespace

class RecordPagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    int page = TopUps; // the page under test

    // Valid only once window is set; it picks the RecordPage of the page under test.
    RecordPage& controls() const { return (*window).*pages[page].controls; }
    // Column 3 holds the record time on both pages, so listed() with no argument gives the times
    // in view order.
    QStringList listed(int column = 3) const { return column_texts(controls().记录列表, column); }
    QString summary(qint64 count, qint64 sum) const { return summary_line(page, count, sum); }

    // A control the operator can see, clicked at its middle.
    static void click_on(QWidget* control)
    {
        // Used inside a helper, QVERIFY2 returns only from the helper. The calling test carries
        // on, but Qt Test has already recorded the failure.
        QVERIFY2(control->isVisible(), qPrintable(control->objectName() + " is not on the screen"));
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }

    // The page of the test's row, its table holding these records, opened
    // by its page button by an operator who has logged in.
    RecordPage& page_with(const QList<Stamped>& records)
    {
        // QTest::qData reads the current row's "page" value, so helpers can get it without QFETCH,
        // which works only in the test function itself.
        page = *static_cast<int*>(QTest::qData("page", qMetaTypeId<int>()));
        for (const Stamped& record : records)
            add_record(page, record.card, record.time, record.amount, record.deleted);
        window = open_logged_in_window();
        open_page();
        return controls();
    }

    void open_page()
    {
        // The page button, unlike the tab, runs the page's own listing. Per the tests below, it
        // lists the current member if one is chosen and empties the list if not.
        click(window.get(), pages[page].page_button);
        QCOMPARE(window->选择夹1->current_page(), pages[page].page_number);
    }

    // Back to the page by its tab, which runs nothing of the page.
    void turn_to_page()
    {
        auto* tabs = window->选择夹1->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(pages[page].page_number).center());
        QCOMPARE(window->选择夹1->current_page(), pages[page].page_number);
    }

    // The operator chooses the member's row in the member list; the panel
    // shows that member at the next tick.
    void choose_member(int row)
    {
        // The member list sits on the member page, so that page is opened first. QTRY waits up to
        // 1000 ms for the next tick to put the row's column 0 into the card box.
        click(window.get(), "按钮_会员管理");
        ListView* members = window->超级列表框_会员管理_会员列表;
        QVERIFY(row < members->row_count());
        click_row(members, row);
        QTRY_COMPARE_WITH_TIMEOUT(window->编辑框_全局_卡号->text(), members->cell(row, 0), 1000);
        QVERIFY(!window->外形框_当前用户->isHidden());
    }

    void tick_date_box()
    {
        // Clicking, rather than setChecked, takes the operator's path. The tests expect ticking to
        // rerun the last query over the boxes' range.
        click_on(controls().指定日期);
        QVERIFY(controls().指定日期->isChecked());
        QVERIFY(!controls().日期范围->isHidden());
    }

    // Clicks into the date box, goes to its day and steps it with an arrow key.
    void step_day(QDateEdit* box, Qt::Key arrow)
    {
        // Key_End moves to the day section; Key_Down then steps the day back one, and Key_Up
        // forward one.
        click_on(box);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, arrow);
    }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        // Each test starts at this fixed moment unless it calls set_clock itself, as
        // shortcuts_list_whole_days does.
        set_clock(at("2024-05-15 10:00:00"));
    }

    void cleanup()
    {
        // Each row opens its own window, so the old one is destroyed here; the empty function
        // removes the fake clock.
        window.reset();
        set_date_time_source({});
    }

    void pages_start_empty_with_their_columns_data()
    {
        QTest::addColumn<int>("page_number");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("top-ups") << int(TopUps)
                                 << QStringList{"充值ID", "会员卡号", "姓名", "充值时间", "实付金额",
                                                "赠送", "充值总额", "充值方式", "备注", "操作员"}
                                 << QList<int>{0, 80, 100, 170, 100, 60, 100, 100, 80, 100};
        QTest::newRow("consumption") << int(Consumption)
                                     << QStringList{"消费ID", "会员卡号", "姓名", "消费时间", "项目", "金额",
                                                    "卡扣款", "备注", "操作员"}
                                     << QList<int>{0, 80, 100, 170, 100, 60, 100, 160, 100};
    }

    void pages_start_empty_with_their_columns()
    {
        QFETCH(int, page_number);
        QFETCH(QStringList, headers);
        QFETCH(QList<int>, widths);
        // page is set directly because this test has its own column in place of "page", and it
        // opens a window without logging in.
        page = page_number;
        window = open_main_window();
        const ListView* list = controls().记录列表;
        QCOMPARE(list->column_count(), headers.size());
        for (int column = 0; column < headers.size(); ++column) {
            QCOMPARE(list->model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
            QCOMPARE(list->columnWidth(column), widths[column]);
        }
        QCOMPARE(list->row_count(), 0);
        // Both date boxes start on the fake clock's day.
        QCOMPARE(controls().开始日期->date(), QDate(2024, 5, 15));
        QCOMPARE(controls().结束日期->date(), QDate(2024, 5, 15));
        QCOMPARE(controls().查询类型->text(), QString());
        QCOMPARE(controls().汇总信息->text(), QString());
    }

    void nothing_is_listed_before_the_first_query_data() { both_pages("box, date, shortcut"); }

    void nothing_is_listed_before_the_first_query()
    {
        // Stepping the start day down gives the 14th, and 近7天 moves it to 15 − 7 = the 8th.
        // Unticking then hides the range. Before any query button has run, none of this lists
        // anything or fills the summary.
        RecordPage& on = page_with({{"1", "2024-05-15 09:00:00", "10"}, {"1", "2024-05-14 09:00:00", "20"}});

        tick_date_box();
        step_day(on.开始日期, Qt::Key_Down);
        QCOMPARE(on.开始日期->date(), QDate(2024, 5, 14));
        click_on(on.近7天);
        QCOMPARE(on.开始日期->date(), QDate(2024, 5, 8));
        click_on(on.指定日期);
        QVERIFY(on.日期范围->isHidden());

        QCOMPARE(on.记录列表->row_count(), 0);
        QCOMPARE(on.查询类型->text(), QString());
        QCOMPARE(on.汇总信息->text(), QString());
    }

    // However many rows a query lists, and whatever the list held before,
    // the view lays the list out once: one reset, no rows inserted one by one.
    void listing_is_laid_out_once_data() { both_pages("listed twice"); }

    void listing_is_laid_out_once()
    {
        RecordPage& on = page_with({{"1", "2024-05-15 09:00:00", "10"}, {"2", "2024-05-14 09:00:00", "20"},
                                    {"3", "2024-05-13 09:00:00", "30"}});
        // New spies in each pass, so the second pass counts only what replacing three listed rows
        // with the same three causes: one modelReset, no row-by-row inserts or removals.
        const QAbstractItemModel* rows = on.记录列表->model();
        for (int query = 0; query < 2; ++query) {
            QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
            QSignalSpy inserts(rows, &QAbstractItemModel::rowsInserted);
            QSignalSpy removals(rows, &QAbstractItemModel::rowsRemoved);
            click_on(on.所有用户);
            QCOMPARE(resets.size(), 1);
            QCOMPARE(inserts.size(), 0);
            QCOMPARE(removals.size(), 0);
            QCOMPARE(on.记录列表->row_count(), 3);
        }
    }

    // Each shortcut sets both boxes; the range runs from 00:00:00 of the
    // first day through 23:59:59 of the last, and a second outside is out.
    void shortcuts_list_whole_days_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("shortcut"); // in the order 今天, 昨天, 近7天, 近30天, 本月, 上月
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        const auto cases = [](const char* name, const char* now, int shortcut, QDate first, QDate last) {
            // The inner lambda captures by reference; add_page_rows calls it at once, while the
            // arguments of cases are still alive.
            add_page_rows(name, [&](QTestData& row) { row << at(now) << shortcut << first << last; });
        };
        cases("今天", "2024-05-15 00:00:00", 0, {2024, 5, 15}, {2024, 5, 15});
        cases("昨天 is a leap day", "2024-03-01 23:59:59", 1, {2024, 2, 29}, {2024, 2, 29});
        // Per the row names, 近7天 goes back seven days and includes today, so it covers eight days;
        // 近30天 likewise covers thirty-one.
        cases("近7天 spans eight days", "2024-03-03 12:00:00", 2, {2024, 2, 25}, {2024, 3, 3});
        cases("近7天 over the new year", "2024-01-03 08:00:00", 2, {2023, 12, 27}, {2024, 1, 3});
        cases("近30天 spans thirty-one days", "2024-03-01 12:00:00", 3, {2024, 1, 31}, {2024, 3, 1});
        cases("本月 in a leap February", "2024-02-10 12:00:00", 4, {2024, 2, 1}, {2024, 2, 29});
        cases("本月 in December", "2023-12-31 23:59:59", 4, {2023, 12, 1}, {2023, 12, 31});
        cases("本月 in January", "2025-01-15 12:00:00", 4, {2025, 1, 1}, {2025, 1, 31});
        cases("上月 in January", "2025-01-15 12:00:00", 5, {2024, 12, 1}, {2024, 12, 31});
        cases("上月 is a leap February", "2024-03-31 12:00:00", 5, {2024, 2, 1}, {2024, 2, 29});
        cases("上月 is a common February", "2023-03-10 12:00:00", 5, {2023, 2, 1}, {2023, 2, 28});
    }

    void shortcuts_list_whole_days()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, shortcut);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        set_clock(now);
        // The five records sit around the range: one a second before it, two at its exact first
        // and last seconds, a deleted one inside, and one a second after it. Only the two at the
        // edges, 10 and 20, may be listed, giving summary(2, 30).
        const auto stamp = [](QDate day, const char* time) { return day.toString("yyyy-MM-dd ") + time; };
        const QStringList inside{stamp(first, "00:00:00"), stamp(last, "23:59:59")};
        RecordPage& on = page_with({{"1", stamp(first.addDays(-1), "23:59:59"), "1"},
                                    {"1", inside[0], "10"},
                                    {"1", stamp(first, "12:00:00"), "1000", true},
                                    {"1", inside[1], "20"},
                                    {"1", stamp(last.addDays(1), "00:00:00"), "1"}});
        // Without the range, 所有用户 lists the four undeleted records. This shows the edge records
        // are left out by the dates, not missing from the table.
        click_on(on.所有用户);
        QCOMPARE(on.记录列表->row_count(), 4);

        tick_date_box();
        // date_shortcuts() returns the links in the order given in the data column's comment.
        click_on(on.date_shortcuts()[shortcut]);
        QCOMPARE(on.开始日期->date(), first);
        QCOMPARE(on.结束日期->date(), last);
        QCOMPARE(listed(), inside);
        QCOMPARE(on.汇总信息->text(), summary(2, 30));
        QCOMPARE(on.查询类型->text(), QStringLiteral("所有用户"));
    }

    void start_after_end_lists_nothing_data() { both_pages("start a day after the end"); }

    void start_after_end_lists_nothing()
    {
        RecordPage& on = page_with({{"1", "2024-05-15 09:00:00", "10"}, {"1", "2024-05-16 09:00:00", "20"}});
        click_on(on.所有用户);
        tick_date_box();
        // Ticking alone reruns the listing with both boxes on today, so only today's record shows.
        QCOMPARE(listed(), QStringList{"2024-05-15 09:00:00"});

        // With the start a day past the end, nothing is listed, and the summary shows zero counts
        // instead of staying empty.
        step_day(on.开始日期, Qt::Key_Up);
        QCOMPARE(on.开始日期->date(), QDate(2024, 5, 16));
        QCOMPARE(on.记录列表->row_count(), 0);
        QCOMPARE(on.汇总信息->text(), summary(0, 0));

        // Moving the end forward to match brings back the later record.
        step_day(on.结束日期, Qt::Key_Up);
        QCOMPARE(listed(), QStringList{"2024-05-16 09:00:00"});
    }

    void unticking_lists_all_dates_again_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("query");
        for (const char* query : {"所有用户", "当前用户"})
            add_page_rows(query, [query](QTestData& row) { row << QString::fromUtf8(query); });
    }

    // Runs for both query kinds. Unticking lists both records again with the sum 10 + 20 = 30;
    // ticking again narrows the list back to today. The query-kind box keeps the last button
    // clicked.
    void unticking_lists_all_dates_again()
    {
        QFETCH(QString, query);
        add_member_row("1", "张三", "13800001111");
        RecordPage& on = page_with({{"1", "2024-05-01 09:00:00", "10"}, {"1", "2024-05-15 09:00:00", "20"}});
        // The member is chosen first, because 当前用户 with no member lists nothing; open_page then
        // returns from the member page.
        choose_member(0);
        open_page();
        click_on(query == u"所有用户" ? on.所有用户 : on.当前用户);
        QCOMPARE(on.记录列表->row_count(), 2);

        tick_date_box();
        QCOMPARE(listed(), QStringList{"2024-05-15 09:00:00"});
        click_on(on.指定日期);
        QVERIFY(on.日期范围->isHidden());
        QCOMPARE(listed(), QStringList({"2024-05-01 09:00:00", "2024-05-15 09:00:00"}));
        QCOMPARE(on.汇总信息->text(), summary(2, 30));
        tick_date_box();
        QCOMPARE(listed(), QStringList{"2024-05-15 09:00:00"});
        QCOMPARE(on.查询类型->text(), query);
    }

    void current_member_query_follows_the_current_member_data() { both_pages("none, then 李四, then 张三"); }

    void current_member_query_follows_the_current_member()
    {
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        RecordPage& on = page_with({{"1", "2024-05-15 09:00:00", "10"},
                                    {"2", "2024-05-15 10:00:00", "20"},
                                    {"2", "2024-05-15 11:00:00", "30"},
                                    {"2", "2024-04-15 11:00:00", "40"}});
        QVERIFY(window->外形框_当前用户->isHidden());

        // With no member chosen, 当前用户 sets the query kind but lists nothing and leaves the summary
        // empty, even after a shortcut.
        click_on(on.当前用户);
        QCOMPARE(on.查询类型->text(), QStringLiteral("当前用户"));
        QCOMPARE(on.记录列表->row_count(), 0);
        QCOMPARE(on.汇总信息->text(), QString());
        tick_date_box();
        click_on(on.今天);
        QCOMPARE(on.记录列表->row_count(), 0);
        QCOMPARE(on.汇总信息->text(), QString());

        // Chosen on the member page, the member is listed at the next rerun.
        choose_member(1);
        // Back by tab, the list stays as it was until 今天 reruns it: card 2's two records from
        // today, 20 + 30 = 50.
        turn_to_page();
        click_on(on.今天);
        QCOMPARE(listed(1), QStringList({"2", "2"}));
        QCOMPARE(on.汇总信息->text(), summary(2, 50));

        choose_member(0);
        turn_to_page();
        // After choosing member 0, 本月 lists only card 1's record.
        click_on(on.本月);
        QCOMPARE(listed(1), QStringList{"1"});

        // The page button lists the current member too.
        click_on(on.指定日期);
        // Unticked first, so the page button lists all three of card 2's records, including the
        // one a month earlier.
        choose_member(1);
        open_page();
        QCOMPARE(listed(), QStringList({"2024-05-15 10:00:00", "2024-05-15 11:00:00", "2024-04-15 11:00:00"}));
        QCOMPARE(on.查询类型->text(), QStringLiteral("当前用户"));
    }

    void page_button_without_a_member_keeps_summary_and_query_kind_data() { both_pages("after all members"); }

    void page_button_without_a_member_keeps_summary_and_query_kind()
    {
        // Without a chosen member, the page button empties the list but keeps the last summary and
        // query kind.
        RecordPage& on = page_with({{"1", "2024-05-15 09:00:00", "10"}, {"2", "2024-05-14 09:00:00", "20"}});
        click_on(on.所有用户);
        QCOMPARE(on.记录列表->row_count(), 2);

        click(window.get(), "按钮_会员管理");
        open_page();
        QCOMPARE(on.记录列表->row_count(), 0);
        QCOMPARE(on.汇总信息->text(), summary(2, 30));
        QCOMPARE(on.查询类型->text(), QStringLiteral("所有用户"));

        // The next change of the range lists all members again.
        tick_date_box();
        QCOMPARE(listed(), QStringList{"2024-05-15 09:00:00"});
    }

    // Amounts are shown as stored and summed by their integer values; with
    // newest-first the largest id comes first; deleted records never show.
    void amounts_order_and_deleted_records_data() { both_pages("mixed amounts"); }

    void amounts_order_and_deleted_records()
    {
        // The box is ticked before open_page so it is in force at the query. Ids 4, 3 and 1 come
        // in descending order, and the deleted record 2 is absent. The expected sum of 37 is 12 +
        // 30 − 5.
        page_with({{"1", "2024-05-15 09:00:00", "12.5"},
                                    {"1", "2024-05-15 10:00:00", "1000", true},
                                    {"2", "2024-05-15 11:00:00", "030"},
                                    {"2", "2024-05-15 12:00:00", "-5"}});
        window->选择框_新纪录在最前->setChecked(true);
        open_page();
        click_on(controls().所有用户);
        QCOMPARE(listed(0), QStringList({"4", "3", "1"}));
        // The amount column is 实付金额 at 4 for top-ups and 卡扣款 at 6 for consumption.
        const int amount_column = page == TopUps ? 4 : 6;
        QCOMPARE(listed(amount_column), QStringList({"-5", "030", "12.5"}));
        QCOMPARE(controls().汇总信息->text(), summary(3, 37));

        window->选择框_新纪录在最前->setChecked(false);
        click_on(controls().所有用户);
        QCOMPARE(listed(0), QStringList({"1", "3", "4"}));
    }

    void sums_are_64_bit_and_stop_at_the_ends_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<qint64>("sum");
        // Sums are qint64: twice 3000000000 goes past 32 bits. Going past the largest or smallest
        // qint64 gives that end value instead of wrapping around.
        const auto cases = [](const char* name, const QStringList& amounts, qint64 sum) {
            add_page_rows(name, [&](QTestData& row) { row << amounts << sum; });
        };
        cases("beyond 32 bits", {"3000000000", "3000000000"}, 6000000000);
        cases("at the largest", {"9223372036854775807", "1"}, std::numeric_limits<qint64>::max());
        cases("at the smallest", {"-9223372036854775807", "-2"}, std::numeric_limits<qint64>::min());
    }

    void sums_are_64_bit_and_stop_at_the_ends()
    {
        QFETCH(QStringList, amounts);
        QFETCH(qint64, sum);
        QList<Stamped> records;
        for (const QString& amount : amounts)
            records.append({"1", "2024-05-15 09:00:00", amount});
        RecordPage& on = page_with(records);
        click_on(on.所有用户);
        QCOMPARE(on.汇总信息->text(), summary(amounts.size(), sum));
    }

    // The card number in the panel reaches the statement as a value: a
    // quote in it cannot widen the query.
    void card_number_enters_as_a_value_data() { both_pages("quote in the card box"); }

    void card_number_enters_as_a_value()
    {
        // With the clock stopped, the typed text stays in the card box. The query must still list
        // only card 1's record, not card 2's, which an OR in the statement would add.
        add_member_row("1", "张三", "13800001111");
        page_with({{"1", "2024-05-15 09:00:00", "10"}, {"2", "2024-05-15 10:00:00", "20"}});
        choose_member(0);
        window->时钟1->stop(); // what the operator types stays until the next tick
        type_into(window.get(), "编辑框_全局_卡号", "1' OR '1'='1");
        open_page();
        QCOMPARE(listed(1), QStringList{"1"});
    }

    void failed_statement_lists_nothing_data() { both_pages("server gone"); }

    void failed_statement_lists_nothing()
    {
        // Between two queries the server becomes unreachable. The second query must empty the list
        // and show zero counts instead of keeping the old rows.
        page_with({{"1", "2024-05-15 09:00:00", "10"}});
        click_on(controls().所有用户);
        QCOMPARE(controls().记录列表->row_count(), 1);
        use_unreachable_server();
        click_on(controls().所有用户);
        QCOMPARE(controls().记录列表->row_count(), 0);
        QCOMPARE(controls().汇总信息->text(), summary(0, 0));
    }

    void top_up_cells_and_summary()
    {
        // Two top-ups are inserted in one statement. The empty gift and empty method show as
        // blanks, and the operator cell joins boss_id and boss_name as [id]name. The summary sums
        // paid 150, gift 20 and total 170 separately.
        QVERIFY(run_sql(Statement("INSERT INTO paylist(pay_time,pay_money,pay_give,pay_total,pay_method,pay_notes,"
                                  "pay_del,user_id,user_name,boss_id,boss_name) VALUES (")
                            .values({"2024-05-15 09:00:00", "100", "20", "120", "现金", "首充", "0", "3", "张三", "7",
                                     "王五"})
                            .sql("),(")
                            .values({"2024-05-15 10:00:00", "50", "", "50", "", "", "0", "3", "张三", "8", "赵六"})
                            .sql(")")));
        page = TopUps;
        window = open_logged_in_window();
        open_page();
        click_on(controls().所有用户);
        const ListView* list = controls().记录列表;
        QCOMPARE(list->row_texts(0), QStringList({"1", "3", "张三", "2024-05-15 09:00:00", "100", "20", "120", "现金",
                                                  "首充", "[7]王五"}));
        QCOMPARE(list->row_texts(1), QStringList({"2", "3", "张三", "2024-05-15 10:00:00", "50", "", "50", "", "",
                                                  "[8]赵六"}));
        QCOMPARE(controls().汇总信息->text(),
                 QStringLiteral("当前统计：总计充值2次，实际付款150元，赠送20元，合计总额170元"));
    }

    // The summary adds what the cards were charged, not what the items cost.
    void consumption_cells_and_summary()
    {
        // The second checkout has an empty item id and several lines of notes. Its notes cell
        // starts with the item name and 20 blanks before the stored notes. The summary is 60 + 180
        // = 240, not 68 + 200.
        add_checkout("4", "足疗", "68", "60", "足疗 [68]");
        add_checkout("", "3个项目", "200", "180", "足疗\r\n修脚\r\n按摩");
        page = Consumption;
        window = open_logged_in_window();
        open_page();
        click_on(controls().所有用户);
        const ListView* list = controls().记录列表;
        const QString blanks(20, u' ');
        QCOMPARE(list->row_texts(0), QStringList({"1", "3", "张三", "2024-05-15 10:00:00", "足疗", "68", "60",
                                                  "足疗 [68]", "[7]王五"}));
        QCOMPARE(list->row_texts(1), QStringList({"2", "3", "张三", "2024-05-15 10:00:00", "3个项目", "200", "180",
                                                  "3个项目" + blanks + "\r\n足疗\r\n修脚\r\n按摩", "[7]王五"}));
        QCOMPARE(controls().汇总信息->text(), QStringLiteral("当前统计：总计消费2次，合计总额240元"));
    }

    void notes_tip_shows_the_chosen_record_data()
    {
        QTest::addColumn<QString>("xm_id");
        QTest::addColumn<QString>("xm_name");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("tip");
        // Per the rows, every 20 blanks in the notes become one rule line: 40 blanks give two
        // rules, 25 give one rule plus the 5 left over, and 19 stay as they are. A multi-item
        // cell's own 20 blanks after the name give its one rule.
        const QString rule = QStringLiteral("\r\n————————");
        const auto blanks = [](int count) { return QString(count, u' '); };
        QTest::newRow("one item") << "4" << "足疗" << "足疗 [68]" << "足疗 [68]";
        QTest::newRow("several items") << "" << "3个项目" << "足疗\r\n修脚\r\n按摩"
                                       << "3个项目" + rule + "\r\n足疗\r\n修脚\r\n按摩";
        QTest::newRow("forty blanks") << "4" << "足疗" << "A" + blanks(40) + "B" << "A" + rule + rule + "B";
        QTest::newRow("twenty-five blanks") << "4" << "足疗" << "A" + blanks(25) + "B"
                                            << "A" + rule + blanks(5) + "B";
        QTest::newRow("nineteen blanks") << "4" << "足疗" << "A" + blanks(19) + "B" << "A" + blanks(19) + "B";
        QTest::newRow("no notes") << "4" << "足疗" << "" << "";
    }

    void notes_tip_shows_the_chosen_record()
    {
        QFETCH(QString, xm_id);
        QFETCH(QString, xm_name);
        QFETCH(QString, notes);
        QFETCH(QString, tip);
        // The first checkout gives row 0 a different note, so stepping back by keyboard shows that
        // the tip follows the current row.
        add_checkout("4", "足疗", "68", "68", "先选的一行");
        add_checkout(xm_id, xm_name, "68", "68", notes);
        page = Consumption;
        window = open_logged_in_window();
        open_page();
        click_on(controls().所有用户);
        ListView* list = controls().记录列表;

        // The pointer is moved onto the row first, because the expected balloon takes its y from
        // the pointer and its x from the window's x plus 660.
        BalloonRecorder balloons;
        const QRect row = list->visualRect(list->model()->index(1, 1));
        const QPoint pointer = list->viewport()->mapToGlobal(row.center());
        QCursor::setPos(pointer);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(list->current_row(), 1);
        QCOMPARE(balloons.balloons().size(), 1);
        QCOMPARE(balloons.last().text, tip);
        QCOMPARE(balloons.last().position, QPoint(window->x() + 660, pointer.y()));
        // What is on the screen must match the recorded call, not just the recorded text.
        QCOMPARE(balloon_on_screen(window.get()), balloon_at({window->x() + 660, pointer.y()}, tip));

        // The other row by the keyboard: its own notes.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->current_row(), 0);
        QCOMPARE(balloons.last().text, QStringLiteral("先选的一行"));
    }
};

// Supplies main() and the application object, and runs each private slot once per data row.
QTEST_MAIN(RecordPagesTest)
#include "record_pages_test.moc"
