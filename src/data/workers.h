#pragma once

#include <QObject>
#include <QPointer>

#include <cstddef>
#include <functional>

// Runs the routine on a thread of its own and returns at once. Nobody waits
// for a worker or stops it; several may run at the same time. A worker never
// touches a control: it hands its results to the window thread. Only the
// end of the application (the destruction of its QCoreApplication) waits
// for the workers still running.
void start_worker(std::function<void()> routine);

// Queues a result for the window thread: `apply` runs there between two
// events, after everything queued before it, from whichever worker. When the
// receiver is gone by then, the result is dropped. The window thread makes
// the receiver's pointer before it starts the worker.
template <typename Receiver>
void hand_over(const QPointer<Receiver>& receiver, std::function<void()> apply);

// Queues a routine for the window thread, behind everything queued before.
void queue_for_window_thread(std::function<void()> routine);

// For tests, which hold back what workers hand over and let it through at a
// moment of their choosing. While the queue is held, routines queued for the
// window thread wait in it; apply_held_routines runs the first `count` of
// them (all, by default) at once, in order, on the window thread that calls
// it; ending the hold lets the rest through as usual.
void hold_window_thread_queue(bool held);
std::size_t held_routine_count();
void apply_held_routines(std::size_t count = std::size_t(-1));

// How many workers have not yet returned from their routine.
std::size_t running_worker_count();

template <typename Receiver>
void hand_over(const QPointer<Receiver>& receiver, std::function<void()> apply)
{
    queue_for_window_thread([receiver, apply = std::move(apply)] {
        if (receiver)
            apply();
    });
}
