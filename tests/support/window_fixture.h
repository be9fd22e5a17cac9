#pragma once

#include "main_window.h"

#include <QRect>

#include <memory>

class QTestData;

// Runs once per test program: settings in a folder of the program's own,
// and the application prepared as the program prepares it.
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

// Clicks a row of a list with the mouse, where the row stands on screen (in
// its first column shown), with the keys held that the modifiers name; the
// screen position of the click.
QPoint click_row(ListView* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The texts of one column of a list, top to bottom.
QStringList column_texts(const ListView* list, int column);

// Waits until the totals worker has written every row's balance and the
// twin holds the figures of every visible row.
void wait_for_member_totals(const MainWindow& window);

// The table of a test of a time the program stores: columns "now", the
// counter's clock, and "stamped", the 24-hour text stored for it, with rows
// for 7 March 2024 in the afternoon, in the morning and half past midnight.
void add_stamped_time_rows();

// A data-driven test of controls against the window definition. The _data
// function adds the columns, then one row per control, tagged with the
// control's name; the test function checks the control of the current row.
// `where` is "window", "page0" to "page3", or the name of the control that
// holds it.
void add_control_columns();
QTestData& add_control_row(const char* name, const char* where, const char* kind, const QRect& geometry, bool hidden,
                           const char* caption = "");
// Kind, parent, geometry, own hidden flag and caption (a group box's title);
// enabled, and a check box unticked.
void verify_control_of_row(const MainWindow& window);
