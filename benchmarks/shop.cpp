#include "shop.h"

#include "test_database.h"
#include "window_fixture.h"

#include <QtGlobal>

namespace {

void run(const Statement& statement)
{
    if (!run_sql(statement))
        qFatal("could not fill the shop");
}

} // namespace

void fill_shop(int members)
{
    if (members > 100000)
        qFatal("the shop holds at most 100,000 members");
    empty_tables();
    const QString count = QString::number(members);
    const QString records = QString::number(members * records_per_member);
    run(Statement("INSERT INTO userlist(user_id,user_name,user_tel) SELECT seq, "
                  "CONCAT(ELT(1 + seq % 5, '张', '李', '王', '赵', '刘'), ELT(1 + seq % 3, '三', '四', '芳')), "
                  "CONCAT('138', LPAD(seq, 8, '0')) FROM seq_1_to_100000 WHERE seq <= ")
            .value(count));
    run(Statement("INSERT INTO paylist(pay_time,pay_money,pay_give,pay_total,user_id,boss_id) "
                  "SELECT '2026-01-01 10:00:00', '100', '20', 120, 1 + (seq - 1) % ")
            .value(count)
            .sql(", 1 FROM seq_1_to_1000000 WHERE seq <= ")
            .value(records));
    run(Statement("INSERT INTO costlist(cost_money,cost_date,xm_money,user_id,boss_id) "
                  "SELECT '30', '2026-01-02 10:00:00', '30', 1 + (seq - 1) % ")
            .value(count)
            .sql(", 1 FROM seq_1_to_1000000 WHERE seq <= ")
            .value(records));
    add_operator(benchmark_operator, QStringLiteral("王五"), benchmark_password);
}
