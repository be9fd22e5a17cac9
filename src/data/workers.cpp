#include "workers.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <thread>

void start_worker(std::function<void()> routine)
{
    std::thread(std::move(routine)).detach();
}

void queue_for_window_thread(std::function<void()> routine)
{
    // Everything goes through the one queue of the application object, so
    // results are applied in the order they were queued.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(routine), Qt::QueuedConnection);
}
