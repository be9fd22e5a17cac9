/*
 * Gives each of the four page buttons a click handler. Before login it does nothing; after it, it
 * switches 选择夹1 to that page and runs the page's installed work.
 */
#include "page_gate.h"

#include "login.h"
#include "main_window.h"

void install_page_gate(MainWindow& window)
{
    const auto buttons = window.page_buttons();
    for (int page = 0; page < static_cast<int>(buttons.size()); ++page) {
        QObject::connect(buttons[page], &QAbstractButton::clicked, &window, [&window, page] {
            if (!login_state.logged_in)
                return;
            window.选择夹1->set_current_page(page);
            // A page with no work installed only switches.
            if (window.page_work[page])
                window.page_work[page]();
        });
    }
}
