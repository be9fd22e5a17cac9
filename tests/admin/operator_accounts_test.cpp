/*
 * Drives the password-change and add-operator sub-panels of the settings panel. It checks the
 * boxes and balloon notices shown, where the focus lands, what bosslist holds afterwards and
 * whether a name and password log in on a fresh window. Prompts and boxes are answered through
 * dialog_seam, and program exit is captured through program_exit_seam; init and cleanup reset
 * both. Some tests loosen bosslist to a case-insensitive collation without its unique key, and a
 * flag makes cleanup put the schema back. Each sub-panel opens only after the login password is
 * given again, and the seam is cleared after opening, so later checks count only the dialogs of
 * the action under test.
 */
#include "admin_fixture.h"
#include "dialogs.h"
#include "gui_test.h"
#include "login.h"
#include "notices.h"
#include "passwords.h"
#include "program_exit.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCursor>
#include <QtTest>

// Changing the password of the logged-in operator and adding operators:
// what the operator is told, where the focus goes, what the operator table
// holds afterwards, and who can log in at the next start.
class OperatorAccountsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;
    // Each end of the program: its exit code and how many boxes had been
    // answered by then.
    QList<std::pair<int, qsizetype>> program_ends_;
    // Set by loosen_bosslist, so cleanup restores the schema even when a check fails part way
    // through a test.
    bool loose_bosslist_ = false;

    MainWindow& w() { return *window_; }

    // An older database: login names compared without regard to case or
    // trailing blanks, and no unique key on them.
    void loosen_bosslist()
    {
        loose_bosslist_ = true;
        // Dropping the index first lets duplicate login names be inserted. The collation change
        // then makes Admin, admin and Admin with a trailing blank compare equal.
        QVERIFY(run_sql(Statement("ALTER TABLE bosslist DROP INDEX boss_tel")));
        QVERIFY(run_sql(Statement(
            "ALTER TABLE bosslist MODIFY boss_tel VARCHAR(64) CHARACTER SET gbk COLLATE gbk_chinese_ci NOT NULL")));
    }

    static void restore_bosslist()
    {
        // The rows go first. If duplicates added by a loose test were still present, the binary
        // collation and the unique key could fail to come back.
        QVERIFY(run_sql(Statement("DELETE FROM bosslist")));
        QVERIFY(run_sql(
            Statement("ALTER TABLE bosslist MODIFY boss_tel VARCHAR(64) CHARACTER SET gbk COLLATE gbk_bin NOT NULL")));
        QVERIFY(run_sql(Statement("ALTER TABLE bosslist ADD UNIQUE KEY IF NOT EXISTS boss_tel (boss_tel)")));
    }

    static QString stored_key(const QString& boss_id)
    {
        // The stored key of one operator, read straight from the table by id.
        return query_value(Statement("SELECT boss_key FROM bosslist WHERE boss_id = ").value(boss_id), "boss_key");
    }

    static int operator_rows()
    {
        return query_value(Statement("SELECT COUNT(*) AS n FROM bosslist"), "n").toInt();
    }

    static bool key_verifies(const QString& key, const QString& password)
    {
        // Holds only for an argon2id-encoded key that also matches the password, so a plain-text
        // or otherwise hashed key fails.
        return key.startsWith(QStringLiteral("$argon2id$")) && check_password(key, password) == PasswordCheck::Matches;
    }

    void open_password_panel()
    {
        // The re-entry prompt that guards the panel is answered with the login password. Clearing
        // afterwards drops that prompt from the recorded dialogs.
        dialog_seam::set_next_input(operator_password);
        click(window_.get(), QStringLiteral("按钮_系统设置_修改密码"));
        QVERIFY(!w().外形框_修改密码->isHidden());
        dialog_seam::clear();
    }

    void open_operator_panel()
    {
        dialog_seam::set_next_input(operator_password);
        click(window_.get(), QStringLiteral("按钮_系统设置_新增管理员"));
        QVERIFY(!w().外形框_系统设置_新增管理员->isHidden());
        dialog_seam::clear();
    }

    void type_new_password(const QString& password, const QString& confirmation)
    {
        type_into(window_.get(), QStringLiteral("编辑框_输入新密码"), password);
        type_into(window_.get(), QStringLiteral("编辑框_新密码确认"), confirmation);
    }

    void confirm_new_password(bool by_enter)
    {
        // Both ways of confirming are tested: Enter in the confirmation box, or the button.
        if (by_enter)
            QTest::keyClick(w().编辑框_新密码确认, Qt::Key_Return);
        else
            click(window_.get(), QStringLiteral("按钮_修改密码确认"));
    }

    void type_operator(const QStringList& texts)
    {
        // Texts go in box order: name, login name, password, confirmation. The list needs at least
        // four entries.
        const QStringList boxes{"编辑框_新增管理员_姓名", "编辑框_新增管理员_手机号", "编辑框_新增管理员_密码",
                                "编辑框_新增管理员_密码确认"};
        for (int i = 0; i < boxes.size(); ++i)
            type_into(window_.get(), boxes[i], texts[i]);
    }

    QStringList operator_texts()
    {
        return {w().编辑框_新增管理员_姓名->text(), w().编辑框_新增管理员_手机号->text(),
                w().编辑框_新增管理员_密码->text(), w().编辑框_新增管理员_密码确认->text()};
    }

    // A new start of the program: whether this name and password log in.
    bool can_log_in(const QString& login_name, const QString& password)
    {
        // Replaces the window, as a new start would, so later checks see the new window.
        window_ = open_main_window();
        // Waits up to five seconds for the login name to show in the name list. If it never does,
        // the name cannot be chosen and the answer is false.
        if (!QTest::qWaitFor([&] { return w().组合框_登录用户名->findText(login_name) >= 0; }, 5000))
            return false;
        w().组合框_登录用户名->setCurrentText(login_name);
        type_into(window_.get(), QStringLiteral("编辑框_密码"), password);
        click(window_.get(), QStringLiteral("按钮_登录系统"));
        // True only when the login state reports logged in after the click.
        return login_state.logged_in == 1;
    }

    // The notice as recorded and as the operator sees it, above the pointer.
    void verify_notice(const BalloonRecorder& balloons, const QString& text)
    {
        // Exactly one balloon, 10 pixels above the pointer, checked both as recorded and as
        // painted on screen.
        QCOMPARE(balloons.balloons().size(), 1);
        QCOMPARE(balloons.last().text, text);
        QCOMPARE(balloons.last().position, QCursor::pos() - QPoint(0, 10));
        QCOMPARE(balloon_on_screen(window_.get()), balloon_at(QCursor::pos() - QPoint(0, 10), text));
    }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        dialog_seam::clear();
        program_ends_.clear();
        // Each program end is recorded instead of leaving the test, paired with how many dialogs
        // had been asked by then.
        program_exit_seam::replace(
            [this](int code) { program_ends_.append({code, dialog_seam::asked().size()}); });
    }

    void cleanup()
    {
        window_.reset();
        dialog_seam::clear();
        program_exit_seam::replace({});
        set_connection_settings(test_server_settings());
        // Restores the schema only when this test loosened it.
        if (loose_bosslist_)
            restore_bosslist();
        loose_bosslist_ = false;
    }

    void new_password_is_refused_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("by_enter");
        QTest::addColumn<QString>("message");
        const QString mismatch = QStringLiteral("两次输入密码不一样，请重试");
        const QString unchanged = QStringLiteral("你输入的新密码和原密码一致，无需修改");
        // Two empty boxes are refused with the mismatch text; there is no separate empty-box
        // message here.
        QTest::newRow("both empty") << "" << "" << false << mismatch;
        QTest::newRow("both empty, enter") << "" << "" << true << mismatch;
        QTest::newRow("confirmation empty") << "n3w" << "" << false << mismatch;
        QTest::newRow("new one empty, enter") << "" << "n3w" << true << mismatch;
        QTest::newRow("different") << "n3w" << "n3W" << false << mismatch;
        // Retyping the current login password is refused as unchanged.
        QTest::newRow("the login password") << "secret" << "secret" << false << unchanged;
        QTest::newRow("the login password, enter") << "secret" << "secret" << true << unchanged;
    }

    void new_password_is_refused()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, by_enter);
        QFETCH(QString, message);
        window_ = open_settings_panel();
        const QString id = login_state.operator_id;
        // Kept to prove that a refusal writes nothing.
        const QString key = stored_key(id);
        open_password_panel();
        type_new_password(password, confirmation);
        // Answers the one box the refusal shows.
        dialog_seam::set_next_answer(Answer::Ok);
        confirm_new_password(by_enter);

        QCOMPARE(dialog_seam::asked().size(), 1);
        verify_message_box(0, message, QStringLiteral("温馨提示"));
        // The focus goes back to the new-password box for another try. The panel stays open and
        // the program runs on.
        QCOMPARE(QApplication::focusWidget(), w().编辑框_输入新密码);
        QCOMPARE(stored_key(id), key);
        QVERIFY(program_ends_.isEmpty());
        QVERIFY(!w().外形框_修改密码->isHidden());
    }

    void changed_password_ends_the_program_data()
    {
        QTest::addColumn<bool>("by_enter");
        QTest::newRow("button") << false;
        QTest::newRow("enter") << true;
    }

    void changed_password_ends_the_program()
    {
        QFETCH(bool, by_enter);
        // A quote, a backslash, a CJK character and a blank check that the password reaches the
        // hash without being changed by quoting or encoding.
        const QString password = QStringLiteral("N3w'\\縗 pw");
        window_ = open_settings_panel();
        const QString id = login_state.operator_id;
        open_password_panel();
        type_new_password(password, password);
        dialog_seam::set_next_answer(Answer::Ok);
        confirm_new_password(by_enter);

        QCOMPARE(dialog_seam::asked().size(), 1);
        verify_message_box(0, QStringLiteral("修改成功，需要重新登录"), QStringLiteral("温馨提示"));
        // The program ends with code 0 once the box has been closed.
        QCOMPARE(program_ends_, (QList<std::pair<int, qsizetype>>{{0, 1}}));

        const QString key = stored_key(id);
        QVERIFY(key_verifies(key, password));
        // The plain text must not appear in the stored key.
        QVERIFY(!key.contains(QStringLiteral("N3w")));
        // On a new start the old password fails and the new one logs in.
        QVERIFY(!can_log_in(operator_login_name, operator_password));
        QVERIFY(can_log_in(operator_login_name, password));
    }

    // Only the row whose login name is exactly the one of the login changes,
    // on a database that compares login names loosely.
    void only_the_exact_login_name_gets_the_new_password_data()
    {
        QTest::addColumn<QString>("other");
        QTest::newRow("other letter case") << "admin";
        QTest::newRow("upper case") << "ADMIN";
        QTest::newRow("trailing blank") << "Admin ";
    }

    void only_the_exact_login_name_gets_the_new_password()
    {
        QFETCH(QString, other);
        // Under the loose collation the other row compares equal to Admin, so only an exact
        // comparison keeps its key out of the update.
        loosen_bosslist();
        add_operator(other, QStringLiteral("别人"), QStringLiteral("theirs"));
        add_operator(QStringLiteral("Admin"), QStringLiteral("店长"), QStringLiteral("boss"));
        window_ = open_main_window();
        log_in(w(), QStringLiteral("Admin"), QStringLiteral("boss"));
        const QString admin_id = login_state.operator_id;
        click(window_.get(), QStringLiteral("按钮_系统设置"));
        // The re-entry prompt is answered with Admin's own password.
        dialog_seam::set_next_input(QStringLiteral("boss"));
        click(window_.get(), QStringLiteral("按钮_系统设置_修改密码"));
        type_new_password(QStringLiteral("n3w"), QStringLiteral("n3w"));
        dialog_seam::set_next_answer(Answer::Ok);
        click(window_.get(), QStringLiteral("按钮_修改密码确认"));
        // The change ended the program once.
        QCOMPARE(program_ends_.size(), 1);

        QVERIFY(key_verifies(stored_key(admin_id), QStringLiteral("n3w")));
        const QStringList ids = query_column(Statement("SELECT boss_id FROM bosslist WHERE boss_id <> ").value(admin_id),
                                             "boss_id");
        QCOMPARE(ids.size(), 1);
        // The other operator's key still matches its old password.
        QVERIFY(key_verifies(stored_key(ids[0]), QStringLiteral("theirs")));
    }

    void failed_change_keeps_the_panel()
    {
        window_ = open_settings_panel();
        open_password_panel();
        type_new_password(QStringLiteral("n3w"), QStringLiteral("n3w"));
        // The panel was opened while the server was reachable, so only the change itself fails.
        use_unreachable_server();
        dialog_seam::set_next_answer(Answer::Ok);
        click(window_.get(), QStringLiteral("按钮_修改密码确认"));

        QCOMPARE(dialog_seam::asked().size(), 1);
        // The failure box shows the error icon and an error code in its title.
        verify_message_box(0, QStringLiteral("修改失败，请联系管理员"), QStringLiteral("错误代码[0452155855]"), MessageIcon::Error);
        QVERIFY(program_ends_.isEmpty());
        QVERIFY(!w().外形框_修改密码->isHidden());
        // Both boxes keep their text so the operator can try again.
        QCOMPARE(w().编辑框_输入新密码->text(), QStringLiteral("n3w"));
        QCOMPARE(w().编辑框_新密码确认->text(), QStringLiteral("n3w"));
    }

    void new_operator_is_refused_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("focus");
        const QString empty = QStringLiteral("姓名、手机号、密码都不能为空，请重试");
        const QString mismatch = QStringLiteral("两次输入密码不一样，请重试");
        // The rows show where focus goes. An empty password box takes it even when the name is
        // empty too. With a password given, the empty name or the empty login name takes it.
        QTest::newRow("only the phone") << QStringList{"", "13900000002", "", ""} << empty << "编辑框_新增管理员_密码";
        QTest::newRow("all empty") << QStringList{"", "", "", ""} << empty << "编辑框_新增管理员_密码";
        QTest::newRow("only the name missing")
            << QStringList{"", "13900000002", "pw", "pw"} << empty << "编辑框_新增管理员_姓名";
        QTest::newRow("name and password missing")
            << QStringList{"", "13900000002", "", "pw"} << empty << "编辑框_新增管理员_密码";
        QTest::newRow("phone missing") << QStringList{"赵六", "", "pw", "pw"} << empty << "编辑框_新增管理员_手机号";
        // The confirmation is compared only once name, login name and password are all given.
        QTest::newRow("no confirmation")
            << QStringList{"赵六", "13900000002", "pw", ""} << mismatch << "编辑框_新增管理员_密码确认";
        QTest::newRow("other confirmation")
            << QStringList{"赵六", "13900000002", "pw", "PW"} << mismatch << "编辑框_新增管理员_密码确认";
    }

    void new_operator_is_refused()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, notice);
        QFETCH(QString, focus);
        window_ = open_settings_panel();
        open_operator_panel();
        type_operator(typed);
        BalloonRecorder balloons;
        click(window_.get(), QStringLiteral("按钮_系统设置_新增管理员_确认"));
        verify_notice(balloons, notice);
        QCOMPARE(QApplication::focusWidget(), control(window_.get(), focus));
        // Nothing typed is cleared, no row is added and no box is asked: the refusal shows only as
        // a balloon.
        QCOMPARE(operator_texts(), typed);
        QCOMPARE(operator_rows(), 1);
        QVERIFY(dialog_seam::asked().isEmpty());
    }

    void new_operator_can_log_in_after_a_restart()
    {
        // Quote and backslash in name and password, and a CJK character in the password, go
        // through insert and hash.
        const QString password = QStringLiteral("p'w\\縗");
        window_ = open_settings_panel();
        open_operator_panel();
        type_operator({"赵'六", "13900000002", password, password});
        BalloonRecorder balloons;
        click(window_.get(), QStringLiteral("按钮_系统设置_新增管理员_确认"));
        verify_notice(balloons, QStringLiteral("操作成功，你可以使用新账户登录系统"));
        // Success empties all four boxes.
        QCOMPARE(operator_texts(), QStringList({"", "", "", ""}));

        const Statement row = Statement("SELECT * FROM bosslist WHERE boss_tel = ").value(QStringLiteral("13900000002"));
        QCOMPARE(query_value(row, "boss_name"), QStringLiteral("赵'六"));
        const QString key = query_value(row, "boss_key");
        QVERIFY(key_verifies(key, password));
        // The key holds no plain text.
        QVERIFY(!key.contains(QStringLiteral("p'w")));
        // Listed from the next start on.
        QCOMPARE(w().组合框_登录用户名->findText(QStringLiteral("13900000002")), -1);
        // A new window lists the name and logs in. The operator name shown comes from the stored
        // row.
        QVERIFY(can_log_in(QStringLiteral("13900000002"), password));
        QCOMPARE(login_state.operator_name, QStringLiteral("赵'六"));
    }

    // A login name is given to one operator only: on a database without the
    // unique key a second "Admin" would otherwise get Admin's rights.
    void login_name_held_by_an_operator_is_refused_data()
    {
        QTest::addColumn<bool>("loose");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("login_name");
        QTest::addColumn<bool>("added");
        // The logged-in operator's own login name is refused too.
        QTest::newRow("the operator's own") << false << "" << "13900000001" << false;
        QTest::newRow("Admin") << false << "Admin" << "Admin" << false;
        // Refused without the unique key as well, so the refusal does not rest on the key.
        QTest::newRow("Admin, without the unique key") << true << "Admin" << "Admin" << false;
        // On the loose table, admin and Admin with a trailing blank are added. The check compares
        // exactly, letter case and trailing blank included, even where the collation calls them
        // equal.
        QTest::newRow("admin beside Admin, without the unique key") << true << "Admin" << "admin" << true;
        QTest::newRow("trailing blank, without the unique key") << true << "Admin" << "Admin " << true;
    }

    void login_name_held_by_an_operator_is_refused()
    {
        QFETCH(bool, loose);
        QFETCH(QString, existing);
        QFETCH(QString, login_name);
        QFETCH(bool, added);
        if (loose)
            loosen_bosslist();
        QString existing_id;
        if (!existing.isEmpty())
            existing_id = add_operator(existing, QStringLiteral("店长"), QStringLiteral("boss"));
        window_ = open_settings_panel();
        // Counted after the window opens, so every row already in the table is included.
        const int rows = operator_rows();
        open_operator_panel();
        const QStringList typed{"冒名", login_name, "mine", "mine"};
        type_operator(typed);
        BalloonRecorder balloons;
        click(window_.get(), QStringLiteral("按钮_系统设置_新增管理员_确认"));

        if (added) {
            verify_notice(balloons, QStringLiteral("操作成功，你可以使用新账户登录系统"));
            QCOMPARE(operator_rows(), rows + 1);
        } else {
            // A held login name gets the same notice and code as a failed insert, and the boxes
            // keep their text.
            verify_notice(balloons, QStringLiteral("新增管理员失败，请联系管理员，错误代码[0452155855]"));
            QCOMPARE(operator_rows(), rows);
            QCOMPARE(operator_texts(), typed);
        }
        // The holder's password is untouched either way.
        if (!existing_id.isEmpty())
            QVERIFY(key_verifies(stored_key(existing_id), QStringLiteral("boss")));
        // The impostor row exists only when the add was allowed.
        QCOMPARE(query_column(Statement("SELECT boss_name FROM bosslist WHERE boss_name = ").value(QStringLiteral("冒名")),
                              "boss_name")
                     .size(),
                 added ? 1 : 0);
    }

    void failed_insert_keeps_the_boxes()
    {
        window_ = open_settings_panel();
        open_operator_panel();
        const QStringList typed{"赵六", "13900000002", "pw", "pw"};
        type_operator(typed);
        // The panel opened while the server was reachable, so only the insert fails.
        use_unreachable_server();
        BalloonRecorder balloons;
        click(window_.get(), QStringLiteral("按钮_系统设置_新增管理员_确认"));
        verify_notice(balloons, QStringLiteral("新增管理员失败，请联系管理员，错误代码[0452155855]"));
        QCOMPARE(operator_texts(), typed);
        // The typed texts stay, and the table still holds its single operator.
        QCOMPARE(operator_rows(), 1);
    }
};

QTEST_MAIN(OperatorAccountsTest)
#include "operator_accounts_test.moc"
