/*
 * Wires up the settings page and the opening of its three sub-panels. install_settings_page stores
 * the page's work under index 3 and connects each button, and the Enter key in the two
 * new-password boxes, to handlers here and in the item and operator files. Every sub-panel opens
 * through open_settings_sub_panel, which hides all three, handles pending events, optionally asks
 * for the login password again, then places the panel under its button. confirm_login_password is
 * the gate used both here and before item changes.
 */
#include "settings_page.h"

#include "dialogs.h"
#include "item_list.h"
#include "item_usage.h"
#include "main_window.h"
#include "operator_accounts.h"
#include "settings_file.h"

#include <QCoreApplication>

namespace {

void hide_settings_sub_panels(MainWindow& window)
{
    // Called both when the page opens and before any sub-panel opens, so a sub-panel opened
    // earlier does not stay shown beside the new one.
    for (QWidget* panel : {window.外形框_修改密码, window.外形框_系统设置_新增管理员, window.外形框_修改消费项目})
        panel->hide();
}

} // namespace

void install_settings_page(MainWindow& window)
{
    // Each connection below uses the window as its context, so Qt drops it when the window is
    // destroyed and the captured reference is not used after that.
    window.page_work[3] = [&window] { open_settings_page(window); };
    // Every handler takes only the window, so each can be passed as a plain function pointer.
    const auto on_click = [&window](QAbstractButton* button, void (*handler)(MainWindow&)) {
        QObject::connect(button, &QAbstractButton::clicked, &window, [&window, handler] { handler(window); });
    };
    on_click(window.按钮_系统设置_修改密码, open_password_panel);
    on_click(window.按钮_系统设置_新增管理员, open_operator_panel);
    on_click(window.按钮_系统设置_修改消费项目, open_item_panel);
    on_click(window.按钮_修改密码确认, change_password);
    on_click(window.按钮_系统设置_新增管理员_确认, add_operator);
    // Runs on click, so the saved value is the check state after the toggle.
    on_click(window.选择框_新纪录在最前, save_newest_first_option);
    on_click(window.按钮_项目消费重新载入, reload_item_list);
    on_click(window.按钮_新增项目, add_item);
    on_click(window.按钮_删除项目, delete_selected_item);
    on_click(window.按钮_项目消费次数统计, show_item_usage);
    // Enter in the new-password box moves focus to the confirmation box; Enter there submits the
    // change.
    QObject::connect(window.编辑框_输入新密码, &EditBox::key_pressed, &window,
                     [&window](int key) { focus_password_confirmation_by_enter_key(window, key); });
    QObject::connect(window.编辑框_新密码确认, &EditBox::key_pressed, &window,
                     [&window](int key) { change_password_by_enter_key(window, key); });
}

void open_settings_page(MainWindow& window)
{
    window.外形框_系统设置->show();
    hide_settings_sub_panels(window);
}

bool confirm_login_password(const MainWindow& window, const QString& prompt, const QString& title)
{
    const std::optional<QString> typed = ask_masked_text(prompt, title);
    // An empty optional means the dialog was cancelled, which returns false without a message.
    if (!typed)
        return false;
    // An exact QString comparison with the password box of the login, so letter case counts.
    if (*typed == window.编辑框_密码->text())
        return true;
    show_message_box(QStringLiteral("密码验证错误，不能修改"), QStringLiteral("温馨提示"));
    return false;
}

bool open_settings_sub_panel(MainWindow& window, QWidget* panel, const QWidget* anchor,
                             const std::optional<PasswordPrompt>& prompt)
{
    hide_settings_sub_panels(window);
    // Pending events are handled before the password prompt comes up.
    QCoreApplication::processEvents();
    // Without a prompt this step cannot fail; this is the only path that returns false, and it
    // leaves all three sub-panels hidden.
    if (prompt && !confirm_login_password(window, prompt->prompt, prompt->title))
        return false;
    place_panel_below(panel, anchor);
    return true;
}

void open_password_panel(MainWindow& window)
{
    // Focus moves to the first box only when the panel actually opened.
    if (open_settings_sub_panel(window, window.外形框_修改密码, window.按钮_系统设置_修改密码,
                                PasswordPrompt{QStringLiteral("修改密码需要二次确认原密码，请输入"),
                                               QStringLiteral("原密码二次确认")}))
        window.编辑框_输入新密码->setFocus();
}

void open_operator_panel(MainWindow& window)
{
    if (open_settings_sub_panel(window, window.外形框_系统设置_新增管理员, window.按钮_系统设置_新增管理员,
                                PasswordPrompt{QStringLiteral("新增管理员需要二次确认密码，请输入"),
                                               QStringLiteral("密码二次确认")}))
        window.编辑框_新增管理员_姓名->setFocus();
}

void focus_password_confirmation_by_enter_key(MainWindow& window, int key)
{
    // Any other key is ignored.
    if (key == key_enter)
        window.编辑框_新密码确认->setFocus();
}

void change_password_by_enter_key(MainWindow& window, int key)
{
    if (key == key_enter)
        change_password(window);
}

void save_newest_first_option(MainWindow& window)
{
    // Stored as text under section 列表显示配置, key 新纪录在最前: a checked box writes "真" and an unchecked
    // one writes "假".
    write_setting(QStringLiteral("列表显示配置"), QStringLiteral("新纪录在最前"),
                  window.选择框_新纪录在最前->isChecked() ? QStringLiteral("真") : QStringLiteral("假"));
}
