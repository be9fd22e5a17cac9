#pragma once

// What a side measures on the window thread, the same way on both sides.

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Milliseconds since a start, to the microsecond.
double ms_since(const QElapsedTimer& start);

// The start of a turn: the moment the benchmark started its process, in
// nanoseconds of the system's monotonic clock (which every process reads
// alike); the milliseconds since then.
qint64 monotonic_ns();
void set_turn_start(qint64 ns);
double ms_since_turn_start();

// The longest the window thread stays away from its event loop, seen by a
// timer that should fire every 5 ms.
class PauseProbe : public QObject {
public:
    PauseProbe();
    void start();
    void stop();
    double longest_ms() const { return longest_ns_ / 1e6; }

private:
    void tick();

    QTimer timer_;
    QElapsedTimer since_tick_;
    qint64 longest_ns_ = 0;
};

// Runs the action, then the event loop until the widget has painted itself;
// the milliseconds from the start of the action to the end of that paint:
// of the widget's own paint event for a control, of the event that painted
// the whole window (with its controls) for a window.
double ms_until_painted(QWidget* widget, const std::function<void()>& action);

// The same, except that an action after which the widget has nothing to
// paint (it shows what it showed) ends when the window thread has nothing
// left to do: its events are all handled and no timer is due.
double ms_until_painted_or_idle(QWidget* widget, const std::function<void()>& action);

// Handles what the window thread still has to do (events posted, timers
// due) until it has nothing left, untimed: the pause between two keys of
// an operator, in which the work left behind a painted list is done.
void run_until_idle();

// Runs the event loop until the predicate holds, checked after each time the
// signal fires; the milliseconds until it held (measured from `since`).
template <typename Sender, typename Signal>
double ms_until_signal(const QElapsedTimer& since, Sender* sender, Signal signal, const std::function<bool()>& done);

// Peak memory of this process (its high-water mark of resident memory), in
// MiB, since the last reset (or since its start).
void reset_peak_memory();
double peak_memory_mib();

// The benchmark's application: it also times each piece of work that a
// worker handed over to the window thread.
class BenchmarkApplication : public QApplication {
public:
    BenchmarkApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The milliseconds of each hand-over applied since the last call.
    QList<double> take_hand_over_times();

    // Watches the paint events of one control (none: nullptr): the moment
    // the last of them ended, by monotonic_ns, 0 while none has.
    void watch_paints(QWidget* control);
    qint64 paint_end_ns() const { return paint_end_ns_; }

private:
    QList<double> hand_over_ms_;
    QWidget* painted_control_ = nullptr;
    qint64 paint_end_ns_ = 0;
};

void run_event_loop_until(const std::function<bool()>& done, int timeout_ms);

template <typename Sender, typename Signal>
double ms_until_signal(const QElapsedTimer& since, Sender* sender, Signal signal, const std::function<bool()>& done)
{
    double at = -1;
    const QMetaObject::Connection connection = QObject::connect(sender, signal, [&] {
        if (at < 0 && done())
            at = ms_since(since);
    });
    run_event_loop_until([&] { return at >= 0; }, 3600 * 1000);
    QObject::disconnect(connection);
    return at;
}
