#pragma once

class MainWindow;

// The four page buttons: inert before the login; afterwards each shows its
// page, then does that page's work.
void install_page_gate(MainWindow& window);
