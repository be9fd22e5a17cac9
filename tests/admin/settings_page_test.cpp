/*
 * Checks the settings panel of the main window. This covers the defined layout of its controls and
 * of the item list, the price box's input rule, and the settings button before and after login. It
 * also covers the re-entry of the login password that guards the password and add-operator
 * sub-panels, and the newest-first checkbox written to the settings file. Most tests answer
 * prompts through dialog_seam, and one drives the real input box with a timer instead. Each test
 * opens its own window; cleanup drops it, clears the seam and restores the connection settings.
 */
#include "admin_fixture.h"
#include "dialogs.h"
#include "gui_test.h"
#include "login.h"
#include "settings_file.h"
#include "shared_connection.h"
#include "test_database.h"
#include "text_codec.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QTimer>
#include <QtTest>

// The settings panel: its controls, the page button, the renewed login
// password that guards two of its sub-panels, and the newest-first option.
class SettingsPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;

    MainWindow& w() { return *window_; }

    static QByteArray file_bytes(const QString& path)
    {
        QFile file(path);
        // Empty when the file cannot be opened, so a missing file makes the contains checks below
        // fail.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        dialog_seam::clear();
    }

    void cleanup()
    {
        window_.reset();
        dialog_seam::clear();
        set_connection_settings(test_server_settings());
    }

    void controls_stand_as_defined_data()
    {
        add_control_columns();
        QTest::addColumn<bool>("masked");
        // Each row is tagged with the control name, which the test body reads back through
        // currentDataTag. masked is appended after the shared control columns.
        const auto row = [](const char* name, const char* where, const char* kind, QRect geometry, bool hidden,
                            const char* caption = "", bool masked = false) {
            add_control_row(name, where, kind, geometry, hidden, caption) << masked;
        };
        row("按钮_系统设置_修改消费项目", "外形框_系统设置", "QPushButton", {8, 4, 112, 32}, false, "修改消费项目");
        row("按钮_系统设置_修改密码", "外形框_系统设置", "QPushButton", {124, 4, 80, 32}, false, "修改密码");
        row("按钮_系统设置_新增管理员", "外形框_系统设置", "QPushButton", {208, 4, 80, 32}, false, "新增管理员");

        // Sub-panels start hidden at these defined places; the sub-panel tests show that opening
        // one moves it.
        row("外形框_修改密码", "外形框_系统设置", "ShapeFrame", {488, 40, 208, 280}, true);
        row("透明标签3", "外形框_修改密码", "QLabel", {8, 8, 152, 23}, false, "请输入新密码");
        row("编辑框_输入新密码", "外形框_修改密码", "EditBox", {9, 30, 184, 40}, false, "", true);
        row("透明标签4", "外形框_修改密码", "QLabel", {8, 72, 152, 23}, false, "确认新密码");
        row("编辑框_新密码确认", "外形框_修改密码", "EditBox", {9, 94, 184, 40}, false, "", true);
        row("按钮_修改密码确认", "外形框_修改密码", "QPushButton", {16, 160, 176, 56}, false, "确定修改");

        row("外形框_系统设置_新增管理员", "外形框_系统设置", "ShapeFrame", {208, 40, 208, 374}, true);
        row("透明标签21", "外形框_系统设置_新增管理员", "QLabel", {8, 8, 152, 23}, false, "姓名");
        row("编辑框_新增管理员_姓名", "外形框_系统设置_新增管理员", "EditBox", {9, 30, 184, 40}, false);
        row("透明标签22", "外形框_系统设置_新增管理员", "QLabel", {8, 72, 152, 23}, false, "登录用户名(手机号)");
        row("编辑框_新增管理员_手机号", "外形框_系统设置_新增管理员", "EditBox", {9, 94, 184, 40}, false);
        row("透明标签23", "外形框_系统设置_新增管理员", "QLabel", {8, 136, 152, 23}, false, "管理员密码");
        row("编辑框_新增管理员_密码", "外形框_系统设置_新增管理员", "EditBox", {9, 158, 184, 40}, false, "", true);
        row("透明标签24", "外形框_系统设置_新增管理员", "QLabel", {8, 200, 152, 23}, false, "密码确认");
        row("编辑框_新增管理员_密码确认", "外形框_系统设置_新增管理员", "EditBox", {9, 222, 184, 40}, false, "", true);
        row("按钮_系统设置_新增管理员_确认", "外形框_系统设置_新增管理员", "QPushButton", {16, 288, 176, 56}, false, "确定");

        row("外形框_修改消费项目", "外形框_系统设置", "ShapeFrame", {40, 104, 608, 400}, true);
        row("透明标签5", "外形框_修改消费项目", "QLabel", {8, 8, 152, 23}, false, "消费项目名称");
        row("编辑框_项目名称", "外形框_修改消费项目", "EditBox", {9, 32, 184, 40}, false);
        row("透明标签6", "外形框_修改消费项目", "QLabel", {200, 8, 152, 23}, false, "项目金额");
        row("编辑框_项目金额", "外形框_修改消费项目", "EditBox", {200, 32, 96, 40}, false);
        row("按钮_新增项目", "外形框_修改消费项目", "QPushButton", {304, 32, 72, 40}, false, "新增项目");
        row("按钮_删除项目", "外形框_修改消费项目", "QPushButton", {380, 32, 72, 40}, false, "删除项目");
        row("按钮_项目消费重新载入", "外形框_修改消费项目", "QPushButton", {456, 32, 64, 40}, false, "重新载入");
        // The usage button starts hidden, which is why the usage tests show it before clicking.
        row("按钮_项目消费次数统计", "外形框_修改消费项目", "QPushButton", {541, 32, 56, 40}, true, "项目消费次数统计");
        row("超级列表框_项目设置", "外形框_修改消费项目", "ListView", {8, 80, 592, 312}, false);
    }

    void controls_stand_as_defined()
    {
        QFETCH(bool, masked);
        window_ = open_main_window();
        verify_control_of_row(w());
        // For line edits only, the box must also start empty and mask its echo exactly where the
        // row says.
        if (auto* box = qobject_cast<QLineEdit*>(control(window_.get(), QString::fromUtf8(QTest::currentDataTag())))) {
            QCOMPARE(box->text(), QString());
            QCOMPARE(box->echoMode() != QLineEdit::Normal, masked);
        }
    }

    void item_list_has_six_columns()
    {
        window_ = open_main_window();
        const ListView* list = w().超级列表框_项目设置;
        const QStringList headers{"ID", "项目名称", "项目金额", "近七日次数", "30日计", "总计"};
        // Pixel widths, 540 in all against a list 592 wide.
        const QList<int> widths{60, 170, 80, 110, 70, 50};
        QCOMPARE(list->model()->columnCount(), 6);
        for (int column = 0; column < 6; ++column) {
            QCOMPARE(list->model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
            QCOMPARE(list->columnWidth(column), widths[column]);
        }
        // The list stays empty until the item panel loads it.
        QCOMPARE(list->row_count(), 0);
    }

    // The price box takes whole numbers only, with a minus sign.
    void price_box_takes_whole_numbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "128" << "128";
        QTest::newRow("negative") << "-5" << "-5";
        QTest::newRow("letters") << "abc" << "";
        // Only disallowed characters are dropped, not the whole text: 12.5 keeps 125, and a minus
        // is kept only in front, so 1-2 keeps 12.
        QTest::newRow("decimal point") << "12.5" << "125";
        QTest::newRow("minus inside") << "1-2" << "12";
    }

    void price_box_takes_whole_numbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        window_ = open_main_window();
        // Both frames are shown so the box is visible to take typed keys.
        w().外形框_系统设置->show();
        w().外形框_修改消费项目->show();
        type_into(window_.get(), QStringLiteral("编辑框_项目金额"), typed);
        QCOMPARE(w().编辑框_项目金额->text(), kept);
    }

    void settings_button_does_nothing_before_login()
    {
        window_ = open_main_window();
        click(window_.get(), QStringLiteral("按钮_系统设置"));
        // Before login the click leaves the panel hidden and the tab on page 3, and asks nothing.
        QVERIFY(w().外形框_系统设置->isHidden());
        QCOMPARE(w().选择夹1->current_page(), 3);
        QVERIFY(dialog_seam::asked().isEmpty());
    }

    void settings_button_shows_the_panel_with_its_sub_panels_closed()
    {
        window_ = open_settings_panel();
        QVERIFY(!w().外形框_系统设置->isHidden());
        QCOMPARE(shown_sub_panels(w()), QStringList());

        click(window_.get(), QStringLiteral("按钮_系统设置_修改消费项目"));
        // Leaves for page 1 with the item panel open. The settings button must then return to page
        // 3 with every sub-panel closed and no prompt.
        click(window_.get(), QStringLiteral("按钮_会员充值"));
        QCOMPARE(w().选择夹1->current_page(), 1);
        click(window_.get(), QStringLiteral("按钮_系统设置"));
        QCOMPARE(w().选择夹1->current_page(), 3);
        QVERIFY(!w().外形框_系统设置->isHidden());
        QCOMPARE(shown_sub_panels(w()), QStringList());
        QVERIFY(dialog_seam::asked().isEmpty());
    }

    void sub_panel_opens_once_the_password_is_given_again_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("focus");
        // The panel opens under its own button at the button's x, 124 or 208, and y 41, not at its
        // defined place.
        QTest::newRow("password") << "按钮_系统设置_修改密码" << "外形框_修改密码" << "修改密码需要二次确认原密码，请输入"
                                  << "原密码二次确认" << QPoint(124, 41) << "编辑框_输入新密码";
        QTest::newRow("operator") << "按钮_系统设置_新增管理员" << "外形框_系统设置_新增管理员"
                                  << "新增管理员需要二次确认密码，请输入" << "密码二次确认" << QPoint(208, 41)
                                  << "编辑框_新增管理员_姓名";
    }

    void sub_panel_opens_once_the_password_is_given_again()
    {
        QFETCH(QString, button);
        QFETCH(QString, panel);
        QFETCH(QString, prompt);
        QFETCH(QString, title);
        QFETCH(QPoint, position);
        QFETCH(QString, focus);
        window_ = open_settings_panel();
        // The item panel is opened first; opening a guarded panel must close it.
        click(window_.get(), QStringLiteral("按钮_系统设置_修改消费项目"));
        // Texts set before opening must still be there afterwards.
        w().编辑框_输入新密码->setText(QStringLiteral("kept"));
        w().编辑框_新增管理员_手机号->setText(QStringLiteral("139"));

        dialog_seam::set_next_input(operator_password);
        click(window_.get(), button);
        QCOMPARE(dialog_seam::asked().size(), 1);
        // The one dialog is the re-entry prompt, with its own text and title for each panel.
        verify_password_asked(0, prompt, title);
        QCOMPARE(shown_sub_panels(w()), QStringList{panel});
        QCOMPARE(control(window_.get(), panel)->pos(), position);
        // The focus moves to the first box of the opened panel.
        QCOMPARE(QApplication::focusWidget(), control(window_.get(), focus));
        // Opening clears nothing.
        QCOMPARE(w().编辑框_输入新密码->text(), QStringLiteral("kept"));
        QCOMPARE(w().编辑框_新增管理员_手机号->text(), QStringLiteral("139"));
    }

    void sub_panel_stays_shut_without_the_password_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::optional<QString>>("typed");
        for (const char* button : {"按钮_系统设置_修改密码", "按钮_系统设置_新增管理员"}) {
            const QString name = QString::fromUtf8(button);
            // Cancel, a wrong password, the right one in other letter case, and an empty entry all
            // keep the panel shut. An empty optional stands for cancel.
            QTest::addRow("%s, cancelled", button) << name << std::optional<QString>();
            QTest::addRow("%s, mistyped", button) << name << std::optional<QString>("wrong");
            QTest::addRow("%s, other letter case", button) << name << std::optional<QString>("SECRET");
            QTest::addRow("%s, empty", button) << name << std::optional<QString>("");
        }
    }

    void sub_panel_stays_shut_without_the_password()
    {
        QFETCH(QString, button);
        QFETCH(std::optional<QString>, typed);
        window_ = open_settings_panel();
        // Each refusal is tried with another sub-panel already open, and must close that one too.
        for (const char* opener : {"按钮_系统设置_修改消费项目", "按钮_系统设置_修改密码"}) {
            dialog_seam::set_next_input(operator_password);
            click(window_.get(), QString::fromUtf8(opener));
            QCOMPARE(shown_sub_panels(w()).size(), 1);
            dialog_seam::clear();

            dialog_seam::set_next_input(typed);
            // Only a typed entry leads to a refusal box that needs answering.
            if (typed)
                dialog_seam::set_next_answer(Answer::Ok);
            click(window_.get(), button);
            QCOMPARE(shown_sub_panels(w()), QStringList());
            // Cancelling asks only the prompt. A typed but wrong entry adds the refusal box as the
            // second dialog.
            QCOMPARE(dialog_seam::asked().size(), typed ? 2 : 1);
            if (typed)
                verify_message_box(1, QStringLiteral("密码验证错误，不能修改"), QStringLiteral("温馨提示"));
            dialog_seam::clear();
        }
    }

    // The price list asks for no password and leaves the focus with the
    // button that was clicked.
    void item_panel_opens_without_the_password()
    {
        window_ = open_settings_panel();
        dialog_seam::set_next_input(operator_password);
        // The add-operator panel is opened first, so the item panel must replace it.
        click(window_.get(), QStringLiteral("按钮_系统设置_新增管理员"));
        dialog_seam::clear();
        click(window_.get(), QStringLiteral("按钮_系统设置_修改消费项目"));
        QVERIFY(dialog_seam::asked().isEmpty());
        QCOMPARE(shown_sub_panels(w()), QStringList{"外形框_修改消费项目"});
        // It opens under its own button at x 8, y 41.
        QCOMPARE(w().外形框_修改消费项目->pos(), QPoint(8, 41));
        QCOMPARE(QApplication::focusWidget(), w().按钮_系统设置_修改消费项目);
    }

    // Once through the real input box, typed into as the operator would.
    void real_input_box_asks_with_masked_entry()
    {
        window_ = open_settings_panel();
        QString asked;
        // Fires while the click's modal input box runs its own event loop. It records title, label
        // and whether the entry is masked, then types the password and presses Enter. With no
        // modal box it leaves asked empty and the compare fails.
        QTimer::singleShot(100, [&asked] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            auto* entry = box->findChild<QLineEdit*>();
            asked = box->windowTitle() + u'|' + box->labelText() + u'|'
                + QString::number(entry->echoMode() == QLineEdit::Password);
            QTest::keyClicks(entry, operator_password);
            QTest::keyClick(entry, Qt::Key_Return);
        });
        click(window_.get(), QStringLiteral("按钮_系统设置_修改密码"));
        // The trailing 1 means the entry shows as a password.
        QCOMPARE(asked, QStringLiteral("原密码二次确认|修改密码需要二次确认原密码，请输入|1"));
        QCOMPARE(shown_sub_panels(w()), QStringList{"外形框_修改密码"});
    }

    void enter_in_the_new_password_moves_to_its_confirmation()
    {
        window_ = open_settings_panel();
        dialog_seam::set_next_input(operator_password);
        click(window_.get(), QStringLiteral("按钮_系统设置_修改密码"));
        QTest::keyClicks(w().编辑框_输入新密码, QStringLiteral("ab"));
        QCOMPARE(QApplication::focusWidget(), w().编辑框_输入新密码);
        // Enter in the new-password box only moves the focus. The text stays and no dialog beyond
        // the re-entry prompt appears.
        QTest::keyClick(w().编辑框_输入新密码, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w().编辑框_新密码确认);
        QCOMPARE(w().编辑框_输入新密码->text(), QStringLiteral("ab"));
        QVERIFY(dialog_seam::asked().size() == 1);
    }

    void newest_first_option_is_saved_at_once()
    {
        window_ = open_settings_panel();
        // The file is checked as GBK bytes with CRLF line ends.
        const QByteArray section = to_gbk(QStringLiteral("[列表显示配置]\r\n"));
        // Three clicks toggle the box on, off and on. After each click the file already holds the
        // matching value, and read_setting agrees.
        for (const QString& value : {QStringLiteral("真"), QStringLiteral("假"), QStringLiteral("真")}) {
            click(window_.get(), QStringLiteral("选择框_新纪录在最前"));
            QCOMPARE(w().选择框_新纪录在最前->isChecked(), value == u"真");
            const QByteArray raw = file_bytes(settings_file_path());
            QVERIFY(raw.contains(section));
            QVERIFY(raw.contains(to_gbk(QStringLiteral("新纪录在最前=%1\r\n").arg(value))));
            QCOMPARE(read_setting(QStringLiteral("列表显示配置"), QStringLiteral("新纪录在最前")), value);
        }
        // The next start reads it back.
        window_.reset();
        window_ = open_main_window(true);
        QVERIFY(w().选择框_新纪录在最前->isChecked());
    }
};

QTEST_MAIN(SettingsPageTest)
#include "settings_page_test.moc"
