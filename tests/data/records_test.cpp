#include "db_connection.h"
#include "records.h"
#include "shared_connection.h"
#include "statement.h"
#include "test_database.h"

#include <QtTest>

// The row readers fill every field from the column of its name, and a
// reader run again for the next row leaves nothing of the row before.
class RecordsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { use_test_server(); }

    void member_rows()
    {
        QVERIFY(run_sql(Statement("INSERT INTO userlist VALUES ").sql("(").values({"1", "0", "张三", "13800001111", "k", "a", "w", "备注"}).sql("),(")
                            .values({"2", "1", "", "", "", "", "", ""}).sql(")")));
        SharedConnectionLock hold;
        QCOMPARE(run_select(Statement("SELECT * FROM ").table("userlist").sql(" ORDER BY user_id")), 2);
        MemberRecord record;
        read_member_row(record, 1);
        QCOMPARE(record.user_id, QStringLiteral("1"));
        QCOMPARE(record.user_del, QStringLiteral("0"));
        QCOMPARE(record.user_name, QStringLiteral("张三"));
        QCOMPARE(record.user_tel, QStringLiteral("13800001111"));
        QCOMPARE(record.user_key, QStringLiteral("k"));
        QCOMPARE(record.user_add, QStringLiteral("a"));
        QCOMPARE(record.user_wxid, QStringLiteral("w"));
        QCOMPARE(record.user_notes, QStringLiteral("备注"));
        read_member_row(record, 2);
        QCOMPARE(record.user_id, QStringLiteral("2"));
        QCOMPARE(record.user_del, QStringLiteral("1"));
        QCOMPARE(record.user_name, QString());
        QCOMPARE(record.user_notes, QString());
        free_current_record_set();
    }

    void item_row_with_null_notes_leaves_nothing_behind()
    {
        QVERIFY(run_sql(Statement("INSERT INTO xmlist(xm_name,xm_del,xm_money,xm_notes) VALUES (")
                            .values({"足浴", "0", "030", "热门"}).sql("),(").values({"修脚", "0", "50"}).sql(",NULL)")));
        SharedConnectionLock hold;
        QCOMPARE(run_select(Statement("SELECT * FROM xmlist ORDER BY xm_id")), 2);
        ItemRecord record;
        read_item_row(record, 1);
        QCOMPARE(record.xm_name, QStringLiteral("足浴"));
        QCOMPARE(record.xm_money, QStringLiteral("030"));
        QCOMPARE(record.xm_notes, QStringLiteral("热门"));
        read_item_row(record, 2);
        QCOMPARE(record.xm_id, QStringLiteral("2"));
        QCOMPARE(record.xm_name, QStringLiteral("修脚"));
        QCOMPARE(record.xm_del, QStringLiteral("0"));
        QCOMPARE(record.xm_money, QStringLiteral("50"));
        QCOMPARE(record.xm_notes, QString());
        free_current_record_set();
    }

    void pay_and_cost_rows()
    {
        QVERIFY(run_sql(Statement("INSERT INTO paylist(pay_time,pay_money,pay_give,pay_total,pay_method,pay_notes,pay_del,"
                                  "user_id,user_name,boss_id,boss_name) VALUES (")
                            .values({"2024-05-01 14:03:09", "100", "", "100", "", "", "0", "7", "李四", "1", "王五"})
                            .sql(")")));
        QVERIFY(run_sql(Statement("INSERT INTO costlist(cost_notes,cost_money,cost_del,cost_date,xm_id,xm_name,xm_money,"
                                  "user_id,user_name,boss_id,boss_name) VALUES (")
                            .values({"足浴[30]", "60", "0", "2024-05-02 09:00:00", "", "2个项目", "60", "7", "李四", "1", "王五"})
                            .sql(")")));
        SharedConnectionLock hold;
        QCOMPARE(run_select(Statement("SELECT * FROM paylist")), 1);
        PayRecord pay;
        pay.pay_notes = QStringLiteral("stale");
        read_pay_row(pay, 1);
        QCOMPARE(pay.pay_id, QStringLiteral("1"));
        QCOMPARE(pay.pay_time, QStringLiteral("2024-05-01 14:03:09"));
        QCOMPARE(pay.pay_money, QStringLiteral("100"));
        QCOMPARE(pay.pay_give, QString());
        QCOMPARE(pay.pay_total, QStringLiteral("100"));
        QCOMPARE(pay.pay_notes, QString());
        QCOMPARE(pay.user_name, QStringLiteral("李四"));
        QCOMPARE(pay.boss_name, QStringLiteral("王五"));

        QCOMPARE(run_select(Statement("SELECT * FROM costlist")), 1);
        CostRecord cost;
        read_cost_row(cost, 1);
        QCOMPARE(cost.cost_notes, QStringLiteral("足浴[30]"));
        QCOMPARE(cost.cost_date, QStringLiteral("2024-05-02 09:00:00"));
        QCOMPARE(cost.xm_id, QString());
        QCOMPARE(cost.xm_name, QStringLiteral("2个项目"));
        QCOMPARE(cost.xm_money, QStringLiteral("60"));
        QCOMPARE(cost.boss_id, QStringLiteral("1"));
        free_current_record_set();
    }

    // A listing reads forward, a caller may read one row only, and a reader
    // may start again from the top: each row reads as itself in any order.
    void rows_read_in_any_order_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("forward") << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("a single row") << QList<int>{4};
        QTest::newRow("the last row alone") << QList<int>{6};
        QTest::newRow("again from the start") << QList<int>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6};
        QTest::newRow("half, then from the start") << QList<int>{1, 2, 3, 1, 2, 3, 4, 5, 6};
        QTest::newRow("backwards") << QList<int>{6, 5, 4, 3, 2, 1};
        QTest::newRow("jumps and repeats") << QList<int>{3, 1, 6, 2, 2, 5, 4};
    }

    void rows_read_in_any_order()
    {
        QFETCH(QList<int>, order);
        const QStringList names{"张三", "李四", "王芳", "O'Neil", "", "赵森"};
        for (int card = 1; card <= names.size(); ++card)
            add_member_row(QString::number(card), names[card - 1], QStringLiteral("138%1").arg(card));
        SharedConnectionLock hold;
        QCOMPARE(run_select(Statement("SELECT * FROM userlist ORDER BY user_id")), names.size());
        MemberRecord record;
        for (const int n : order) {
            read_member_row(record, n);
            QCOMPARE(record.user_id, QString::number(n));
            QCOMPARE(record.user_name, names[n - 1]);
            QCOMPARE(record.user_tel, QStringLiteral("138%1").arg(n));
        }
        free_current_record_set();
    }

    // Outside the rows there is no current row; the next seek finds its row again.
    void no_row_outside_the_rows()
    {
        for (const char* card : {"1", "2", "3"})
            add_member_row(card, "会员", "");
        DbConnection connection = DbConnection::connect(test_server_settings());
        QVERIFY(connection.execute(Statement("SELECT user_id FROM userlist ORDER BY user_id")));
        RecordSet rows = connection.store_result();
        QCOMPARE(rows.text("user_id"), QStringLiteral("1")); // the first row, right after storing
        for (const int outside : {3, -1, 100}) {
            rows.seek(outside);
            QCOMPARE(rows.text("user_id"), QString());
            QCOMPARE(rows.integer("user_id"), 0);
        }
        rows.seek(1);
        QCOMPARE(rows.text("user_id"), QStringLiteral("2"));
        rows.seek(2);
        QCOMPARE(rows.text("user_id"), QStringLiteral("3"));
        rows.seek(0);
        QCOMPARE(rows.text("user_id"), QStringLiteral("1"));
    }

    // A reader on a result that lacks some of its columns empties those fields.
    void admin_row_from_a_narrow_result()
    {
        QVERIFY(run_sql(Statement("INSERT INTO bosslist(boss_tel,boss_name,boss_key) VALUES (").values({"Admin", "店长", "x"}).sql(")")));
        SharedConnectionLock hold;
        AdminRecord record{"9", "old", "old", "old"};
        QCOMPARE(run_select(Statement("SELECT boss_tel FROM bosslist")), 1);
        read_admin_row(record, 1);
        QCOMPARE(record.boss_tel, QStringLiteral("Admin"));
        QCOMPARE(record.boss_id, QString());
        QCOMPARE(record.boss_name, QString());
        QCOMPARE(record.boss_key, QString());
        free_current_record_set();
    }
};

QTEST_GUILESS_MAIN(RecordsTest)
#include "records_test.moc"
