#pragma once

#include "dialogs.h"
#include "main_window.h"

#include <memory>

// The operator of the settings tests, logged in with this password.
extern const QString operator_login_name;
extern const QString operator_password;

// Logged in, with the settings panel brought up by its page button.
std::unique_ptr<MainWindow> open_settings_panel();

// The three settings sub-panels that are not hidden, by name.
QStringList shown_sub_panels(const MainWindow& window);

// The box answered through the seam at this position (counted from 0): a
// message box with its text and title, an OK button only, and the icon.
void verify_message_box(qsizetype index, const QString& text, const QString& title,
                        MessageIcon icon = MessageIcon::None);
// The masked input box answered at this position, with its prompt and title.
void verify_password_asked(qsizetype index, const QString& prompt, const QString& title);
