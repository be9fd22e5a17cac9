#pragma once

#include <QObject>

#include <functional>

// Runs the routine on a thread of its own and returns at once. Nobody waits
// for a worker or stops it; several may run at the same time. A worker never
// touches a control: it hands its results to the window thread.
void start_worker(std::function<void()> routine);

// Queues a result for the window thread: `apply` runs there between two
// events, after everything queued before it. When the receiver is gone by
// then, the result is dropped.
void hand_over(QObject* receiver, std::function<void()> apply);
