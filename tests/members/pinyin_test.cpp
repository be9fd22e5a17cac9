/*
 * Tests the pinyin keying of text. to_pinyin_initials turns each character that has a two-byte GBK
 * code with a reading into the lowercase letter that reading_initial returns for those two bytes,
 * and keeps every other character as it is, the case of ASCII letters included. The table rows pin
 * single cases; the last two tests sweep every pair of bytes in GBK's two-byte range and every
 * Basic Multilingual Plane character, which ties the two functions together.
 */
#include "pronunciation.h"

#include <QStringEncoder>
#include <QTest>

class PinyinTest : public QObject {
    Q_OBJECT

private slots:
    void initials_data();
    void initials();
    void reading_initial_data();
    void reading_initial();
    void most_gbk_characters_have_a_reading();
    void every_character_keyed_by_way_of_gbk();
};

void PinyinTest::initials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");

    QTest::newRow("two syllables") << u"张三"_qs << u"zs"_qs;
    QTest::newRow("w initial") << u"王芳"_qs << u"wf"_qs;
    QTest::newRow("vowel initial") << u"安"_qs << u"a"_qs;
    QTest::newRow("l initial") << u"李四"_qs << u"ls"_qs;
    QTest::newRow("compound surname") << u"欧阳"_qs << u"oy"_qs;
    // Digits, hyphens and blanks pass through, so a phone keys as itself.
    QTest::newRow("phone") << u"138-0013 8000"_qs << u"138-0013 8000"_qs;
    // ASCII letters keep their case.
    QTest::newRow("ASCII name") << u"Tom"_qs << u"Tom"_qs;
    QTest::newRow("mixed") << u"张a1"_qs << u"za1"_qs;
    QTest::newRow("full-width symbol") << u"＊李"_qs << u"＊l"_qs;
    QTest::newRow("ideographic comma") << u"张、王"_qs << u"z、w"_qs;
    // A surrogate pair passes through whole.
    QTest::newRow("emoji") << u"张😀三"_qs << u"z😀s"_qs;
    QTest::newRow("not in GBK") << u"金한"_qs << u"j한"_qs;
    // ě has a GBK code but no reading, so it stays as it is.
    QTest::newRow("GBK pinyin letter") << u"ěr"_qs << u"ěr"_qs;
    QTest::newRow("euro sign") << u"€5"_qs << u"€5"_qs;
    QTest::newRow("backslash trail byte") << u"縗"_qs << u"c"_qs;  // GBK BF 5C, cuī
    // Empty text keys as empty text.
    QTest::newRow("empty") << QString() << QString();
}

void PinyinTest::initials()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(to_pinyin_initials(text), key);
}

void PinyinTest::reading_initial_data()
{
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("trail");
    QTest::addColumn<char>("initial");

    QTest::newRow("张") << 0xD5 << 0xC5 << 'z';
    QTest::newRow("啊") << 0xB0 << 0xA1 << 'a';
    QTest::newRow("王") << 0xCD << 0xF5 << 'w';
    QTest::newRow("縗") << 0xBF << 0x5C << 'c';
    // A punctuation code has no reading and gives 0.
    QTest::newRow("、") << 0xA1 << 0xA2 << '\0';
    QTest::newRow("trail 7F") << 0xB0 << 0x7F << '\0';
    // A lead byte below the two-byte range gives 0.
    QTest::newRow("ASCII lead") << 0x41 << 0x42 << '\0';
    QTest::newRow("trail out of range") << 0xB0 << 0x3F << '\0';
}

void PinyinTest::reading_initial()
{
    QFETCH(int, lead);
    QFETCH(int, trail);
    QFETCH(char, initial);
    QCOMPARE(::reading_initial(lead, trail), initial);
}

void PinyinTest::most_gbk_characters_have_a_reading()
{
    int with_reading = 0;
    // All 126 × 191 = 24066 lead and trail pairs of GBK's two-byte range.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const char initial = ::reading_initial(lead, trail);
            // Each result is either 0 or a lowercase ASCII letter.
            QVERIFY(initial == 0 || (initial >= 'a' && initial <= 'z'));
            with_reading += initial != 0;
        }
    }
    // At least 20000 of the 24066 pairs must have a reading; the count is printed when too few do.
    QVERIFY2(with_reading >= 20000, qPrintable(QString::number(with_reading)));
}

// Each character of the Basic Multilingual Plane becomes the letter of its
// two-byte GBK code where it has one with a reading, and stays as it is
// otherwise; its neighbours stay as they are.
void PinyinTest::every_character_keyed_by_way_of_gbk()
{
    // Stateless, so each one-character encode starts afresh.
    QStringEncoder gbk("GBK", QStringEncoder::Flag::Stateless);
    for (int code = 0; code < 0x10000; ++code) {
        const QChar c(static_cast<char16_t>(code));
        QChar expected = c;
        // ASCII characters and lone surrogates are expected to stay as they are.
        if (code >= 0x80 && !c.isSurrogate()) {
            const QByteArray bytes = gbk.encode(QStringView(&c, 1));
            // Only a two-byte code is looked up; any other length leaves the character unchanged.
            if (bytes.size() == 2) {
                if (const char letter = ::reading_initial(bytes[0], bytes[1]))
                    expected = QLatin1Char(letter);
            }
        }
        // The a and 1 around the character check that its neighbours are left alone.
        const QString text = QStringLiteral("a") + c + QStringLiteral("1");
        const QString key = to_pinyin_initials(text);
        // The failure names the code point in hex, and the sweep stops at the first one.
        if (key != QStringLiteral("a") + expected + QStringLiteral("1"))
            QFAIL(qPrintable(QStringLiteral("U+%1 keyed as %2").arg(code, 4, 16, QLatin1Char('0')).arg(key)));
    }
}

QTEST_GUILESS_MAIN(PinyinTest)
#include "pinyin_test.moc"
