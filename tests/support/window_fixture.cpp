/*
 * Helpers that open the program's main window against the test server and drive it as a user
 * would. prepare_window_tests runs once first. open_main_window resets the login state and
 * connection settings before creating the window, and open_logged_in_window and open_member_page
 * build on it step by step: adding an operator, logging in, then waiting for the member totals.
 * The remaining helpers click list rows, read list columns and fill and check the rows of
 * data-driven tests on stored times and on controls.
 */
#include "window_fixture.h"

#include "gui_test.h"
#include "integer_value.h"
#include "login.h"
#include "passwords.h"
#include "program.h"
#include "settings_file.h"
#include "shared_connection.h"
#include "test_database.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

void prepare_window_tests()
{
    // Each test program keeps its settings in a folder of its own, so that
    // suites running at once never share one: CTest names it, and a program
    // started by hand gets a temporary one.
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) {
        // Static so the folder lasts until the program ends; a QTemporaryDir removes its folder
        // when destroyed, which would leave the variable naming a missing path.
        static QTemporaryDir settings_folder;
        qputenv("XDG_CONFIG_HOME", settings_folder.path().toLocal8Bit());
    }
    QApplication::setApplicationName(QStringLiteral("karvelin"));
    prepare_application();
}

std::unique_ptr<MainWindow> open_main_window(bool keep_settings_file)
{
    // With keep_settings_file true, the file an earlier window wrote is used again.
    if (!keep_settings_file)
        QFile::remove(settings_file_path());
    // Reset before the window is created, so an earlier test leaves neither a login nor a
    // connection behind.
    login_state = LoginState{};
    set_connection_settings(test_server_settings());
    reset_shared_connection();
    auto window = create_main_window();
    prepare_main_window(*window);
    window->show();
    return window;
}

QString add_operator(const QString& login_name, const QString& name, const QString& password)
{
    // boss_tel holds the login name; only the hash_password result of the password is stored.
    if (!run_sql(Statement("INSERT INTO bosslist(boss_tel,boss_name,boss_key) VALUES (")
                     .values({login_name, name, hash_password(password)})
                     .sql(")")))
        qFatal("could not add an operator");
    // Read back by login name, so with two operators sharing a name the first row's id is
    // returned.
    return query_value(Statement("SELECT boss_id FROM bosslist WHERE boss_tel = ").value(login_name), "boss_id");
}

void log_in(MainWindow& window, const QString& login_name, const QString& password)
{
    // The login-name list may still be filling; on a timeout QTRY_VERIFY fails the test and
    // returns from log_in only.
    QTRY_VERIFY(window.组合框_登录用户名->findText(login_name) >= 0);
    window.组合框_登录用户名->setCurrentText(login_name);
    type_into(&window, QStringLiteral("编辑框_密码"), password);
    click(&window, QStringLiteral("按钮_登录系统"));
    // A login that did not take once the controls were used ends the whole program.
    if (!login_state.logged_in)
        qFatal("the test login failed");
}

std::unique_ptr<MainWindow> open_logged_in_window()
{
    // The operator goes in before the window opens, so the login names the window lists include
    // it.
    add_operator(QStringLiteral("13900000001"), QStringLiteral("王五"), QStringLiteral("secret"));
    auto window = open_main_window();
    log_in(*window, QStringLiteral("13900000001"), QStringLiteral("secret"));
    return window;
}

std::unique_ptr<MainWindow> open_member_page()
{
    auto window = open_logged_in_window();
    click(window.get(), QStringLiteral("按钮_会员管理"));
    wait_for_member_totals(*window);
    return window;
}

QPoint click_row(ListView* list, int row, Qt::KeyboardModifiers modifiers)
{
    // Skips hidden leading columns but stops at the last column even if it is hidden, so the index
    // is always valid: with columns 0 and 1 hidden, column 2 is used.
    int column = 0; // the first column shown
    while (column + 1 < list->column_count() && list->isColumnHidden(column))
        ++column;
    const QRect rect = list->visualRect(list->model()->index(row, column));
    // A row scrolled out of view cannot be clicked where it stands, so the program stops.
    if (!list->viewport()->rect().contains(rect.center()))
        qFatal("row %d of %s is not on screen", row, qPrintable(list->objectName()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    return list->viewport()->mapToGlobal(rect.center());
}

QStringList column_texts(const ListView* list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->row_count(); ++row)
        texts.append(list->cell(row, column));
    return texts;
}

void wait_for_member_totals(const MainWindow& window)
{
    const ListView* members = window.超级列表框_会员管理_会员列表;
    const ListView* twin = window.超级列表框_会员管理_会员列表备用;
    // A row is done once column 8 is filled and the twin's row with the same column 0 text, if
    // there is one, shows the same value; rows absent from the twin pass.
    const auto done = [&] {
        for (int row = 0; row < members->row_count(); ++row) {
            if (integer_value(members->cell(row, 0)) == 0)
                continue; // the worker passes such rows over
            if (members->cell(row, 8).isEmpty())
                return false;
            const int twin_row = twin->first_row_with(0, members->cell(row, 0));
            if (twin_row >= 0 && twin->cell(twin_row, 8) != members->cell(row, 8))
                return false;
        }
        return true;
    };
    // On a timeout the test fails and only this helper returns, so open_member_page still hands
    // back the window.
    QTRY_VERIFY_WITH_TIMEOUT(done(), 20000);
}

void add_stamped_time_rows()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("stamped");
    const QDate day(2024, 3, 7);
    // The rows cover a two-digit hour, a zero-padded one and hour 0, which must read 00.
    QTest::newRow("afternoon") << QDateTime(day, QTime(14, 5, 9)) << "2024-03-07 14:05:09";
    QTest::newRow("morning") << QDateTime(day, QTime(9, 5, 0)) << "2024-03-07 09:05:00";
    QTest::newRow("half past midnight") << QDateTime(day, QTime(0, 30, 5)) << "2024-03-07 00:30:05";
}

void add_control_columns()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("caption");
}

QTestData& add_control_row(const char* name, const char* where, const char* kind, const QRect& geometry, bool hidden,
                           const char* caption)
{
    // The returned QTestData lets a caller stream more values after these five.
    return QTest::newRow(name) << QString::fromUtf8(where) << QString::fromUtf8(kind) << geometry << hidden
                               << QString::fromUtf8(caption);
}

void verify_control_of_row(const MainWindow& window)
{
    QFETCH(QString, where);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(bool, hidden);
    QFETCH(QString, caption);
    // "page" plus a number picks that page of 选择夹1, as page2 gives page(2); any other text names a
    // control.
    const QWidget* container = where == u"window" ? &window
        : where.startsWith(u"page")               ? window.选择夹1->page(where.mid(4).toInt())
                                                  : control(&window, where);
    // The control under test is found by the row's data tag, the name given to add_control_row.
    const QWidget* widget = control(&window, QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(widget->inherits(kind.toLatin1()));
    // A failing QCOMPARE returns from this function, skipping the checks after it.
    QCOMPARE(widget->parentWidget(), container);
    QCOMPARE(widget->geometry(), geometry);
    // isHidden reads the widget's own flag, so a control on a page not shown can still compare as
    // not hidden.
    QCOMPARE(widget->isHidden(), hidden);
    QVERIFY(widget->isEnabled());
    // A QCheckBox is also a QAbstractButton, so its caption is checked by the button branch and
    // its tick by the last one.
    if (auto* label = qobject_cast<const QLabel*>(widget))
        QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        QCOMPARE(button->text(), caption);
    if (auto* box = qobject_cast<const QGroupBox*>(widget))
        QCOMPARE(box->title(), caption);
    if (auto* check = qobject_cast<const QCheckBox*>(widget))
        QVERIFY(!check->isChecked());
}
