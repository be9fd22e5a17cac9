#pragma once

#include "main_window.h"

#include <memory>

// Runs once per test program: settings in a folder of the program's own.
void prepare_window_tests();

// A main window as the program opens it, against the test server: the
// settings file removed, nobody logged in, the window created, prepared
// and shown. The login-name worker may still be running on return.
std::unique_ptr<MainWindow> open_main_window(bool keep_settings_file = false);

// Adds an operator with a hashed password; the boss_id.
QString add_operator(const QString& login_name, const QString& name, const QString& password);

// Logs in through the login controls once the login names are listed.
void log_in(MainWindow& window, const QString& login_name, const QString& password);

// A window with an operator logged in.
std::unique_ptr<MainWindow> open_logged_in_window();

// Logged in, on the member page with the lists loaded and their totals in.
std::unique_ptr<MainWindow> open_member_page();

// Clicks a row of a list with the mouse, where the row stands on screen.
void click_row(ListView* list, int row);

// The texts of one column of a list, top to bottom.
QStringList column_texts(const ListView* list, int column);

// Waits until the totals worker has written every row's balance and the
// twin holds the figures of every visible row.
void wait_for_member_totals(const MainWindow& window);
