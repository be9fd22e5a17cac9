#include "checkout_driver.h"
#include "dates.h"
#include "dialogs.h"
#include "gui_test.h"
#include "login.h"
#include "notices.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCursor>
#include <QtTest>

// The program on a shop database that another program made: utf8mb4 tables
// that compare texts without regard to case, login names without a unique
// key, columns that hold NULL, amounts in INT and DECIMAL columns, times in
// DATETIME columns, and operators whose password is still stored as typed,
// in a column too narrow for a hash. The operator logs in, lists and finds
// members, tops up, checks out, reads the record pages, deletes as Admin and
// adds a service item, as on the shop's own database.
namespace {

const QString foreign_schema = QStringLiteral("karvelin_foreign");

// The tables as an older program made them: its own types, its own
// collation, its own defaults.
const Statement foreign_tables[] = {
    Statement("CREATE TABLE userlist (user_id INT NOT NULL PRIMARY KEY, user_del INT NOT NULL DEFAULT 0, "
              "user_name VARCHAR(50) NULL, user_tel VARCHAR(50) NULL, user_key VARCHAR(50) NULL, "
              "user_add VARCHAR(255) NULL, user_wxid VARCHAR(50) NULL, user_notes TEXT NULL)"),
    Statement("CREATE TABLE paylist (pay_id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, pay_time DATETIME NULL, "
              "pay_money DECIMAL(10,2) NULL, pay_give VARCHAR(20) NULL, pay_total INT NULL, pay_method VARCHAR(50) NULL, "
              "pay_notes TEXT NULL, pay_del INT NOT NULL DEFAULT 0, user_id INT NULL, user_name VARCHAR(50) NULL, "
              "boss_id INT NULL, boss_name VARCHAR(50) NULL)"),
    Statement("CREATE TABLE costlist (cost_id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, cost_notes TEXT NULL, "
              "cost_money DECIMAL(10,2) NULL, cost_del INT NOT NULL DEFAULT 0, cost_date DATETIME NULL, "
              "xm_id VARCHAR(20) NULL, xm_name VARCHAR(50) NULL, xm_money INT NULL, user_id INT NULL, "
              "user_name VARCHAR(50) NULL, boss_id INT NULL, boss_name VARCHAR(50) NULL)"),
    Statement("CREATE TABLE xmlist (xm_id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, xm_name VARCHAR(50) NOT NULL, "
              "xm_del INT NOT NULL DEFAULT 0, xm_money INT NULL, xm_notes VARCHAR(255) NULL)"),
    Statement("CREATE TABLE bosslist (boss_id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, boss_tel VARCHAR(50) NULL, "
              "boss_name VARCHAR(50) NULL, boss_key VARCHAR(50) NULL)"),
};

// Rows as the older program left them, NULLs and all. Today is 7 March
// 2024; the older rows lie a week back.
const Statement foreign_rows[] = {
    Statement("INSERT INTO bosslist (boss_tel, boss_name, boss_key) VALUES "
              "('admin', '冒名', 'lower'), ('Admin', '店长', 'admin123'), ('13900000001', '王五', 'secret')"),
    Statement("INSERT INTO userlist (user_id, user_name, user_tel) VALUES "
              "(1, '张三', '13800138000'), (2, '李四', '13912345678'), (3, '王芳', '13687654321')"),
    Statement("INSERT INTO paylist (pay_time, pay_money, pay_give, pay_total, user_id, user_name, boss_id, boss_name) "
              "VALUES ('2024-02-29 10:00:00', 100, NULL, 100, 1, '张三', 2, '店长'), "
              "('2024-03-07 09:00:00', 50, 10, 60, 1, '张三', 2, '店长'), "
              "('2024-03-07 09:30:00', 200, NULL, 200, 2, '李四', 2, '店长')"),
    Statement("INSERT INTO costlist (cost_money, cost_date, xm_id, xm_name, xm_money, user_id, user_name, boss_id, "
              "boss_name) VALUES (30, '2024-02-29 11:00:00', 1, '足疗', 30, 1, '张三', 2, '店长')"),
    Statement("INSERT INTO xmlist (xm_name, xm_money) VALUES ('足疗', 30), ('修脚', 40)"),
};

const QDateTime now(QDate(2024, 3, 7), QTime(14, 5, 9));

// The first row of a query of the test's own, the named columns in order.
QStringList stored_row(const Statement& select, std::initializer_list<const char*> columns)
{
    QStringList values;
    for (const char* column : columns)
        values.append(query_value(select, column));
    return values;
}

// The hexadecimal bytes of a text as utf8mb4 stores it.
QString utf8_hex(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

} // namespace

class ForeignDatabaseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;

    MainWindow& w() { return *window_; }
    ListView* members() { return w().超级列表框_会员管理_会员列表; }

    // The window, the operator typing a login name and a password.
    bool log_in_as(const QString& login_name, const QString& password)
    {
        window_ = open_main_window();
        if (!QTest::qWaitFor([&] { return w().组合框_登录用户名->count() == 3; }, 5000))
            return false;
        w().组合框_登录用户名->setCurrentText(login_name);
        type_into(window_.get(), QStringLiteral("编辑框_密码"), password);
        click(window_.get(), QStringLiteral("按钮_登录系统"));
        return login_state.logged_in == 1;
    }

    void open_member_page_as_admin()
    {
        QVERIFY(log_in_as(QStringLiteral("Admin"), QStringLiteral("admin123")));
        click(window_.get(), QStringLiteral("按钮_会员管理"));
        wait_for_member_totals(w());
    }

    QList<QStringList> member_rows()
    {
        QList<QStringList> rows;
        for (int row = 0; row < members()->row_count(); ++row)
            rows.append(members()->row_texts(row));
        return rows;
    }

private slots:
    void initTestCase()
    {
        prepare_window_tests();
        use_test_schema({});
        QVERIFY(run_sql(Statement("DROP DATABASE IF EXISTS `karvelin_foreign`")));
        QVERIFY(run_sql(Statement("CREATE DATABASE `karvelin_foreign` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")));
        use_test_schema(foreign_schema);
    }

    void init()
    {
        dialog_seam::clear();
        for (const Statement& drop : {Statement("DROP TABLE IF EXISTS userlist"), Statement("DROP TABLE IF EXISTS paylist"),
                                      Statement("DROP TABLE IF EXISTS costlist"), Statement("DROP TABLE IF EXISTS xmlist"),
                                      Statement("DROP TABLE IF EXISTS bosslist")})
            QVERIFY(run_sql(drop));
        for (const Statement& create : foreign_tables)
            QVERIFY(run_sql(create));
        for (const Statement& insert : foreign_rows)
            QVERIFY(run_sql(insert));
        set_date_time_source([] { return now; });
        set_connection_settings(test_server_settings());
        reset_shared_connection();
    }

    void cleanup()
    {
        if (window_ && login_state.logged_in)
            wait_for_member_totals(w());
        window_.reset();
        dialog_seam::clear();
        set_date_time_source({});
    }

    void cleanupTestCase()
    {
        use_test_schema({});
        run_sql(Statement("DROP DATABASE IF EXISTS `karvelin_foreign`"));
    }

    // The login name counts exactly as typed; the password stored as typed
    // still lets its operator in, and stays usable where the column cannot
    // hold its hash whole.
    void login_takes_the_exact_name_data()
    {
        QTest::addColumn<QString>("login_name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("logged_in");
        QTest::newRow("Admin") << "Admin" << "admin123" << true;
        QTest::newRow("admin with Admin's password") << "admin" << "admin123" << false;
        QTest::newRow("ADMIN") << "ADMIN" << "admin123" << false;
        QTest::newRow("Admin, password in another case") << "Admin" << "ADMIN123" << false;
    }

    void login_takes_the_exact_name()
    {
        QFETCH(QString, login_name);
        QFETCH(QString, password);
        QFETCH(bool, logged_in);
        BalloonRecorder balloons;
        QCOMPARE(log_in_as(login_name, password), logged_in);
        if (!logged_in)
            return;
        QCOMPARE(login_state.operator_login_name, QStringLiteral("Admin"));
        QCOMPARE(login_state.operator_name, QStringLiteral("店长"));
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at({w().x() + 130, w().y() + 470}, "登录成功"));

        window_.reset();
        login_state = LoginState{};
        QVERIFY2(log_in_as(login_name, password), "the second login");
    }

    // Every live member with the figures summed from INT, DECIMAL and NULL
    // amounts; the Chinese names come back from utf8mb4 and are found by
    // their initials, the phones by their digits.
    void member_list_totals_and_search()
    {
        open_member_page_as_admin();
        QCOMPARE(member_rows(), (QList<QStringList>{{"1", "张三", "13800138000", "2", "150", "160", "1", "30", "130"},
                                                   {"2", "李四", "13912345678", "1", "200", "200", "", "", "200"},
                                                   {"3", "王芳", "13687654321", "", "", "", "", "", "0"}}));

        const auto found = [this](const QString& typed) {
            type_into(window_.get(), QStringLiteral("编辑框_会员管理_搜索"), typed);
            return column_texts(members(), 1);
        };
        QCOMPARE(found("zs"), QStringList{"张三"});
        QCOMPARE(found("LS"), QStringList{"李四"});
        QCOMPARE(found("wf"), QStringList{"王芳"});
        QCOMPARE(found("1380"), QStringList{"张三"});
        QCOMPARE(found("8765"), QStringList{"王芳"});
        QCOMPARE(found("13"), QStringList({"张三", "李四", "王芳"}));
    }

    // A top-up without a bonus and a checkout of two items write rows that
    // the older tables take: the empty bonus and the empty item id are
    // stored as empty texts, beside the NULLs of the older rows.
    void top_up_and_checkout()
    {
        open_member_page_as_admin();
        click_row(members(), 2);
        click(window_.get(), QStringLiteral("按钮_充值"));
        type_into(window_.get(), QStringLiteral("编辑框_新增会员_充值金额"), QStringLiteral("100"));
        BalloonRecorder balloons;
        click(window_.get(), QStringLiteral("按钮_会员管理_新增会员_确定"));
        QCOMPARE(balloons.last().text, QStringLiteral("充值成功"));
        const Statement top_up("SELECT *, pay_give IS NULL AS no_bonus, HEX(user_name) AS name_bytes FROM paylist "
                               "WHERE pay_id = 4");
        QCOMPARE(stored_row(top_up, {"pay_time", "pay_money", "pay_give", "no_bonus", "pay_total", "name_bytes"}),
                 QStringList({"2024-03-07 14:05:09", "100.00", "", "0", "100", utf8_hex("王芳")}));
        QCOMPARE(members()->row_texts(2), QStringList({"3", "王芳", "13687654321", "1", "100", "100", "", "", "100"}));

        click(window_.get(), QStringLiteral("按钮_消费"));
        pick_item(w(), QStringLiteral("足疗[30]"));
        pick_item(w(), QStringLiteral("修脚[40]"));
        QCOMPARE(w().编辑框_快速消费_消费总金额->text(), QStringLiteral("70"));
        balloons.clear();
        click(window_.get(), QStringLiteral("按钮_快速消费_确定结账"));
        QCOMPARE(balloons.last().text, QStringLiteral("操作成功"));
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos(), "操作成功"));
        const Statement checkout("SELECT *, xm_id IS NULL AS no_item FROM costlist WHERE cost_id = 2");
        QCOMPARE(stored_row(checkout, {"xm_id", "no_item", "xm_name", "cost_money", "xm_money", "cost_date"}),
                 QStringList({"", "0", "2个项目", "70.00", "70", "2024-03-07 14:05:09"}));
        QCOMPARE(members()->row_texts(2), QStringList({"3", "王芳", "13687654321", "1", "100", "100", "1", "70", "30"}));
        QCOMPARE(w().编辑框_快速消费_现有余额->text(), QStringLiteral("30"));
    }

    // Both record pages within today's range: DATETIME times compared with
    // the range texts, DECIMAL amounts summed by their whole yuan, NULL notes
    // shown empty.
    void record_pages_with_a_date_range()
    {
        open_member_page_as_admin();
        click(window_.get(), QStringLiteral("按钮_会员充值"));
        click(window_.get(), QStringLiteral("按钮_充值管理_所有用户"));
        QCOMPARE(column_texts(w().充值管理.记录列表, 3),
                 QStringList({"2024-02-29 10:00:00", "2024-03-07 09:00:00", "2024-03-07 09:30:00"}));
        click(window_.get(), QStringLiteral("选择框_充值管理_指定日期"));
        click(window_.get(), QStringLiteral("按钮_充值管理_今天"));
        QCOMPARE(w().充值管理.记录列表->row_texts(0),
                 QStringList({"2", "1", "张三", "2024-03-07 09:00:00", "50.00", "10", "60", "", "", "[2]店长"}));
        QCOMPARE(w().充值管理.记录列表->row_texts(1),
                 QStringList({"3", "2", "李四", "2024-03-07 09:30:00", "200.00", "", "200", "", "", "[2]店长"}));
        QCOMPARE(w().充值管理.汇总信息->text(), QStringLiteral("当前统计：总计充值2次，实际付款250元，赠送10元，合计总额260元"));

        click(window_.get(), QStringLiteral("按钮_会员消费"));
        click(window_.get(), QStringLiteral("按钮_消费管理_所有用户"));
        QCOMPARE(w().消费管理.记录列表->row_texts(0),
                 QStringList({"1", "1", "张三", "2024-02-29 11:00:00", "足疗", "30", "30.00", "", "[2]店长"}));
        QCOMPARE(w().消费管理.汇总信息->text(), QStringLiteral("当前统计：总计消费1次，合计总额30元"));
        click(window_.get(), QStringLiteral("选择框_消费管理_指定日期"));
        click(window_.get(), QStringLiteral("按钮_消费管理_上月"));
        QCOMPARE(w().消费管理.记录列表->row_count(), 1);
        click(window_.get(), QStringLiteral("按钮_消费管理_今天"));
        QCOMPARE(w().消费管理.记录列表->row_count(), 0);
        QCOMPARE(w().消费管理.汇总信息->text(), QStringLiteral("当前统计：总计消费0次，合计总额0元"));
    }

    // Admin deletes a top-up whose notes were NULL: the note takes their
    // place, the list and the member's figures follow.
    void admin_deletes_a_top_up()
    {
        open_member_page_as_admin();
        click_row(members(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!w().外形框_当前用户->isHidden(), 1000);
        click(window_.get(), QStringLiteral("按钮_会员充值"));
        ListView* list = w().充值管理.记录列表;
        QCOMPARE(list->row_count(), 2);
        click_row(list, 1);
        dialog_seam::set_next_answer(Answer::Ok);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(stored_row(Statement("SELECT * FROM paylist WHERE pay_id = 2"), {"pay_del", "pay_notes"}),
                 QStringList({"1", "管理员店长[Admin][2]于2024-03-07 02:05:09删除了本条充值记录"}));
        QCOMPARE(column_texts(list, 0), QStringList{"1"});
        QCOMPARE(members()->row_texts(0), QStringList({"1", "张三", "13800138000", "1", "100", "100", "1", "30", "70"}));
    }

    // A service item added on the price list: the INT price column takes the
    // typed text, and the checkout panel offers the item.
    void adding_an_item()
    {
        open_member_page_as_admin();
        click(window_.get(), QStringLiteral("按钮_系统设置"));
        click(window_.get(), QStringLiteral("按钮_系统设置_修改消费项目"));
        type_into(window_.get(), QStringLiteral("编辑框_项目名称"), QStringLiteral("刮痧"));
        type_into(window_.get(), QStringLiteral("编辑框_项目金额"), QStringLiteral("60"));
        dialog_seam::set_next_input(QStringLiteral("admin123"));
        click(window_.get(), QStringLiteral("按钮_新增项目"));
        const Statement item("SELECT *, xm_notes IS NULL AS no_notes FROM xmlist WHERE xm_id = 3");
        QCOMPARE(stored_row(item, {"xm_name", "xm_money", "no_notes"}), QStringList({"刮痧", "60", "1"}));
        QCOMPARE(column_texts(w().超级列表框_项目设置, 1), QStringList({"足疗", "修脚", "刮痧"}));

        click(window_.get(), QStringLiteral("按钮_会员管理"));
        click_row(members(), 0);
        click(window_.get(), QStringLiteral("按钮_消费"));
        QCOMPARE(w().列表框_快速消费_消费项目清单->count(), 3);
        QCOMPARE(w().列表框_快速消费_消费项目清单->item(2)->text(), QStringLiteral("刮痧[60]"));
    }

    // A password column too narrow for a hash: a new operator or a new
    // password would be cut short by a server without strict mode and lock
    // its operator out, so neither is written and the operator is told it
    // failed; the password as typed keeps working.
    void narrow_password_column_takes_no_hash()
    {
        open_member_page_as_admin();
        click(window_.get(), QStringLiteral("按钮_系统设置"));
        dialog_seam::set_next_input(QStringLiteral("admin123"));
        click(window_.get(), QStringLiteral("按钮_系统设置_修改密码"));
        type_into(window_.get(), QStringLiteral("编辑框_输入新密码"), QStringLiteral("new"));
        type_into(window_.get(), QStringLiteral("编辑框_新密码确认"), QStringLiteral("new"));
        dialog_seam::set_next_answer(Answer::Ok);
        click(window_.get(), QStringLiteral("按钮_修改密码确认"));
        QCOMPARE(dialog_seam::asked().size(), 2);
        QCOMPARE(dialog_seam::asked()[1].text, QStringLiteral("修改失败，请联系管理员"));
        QCOMPARE(stored_row(Statement("SELECT * FROM bosslist WHERE boss_id = 2"), {"boss_key"}), QStringList{"admin123"});

        click(window_.get(), QStringLiteral("按钮_系统设置"));
        dialog_seam::set_next_input(QStringLiteral("admin123"));
        click(window_.get(), QStringLiteral("按钮_系统设置_新增管理员"));
        type_into(window_.get(), QStringLiteral("编辑框_新增管理员_姓名"), QStringLiteral("赵六"));
        type_into(window_.get(), QStringLiteral("编辑框_新增管理员_手机号"), QStringLiteral("13900000002"));
        type_into(window_.get(), QStringLiteral("编辑框_新增管理员_密码"), QStringLiteral("pw"));
        type_into(window_.get(), QStringLiteral("编辑框_新增管理员_密码确认"), QStringLiteral("pw"));
        BalloonRecorder balloons;
        click(window_.get(), QStringLiteral("按钮_系统设置_新增管理员_确认"));
        QCOMPARE(balloons.last().text, QStringLiteral("新增管理员失败，请联系管理员，错误代码[0452155855]"));
        QCOMPARE(stored_row(Statement("SELECT COUNT(*) AS n FROM bosslist"), {"n"}), QStringList{"3"});
        QCOMPARE(stored_row(Statement("SELECT * FROM bosslist WHERE boss_id = 2"), {"boss_key"}), QStringList{"admin123"});
    }
};

QTEST_MAIN(ForeignDatabaseTest)
#include "foreign_database_test.moc"
