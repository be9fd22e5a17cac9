#pragma once

#include <QString>

class MainWindow;

// The floating panel 外形框_新增会员: a new member (its name box enabled) or
// a top-up of the chosen member (its name box disabled).
void install_member_panel(MainWindow& window);

void open_new_member_panel(MainWindow& window);
void open_top_up_panel(MainWindow& window);
void fill_next_card_number(MainWindow& window);
QString next_card_number();
void update_top_up_hint(MainWindow& window);
void update_top_up_hint_for_amount(MainWindow& window);
void update_top_up_hint_for_bonus(MainWindow& window);
void confirm_member_panel(MainWindow& window);
void close_member_panel(MainWindow& window);
