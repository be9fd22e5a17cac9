/*
 * Checks the row readers that copy one row of the current shared result into a record struct, and
 * the RecordSet they read from. Most tests insert rows with Statement and run_sql, then hold
 * SharedConnectionLock while run_select stores a result and read_*_row fills a record from a
 * numbered row; free_current_record_set is called before the lock goes out of scope. Other tests
 * open their own DbConnection and use RecordSet directly. There seek takes 0-based indexes, while
 * the readers take 1-based row numbers.
 */
#include "db_connection.h"
#include "record_set.h"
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
    // The tests count on empty tables at the start of each test, as the ids expected from 1 show.
    void init() { use_test_server(); }

    void member_rows()
    {
        // The second row gives an empty string for every text column, and each of these must read
        // back as an empty QString.
        QVERIFY(run_sql(Statement("INSERT INTO userlist VALUES ").sql("(").values({"1", "0", "张三", "13800001111", "k", "a", "w", "备注"}).sql("),(")
                            .values({"2", "1", "", "", "", "", "", ""}).sql(")")));
        // Held for the select and for every read, since the readers all work on the one shared
        // current result.
        SharedConnectionLock hold;
        // run_select returns the number of rows it stored, here 2.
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
        // The second row gives three values and closes with a literal NULL for xm_notes. "030"
        // keeps its leading zero because the columns are read back as text.
        QVERIFY(run_sql(Statement("INSERT INTO xmlist(xm_name,xm_del,xm_money,xm_notes) VALUES (")
                            .values({"足浴", "0", "030", "热门"}).sql("),(").values({"修脚", "0", "50"}).sql(",NULL)")));
        SharedConnectionLock hold;
        QCOMPARE(run_select(Statement("SELECT * FROM xmlist ORDER BY xm_id")), 2);
        ItemRecord record;
        read_item_row(record, 1);
        QCOMPARE(record.xm_name, QStringLiteral("足浴"));
        QCOMPARE(record.xm_money, QStringLiteral("030"));
        QCOMPARE(record.xm_notes, QStringLiteral("热门"));
        // Reading row 2 into the same record must replace every field, so the NULL notes read as
        // empty and none of row 1's notes is left.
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
        // Set beforehand so the check below shows that the reader clears a field whose column is
        // empty.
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
        // The empty xm_id given in the insert reads back as an empty string.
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
        // Row numbers here are 1-based, as read_member_row takes them.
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
        // The apostrophe tests quoting of an inserted name, and the empty fifth name is an empty
        // value between two rows that have names.
        const QStringList names{"张三", "李四", "王芳", "O'Neil", "", "赵森"};
        // Each card's phone is "138" followed by its card number, for example 1383 for card 3.
        for (int card = 1; card <= names.size(); ++card)
            add_member_row(QString::number(card), names[card - 1], QStringLiteral("138%1").arg(card));
        SharedConnectionLock hold;
        QCOMPARE(run_select(Statement("SELECT * FROM userlist ORDER BY user_id")), names.size());
        MemberRecord record;
        // Each read must land on its own row whatever row was read before it, including when going
        // backwards or reading the same row twice.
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
        // A connection of its own gives a RecordSet outside the shared lock, and its seek takes
        // 0-based indexes.
        DbConnection connection = DbConnection::connect(test_server_settings());
        QVERIFY(connection.execute(Statement("SELECT user_id FROM userlist ORDER BY user_id")));
        RecordSet rows = connection.store_result();
        QCOMPARE(rows.text("user_id"), QStringLiteral("1")); // the first row, right after storing
        // With three rows, 3 is one past the last index, -1 is before the first and 100 is far
        // beyond. Each leaves no current row, so text reads empty and integer reads 0.
        for (const int outside : {3, -1, 100}) {
            rows.seek(outside);
            QCOMPARE(rows.text("user_id"), QString());
            QCOMPARE(rows.integer("user_id"), 0);
        }
        // After seeks outside the rows, a valid index finds its row again.
        rows.seek(1);
        QCOMPARE(rows.text("user_id"), QStringLiteral("2"));
        rows.seek(2);
        QCOMPARE(rows.text("user_id"), QStringLiteral("3"));
        rows.seek(0);
        QCOMPARE(rows.text("user_id"), QStringLiteral("1"));
    }

    // A value that repeats the one above it, one of the same length with
    // other bytes, and an empty or NULL value between two equal ones each read
    // as themselves, whatever the order in which the columns are read, by
    // name or by index.
    void values_of_neighbouring_rows_data()
    {
        // Each row is an order in which the columns are read, by name, with repeats and with a
        // name the result does not have.
        QTest::addColumn<QByteArrayList>("columns");
        QTest::newRow("in the table's order") << QByteArrayList{"xm_id", "xm_name", "xm_del", "xm_money", "xm_notes"};
        QTest::newRow("backwards") << QByteArrayList{"xm_notes", "xm_money", "xm_del", "xm_name", "xm_id"};
        QTest::newRow("one twice, others left out") << QByteArrayList{"xm_money", "xm_money", "xm_notes", "xm_name"};
        QTest::newRow("a column the result lacks between") << QByteArrayList{"xm_name", "boss_id", "xm_notes", "xm_name"};
    }

    void values_of_neighbouring_rows()
    {
        QFETCH(QByteArrayList, columns);
        // 足浴 and 足疗 are both four bytes in GBK.
        const QList<QStringList> rows{{"足浴", "30", "热门"}, {"足浴", "30", "热门"}, {"足疗", "30", {}},
                                      {"足疗", "40", "热门"}, {"足浴", "", "热门"},  {"足浴", "30", "热门"}};
        // Six rows of name, money and notes. A null QString in the notes place becomes SQL NULL,
        // and any other value, even empty, is inserted as a quoted text.
        for (const QStringList& row : rows) {
            Statement insert("INSERT INTO xmlist(xm_name,xm_money,xm_notes) VALUES (");
            insert.values({row[0], row[1]});
            if (row[2].isNull())
                insert.sql(",NULL)");
            else
                insert.sql(",").value(row[2]).sql(")");
            QVERIFY(run_sql(insert));
        }
        DbConnection connection = DbConnection::connect(test_server_settings());
        QVERIFY(connection.execute(Statement("SELECT * FROM xmlist ORDER BY xm_id")));
        RecordSet result = connection.store_result();
        for (int n = 0; n < rows.size(); ++n) {
            // seek is 0-based here, while the expected xm_id counts from 1.
            result.seek(n);
            // boss_id is not a column of xmlist, so it is expected as a null QString, which is
            // what text gives for a column the result lacks.
            const QMap<QByteArray, QString> expected{{"xm_id", QString::number(n + 1)}, {"xm_name", rows[n][0]},
                                                     {"xm_del", "0"}, {"xm_money", rows[n][1]},
                                                     {"xm_notes", rows[n][2]}, {"boss_id", {}}};
            for (const QByteArray& column : columns) {
                QCOMPARE(result.text(column.constData()), expected.value(column));
                // Read by the column's index, as a reader of many rows does.
                QCOMPARE(result.text(result.column(column.constData())), expected.value(column));
            }
        }
    }

    // A reader on a result that lacks some of its columns empties those fields.
    void admin_row_from_a_narrow_result()
    {
        // The result selects boss_tel alone, so every other field of the record has no column to
        // be filled from.
        QVERIFY(run_sql(Statement("INSERT INTO bosslist(boss_tel,boss_name,boss_key) VALUES (").values({"Admin", "店长", "x"}).sql(")")));
        SharedConnectionLock hold;
        // Every field starts non-empty, so the checks below show that the reader cleared each
        // field whose column is missing.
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
