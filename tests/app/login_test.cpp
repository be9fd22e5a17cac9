/*
 * Opens the main window against a database that each test fills through add_operator or plain SQL.
 * The tests then drive the login controls by clicks and keys. The outcome is checked in
 * login_state, in the balloons a BalloonRecorder collects, in the dialogs dialog_seam records, and
 * in the settings file. init calls use_test_server and clears the recorded dialogs before every
 * test, so a previous test's use_unreachable_server or queued answer does not carry over.
 * Data-driven tests pair a _data slot that adds rows with the slot of the same name, which reads
 * them with QFETCH. Tests that alter the bosslist table put back its unique key before they end.
 */
#include "dialogs.h"
#include "gui_test.h"
#include "login.h"
#include "notices.h"
#include "settings_file.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// The login names listed at start, the login with its checks and results,
// and the password hashes that replace plain passwords.
class LoginTest : public QObject {
    Q_OBJECT

    const QString failure_text = QStringLiteral("登录失败，请检查网络或用户名密码。错误代码[528456621]");

    // Reads the combo box entries in list order, duplicates included.
    static QStringList listed_names(const MainWindow& window)
    {
        QStringList names;
        for (int i = 0; i < window.组合框_登录用户名->count(); ++i)
            names.append(window.组合框_登录用户名->itemText(i));
        return names;
    }

    // Sets the combo text directly, with no key presses, unlike type_login_name. The password goes
    // in through type_into, which finds the box by its object name.
    static void type_login(MainWindow& window, const QString& name, const QString& password)
    {
        window.组合框_登录用户名->setCurrentText(name);
        type_into(&window, QStringLiteral("编辑框_密码"), password);
    }

    // Types the login name into the combo box as the operator does: a click
    // into it, Ctrl+A, the keys.
    static QLineEdit* type_login_name(MainWindow& window, const QString& name)
    {
        // The combo box is editable, and its QLineEdit is what receives the click and keys.
        QLineEdit* entry = window.组合框_登录用户名->lineEdit();
        QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
        // Ctrl+A selects any text already there, so the typed keys replace it instead of adding to
        // it.
        QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(entry, name);
        return entry;
    }

    // Balloons are expected at a fixed offset of 130 and 470 pixels from the window's position, so
    // they move with the window.
    static QPoint login_balloon_position(const MainWindow& window) { return {window.x() + 130, window.y() + 470}; }

    // Checks the logged-out state: the flag is 0 and every login control is enabled. It then
    // clicks 按钮_会员管理 and expects 选择夹1 on page 3.
    static void verify_logged_out(MainWindow& window)
    {
        QCOMPARE(login_state.logged_in, 0);
        QVERIFY(window.组合框_登录用户名->isEnabled());
        QVERIFY(window.编辑框_密码->isEnabled());
        QVERIFY(window.按钮_登录系统->isEnabled());
        QCOMPARE(window.按钮_登录系统->text(), QStringLiteral("登录系统"));
        click(&window, QStringLiteral("按钮_会员管理"));
        QCOMPARE(window.选择夹1->current_page(), 3);
    }

private slots:
    // Runs once, before the first test.
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        dialog_seam::clear();
    }

    void login_names_are_listed_with_the_last_one_chosen_data()
    {
        QTest::addColumn<QString>("last_login");
        QTest::addColumn<QString>("chosen");
        // An empty last_login means no setting is written. Both the unlisted name and "admin" in
        // another case fall back to Admin, the first name listed.
        QTest::newRow("no settings file") << "" << "Admin";
        QTest::newRow("last login") << "13900000002" << "13900000002";
        QTest::newRow("name no longer listed") << "13911111111" << "Admin";
        QTest::newRow("other letter case") << "admin" << "Admin";
    }

    void login_names_are_listed_with_the_last_one_chosen()
    {
        QFETCH(QString, last_login);
        QFETCH(QString, chosen);
        add_operator(QStringLiteral("Admin"), QStringLiteral("店长"), QStringLiteral("pw"));
        add_operator(QStringLiteral("13900000001"), QStringLiteral("王五"), QStringLiteral("pw"));
        add_operator(QStringLiteral("13900000002"), QStringLiteral("赵六"), QStringLiteral("pw"));
        // Removes the settings file so that only the value written below can be read at start.
        QFile::remove(settings_file_path());
        if (!last_login.isEmpty())
            write_setting(QStringLiteral("配置"), QStringLiteral("最近登录的用户名"), last_login);
        const auto window = open_main_window(true);
        // QTRY_COMPARE retries until the list matches, because the names can arrive after
        // open_main_window returns. They are listed in the order the operators were added.
        QTRY_COMPARE(listed_names(*window), QStringList({"Admin", "13900000001", "13900000002"}));
        QCOMPARE(window->组合框_登录用户名->currentText(), chosen);
    }

    // An older database may hold one login name twice: the later entry is chosen.
    void later_of_two_equal_login_names_is_chosen()
    {
        // Without the unique key, the third add_operator can store 13900000001 a second time.
        QVERIFY(run_sql(Statement("ALTER TABLE bosslist DROP INDEX boss_tel")));
        add_operator(QStringLiteral("13900000001"), QStringLiteral("甲"), QStringLiteral("pw"));
        add_operator(QStringLiteral("13900000005"), QStringLiteral("乙"), QStringLiteral("pw"));
        add_operator(QStringLiteral("13900000001"), QStringLiteral("丙"), QStringLiteral("other"));
        QFile::remove(settings_file_path());
        write_setting(QStringLiteral("配置"), QStringLiteral("最近登录的用户名"), QStringLiteral("13900000001"));
        const auto window = open_main_window(true);
        QTRY_COMPARE(window->组合框_登录用户名->count(), 3);
        // Index 2 is the third entry, the later of the two 13900000001 rows, and not the first
        // match.
        QCOMPARE(window->组合框_登录用户名->currentIndex(), 2);
        // The rows are deleted first, because the unique key could not be added back while the
        // duplicate remains.
        QVERIFY(run_sql(Statement("DELETE FROM bosslist")));
        QVERIFY(run_sql(Statement("ALTER TABLE bosslist ADD UNIQUE KEY boss_tel (boss_tel)")));
    }

    void unreachable_server_leaves_the_list_empty()
    {
        add_operator(QStringLiteral("Admin"), QStringLiteral("店长"), QStringLiteral("pw"));
        const auto window = open_main_window();
        // The server becomes unreachable only after the window has opened; the list is then
        // emptied and filled again by hand.
        use_unreachable_server();
        window->组合框_登录用户名->clear();
        fill_login_names(QPointer<MainWindow>(window.get()));
        // After 50 ms the fill has had time to finish, and the list is still empty.
        QTest::qWait(50);
        QCOMPARE(window->组合框_登录用户名->count(), 0);
    }

    void empty_name_or_password_is_refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("by_enter");
        // No operator is added in this test, so the login-name list is empty in every row.
        QTest::newRow("empty list, button") << "" << "" << false;
        QTest::newRow("no password, button") << "Admin" << "" << false;
        QTest::newRow("no name, button") << "" << "pw" << false;
        QTest::newRow("no password, enter") << "Admin" << "" << true;
        QTest::newRow("no name, enter") << "" << "pw" << true;
    }

    void empty_name_or_password_is_refused()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, by_enter);
        const auto window = open_main_window();
        QTest::qWait(50);
        type_login(*window, name, password);
        BalloonRecorder balloons;
        // Ok is queued as the answer, so the error dialog does not wait for a person.
        dialog_seam::set_next_answer(Answer::Ok);
        if (by_enter)
            press_key(window.get(), QStringLiteral("编辑框_密码"), Qt::Key_Return);
        else
            click(window.get(), QStringLiteral("按钮_登录系统"));
        const QList<AskedDialog> asked = dialog_seam::asked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QStringLiteral("您输入的用户名或密码错误"));
        QCOMPARE(asked[0].title, QStringLiteral("温馨提示"));
        QCOMPARE(asked[0].buttons, MessageButtons::Ok);
        QCOMPARE(asked[0].icon, MessageIcon::Error);
        QVERIFY(balloons.balloons().isEmpty());
        // 编辑框_用户名 receives the name typed into the combo even when the login is refused.
        QCOMPARE(window->编辑框_用户名->text(), name);
        verify_logged_out(*window);
    }

    void failed_login_shows_the_balloon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("by_enter");
        // Passwords and login names both compare with their letter case, so "SECRET" and "ADMIN"
        // fail.
        QTest::newRow("wrong password") << "13900000001" << "wrong" << false;
        QTest::newRow("other letter case") << "13900000001" << "SECRET" << false;
        QTest::newRow("unknown name") << "13900000009" << "secret" << false;
        QTest::newRow("name in other case") << "ADMIN" << "secret" << false;
        QTest::newRow("wrong password, enter") << "13900000001" << "wrong" << true;
    }

    void failed_login_shows_the_balloon()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, by_enter);
        add_operator(QStringLiteral("13900000001"), QStringLiteral("王五"), QStringLiteral("secret"));
        add_operator(QStringLiteral("Admin"), QStringLiteral("店长"), QStringLiteral("secret"));
        const auto window = open_main_window();
        // Waits until both names are listed before typing, so typing cannot race the fill.
        QTRY_COMPARE(window->组合框_登录用户名->count(), 2);
        type_login(*window, name, password);
        BalloonRecorder balloons;
        if (by_enter)
            press_key(window.get(), QStringLiteral("编辑框_密码"), Qt::Key_Return);
        else
            click(window.get(), QStringLiteral("按钮_登录系统"));
        QCOMPARE(balloons.balloons().size(), 1);
        QCOMPARE(balloons.last().text, failure_text);
        QCOMPARE(balloons.last().position, login_balloon_position(*window));
        QCOMPARE(balloons.last().style, 0);
        QCOMPARE(balloons.last().flag, true);
        QVERIFY(dialog_seam::asked().isEmpty());
        // After a failure, focus goes back to the password box, and the password typed stays in
        // it.
        QCOMPARE(QApplication::focusWidget(), window->编辑框_密码);
        QCOMPARE(window->编辑框_密码->text(), password);
        // A failed login leaves no settings file.
        QVERIFY(!QFile::exists(settings_file_path()));
        // balloon_at builds the description expected for this position and text, which is then
        // compared with the balloon reported on screen.
        const QString balloon = balloon_at(login_balloon_position(*window), failure_text);
        QCOMPARE(balloon_on_screen(window.get()), balloon);
        verify_logged_out(*window); // clicks on, the balloon stays
        QCOMPARE(balloon_on_screen(window.get()), balloon);
    }

    // The login-name box keeps what was typed: neither typing nor Enter
    // completes it into a listed name, and Enter adds nothing to the list.
    void typed_login_name_stays_as_typed_data()
    {
        QTest::addColumn<QString>("typed");
        // Each typed text is near a listed name (other case, a prefix) or not listed at all.
        QTest::newRow("other letter case") << "admin";
        QTest::newRow("beginning of a listed name") << "1390";
        QTest::newRow("name not listed") << "13911112222";
    }

    void typed_login_name_stays_as_typed()
    {
        QFETCH(QString, typed);
        add_operator(QStringLiteral("Admin"), QStringLiteral("店长"), QStringLiteral("secret"));
        add_operator(QStringLiteral("13900000001"), QStringLiteral("王五"), QStringLiteral("secret"));
        const auto window = open_main_window();
        QTRY_COMPARE(window->组合框_登录用户名->count(), 2);
        QLineEdit* entry = type_login_name(*window, typed);
        QCOMPARE(entry->text(), typed);
        // Enter in the entry neither completes the name nor adds it to the list, as the next two
        // checks show.
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(window->组合框_登录用户名->currentText(), typed);
        QCOMPARE(listed_names(*window), QStringList({"Admin", "13900000001"}));

        type_into(window.get(), QStringLiteral("编辑框_密码"), QStringLiteral("secret"));
        // The password belongs to both operators, yet the login still fails, because none of the
        // typed texts is an exact listed name.
        click(window.get(), QStringLiteral("按钮_登录系统"));
        QCOMPARE(window->编辑框_用户名->text(), typed);
        verify_logged_out(*window);
    }

    // On a bosslist whose login names compare without regard to case or
    // trailing blanks, and may so be held twice (an older database), a
    // login name matches only exactly.
    void login_name_matches_exactly_on_a_case_insensitive_table_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("operator_name"); // empty: refused
        // Each password belongs to exactly one row, so only the exact name with its own password
        // logs in. A blank or another case is refused.
        QTest::newRow("Admin") << "Admin" << "boss" << "店长";
        QTest::newRow("admin with Admin's password") << "admin" << "boss" << "";
        QTest::newRow("admin") << "admin" << "mine" << "小管";
        QTest::newRow("Admin with admin's password") << "Admin" << "mine" << "";
        QTest::newRow("ADMIN") << "ADMIN" << "boss" << "";
        QTest::newRow("trailing blank") << "Admin " << "boss" << "";
    }

    void login_name_matches_exactly_on_a_case_insensitive_table()
    {
        QFETCH(QString, typed);
        QFETCH(QString, password);
        QFETCH(QString, operator_name);
        // The constructor drops the unique key and switches boss_tel to case-insensitive
        // gbk_chinese_ci, so "Admin" and "admin" can both be stored. The destructor runs at scope
        // end, also after the early return below, and restores gbk_bin and the unique key.
        struct CaseInsensitiveLoginNames {
            CaseInsensitiveLoginNames()
            {
                QVERIFY(run_sql(Statement("ALTER TABLE bosslist DROP INDEX boss_tel, "
                                          "MODIFY boss_tel VARCHAR(64) CHARACTER SET gbk COLLATE gbk_chinese_ci NOT NULL")));
            }
            ~CaseInsensitiveLoginNames()
            {
                run_sql(Statement("DELETE FROM bosslist"));
                run_sql(Statement("ALTER TABLE bosslist MODIFY boss_tel VARCHAR(64) CHARACTER SET gbk COLLATE gbk_bin "
                                  "NOT NULL, ADD UNIQUE KEY boss_tel (boss_tel)"));
            }
        } table;
        add_operator(QStringLiteral("Admin"), QStringLiteral("店长"), QStringLiteral("boss"));
        add_operator(QStringLiteral("admin"), QStringLiteral("小管"), QStringLiteral("mine"));
        // ids is sorted by boss_id. The check at the end expects 店长, added first, to hold the
        // lower id.
        const QStringList ids = query_column(Statement("SELECT boss_id FROM bosslist ORDER BY boss_id"), "boss_id");
        QCOMPARE(ids.size(), 2);

        const auto window = open_main_window();
        QTRY_COMPARE(listed_names(*window), QStringList({"Admin", "admin"}));
        type_login_name(*window, typed);
        type_into(window.get(), QStringLiteral("编辑框_密码"), password);
        click(window.get(), QStringLiteral("按钮_登录系统"));
        if (operator_name.isEmpty()) {
            verify_logged_out(*window);
            return;
        }
        QCOMPARE(login_state.logged_in, 1);
        QCOMPARE(login_state.operator_name, operator_name);
        // The login name is kept exactly as typed, not in the stored row's form.
        QCOMPARE(login_state.operator_login_name, typed);
        QCOMPARE(login_state.operator_id, ids[operator_name == QStringLiteral("店长") ? 0 : 1]);
    }

    void server_unreachable_at_login_fails_with_the_balloon()
    {
        add_operator(QStringLiteral("Admin"), QStringLiteral("店长"), QStringLiteral("secret"));
        const auto window = open_main_window();
        QTRY_COMPARE(window->组合框_登录用户名->count(), 1);
        // The server becomes unreachable after the names are listed, so the failure comes from the
        // login itself.
        use_unreachable_server();
        type_login(*window, QStringLiteral("Admin"), QStringLiteral("secret"));
        BalloonRecorder balloons;
        click(window.get(), QStringLiteral("按钮_登录系统"));
        QCOMPARE(balloons.last().text, failure_text);
        verify_logged_out(*window);
    }

    void successful_login_data()
    {
        QTest::addColumn<bool>("by_enter");
        QTest::newRow("button") << false;
        QTest::newRow("enter") << true;
    }

    void successful_login()
    {
        QFETCH(bool, by_enter);
        add_operator(QStringLiteral("Admin"), QStringLiteral("店长"), QStringLiteral("boss"));
        // The password holds a single quote, a backslash and a non-ASCII character, so it must
        // pass through SQL text and hashing unchanged.
        const QString id = add_operator(QStringLiteral("13900000001"), QStringLiteral("王五"), QStringLiteral("S3cret'\\縗"));
        const auto window = open_main_window();
        QTRY_COMPARE(window->组合框_登录用户名->count(), 2);
        type_login(*window, QStringLiteral("13900000001"), QStringLiteral("S3cret'\\縗"));
        // Nine characters show as nine asterisks.
        QCOMPARE(window->编辑框_密码->displayText(), QStringLiteral("*********"));
        BalloonRecorder balloons;
        if (by_enter)
            press_key(window.get(), QStringLiteral("编辑框_密码"), Qt::Key_Return);
        else
            click(window.get(), QStringLiteral("按钮_登录系统"));

        QCOMPARE(login_state.logged_in, 1);
        QCOMPARE(login_state.operator_id, id);
        QCOMPARE(login_state.operator_name, QStringLiteral("王五"));
        QCOMPARE(login_state.operator_login_name, QStringLiteral("13900000001"));
        // After success, all four login controls are disabled.
        for (QWidget* control : {static_cast<QWidget*>(window->编辑框_用户名), static_cast<QWidget*>(window->编辑框_密码),
                                 static_cast<QWidget*>(window->按钮_登录系统),
                                 static_cast<QWidget*>(window->组合框_登录用户名)})
            QVERIFY(!control->isEnabled());
        QCOMPARE(window->按钮_登录系统->text(), QStringLiteral("登录成功"));
        QCOMPARE(balloons.balloons().size(), 1);
        QCOMPARE(balloons.last().text, QStringLiteral("登录成功"));
        QCOMPARE(balloons.last().position, login_balloon_position(*window));
        QCOMPARE(balloons.last().style, 0);
        QCOMPARE(balloon_on_screen(window.get()), balloon_at(login_balloon_position(*window), QStringLiteral("登录成功")));
        // The login name is saved as the last login, which is the setting that
        // login_names_are_listed_with_the_last_one_chosen reads at start.
        QCOMPARE(read_setting(QStringLiteral("配置"), QStringLiteral("最近登录的用户名")), QStringLiteral("13900000001"));
        QCOMPARE(window->编辑框_用户名->text(), QStringLiteral("13900000001"));
        QCOMPARE(window->编辑框_密码->text(), QStringLiteral("S3cret'\\縗"));
        QCOMPARE(window->选择夹1->current_page(), 3);
    }

    // A row from an older database that holds the password itself is
    // accepted once and then holds a hash instead.
    void plain_password_is_replaced_by_its_hash()
    {
        // Inserted with plain SQL, so boss_key holds the password text itself rather than a hash.
        QVERIFY(run_sql(Statement("INSERT INTO bosslist(boss_tel,boss_name,boss_key) VALUES (")
                            .values({"Admin", "店长", "Plain'pw"})
                            .sql(")")));
        const auto window = open_main_window();
        log_in(*window, QStringLiteral("Admin"), QStringLiteral("Plain'pw"));
        const QString stored = query_value(Statement("SELECT boss_key FROM bosslist"), "boss_key");
        QVERIFY(stored != QStringLiteral("Plain'pw"));
        // The stored value now starts with the argon2id prefix and holds none of the password.
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(!stored.contains(QStringLiteral("Plain")));

        // The hash now serves the next login; the hash itself is no password.
        for (const QString& typed : {stored, QStringLiteral("plain'pw")}) {
            // Each pass opens a new window, so the earlier login does not carry over.
            const auto again = open_main_window();
            QTRY_COMPARE(again->组合框_登录用户名->count(), 1);
            type_login(*again, QStringLiteral("Admin"), typed);
            click(again.get(), QStringLiteral("按钮_登录系统"));
            QCOMPARE(login_state.logged_in, 0);
        }
        // The first password still logs in after it has been replaced by its hash.
        const auto third = open_main_window();
        log_in(*third, QStringLiteral("Admin"), QStringLiteral("Plain'pw"));
    }

    // The keyboard path at start: Enter moves on to the password box.
    void enter_in_the_hidden_login_name_box_moves_to_the_password()
    {
        const auto window = open_main_window();
        // Key events reach the window only once it is active, so the test waits for that before
        // pressing Enter.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window->编辑框_密码);
    }

    // One login error through the real message box, closed as a person would.
    void real_message_box_is_shown()
    {
        const auto window = open_main_window();
        QString shown;
        // The timer is set before the click, because the click returns only after the box closes.
        // It reads the box's title and text, then accepts it.
        QTimer::singleShot(100, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->windowTitle() + u'|' + box->text();
                box->accept();
            }
        });
        // With no name and no password typed, the login is refused with the error box.
        click(window.get(), QStringLiteral("按钮_登录系统"));
        QCOMPARE(shown, QStringLiteral("温馨提示|您输入的用户名或密码错误"));
    }
};

// QTEST_MAIN supplies main and runs each private slot in declaration order, with each _data slot
// feeding its test. The moc include is needed for the Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(LoginTest)
#include "login_test.moc"
