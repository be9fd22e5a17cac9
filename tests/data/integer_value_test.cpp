#include "integer_value.h"

#include <QtTest>

#include <limits>

class IntegerValueTest : public QObject {
    Q_OBJECT

private slots:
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
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << std::numeric_limits<qint64>::max();
        QTest::newRow("below 64 bits") << "-99999999999999999999" << std::numeric_limits<qint64>::min();
        QTest::newRow("smallest") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
    }

    void reads_texts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(integer_value(text), value);
    }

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
