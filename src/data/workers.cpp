#include "workers.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <list>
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

// The worker threads not yet joined. While the application runs, nobody
// waits for a worker: a new worker only joins those whose routine has already
// returned, which have nothing left to do but end their thread. The
// application's end joins them all, so that no worker still runs while the
// program's own state and the toolkit's are torn down. (The program itself
// ends the process at once, see exit_process, and waits for nobody.)
class WorkerThreads {
public:
    void start(std::function<void()> routine)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        join_returned();
        if (!joined_at_end_) {
            // Qt runs these routines when the application is destroyed, before
            // it stops being the application, and forgets them afterwards.
            qAddPostRoutine(join_all_worker_threads);
            joined_at_end_ = true;
        }
        Worker& worker = workers_.emplace_back();
        worker.thread = std::thread([&returned = worker.returned, routine = std::move(routine)]() mutable {
            routine();
            routine = nullptr; // what it holds goes before the worker counts as returned
            returned = true;
        });
    }

    void join_all()
    {
        std::list<Worker> all;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            all.swap(workers_);
            joined_at_end_ = false;
        }
        for (Worker& worker : all)
            worker.thread.join();
    }

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> returned{false};
    };

    void join_returned()
    {
        for (auto worker = workers_.begin(); worker != workers_.end();) {
            if (worker->returned) {
                worker->thread.join();
                worker = workers_.erase(worker);
            } else {
                ++worker;
            }
        }
    }

    static void join_all_worker_threads();

    std::mutex lock_;
    std::list<Worker> workers_;
    bool joined_at_end_ = false;
};

// Never destroyed, like the queue.
WorkerThreads& worker_threads()
{
    static WorkerThreads* const threads = new WorkerThreads;
    return *threads;
}

void WorkerThreads::join_all_worker_threads()
{
    worker_threads().join_all();
}

} // namespace

void start_worker(std::function<void()> routine)
{
    worker_threads().start(std::move(routine));
}

void queue_for_window_thread(std::function<void()> routine)
{
    if (QCoreApplication::instance() == nullptr)
        return;
    window_thread_queue().add(std::move(routine));
}

#include "workers.moc"
