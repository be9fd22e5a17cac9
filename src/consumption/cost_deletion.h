#pragma once

class MainWindow;

// The Admin's Delete key on the consumption list: the chosen checkout is
// marked deleted with an operator note. For any other operator, or any
// other key, nothing happens.
void delete_selected_cost_record(MainWindow& window, int key_code);
