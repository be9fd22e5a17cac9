/*
 * Tests the dialog that asks for database connection settings. ask_connection_settings blocks in
 * the dialog's modal loop, so each test first calls answer_dialog, whose timer fills the dialog
 * from inside that loop, presses its test-connection button, keeps the result label's text, and
 * then accepts or rejects the dialog. The tests check that accepting copies the entered values
 * into the settings and that cancelling leaves them as they were, even after a failed connection
 * test.
 */
#include "connection_dialog.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

// The dialog that asks for the database connection when none is configured.
class ConnectionDialogTest : public QObject {
    Q_OBJECT

    // Fills the dialog once it shows, tests the connection, then closes it.
    static void answer_dialog(const ConnectionSettings& settings, bool accept, QString* test_result)
    {
        // The lambda runs only once the event loop turns, which is inside the modal loop of
        // ask_connection_settings, so the dialog is already the active modal widget by then.
        QTimer::singleShot(50, [=] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QLineEdit*>("服务器")->setText(settings.host);
            dialog->findChild<QSpinBox*>("端口")->setValue(settings.port);
            dialog->findChild<QLineEdit*>("用户")->setText(settings.user);
            dialog->findChild<QLineEdit*>("密码")->setText(settings.password);
            dialog->findChild<QLineEdit*>("数据库")->setText(settings.schema);
            // The password is typed as text but must show masked, one asterisk per character: a
            // password of 8 characters shows 8 asterisks.
            QVERIFY(dialog->findChild<QLineEdit*>("密码")->echoMode() == QLineEdit::Password);
            QCOMPARE(dialog->findChild<QLineEdit*>("密码")->displayText(), QString(settings.password.size(), u'*'));
            const auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
            QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
            // The result label is read straight after the click, so the test expects the
            // connection check to finish within the click.
            dialog->findChild<QPushButton*>("测试连接")->click();
            *test_result = dialog->findChild<QLabel*>("结果")->text();
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
    }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void entered_settings_are_taken_on_ok()
    {
        ConnectionSettings settings;
        // A settings object built with no arguments is expected to carry this preset port and user
        // before the dialog runs.
        QCOMPARE(settings.port, quint16(17002));
        QCOMPARE(settings.user, QStringLiteral("karvelin"));
        QString result;
        // This must come before ask_connection_settings, because that call does not return until
        // the dialog closes.
        answer_dialog(test_server_settings(), true, &result);
        QVERIFY(ask_connection_settings(settings));
        QCOMPARE(result, QStringLiteral("连接成功"));
        QCOMPARE(settings.host, test_server_settings().host);
        QCOMPARE(settings.port, test_server_settings().port);
        QCOMPARE(settings.password, test_server_settings().password);
        QCOMPARE(settings.schema, test_server_settings().schema);
    }

    void cancel_changes_nothing()
    {
        // Only the password is wrong, so the connection test reports failure while every other
        // field is valid.
        ConnectionSettings wrong = test_server_settings();
        wrong.password = QStringLiteral("wrong");
        ConnectionSettings settings;
        QString result;
        answer_dialog(wrong, false, &result);
        QVERIFY(!ask_connection_settings(settings));
        QCOMPARE(result, QStringLiteral("连接失败"));
        // Cancel leaves host and password empty, as they were before the dialog.
        QCOMPARE(settings.host, QString());
        QCOMPARE(settings.password, QString());
    }
};

QTEST_MAIN(ConnectionDialogTest)
#include "connection_dialog_test.moc"
