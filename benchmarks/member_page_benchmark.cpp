// The member page: the list, its totals and the search, against a bare
// table view fed by the same SELECT, the same per-member statements run on
// one connection, and a bare list rebuilt from the search matches.
#include "bare_list.h"
#include "gui_test.h"
#include "main_window.h"
#include "page_benchmark.h"
#include "pronunciation.h"
#include "shared_connection.h"
#include "shop.h"
#include "test_database.h"
#include "text_codec.h"
#include "window_fixture.h"
#include "window_probes.h"

#include <QHash>
#include <QtTest>

namespace {

// Keystrokes into the search box and the text each leaves there.
struct Keystroke {
    Qt::Key key;
    char typed;
    const char* text;
};
const Keystroke search_keystrokes[] = {
    {Qt::Key_1, '1', "1"},         {Qt::Key_3, '3', "13"},        {Qt::Key_8, '8', "138"},
    {Qt::Key_Backspace, 0, "13"},  {Qt::Key_Backspace, 0, "1"},   {Qt::Key_Backspace, 0, ""},
    {Qt::Key_Z, 'z', "z"},         {Qt::Key_S, 's', "zs"},        {Qt::Key_Backspace, 0, "z"},
    {Qt::Key_Backspace, 0, ""},
};
constexpr int keystroke_count = sizeof search_keystrokes / sizeof search_keystrokes[0];

// Every member has ten top-ups of 100 + 20 and ten checkouts of 30.
const QStringList expected_totals{"10", "1000", "1200", "10", "300", "900"};

BenchmarkApplication& application()
{
    return *static_cast<BenchmarkApplication*>(QCoreApplication::instance());
}

void check(bool holds, const char* what)
{
    if (!holds)
        qFatal("the member page went wrong: %s", what);
}

Measures program(int members)
{
    set_connection_settings(test_server_settings());
    const auto window = open_main_window();
    log_in(*window, benchmark_operator, benchmark_password);
    ListView* list = window->超级列表框_会员管理_会员列表;
    ListView* twin = window->超级列表框_会员管理_会员列表备用;
    QTest::qWait(300); // the login's own aftermath settles
    reset_peak_memory();
    application().take_hand_over_times();

    Measures measures;
    PauseProbe pauses;
    pauses.start();
    QElapsedTimer since_worker_start;
    measures["list"] = ms_until_painted(list->viewport(), [&] {
        click(window.get(), QStringLiteral("按钮_会员管理"));
        since_worker_start.start();
    });
    check(list->row_count() == members, "not every member is listed");

    // The twin changes only by the copy at the worker's end.
    measures["totals"] = ms_until_signal(since_worker_start, twin->model(), &QAbstractItemModel::dataChanged,
                                         [] { return true; })
        / 1000;
    const QList<double> hand_overs = application().take_hand_over_times();
    check(!hand_overs.isEmpty(), "no results were handed over");
    measures["twin_copy"] = hand_overs.last();
    measures["batch"] = *std::max_element(hand_overs.cbegin(), hand_overs.cend() - 1);
    for (const int row : {0, members - 1}) {
        check(list->row_texts(row).mid(3) == expected_totals, "wrong totals in the list");
        check(twin->row_texts(row).mid(3) == expected_totals, "wrong totals in the twin");
    }

    QLineEdit* search = window->编辑框_会员管理_搜索;
    search->setFocus();
    double searching = 0;
    for (const Keystroke& keystroke : search_keystrokes) {
        searching += ms_until_painted(list->viewport(), [&] {
            if (keystroke.typed)
                QTest::keyClick(search, keystroke.typed);
            else
                QTest::keyClick(search, keystroke.key);
        });
        check(search->text() == QLatin1String(keystroke.text), "the search box holds another text");
    }
    measures["search"] = searching / keystroke_count;
    pauses.stop();
    measures["pause"] = pauses.longest_ms();
    measures["memory"] = peak_memory_mib();
    return measures;
}

QString figure_text(qint64 value)
{
    return value == 0 ? QString() : QString::number(value);
}

qint64 whole_number(const char* field, unsigned long length)
{
    return field ? QByteArray::fromRawData(field, static_cast<qsizetype>(length)).toDouble() : 0;
}

Measures baseline(int members)
{
    const QStringList headers{"卡号", "姓名", "手机号", "充值次数", "实付金额", "充值总额", "消费次数", "消费金额", "卡余额"};
    BareListWindow window(headers);
    ms_until_painted(&window, [&] { window.show(); });
    BareConnection connection(test_server_settings());
    reset_peak_memory();

    Measures measures;
    QList<QStringList> members_rows; // every member: the source of the search
    measures["list"] = ms_until_painted(window.view->viewport(), [&] {
        connection.each_row(Statement("SELECT * FROM ").table("userlist").sql(" WHERE `user_del` <> 1"),
                            [&, id = -1, name = -1, tel = -1](char** fields, unsigned long* lengths) mutable {
                                if (id < 0) {
                                    id = connection.column("user_id");
                                    name = connection.column("user_name");
                                    tel = connection.column("user_tel");
                                }
                                QStringList& row = members_rows.emplace_back(headers.size());
                                row[0] = from_gbk(QByteArrayView(fields[id], static_cast<qsizetype>(lengths[id])));
                                row[1] = from_gbk(QByteArrayView(fields[name], static_cast<qsizetype>(lengths[name])));
                                row[2] = from_gbk(QByteArrayView(fields[tel], static_cast<qsizetype>(lengths[tel])));
                            });
        window.rows->replace(members_rows);
        window.view->show();
    });
    check(members_rows.size() == members, "the bare list lacks members");

    QElapsedTimer since_start;
    since_start.start();
    struct Totals {
        qint64 pay_count = 0, pay_money = 0, pay_total = 0, cost_count = 0, cost_money = 0;
    };
    QList<Totals> totals(members_rows.size());
    for (qsizetype i = 0; i < members_rows.size(); ++i) {
        connection.each_row(Statement("SELECT SUM(pay_money) AS pay_money_sum,SUM(pay_total) AS pay_total_sum,"
                                      "COUNT(pay_money) AS pay_count FROM paylist WHERE `pay_del` <> 1 AND user_id = ")
                                .value(members_rows[i][0]),
                            [&](char** fields, unsigned long* lengths) {
                                totals[i].pay_money = whole_number(fields[0], lengths[0]);
                                totals[i].pay_total = whole_number(fields[1], lengths[1]);
                                totals[i].pay_count = whole_number(fields[2], lengths[2]);
                            });
    }
    for (qsizetype i = 0; i < members_rows.size(); ++i) {
        connection.each_row(Statement("SELECT SUM(cost_money) AS cost_money_sum,COUNT(cost_money) AS cost_count "
                                      "FROM costlist WHERE `cost_del` <> 1 AND user_id = ")
                                .value(members_rows[i][0]),
                            [&](char** fields, unsigned long* lengths) {
                                totals[i].cost_money = whole_number(fields[0], lengths[0]);
                                totals[i].cost_count = whole_number(fields[1], lengths[1]);
                            });
    }
    for (qsizetype i = 0; i < members_rows.size(); ++i) {
        const Totals& of = totals[i];
        QStringList& row = members_rows[i];
        row[3] = figure_text(of.pay_count);
        row[4] = figure_text(of.pay_money);
        row[5] = figure_text(of.pay_total);
        row[6] = figure_text(of.cost_count);
        row[7] = figure_text(of.cost_money);
        row[8] = QString::number(of.pay_total - of.cost_money);
    }
    totals.clear();
    window.rows->replace(members_rows);
    window.rows->announce_change();
    measures["totals"] = ms_since(since_start) / 1000;
    check(members_rows.last().mid(3) == expected_totals, "wrong bare totals");

    // One pass over the rows, each finding its counterpart by card number.
    QList<QStringList> counterparts = members_rows;
    QHash<QString, qsizetype> by_card;
    by_card.reserve(members_rows.size());
    for (qsizetype i = members_rows.size() - 1; i >= 0; --i)
        by_card.insert(members_rows[i][0], i);
    QElapsedTimer copying;
    copying.start();
    for (const QStringList& row : std::as_const(members_rows))
        counterparts[by_card.value(row[0])] = row;
    measures["twin_copy"] = ms_since(copying);
    counterparts.clear();
    by_card.clear();

    double searching = 0;
    for (const Keystroke& keystroke : search_keystrokes) {
        const QString text = QLatin1String(keystroke.text);
        searching += ms_until_painted(window.view->viewport(), [&] {
            QList<QStringList> found;
            if (!text.isEmpty()) {
                const int column = text[0].isDigit() ? 2 : 1;
                for (const QStringList& row : std::as_const(members_rows)) {
                    if (to_pinyin_initials(row[column]).contains(text, Qt::CaseInsensitive))
                        found.append(row);
                }
            }
            window.rows->replace(std::move(found));
        });
    }
    measures["search"] = searching / keystroke_count;
    measures["memory"] = peak_memory_mib();
    return measures;
}

PageBenchmark member_page_benchmark()
{
    const auto pause_limit = [](int members) { return members <= 10000 ? 50.0 : 150.0; };
    PageBenchmark benchmark;
    benchmark.name = QStringLiteral("member page");
    benchmark.figures = {
        {"list", "member list, click to painted", "ms", 2.0, {}, true},
        {"totals", "all totals in, from the worker's start", "s", 1.2, {}},
        {"twin_copy", "copy into the twin at the worker's end", "ms", {}, pause_limit},
        {"batch", "longest batch of totals applied", "ms", {}, pause_limit},
        {"search", "search keystroke to painted (mean of 10)", "ms", 2.0, {}},
        {"pause", "longest window-thread pause", "ms", {}, pause_limit},
        {"memory", "peak memory", "MiB", 1.3, {}},
    };
    benchmark.program = program;
    benchmark.baseline = baseline;
    return benchmark;
}

const RegisterPageBenchmark registered(member_page_benchmark);

} // namespace
