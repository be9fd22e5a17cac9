#include "window_probes.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QFile>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <utility>

double ms_since(const QElapsedTimer& start)
{
    return static_cast<double>(start.nsecsElapsed()) / 1e6;
}

namespace {

qint64 turn_start_ns = 0;

} // namespace

qint64 monotonic_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void set_turn_start(qint64 ns)
{
    turn_start_ns = ns;
}

double ms_since_turn_start()
{
    return static_cast<double>(monotonic_ns() - turn_start_ns) / 1e6;
}

PauseProbe::PauseProbe()
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &PauseProbe::tick);
}

void PauseProbe::start()
{
    longest_ns_ = 0;
    since_tick_.start();
    timer_.start();
}

void PauseProbe::stop()
{
    tick();
    timer_.stop();
}

void PauseProbe::tick()
{
    longest_ns_ = std::max(longest_ns_, since_tick_.nsecsElapsed());
    since_tick_.restart();
}

namespace {

BenchmarkApplication& benchmark_application()
{
    return *static_cast<BenchmarkApplication*>(QCoreApplication::instance());
}

// A window counts as painted at the end of the event that painted it (its
// controls are painted after its own paint event, in the same event); a
// control at the end of its own paint event, whatever else the window
// thread does after it.
class PaintWatcher : public QObject {
public:
    explicit PaintWatcher(QWidget* widget)
        : widget_(widget)
    {
        if (widget_->isWindow())
            widget_->installEventFilter(this);
        else
            benchmark_application().watch_paints(widget_);
    }
    ~PaintWatcher() override
    {
        if (widget_->isWindow())
            widget_->removeEventFilter(this);
        else
            benchmark_application().watch_paints(nullptr);
    }
    bool painted() const { return window_painted_ || benchmark_application().paint_end_ns() != 0; }
    // The end of the paint, for a control; for a window, now.
    qint64 end_ns() const
    {
        return window_painted_ ? monotonic_ns() : benchmark_application().paint_end_ns();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            window_painted_ = true; // its controls follow, before the loop looks again
        return false;
    }

private:
    QWidget* widget_;
    bool window_painted_ = false;
};

} // namespace

void run_event_loop_until(const std::function<bool()>& done, int timeout_ms)
{
    QElapsedTimer waited;
    waited.start();
    QTimer heartbeat; // so that the loop looks at the time now and then
    heartbeat.start(100);
    while (!done()) {
        if (waited.elapsed() > timeout_ms) {
            std::fprintf(stderr, "gave up waiting after %d ms\n", timeout_ms);
            std::exit(2);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

double ms_until_painted(QWidget* widget, const std::function<void()>& action)
{
    PaintWatcher watcher(widget);
    const qint64 start = monotonic_ns();
    action();
    run_event_loop_until([&] { return watcher.painted(); }, 60000);
    return static_cast<double>(watcher.end_ns() - start) / 1e6;
}

double ms_until_painted_or_idle(QWidget* widget, const std::function<void()>& action)
{
    PaintWatcher watcher(widget);
    const qint64 start = monotonic_ns();
    action();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    while (!watcher.painted()) {
        // Without waiting: false when there was nothing to handle.
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            return static_cast<double>(monotonic_ns() - start) / 1e6;
    }
    return static_cast<double>(watcher.end_ns() - start) / 1e6;
}

void run_until_idle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    while (dispatcher->processEvents(QEventLoop::AllEvents)) {
    }
}

void reset_peak_memory()
{
    // Linux: writing 5 resets the high-water mark of resident memory.
    QFile clear_refs(QStringLiteral("/proc/self/clear_refs"));
    if (clear_refs.open(QIODevice::WriteOnly))
        clear_refs.write("5");
}

double peak_memory_mib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

BenchmarkApplication::BenchmarkApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

void BenchmarkApplication::watch_paints(QWidget* control)
{
    painted_control_ = control;
    paint_end_ns_ = 0;
}

bool BenchmarkApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::Paint && receiver == painted_control_) {
        const bool handled = QApplication::notify(receiver, event);
        paint_end_ns_ = monotonic_ns();
        return handled;
    }
    // A worker's results reach the window thread as calls queued for the
    // program's queue of routines for the window thread, one call each.
    if (event->type() != QEvent::MetaCall
        || std::strcmp(receiver->metaObject()->className(), "WindowThreadQueue") != 0)
        return QApplication::notify(receiver, event);
    QElapsedTimer took;
    took.start();
    const bool handled = QApplication::notify(receiver, event);
    hand_over_ms_.append(ms_since(took));
    return handled;
}

QList<double> BenchmarkApplication::take_hand_over_times()
{
    return std::exchange(hand_over_ms_, {});
}
