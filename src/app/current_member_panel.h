#pragma once

class MainWindow;

// The current-member panel follows the member list's chosen row: the
// window's timer runs this five times a second.
void install_current_member_panel(MainWindow& window);
void update_current_member_panel(MainWindow& window);
