#pragma once

class MainWindow;

// The current-member panel follows the member list's chosen row, its
// balance blank while the list does not know it: the window's timer runs
// this five times a second.
void install_current_member_panel(MainWindow& window);
void update_current_member_panel(MainWindow& window);
