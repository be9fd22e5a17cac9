/*
 * Checks the reader that turns text into a 64-bit number and the add and subtract helpers that
 * stop at the qint64 limits instead of wrapping. Each table-driven body has a data slot of the
 * same name with a "_data" suffix, and the body runs once for each of its rows, reading the row's
 * columns with QFETCH.
 */
#include "integer_value.h"

#include <QtTest>

#include <limits>

class IntegerValueTest : public QObject {
    Q_OBJECT

private slots:
    // The rows show what the reader accepts: a leading sign, leading blanks and leading zeros. It
    // stops at the first character that is not a digit, gives 0 when no digit comes first, and
    // clamps a number out of range to the nearest limit.
    void reads_texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("whole number") << "120" << qint64(120);
        QTest::newRow("leading zero as typed") << "030" << qint64(30);
        QTest::newRow("negative") << "-35" << qint64(-35);
        QTest::newRow("plus sign") << "+7" << qint64(7);
        QTest::newRow("blanks before") << "  42" << qint64(42);
        QTest::newRow("rest ignored") << "12元" << qint64(12);
        QTest::newRow("decimal part ignored") << "99.5" << qint64(99);
        QTest::newRow("letters first") << "abc" << qint64(0);
        QTest::newRow("lone sign") << "-" << qint64(0);
        // Twenty nines is more than the nineteen-digit largest qint64, so the result is held at
        // the maximum rather than wrapping to a negative value.
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << std::numeric_limits<qint64>::max();
        QTest::newRow("below 64 bits") << "-99999999999999999999" << std::numeric_limits<qint64>::min();
        // The smallest qint64 has no positive counterpart, yet it must be read exactly, not
        // clamped or overflowed.
        QTest::newRow("smallest") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
    }

    void reads_texts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(integer_value(text), value);
    }

    // Each row gives a sum that must hold for either order of a and b, and a difference that is a
    // minus b, both clamped at the qint64 edges.
    void amounts_stop_at_the_64_bit_edges_data()
    {
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("sum");
        QTest::addColumn<qint64>("difference");
        QTest::newRow("small") << qint64(100) << qint64(20) << qint64(120) << qint64(80);
        QTest::newRow("negative") << qint64(-50) << qint64(10) << qint64(-40) << qint64(-60);
        QTest::newRow("largest plus 1") << max << qint64(1) << max << max - 1;
        QTest::newRow("largest plus largest") << max << max << max << qint64(0);
        QTest::newRow("largest minus -1") << max << qint64(-1) << max - 1 << max;
        QTest::newRow("smallest minus 1") << min << qint64(1) << min + 1 << min;
        QTest::newRow("smallest plus -1") << min << qint64(-1) << min << min + 1;
        QTest::newRow("smallest plus smallest") << min << min << min << qint64(0);
        // 0 minus the smallest value would be one more than the largest, so the difference stops
        // at max; the sum, 0 plus min, is min exactly.
        QTest::newRow("0 minus smallest") << qint64(0) << min << min << max;
        QTest::newRow("-1 minus smallest") << qint64(-1) << min << min << max;
        // max plus min is exactly -1 with no overflow, while max minus min would overflow upward
        // and stops at max.
        QTest::newRow("largest and smallest") << max << min << qint64(-1) << max;
        QTest::newRow("smallest and largest") << min << max << qint64(-1) << min;
    }

    void amounts_stop_at_the_64_bit_edges()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, sum);
        QFETCH(qint64, difference);
        QCOMPARE(saturating_sum(a, b), sum);
        // Swapping the operands checks that the sum is symmetric; the difference is checked in one
        // order only, since it is not.
        QCOMPARE(saturating_sum(b, a), sum);
        QCOMPARE(saturating_difference(a, b), difference);
    }

    // Three values of 2000000000 add up to more than fits in 32 bits, so the total only comes out
    // right if integer_value hands back a qint64 that adds without truncation.
    void sums_beyond_32_bits()
    {
        qint64 sum = 0;
        for (int i = 0; i < 3; ++i)
            sum += integer_value(QStringLiteral("2000000000"));
        QCOMPARE(sum, qint64(6000000000));
    }
};

QTEST_GUILESS_MAIN(IntegerValueTest)
#include "integer_value_test.moc"
