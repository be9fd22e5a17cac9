// The top-up and the consumption record pages: the query of all members on
// each, as the operator clicks "所有记录", against the same SELECT stored,
// every cell of it decoded and shown by a bare table view; both lists held
// at the end, for the peak of memory.
#include "bare_list.h"
#include "gui_test.h"
#include "main_window.h"
#include "page_benchmark.h"
#include "shared_connection.h"
#include "shop.h"
#include "test_database.h"
#include "text_codec.h"
#include "window_fixture.h"
#include "window_probes.h"

#include <QtTest>

namespace {

void check(bool holds, const char* what)
{
    if (!holds)
        qFatal("the record pages went wrong: %s", what);
}

// One page of the two, as the operator reaches it and as the bare side
// reads it: its page button, its query button, its table and its columns,
// and the summary that its records give.
struct RecordPageCase {
    const char* page_button;
    const char* all_members_button;
    RecordPage MainWindow::*controls;
    Statement (*live_rows)();
    QStringList columns; // of the table, in its order
    int (*live_count)();
    QString (*summary)();
};

const RecordPageCase pay_case{
    "按钮_会员充值",
    "按钮_充值管理_所有用户",
    &MainWindow::充值管理,
    [] { return Statement("SELECT * FROM ").table("paylist").sql(" WHERE `pay_del` <> 1"); },
    {"pay_id", "pay_time", "pay_money", "pay_give", "pay_total", "pay_method", "pay_notes", "pay_del", "user_id",
     "user_name", "boss_id", "boss_name"},
    live_pay_count,
    pay_summary_on_server,
};

const RecordPageCase cost_case{
    "按钮_会员消费",
    "按钮_消费管理_所有用户",
    &MainWindow::消费管理,
    [] { return Statement("SELECT * FROM ").table("costlist").sql(" WHERE `cost_del` <> 1"); },
    {"cost_id", "cost_notes", "cost_money", "cost_del", "cost_date", "xm_id", "xm_name", "xm_money", "user_id",
     "user_name", "boss_id", "boss_name"},
    live_cost_count,
    cost_summary_on_server,
};

struct Side {
    const RecordPageCase& page;
    const char* figure;
};
const Side sides[] = {{pay_case, "pays"}, {cost_case, "costs"}};

Measures program(int)
{
    set_connection_settings(test_server_settings());
    const auto window = open_main_window();
    log_in(*window, benchmark_operator, benchmark_password);
    check(!window->选择框_新纪录在最前->isChecked(), "the newest-first option is ticked");
    QTest::qWait(300); // the login's own aftermath settles
    reset_peak_memory();

    Measures measures;
    PauseProbe pauses;
    pauses.start();
    QList<int> listed;
    QStringList summaries;
    for (const Side& side : sides) {
        const RecordPage& page = window.get()->*side.page.controls;
        ms_until_painted(page.记录列表->viewport(), [&] { click(window.get(), side.page.page_button); });
        measures[side.figure] = ms_until_painted(page.记录列表->viewport(), [&] {
            click(window.get(), side.page.all_members_button);
        });
        listed.append(page.记录列表->row_count());
        summaries.append(page.汇总信息->text());
    }
    pauses.stop();
    measures["pause"] = pauses.longest_ms();
    measures["memory"] = peak_memory_mib();
    for (int i = 0; i < 2; ++i) {
        check(listed[i] == sides[i].page.live_count(), "not every record is listed");
        check(summaries[i] == sides[i].page.summary(), "a wrong summary");
    }
    return measures;
}

Measures baseline(int)
{
    BareListWindow window(pay_case.columns);
    const BareTable tables[] = {{window.view, window.rows}, window.add_table(cost_case.columns)};
    ms_until_painted(&window, [&] { window.show(); });
    BareConnection connection(test_server_settings());
    reset_peak_memory();

    Measures measures;
    PauseProbe pauses;
    pauses.start();
    for (int i = 0; i < 2; ++i) {
        const Side& side = sides[i];
        const BareTable& table = tables[i];
        // The page comes to the front with its list, empty.
        ms_until_painted(table.view->viewport(), [&] {
            if (i > 0)
                tables[i - 1].view->hide();
            table.view->show();
        });
        measures[side.figure] = ms_until_painted(table.view->viewport(), [&] {
            QList<QStringList> rows;
            connection.each_row(side.page.live_rows(), [&](char** fields, unsigned long* lengths) {
                const int columns = connection.column_count();
                QStringList& row = rows.emplace_back();
                row.reserve(columns);
                for (int column = 0; column < columns; ++column) {
                    row.append(fields[column] ? from_gbk(QByteArrayView(fields[column],
                                                                       static_cast<qsizetype>(lengths[column])))
                                              : QString());
                }
            });
            table.rows->replace(std::move(rows));
        });
    }
    pauses.stop();
    measures["pause"] = pauses.longest_ms();
    measures["memory"] = peak_memory_mib();
    for (int i = 0; i < 2; ++i)
        check(tables[i].rows->rowCount() == sides[i].page.live_count(), "the bare list lacks records");
    return measures;
}

PageBenchmark record_pages_benchmark()
{
    PageBenchmark benchmark;
    benchmark.name = QStringLiteral("record pages");
    benchmark.figures = {
        {"pays", "top-up list, 所有记录 to painted", "ms", at_most_times_baseline(2.0), true},
        {"costs", "consumption list, 所有记录 to painted", "ms", at_most_times_baseline(2.0), true},
        {"pause", "longest window-thread pause", "ms", {}},
        {"memory", "peak memory, both lists", "MiB", at_most_times_baseline(1.3)},
    };
    benchmark.program = program;
    benchmark.baseline = baseline;
    benchmark.growth_unit = QStringLiteral("record");
    benchmark.growth_per_member = records_per_member;
    return benchmark;
}

const RegisterPageBenchmark registered(record_pages_benchmark);

} // namespace
