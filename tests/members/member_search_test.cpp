/*
 * Tests the member page's search: text in the search box selects rows of the twin list by the keys
 * of their name or phone column, and the shown list holds just those rows, with no current row.
 * One window, loaded once with eight members, serves every test in turn, so each test searches
 * again before it checks. The later tests call MemberSearchKeys directly, on plain row lists and
 * on a ListView of their own. The last test checks is_all_letters and is_all_digits, which decide
 * between a letter search and a digit search.
 */
#include "gui_test.h"
#include "list_view.h"
#include "member_search.h"
#include "member_search_keys.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QtTest>

// Finding members by name initials or phone digits among the loaded rows.
class MemberSearchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;

    // Names come from column 1 of the shown list, in the order shown.
    QStringList shown_names() const { return column_texts(window_->超级列表框_会员管理_会员列表, 1); }
    void search(const QString& text) { type_into(window_.get(), "编辑框_会员管理_搜索", text); }
    // Pasted, so that no shorter text is searched on the way.
    void paste(const QString& text) { window_->编辑框_会员管理_搜索->setText(text); }

private slots:
    void initTestCase()
    {
        prepare_window_tests();
        use_test_server();
        // The eight rows cover two names sharing the initials zs, a hyphenated phone, an ASCII
        // name, an empty name, an empty phone and a name led by a full-width symbol.
        add_member_row("1", "张三", "13800001111");
        add_member_row("2", "李四", "13912345678");
        add_member_row("3", "赵森", "13800138000");
        add_member_row("4", "王芳", "138-0013-8000");
        add_member_row("5", "Tom", "15000000000");
        add_member_row("6", "", "13611112222");
        add_member_row("7", "欧阳", "");
        add_member_row("8", "＊星", "13700000000");
        // Opened only after the rows are added, so the page loads all eight.
        window_ = open_member_page();
    }

    void cleanupTestCase() { window_.reset(); }

    void finds_by_initials_or_digits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // 张三 and 赵森 both key to zs; rows keep the twin's order, so 张三 comes first.
        QTest::newRow("zs") << "zs" << QStringList{"张三", "赵森"};
        QTest::newRow("ZS") << "ZS" << QStringList{"张三", "赵森"};
        QTest::newRow("z") << "z" << QStringList{"张三", "赵森"};
        // A single letter matches anywhere in the key: 李四 keys to ls and 赵森 to zs.
        QTest::newRow("s") << "s" << QStringList{"张三", "李四", "赵森"};
        QTest::newRow("w for 王") << "wf" << QStringList{"王芳"};
        QTest::newRow("vowel initial") << "oy" << QStringList{"欧阳"};
        QTest::newRow("ascii name") << "tom" << QStringList{"Tom"};
        // ＊ has no reading and stays in the key, which still holds x for 星, so the row is found.
        QTest::newRow("symbol without reading kept") << "x" << QStringList{"＊星"};
        QTest::newRow("nothing") << "qq" << QStringList{};
        // The hyphenated phone of 王芳 starts with 138, so it matches as well.
        QTest::newRow("138 anywhere") << "138" << QStringList{"张三", "赵森", "王芳"};
        // Hyphens stay in the phone key: 王芳's 138-0013-8000 has no run 00138, while 赵森's
        // 13800138000 does.
        QTest::newRow("digits stand together") << "00138" << QStringList{"赵森"};
        // The member with an empty name is found by phone and shows an empty name.
        QTest::newRow("middle digits") << "1111" << QStringList{"张三", ""};
    }

    void finds_by_initials_or_digits()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        search(text);
        QCOMPARE(shown_names(), names);
        // A search leaves the shown list with no current row.
        QCOMPARE(window_->超级列表框_会员管理_会员列表->current_row(), -1);
        QCOMPARE(window_->超级列表框_会员管理_会员列表->row_count(), names.size());
    }

    void found_rows_carry_all_their_columns()
    {
        search("ls");
        // 李四 is row 1 of the twin; the row found carries every one of its columns, not only name
        // and phone.
        QCOMPARE(window_->超级列表框_会员管理_会员列表->row_texts(0),
                 window_->超级列表框_会员管理_会员列表备用->row_texts(1));
        QCOMPARE(window_->超级列表框_会员管理_会员列表->cell(0, 8), QStringLiteral("0"));
    }

    // A text that is neither letters only nor digits only shows what the last
    // letter or digit search chose; a letter search replaces a digit search.
    void mixed_text_keeps_the_last_choice()
    {
        search("ls");
        // Letters with a digit, digits with a hyphen, a blank, and a Chinese character each keep
        // the 李四 result of the ls search.
        for (const char* mixed : {"ls1", "13-8", "z s", "张"}) {
            paste(mixed);
            QCOMPARE(shown_names(), QStringList{"李四"});
        }
        // A digit search replaces the letter search.
        search("150");
        QCOMPARE(shown_names(), QStringList{"Tom"});
        // Mixed text now keeps the digit search's result.
        paste("150x");
        QCOMPARE(shown_names(), QStringList{"Tom"});
        // A letter search replaces the digit search again.
        search("wf");
        QCOMPARE(shown_names(), QStringList{"王芳"});
    }

    void empty_text_empties_the_list_and_keeps_the_twin()
    {
        search("zs");
        // Clearing the box empties the shown list.
        window_->编辑框_会员管理_搜索->clear();
        QCOMPARE(window_->超级列表框_会员管理_会员列表->row_count(), 0);
        QCOMPARE(window_->超级列表框_会员管理_会员列表备用->row_count(), 8);
        // The twin keeps its eight rows and the selection of the zs search, rows 0 and 2.
        QCOMPARE(window_->超级列表框_会员管理_会员列表备用->selected_rows(), QList<int>({0, 2}));
    }

    void mixed_text_right_after_a_load_shows_nothing()
    {
        // Clicking the search button loads the list; mixed text then has no earlier letter or
        // digit search to keep, so nothing is shown.
        click(window_.get(), "按钮_会员管理_搜索");
        paste("a1");
        QCOMPARE(window_->超级列表框_会员管理_会员列表->row_count(), 0);
        // The second click and the wait for member totals end the test on a fresh load.
        click(window_.get(), "按钮_会员管理_搜索");
        wait_for_member_totals(*window_);
    }

    // The keys of a column follow its rows: a cell given another text gets
    // the key of that text, the rest keep theirs; keys made ahead for the
    // rows are the same as those made when needed.
    void search_keys_follow_the_rows()
    {
        MemberSearchKeys& keys = MemberSearchKeys::of(*window_);
        QList<QStringList> rows{{"1", "张三", "138-0000"}, {"2", "Tom", "150"}};
        // Name keys are initials in lower case, so Tom becomes tom; phone keys are the text as it
        // stands.
        QCOMPARE(keys.keys(rows, 1), QStringList({"zs", "tom"}));
        QCOMPARE(keys.keys(rows, 2), QStringList({"138-0000", "150"}));
        rows[0][1] = QStringLiteral("李四");
        rows.append({"3", "ＡＢ王", ""});
        // The changed cell now keys as ls; full-width ＡＢ is lowercased but stays full width, and 王
        // adds w.
        QCOMPARE(keys.keys(rows, 1), QStringList({"ls", "tom", "ａｂw"}));
        QCOMPARE(keys.keys(rows, 2), QStringList({"138-0000", "150", ""}));
        // make_search_keys builds both columns at once, element 0 for the name column and element
        // 1 for the phone column, and must agree with the keys made one column at a time.
        const SearchKeyColumns made = make_search_keys(rows);
        QCOMPARE(made[0].keys, keys.keys(rows, 1));
        QCOMPARE(made[1].keys, keys.keys(rows, 2));
        // Removing the first row moves the keys of the rest up with it.
        rows.removeFirst();
        QCOMPARE(keys.keys(rows, 1), QStringList({"tom", "ａｂw"}));
    }

    // A search runs through the keys of a list's column, which follow every
    // change of that column and of the list's rows.
    void rows_holding_a_text_follow_the_list()
    {
        MemberSearchKeys& keys = MemberSearchKeys::of(*window_);
        // A list of three columns of its own, apart from the window's lists.
        ListView list({"卡号", "姓名", "手机号"}, {}, nullptr);
        list.append_rows({{"1", "张三", "138"}, {"2", "Tom", "150"}, {"3", "赵森", "13800"}});
        QCOMPARE(keys.rows_holding(list, 1, "zs"), QList<int>({0, 2}));
        QCOMPARE(keys.rows_holding(list, 2, "38"), QList<int>({0, 2}));
        // Every phone holds the digit 1.
        QCOMPARE(keys.rows_holding(list, 2, "1"), QList<int>({0, 1, 2}));
        // 0 appears in 150 and 13800 but not in 138.
        QCOMPARE(keys.rows_holding(list, 2, "0"), QList<int>({1, 2}));
        // 周松 keys as zs, so row 1 now matches zs and tom matches no row.
        list.set_cell(1, 1, "周松");
        QCOMPARE(keys.rows_holding(list, 1, "zs"), QList<int>({0, 1, 2}));
        QCOMPARE(keys.rows_holding(list, 1, "tom"), QList<int>());
        // A name holding a newline, to show that a match stays inside one cell.
        list.append_rows({{"4", "a\nb", "0138"}});
        QCOMPARE(keys.rows_holding(list, 2, "0138"), QList<int>({3}));
        // 8\n1 would join the end of row 0's phone to the start of row 1's; no row holds it, so
        // keys are not matched across rows.
        QCOMPARE(keys.rows_holding(list, 2, "8\n1"), QList<int>());
        QCOMPARE(keys.rows_holding(list, 1, "a\nb"), QList<int>({3}));
        QCOMPARE(keys.rows_holding(list, 1, "b"), QList<int>({3}));
        // Empty text holds no row, not every row.
        QCOMPARE(keys.rows_holding(list, 1, ""), QList<int>());
        // replace_rows drops the old rows together with their keys.
        list.replace_rows({{"5", "王芳", "139"}});
        QCOMPARE(keys.rows_holding(list, 1, "wf"), QList<int>({0}));
        QCOMPARE(keys.rows_holding(list, 2, "138"), QList<int>());
    }

    void kinds_of_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("letters");
        QTest::addColumn<bool>("digits");
        // Empty text is neither letters nor digits.
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("letters") << "zS" << true << false;
        QTest::newRow("digits") << "0138" << false << true;
        QTest::newRow("mixed") << "zs1" << false << false;
        QTest::newRow("blank") << "z s" << false << false;
        QTest::newRow("chinese") << "张" << false << false;
        // A full-width digit does not count as a digit.
        QTest::newRow("full-width digit") << "１" << false << false;
    }

    void kinds_of_text()
    {
        QFETCH(QString, text);
        QFETCH(bool, letters);
        QFETCH(bool, digits);
        QCOMPARE(is_all_letters(text), letters);
        QCOMPARE(is_all_digits(text), digits);
    }
};

QTEST_MAIN(MemberSearchTest)
#include "member_search_test.moc"
