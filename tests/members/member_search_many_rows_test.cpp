#include "gui_test.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QtTest>

// A search over a few thousand members selects exactly the matching rows of
// the twin, scattered as they are, and shows exactly those rows.
class MemberSearchManyRowsTest : public QObject {
    Q_OBJECT

    static constexpr int members = 3000;
    std::unique_ptr<MainWindow> window_;

    // The members' names and phones follow from their card numbers; so do
    // the initials of the names: 张 z, 李 l, 王 w, 赵 z, 刘 l, then 三 s, 四 s, 芳 f.
    static QString initials(int card) { return QString(QChar("zlwzl"[card % 5])) + QChar("ssf"[card % 3]); }
    static QString phone(int card) { return QStringLiteral("138%1").arg(card, 8, 10, QLatin1Char('0')); }

private slots:
    void initTestCase()
    {
        prepare_window_tests();
        use_test_server();
        QVERIFY(run_sql(Statement("INSERT INTO userlist(user_id,user_name,user_tel) SELECT seq, "
                                  "CONCAT(ELT(1 + seq % 5, '张', '李', '王', '赵', '刘'), ELT(1 + seq % 3, '三', '四', '芳')), "
                                  "CONCAT('138', LPAD(seq, 8, '0')) FROM seq_1_to_3000")));
        window_ = open_member_page();
        QCOMPARE(window_->超级列表框_会员管理_会员列表备用->row_count(), members);
    }

    void cleanupTestCase() { window_.reset(); }

    void selects_exactly_the_matching_rows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("by_name");
        QTest::newRow("zs") << "zs" << true;
        QTest::newRow("digits after letters") << "0012" << false;
        QTest::newRow("L") << "L" << true;
        QTest::newRow("digits near the end") << "99" << false;
        QTest::newRow("wf") << "wf" << true;
        QTest::newRow("nothing") << "zz" << true;
        QTest::newRow("everybody") << "138" << false;
    }

    void selects_exactly_the_matching_rows()
    {
        QFETCH(QString, text);
        QFETCH(bool, by_name);
        type_into(window_.get(), "编辑框_会员管理_搜索", text);

        const ListView* twin = window_->超级列表框_会员管理_会员列表备用;
        QList<int> expected;
        for (int row = 0; row < twin->row_count(); ++row) {
            const int card = twin->cell(row, 0).toInt();
            const QString key = by_name ? initials(card) : phone(card);
            if (key.contains(text, Qt::CaseInsensitive))
                expected.append(row);
        }
        QCOMPARE(twin->selected_rows(), expected);

        const ListView* shown = window_->超级列表框_会员管理_会员列表;
        QCOMPARE(shown->row_count(), expected.size());
        for (int row = 0; row < shown->row_count(); ++row)
            QCOMPARE(shown->row_texts(row), twin->row_texts(expected[row]));
        QCOMPARE(shown->current_row(), -1);
        QVERIFY(shown->selected_rows().isEmpty());
    }
};

QTEST_MAIN(MemberSearchManyRowsTest)
#include "member_search_many_rows_test.moc"
