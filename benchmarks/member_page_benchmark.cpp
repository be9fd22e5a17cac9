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
#include "workers.h"

#include <QHash>
#include <QtTest>

namespace {

// Keystrokes into the search box and the text each leaves there: phone
// digits typed and erased key by key, then name initials.
struct Keystroke {
    Qt::Key key;
    char typed;
    const char* text;
};
const Keystroke search_keystrokes[] = {
    {Qt::Key_1, '1', "1"},
    {Qt::Key_3, '3', "13"},
    {Qt::Key_8, '8', "138"},
    {Qt::Key_0, '0', "1380"},
    {Qt::Key_0, '0', "13800"},
    {Qt::Key_0, '0', "138000"},
    {Qt::Key_0, '0', "1380000"},
    {Qt::Key_Backspace, 0, "138000"},
    {Qt::Key_Backspace, 0, "13800"},
    {Qt::Key_Backspace, 0, "1380"},
    {Qt::Key_Backspace, 0, "138"},
    {Qt::Key_Backspace, 0, "13"},
    {Qt::Key_Backspace, 0, "1"},
    {Qt::Key_Backspace, 0, ""},
    {Qt::Key_L, 'l', "l"},
    {Qt::Key_X, 'x', "lx"},
    {Qt::Key_H, 'h', "lxh"},
    {Qt::Key_Backspace, 0, "lx"},
    {Qt::Key_Backspace, 0, "l"},
    {Qt::Key_Backspace, 0, ""},
};
constexpr int keystroke_count = sizeof search_keystrokes / sizeof search_keystrokes[0];

// The figure of keystroke i, "search_01" on.
QString keystroke_key(int i)
{
    return QStringLiteral("search_%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

QString keystroke_label(int i)
{
    const Keystroke& keystroke = search_keystrokes[i];
    return keystroke.typed ? QStringLiteral("search \"%1\" typed, to painted").arg(QLatin1String(keystroke.text))
                           : QStringLiteral("search erased to \"%1\", to painted").arg(QLatin1String(keystroke.text));
}

// The keystroke as the operator makes it, into the box that has the focus.
void type(QLineEdit* box, const Keystroke& keystroke)
{
    if (keystroke.typed)
        QTest::keyClick(box, keystroke.typed);
    else
        QTest::keyClick(box, keystroke.key);
}

// Whether the member of these texts (card, name, phone, ...) is found by the
// text: digits in the phone, letters in the initials of the name.
bool is_found(const QStringList& member, const QString& text)
{
    if (text.isEmpty())
        return false;
    const int column = text[0].isDigit() ? 2 : 1;
    return to_pinyin_initials(member.value(column)).contains(text, Qt::CaseInsensitive);
}

BenchmarkApplication& application()
{
    return *static_cast<BenchmarkApplication*>(QCoreApplication::instance());
}

void check(bool holds, const char* what)
{
    if (!holds)
        qFatal("the member page went wrong: %s", what);
}

Measures program(int)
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
    const int listed = list->row_count();

    // The worker reads the cards in the order of the list, the consumption
    // last: its last figure is the balance of the twin's last row.
    const int last_row = twin->row_count() - 1;
    measures["totals"] = ms_until_signal(since_worker_start, twin->model(), &QAbstractItemModel::dataChanged,
                                         [&] { return !twin->cell(last_row, 8).isEmpty(); })
        / 1000;
    run_event_loop_until([] { return running_worker_count() == 0; }, 60 * 1000);
    run_until_idle(); // the copy into the twin at the worker's end
    const QList<double> hand_overs = application().take_hand_over_times();
    check(!hand_overs.isEmpty(), "no results were handed over");
    measures["twin_copy"] = hand_overs.last();
    measures["batch"] = *std::max_element(hand_overs.cbegin(), hand_overs.cend() - 1);

    QLineEdit* search = window->编辑框_会员管理_搜索;
    search->setFocus();
    QList<int> shown; // the rows each keystroke showed
    for (int i = 0; i < keystroke_count; ++i) {
        const Keystroke& keystroke = search_keystrokes[i];
        measures[keystroke_key(i)] = ms_until_painted_or_idle(list->viewport(), [&] { type(search, keystroke); });
        check(search->text() == QLatin1String(keystroke.text), "the search box holds another text");
        shown.append(list->row_count());
        run_until_idle();
    }
    pauses.stop();
    measures["pause"] = pauses.longest_ms();
    measures["memory"] = peak_memory_mib();

    // What the list and the searches showed, and the figures at both ends
    // of the list, checked once the clocks have stopped.
    check(listed == live_member_count(), "not every member is listed");
    for (int i = 0; i < keystroke_count; ++i) {
        const QString text = QLatin1String(search_keystrokes[i].text);
        int found = 0;
        for (int row = 0; row < twin->row_count(); ++row)
            found += is_found(twin->row_texts(row), text);
        check(shown[i] == found, "a search showed other members");
    }
    for (const int row : {0, twin->row_count() - 1}) {
        const QString card = twin->cell(row, 0);
        check(twin->row_texts(row).mid(3) == member_figures_on_server(card), "wrong totals in the twin");
    }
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

Measures baseline(int)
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
    check(members_rows.size() == live_member_count(), "the bare list lacks members");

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
    check(members_rows.last().mid(3) == member_figures_on_server(members_rows.last()[0]), "wrong bare totals");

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

    // The keys go into a plain line edit in the place and font of the
    // program's search box; each change of its text rebuilds the list.
    auto* search = new QLineEdit(&window);
    search->setGeometry(52, 174, 184, 40);
    search->setFont(list_font(19, true));
    search->show();
    QObject::connect(search, &QLineEdit::textChanged, &window, [&](const QString& text) {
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
    search->setFocus();
    run_until_idle();
    for (int i = 0; i < keystroke_count; ++i) {
        const Keystroke& keystroke = search_keystrokes[i];
        measures[keystroke_key(i)] = ms_until_painted_or_idle(window.view->viewport(), [&] { type(search, keystroke); });
        check(search->text() == QLatin1String(keystroke.text), "the bare search box holds another text");
        run_until_idle();
    }
    measures["memory"] = peak_memory_mib();
    return measures;
}

PageBenchmark member_page_benchmark()
{
    const auto pause_limit = [](int members) { return Target{{}, {}, members <= 10000 ? 50.0 : 150.0}; };
    // The longest pause: at 10,000 members within 50 ms; beyond, within the
    // time the bare side takes to fill its list.
    const auto longest_pause = [](int members) {
        return members <= 10000 ? Target{{}, {}, 50.0} : Target{1.0, QStringLiteral("list"), {}};
    };
    PageBenchmark benchmark;
    benchmark.name = QStringLiteral("member page");
    benchmark.figures = {
        {"list", "member list, click to painted", "ms", at_most_times_baseline(2.0), true},
        {"totals", "all totals in, from the worker's start", "s", at_most_times_baseline(1.2)},
        {"twin_copy", "copy into the twin at the worker's end", "ms", pause_limit},
        {"batch", "longest batch of totals applied", "ms", pause_limit},
    };
    for (int i = 0; i < keystroke_count; ++i)
        benchmark.figures.append({keystroke_key(i), keystroke_label(i), "ms", at_most_times_baseline(1.5)});
    benchmark.figures.append({"pause", "longest window-thread pause", "ms", longest_pause});
    benchmark.figures.append({"memory", "peak memory", "MiB", at_most_times_baseline(1.3)});
    benchmark.program = program;
    benchmark.baseline = baseline;
    return benchmark;
}

const RegisterPageBenchmark registered(member_page_benchmark);

} // namespace
