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
        wake_window_thread();
    }

    void set_held(bool held)
    {
        std::size_t waiting = 0;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            held_ = held;
            waiting = routines_.size();
        }
        if (!held) // one wake-up for each routine that waited
            for (std::size_t i = 0; i < waiting; ++i)
                wake_window_thread();
    }

    std::size_t waiting() const
    {
        const std::lock_guard<std::mutex> hold(lock_);
        return routines_.size();
    }

    // The next routine, if one waits and it may go.
    std::function<void()> take_next(bool even_while_held)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (routines_.empty() || (held_ && !even_while_held))
            return {};
        std::function<void()> routine = std::move(routines_.front());
        routines_.pop_front();
        return routine;
    }

private slots:
    void apply_next()
    {
        if (const std::function<void()> routine = take_next(false))
            routine();
    }

private:
    void wake_window_thread() { QMetaObject::invokeMethod(this, "apply_next", Qt::QueuedConnection); }

    mutable std::mutex lock_;
    std::deque<std::function<void()>> routines_;
    bool held_ = false;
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

    std::size_t running() const
    {
        const std::lock_guard<std::mutex> hold(lock_);
        std::size_t count = 0;
        for (const Worker& worker : workers_)
            count += worker.returned ? 0 : 1;
        return count;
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

    mutable std::mutex lock_;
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

void hold_window_thread_queue(bool held)
{
    window_thread_queue().set_held(held);
}

std::size_t held_routine_count()
{
    return window_thread_queue().waiting();
}

void apply_held_routines(std::size_t count)
{
    for (; count > 0; --count) {
        const std::function<void()> routine = window_thread_queue().take_next(true);
        if (!routine)
            return;
        routine();
    }
}

std::size_t running_worker_count()
{
    return worker_threads().running();
}

#include "workers.moc"
