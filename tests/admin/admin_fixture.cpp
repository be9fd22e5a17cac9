/*
 * Helpers shared by the settings tests. open_settings_panel logs in and clicks the settings page
 * button. shown_sub_panels reports which of the three sub-panels are visible. The two verify
 * helpers check one dialog in dialog_seam's record by its position. A failed check ends only the
 * helper; QtTest still records the failure in the calling test.
 */
#include "admin_fixture.h"

#include "gui_test.h"
#include "window_fixture.h"

#include <QtTest>

const QString operator_login_name = QStringLiteral("13900000001");
const QString operator_password = QStringLiteral("secret");

std::unique_ptr<MainWindow> open_settings_panel()
{
    auto window = open_logged_in_window();
    click(window.get(), QStringLiteral("按钮_系统设置"));
    // QVERIFY returns without a value, so it cannot be used in a function that returns the window;
    // a panel that stays hidden stops the whole run through qFatal.
    if (window->外形框_系统设置->isHidden())
        qFatal("the settings panel did not open");
    return window;
}

QStringList shown_sub_panels(const MainWindow& window)
{
    QStringList shown;
    for (const QWidget* panel : {window.外形框_修改密码, window.外形框_系统设置_新增管理员, window.外形框_修改消费项目}) {
        if (!panel->isHidden())
            shown.append(panel->objectName());
    }
    return shown;
}

void verify_message_box(qsizetype index, const QString& text, const QString& title, MessageIcon icon)
{
    const QList<AskedDialog> asked = dialog_seam::asked();
    // The size check comes first, so a box that was never asked fails the test instead of indexing
    // past the end of the record.
    QVERIFY(index < asked.size());
    QCOMPARE(asked[index].text, text);
    QCOMPARE(asked[index].title, title);
    QCOMPARE(asked[index].buttons, MessageButtons::Ok);
    QCOMPARE(asked[index].icon, icon);
    QVERIFY(!asked[index].masked_input);
}

void verify_password_asked(qsizetype index, const QString& prompt, const QString& title)
{
    const QList<AskedDialog> asked = dialog_seam::asked();
    QVERIFY(index < asked.size());
    QCOMPARE(asked[index].text, prompt);
    QCOMPARE(asked[index].title, title);
    QVERIFY(asked[index].masked_input);
}
