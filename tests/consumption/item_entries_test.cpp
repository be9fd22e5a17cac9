/*
 * Table tests for the text helpers behind the quick checkout. The helpers cut text between
 * markers, split an entry such as "足浴[30]" into price and name, build an entry from an item
 * record, and join picks into the notes text. Each _data function lists inputs with the expected
 * result, and its slot compares the helper's output row by row.
 */
#include "item_entries.h"

#include <QtTest>

// The texts of the quick checkout: entries, prices, item names, notes.
class ItemEntriesTest : public QObject {
    Q_OBJECT

private slots:
    void extract_between_finds_the_first_pair_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("ignore_case");
        QTest::addColumn<QString>("between");
        QTest::newRow("price") << "足浴[30]" << "[" << "]" << 0 << false << "30";
        QTest::newRow("first pair") << "A[B][30]" << "[" << "]" << 0 << false << "B";
        QTest::newRow("nothing between") << "足浴[]" << "[" << "]" << 0 << false << "";
        QTest::newRow("no left") << "足浴30]" << "[" << "]" << 0 << false << "";
        QTest::newRow("no right") << "足浴[30" << "[" << "]" << 0 << false << "";
        QTest::newRow("right only before left") << "]足浴[30" << "[" << "]" << 0 << false << "";
        // start counts from 1. Start 1 searches from the first character, and start 2 begins after
        // the first "[", so the second pair is found.
        QTest::newRow("start 1 is the first character") << "[1][2]" << "[" << "]" << 1 << false << "1";
        QTest::newRow("start skips a pair") << "[1][2]" << "[" << "]" << 2 << false << "2";
        // A start past the end finds nothing and gives an empty text.
        QTest::newRow("start beyond the text") << "[1]" << "[" << "]" << 9 << false << "";
        // A negative start behaves like start 1.
        QTest::newRow("negative start") << "[1][2]" << "[" << "]" << -3 << false << "1";
        // Case-sensitive search passes over "<TD>" and takes the lowercase pair.
        QTest::newRow("case-sensitive") << "<TD>x</TD><td>y</td>" << "<td>" << "</td>" << 0 << false << "y";
        QTest::newRow("ignore case") << "<TD>x</TD><td>y</td>" << "<td>" << "</td>" << 0 << true << "x";
        // "#引号" in a marker stands for a double quote, as this row's text shows.
        QTest::newRow("quote word") << "name=\"张三\" tel" << "name=#引号" << "#引号" << 0 << false << "张三";
        QTest::newRow("several characters") << "从A到B再到C" << "从" << "再到" << 0 << false << "A到B";
    }

    void extract_between_finds_the_first_pair()
    {
        QFETCH(QString, text);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, start);
        QFETCH(bool, ignore_case);
        QFETCH(QString, between);
        QCOMPARE(extract_between(text, left, right, start, ignore_case), between);
    }

    void entries_give_price_and_name_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<QString>("name");
        QTest::newRow("priced") << "足浴[30]" << qint64(30) << "足浴";
        QTest::newRow("typed with zeros") << "足浴[030]" << qint64(30) << "足浴";
        QTest::newRow("negative") << "优惠[-10]" << qint64(-10) << "优惠";
        QTest::newRow("without brackets") << "足浴" << qint64(0) << "足浴";
        QTest::newRow("nothing between") << "足浴[]" << qint64(0) << "足浴";
        // The price comes from the first bracket pair, "B", which is not a number, so the price is
        // 0. Only "[B]" is removed from the name, leaving "A[30]".
        QTest::newRow("bracket in the name") << "A[B][30]" << qint64(0) << "A[30]";
        // The name loses every copy of the price pair, not just the first.
        QTest::newRow("price twice") << "套餐[30]加[30]" << qint64(30) << "套餐加";
        QTest::newRow("not a number") << "足浴[面议]" << qint64(0) << "足浴";
    }

    void entries_give_price_and_name()
    {
        QFETCH(QString, entry);
        QFETCH(qint64, price);
        QFETCH(QString, name);
        QCOMPARE(entry_price(entry), price);
        QCOMPARE(entry_item_name(entry), name);
    }

    void entry_of_an_item()
    {
        ItemRecord item;
        item.xm_id = "17";
        item.xm_name = "修脚";
        // The money is kept as typed, leading zero and all. The entry's number comes from xm_id.
        item.xm_money = "045";
        const ItemEntry entry = item_entry(item);
        QCOMPARE(entry.text, QStringLiteral("修脚[045]"));
        QCOMPARE(entry.number, qint64(17));

        item.xm_money.clear();
        // Empty money still gives the brackets, empty.
        QCOMPARE(item_entry(item).text, QStringLiteral("修脚[]"));
    }

    void notes_list_every_pick()
    {
        // No picks give an empty text. Each pick becomes "{number}text", and repeats are kept in
        // pick order, joined by CRLF.
        QCOMPARE(checkout_notes({}), QString());
        QCOMPARE(checkout_notes({{"足浴[30]", 3}}), QStringLiteral("{3}足浴[30]"));
        QCOMPARE(checkout_notes({{"足浴[30]", 3}, {"按摩[50]", 5}, {"足浴[30]", 3}}),
                 QStringLiteral("{3}足浴[30]\r\n{5}按摩[50]\r\n{3}足浴[30]"));
    }
};

QTEST_MAIN(ItemEntriesTest)
#include "item_entries_test.moc"
