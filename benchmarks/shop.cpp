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

// The name of member m, as userlist holds it and the member's records repeat it.
constexpr char member_name[] = "CONCAT(ELT(1 + m % 5, '张', '李', '王', '赵', '刘'), ELT(1 + m % 3, '三', '四', '芳'))";

// The records of the shop, each as k (1, 2, ...), its member m and its time:
// record k belongs to member 1 + (k - 1) % members and was made k minutes
// after eight on New Year's Day.
Statement& from_records(Statement& statement, const QString& members, const QString& records)
{
    return statement.sql(" FROM (SELECT seq AS k, 1 + (seq - 1) % ")
        .value(members)
        .sql(" AS m, DATE_FORMAT('2026-01-01 08:00:00' + INTERVAL seq MINUTE, '%Y-%m-%d %H:%i:%s') AS stamp "
             "FROM seq_1_to_1000000 WHERE seq <= ")
        .value(records)
        .sql(") AS records");
}

} // namespace

void fill_shop(int members)
{
    if (members > 100000)
        qFatal("the shop holds at most 100,000 members");
    empty_tables();
    const QString count = QString::number(members);
    const QString records = QString::number(members * records_per_member);
    const QString boss_id = add_operator(benchmark_operator, benchmark_operator_name, benchmark_password);
    run(Statement("INSERT INTO userlist(user_id,user_name,user_tel) SELECT m, ")
            .sql(member_name)
            .sql(", CONCAT('138', LPAD(m, 8, '0')) FROM (SELECT seq AS m FROM seq_1_to_100000 WHERE seq <= ")
            .value(count)
            .sql(") AS members"));
    Statement pays("INSERT INTO paylist(pay_time,pay_money,pay_give,pay_total,user_id,user_name,boss_id,boss_name) "
                   "SELECT stamp, '100', '20', 120, m, ");
    pays.sql(member_name).sql(", ").value(boss_id).sql(", ").value(benchmark_operator_name);
    run(from_records(pays, count, records));
    // Every other checkout is of one item, the others of two, written as the
    // checkout writes them; each takes 30 from the card.
    Statement costs("INSERT INTO costlist(cost_notes,cost_money,cost_date,xm_id,xm_name,xm_money,user_id,user_name,"
                    "boss_id,boss_name) SELECT IF(k % 2, '{1}足浴[30]', '{2}修脚[10]\\r\\n{4}中药泡脚[20]'), '30', "
                    "stamp, IF(k % 2, '1', ''), IF(k % 2, '足浴', '2个项目'), '30', m, ");
    costs.sql(member_name).sql(", ").value(boss_id).sql(", ").value(benchmark_operator_name);
    run(from_records(costs, count, records));
}
