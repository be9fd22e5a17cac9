// The program as it runs, with one addition: its window is closed shortly
// after it opens, as an operator might close it at once.
#include "program.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

void close_the_window_soon()
{
    QTimer::singleShot(500, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(close_the_window_soon)

int main(int argc, char* argv[])
{
    run_program(argc, argv);
}
