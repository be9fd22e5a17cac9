#pragma once

#include <QString>

#include <optional>

class MainWindow;
class QWidget;

// The settings page: 按钮_系统设置 brings up the settings panel, whose three
// buttons each open one sub-panel below themselves; the password and
// operator sub-panels first ask for the login password again.
void install_settings_page(MainWindow& window);

// The page's work once the page-button gate has let the click through and
// shown page 3: the panel shown, its sub-panels closed.
void open_settings_page(MainWindow& window);

// True when the operator types the password of the login again; Cancel
// gives false silently, anything else false with a message box.
bool confirm_login_password(const MainWindow& window, const QString& prompt, const QString& title);

// What confirm_login_password asks before a sub-panel opens.
struct PasswordPrompt {
    QString prompt;
    QString title;
};

// The opening shape all three sub-panels share: every sub-panel hidden,
// pending events handled, the password asked again when a prompt is given,
// then the panel shown below its button. False when the password was not
// given, and then all three stay hidden.
bool open_settings_sub_panel(MainWindow& window, QWidget* panel, const QWidget* anchor,
                             const std::optional<PasswordPrompt>& prompt);

void open_password_panel(MainWindow& window);
void open_operator_panel(MainWindow& window);
void focus_password_confirmation_by_enter_key(MainWindow& window, int key);
void change_password_by_enter_key(MainWindow& window, int key);
void save_newest_first_option(MainWindow& window);
