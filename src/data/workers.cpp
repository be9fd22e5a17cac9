#include "workers.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <deque>
#include <mutex>
#include <thread>

namespace {

// The routines waiting for the window thread, in the order they were queued.
// A routine travels through this queue, under its standard-library lock, and
// not inside the toolkit's event: so whatever a worker made before queuing it
// is complete when the window thread takes it, visibly so to ThreadSanitizer
// as well, which cannot see the toolkit's own locks. The event that wakes the
// window thread carries nothing.
class WindowThreadQueue : public QObject {
    Q_OBJECT

public:
    void add(std::function<void()> routine)
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            routines_.push_back(std::move(routine));
        }
        QMetaObject::invokeMethod(this, "apply_next", Qt::QueuedConnection);
    }

private slots:
    void apply_next()
    {
        std::function<void()> routine;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            if (routines_.empty())
                return;
            routine = std::move(routines_.front());
            routines_.pop_front();
        }
        routine();
    }

private:
    std::mutex lock_;
    std::deque<std::function<void()>> routines_;
};

// Made on first use and never destroyed, so that a worker that is still
// running when the program ends finds it intact.
WindowThreadQueue& window_thread_queue()
{
    static WindowThreadQueue* const queue = [] {
        auto* made = new WindowThreadQueue;
        made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return *queue;
}

} // namespace

void start_worker(std::function<void()> routine)
{
    std::thread(std::move(routine)).detach();
}

void queue_for_window_thread(std::function<void()> routine)
{
    if (QCoreApplication::instance() == nullptr)
        return;
    window_thread_queue().add(std::move(routine));
}

#include "workers.moc"
