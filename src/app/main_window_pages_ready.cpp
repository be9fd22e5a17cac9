#include "main_window.h"

#include <QImage>
#include <QTimer>

// The pages behind the one in front are made ready for their first showing
// while the window waits for the operator, so that the click on a page
// button finds the work of a first showing done: the lists laid out for the
// screen, and each page drawn once out of sight, which loads its fonts and
// draws its texts' glyphs into the caches that the screen draws from. It
// starts once the window has painted itself, so that the window comes on
// screen no later for it, and takes one page at a time, so that the window
// answers between the pages.

namespace {

void ready_page(QWidget* page)
{
    for (ListView* list : page->findChildren<ListView*>())
        list->make_ready_for_screen();
    QImage drawn(page->size(), QImage::Format_ARGB32_Premultiplied);
    page->render(&drawn);
}

} // namespace

void MainWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (pages_readied_)
        return;
    pages_readied_ = true;
    QTimer::singleShot(0, this, [this] { ready_pages_from(0); });
}

void MainWindow::ready_pages_from(int page)
{
    QWidget* next = 选择夹1->page(page);
    if (!next)
        return;
    if (page != 选择夹1->current_page())
        ready_page(next);
    QTimer::singleShot(0, this, [this, page] { ready_pages_from(page + 1); });
}
