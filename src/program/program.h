#pragma once

#include <memory>

class MainWindow;

// The program's composition: the main window with the handlers of every
// subsystem installed, the window's own (login, page gate, current-member
// panel) and those of the pages built on it.
std::unique_ptr<MainWindow> create_main_window();

// What happens once the window has been created: its height, the login
// page, the newest-first option, the login-name worker.
void prepare_main_window(MainWindow& window);

// Makes the running application speak as the program does: Qt's own texts
// (the standard buttons of message and input boxes) in Chinese, and masked
// entry shown as asterisks. Before any window is created.
void prepare_application();

// The program: a runtime folder where the session gives none, connection
// settings, the window, the message loop; ends the process with exit code 0.
[[noreturn]] void run_program(int argc, char* argv[]);
