#pragma once

#include <QPointer>
#include <QString>

class MainWindow;

// Who is logged in. Set by the one successful login of the run and kept
// until the program ends: there is no log-out.
struct LoginState {
    int logged_in = 0;
    QString operator_id;         // boss_id
    QString operator_name;       // boss_name
    QString operator_login_name; // boss_tel
};

extern LoginState login_state;

// Connects the login controls and the rule that keeps the pages shut before
// the login.
void install_login(MainWindow& window);

void login(MainWindow& window);
bool verify_login(MainWindow& window);
void enforce_login_page(MainWindow& window);

// The start-up worker: lists the login names and hands them to the window.
void run_login_names_worker(QPointer<MainWindow> window);
void fill_login_names(QPointer<MainWindow> window);
