// How the member page copes with a large shop: 10,000 members with 100,000
// top-ups and checkouts. Run against the test server:
//   tests/support/test_server.sh start build/test-server db/schema.sql
//   QT_QPA_PLATFORM=offscreen build/benchmarks/member_page_benchmark
//   tests/support/test_server.sh stop build/test-server
#include "gui_test.h"
#include "member_list.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace {

constexpr int members = 10000;
constexpr int records_each = 50000;

void fill_shop()
{
    empty_tables();
    run_sql(Statement("INSERT INTO userlist(user_id,user_name,user_tel) "
                      "SELECT seq, CONCAT(ELT(1 + seq % 5, '张', '李', '王', '赵', '刘'), ELT(1 + seq % 3, '三', '四', '芳')), "
                      "CONCAT('138', LPAD(seq, 8, '0')) FROM seq_1_to_10000"));
    run_sql(Statement("INSERT INTO paylist(pay_time,pay_money,pay_give,pay_total,user_id,boss_id) "
                      "SELECT '2026-01-01 10:00:00', '100', '20', 120, 1 + seq % 10000, 1 FROM seq_1_to_50000"));
    run_sql(Statement("INSERT INTO costlist(cost_money,cost_date,xm_money,user_id,boss_id) "
                      "SELECT '30', '2026-01-02 10:00:00', '30', 1 + seq % 10000, 1 FROM seq_1_to_50000"));
}

// The twin receives the figures last; its last row is a cheap sign of the end.
void wait_for_the_twin(const MainWindow& window)
{
    const ListView* twin = window.超级列表框_会员管理_会员列表备用;
    QTRY_VERIFY_WITH_TIMEOUT(!twin->cell(twin->row_count() - 1, 8).isEmpty(), 60000);
}

double seconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    prepare_window_tests();
    use_test_server();
    fill_shop();
    std::printf("%d members, %d top-ups, %d checkouts\n", members, records_each, records_each);

    const auto window = open_logged_in_window();
    QElapsedTimer timer;
    timer.start();
    click(window.get(), "按钮_会员管理");
    std::printf("list shown:            %.3f s (%d rows)\n", seconds(timer),
                window->超级列表框_会员管理_会员列表->row_count());

    // The longest the window thread stays away from its event loop while the
    // worker's results arrive.
    qint64 longest_gap_ms = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest_gap_ms = std::max(longest_gap_ms, gap.elapsed());
        gap.restart();
    });
    probe.start(10);
    wait_for_the_twin(*window);
    probe.stop();
    std::printf("totals filled in:      %.3f s (longest pause of the window %lld ms)\n", seconds(timer),
                static_cast<long long>(longest_gap_ms));

    timer.restart();
    copy_totals_to_twin_list(*window, false);
    std::printf("copy into the twin:    %.3f s\n", seconds(timer));

    for (const char* text : {"z", "zs", "1", "138", "1380000", "13800009999"}) {
        const QString typed = QString::fromUtf8(text);
        type_into(window.get(), "编辑框_会员管理_搜索", typed.chopped(1));
        timer.restart();
        QTest::keyClick(window->编辑框_会员管理_搜索, typed.back().toLatin1());
        std::printf("search %-12s %.3f s for its last keystroke (%d rows)\n", text, seconds(timer),
                    window->超级列表框_会员管理_会员列表->row_count());
    }
    return 0;
}
