/*
 * Exercises the notice balloon and the worker helpers with real widgets and threads. init gives
 * each test a fresh window that owns a new BalloonTip, and cleanup destroys the window and the
 * balloon with it, so no balloon or timer carries over between tests. The notice tests move the
 * real cursor and then read the balloon's text, placement and visibility. The worker tests start
 * threads with start_worker and check that hand_over runs each result on the application thread,
 * in the order queued, and not at all once its target object is gone.
 */
#include "gui_test.h"
#include "notices.h"
#include "workers.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <semaphore>

class NoticesWorkersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_; // owns the balloon, as the main window does
    // Not owned here: the window deletes the balloon, so this pointer dangles after cleanup until
    // the next init sets it again.
    BalloonTip* balloon_ = nullptr;

private slots:
    void init()
    {
        window_ = std::make_unique<QWidget>();
        window_->setGeometry(50, 50, 400, 300);
        balloon_ = new BalloonTip(window_.get());
        window_->show();
    }

    void cleanup() { window_.reset(); }

    // The rows show that the balloon's top-left goes 10 pixels above the pointer, even to a
    // negative y near the top of the screen, and that an empty text is replaced by a fixed default
    // text.
    void notice_stands_above_the_pointer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("own text") << "操作成功" << QPoint(300, 200) << "操作成功" << QPoint(300, 190);
        QTest::newRow("empty text") << "" << QPoint(300, 200) << "感谢你使用麦穗田软件" << QPoint(300, 190);
        QTest::newRow("near the top") << "未进行操作" << QPoint(40, 5) << "未进行操作" << QPoint(40, -5);
    }

    void notice_stands_above_the_pointer()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, pointer);
        QFETCH(QString, shown);
        QFETCH(QPoint, position);
        // The recorder keeps each balloon shown, so its single entry shows what show_notice passes
        // on: style -1 and flag true, besides the computed position.
        BalloonRecorder recorder;
        QCursor::setPos(pointer);
        // Stops the test here if the platform would not move the cursor, rather than failing later
        // on the position checks.
        QCOMPARE(QCursor::pos(), pointer);
        show_notice(text);
        QCOMPARE(recorder.balloons().size(), 1);
        QCOMPARE(recorder.last().text, shown);
        QCOMPARE(recorder.last().position, position);
        QCOMPARE(recorder.last().style, -1);
        QCOMPARE(recorder.last().flag, true);
        QVERIFY(balloon_->isVisible());
        QCOMPARE(balloon_->geometry().topLeft(), position);
        QCOMPARE(balloon_->text(), shown);
    }

    // The balloon is a window of its own that nothing but its own time takes
    // away: not a click, typing, a change of focus or of the active window.
    void balloon_stays_until_its_time_is_up()
    {
        auto* first = new QLineEdit(window_.get());
        auto* second = new QLineEdit(window_.get());
        second->move(0, 100);
        first->show();
        second->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        first->setFocus();

        // With the pointer at (300, 200), the balloon is expected at (300, 190).
        QCursor::setPos(300, 200);
        show_notice(QStringLiteral("充值错误\r\n\r\n请你检查网络或者数据库连接"));
        QVERIFY(balloon_->isWindow());
        QVERIFY(balloon_->isVisible());
        QCOMPARE(balloon_->geometry().topLeft(), QPoint(300, 190));
        QCOMPARE(balloon_->text(), QStringLiteral("充值错误\n\n请你检查网络或者数据库连接"));
        // Showing the balloon must not take focus away from the line edit that had it.
        QCOMPARE(QApplication::focusWidget(), first);

        // A click, typing, a focus change and activation of another top-level window follow in
        // turn, and the balloon must stay through all of them.
        QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
        QTest::keyClicks(second, QStringLiteral("abc"));
        QCOMPARE(QApplication::focusWidget(), second);
        QWidget other;
        other.setGeometry(500, 100, 200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Delivers any pending deactivate or hide events before checking that the balloon is still
        // shown.
        QCoreApplication::processEvents();
        QVERIFY(balloon_->isVisible());
        QCOMPARE(balloon_->geometry().topLeft(), QPoint(300, 190));

        // A second balloon takes the place of the first.
        show_balloon({130, 470}, QStringLiteral("登录成功"), 0, true);
        // The same BalloonTip is moved and given the new text, so balloon_ still points at what is
        // on screen.
        QVERIFY(balloon_->isVisible());
        QCOMPARE(balloon_->geometry().topLeft(), QPoint(130, 470));
        QCOMPARE(balloon_->text(), QStringLiteral("登录成功"));

        // Its time up, it goes.
        auto* timer = balloon_->findChild<QTimer*>();
        // The QTimer child of the balloon is taken as its hide timer, and its interval must equal
        // BalloonTip::shown_ms.
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), BalloonTip::shown_ms);
        // Sending a QTimerEvent with the timer's own id makes the QTimer fire at once, so the test
        // does not have to wait shown_ms.
        QTimerEvent expiry(timer->timerId());
        QCoreApplication::sendEvent(timer, &expiry);
        QVERIFY(balloon_->isHidden());
    }

    // A notice stands over the button just pressed, and the mouse passes
    // through it: a press anywhere on it reaches what lies beneath.
    void clicks_pass_through_the_balloon()
    {
        auto* button = new QPushButton(QStringLiteral("确定"), window_.get());
        button->setGeometry(50, 50, 300, 200);
        button->show();
        int presses = 0;
        connect(button, &QPushButton::clicked, [&presses] {
            ++presses;
            show_notice(QStringLiteral("操作成功"));
        });
        // The centre of the button in global coordinates; clicking there shows the notice 10
        // pixels above this point.
        const QPoint pointer = button->mapToGlobal(button->rect().center());

        click_on_screen(pointer);
        QCOMPARE(presses, 1);
        QVERIFY(balloon_->isVisible());
        QCOMPARE(balloon_->geometry().topLeft(), pointer - QPoint(0, 10));
        // The balloon's bottom-right corner lies inside the button, so the balloon covers part of
        // it and the later clicks really test pass-through.
        QVERIFY(button->rect().contains(button->mapFromGlobal(balloon_->geometry().bottomRight())));

        click_on_screen(pointer);
        QCOMPARE(presses, 2);
        // A click on the balloon's own centre still reaches the button beneath, which raises
        // presses to 3 and leaves the balloon shown.
        click_on_screen(balloon_->geometry().center());
        QCOMPARE(presses, 3);
        QVERIFY(balloon_->isVisible());
    }

    // Two workers run side by side; the window thread applies each result in
    // the order it was queued, and one worker's results in the order it made them.
    void results_are_applied_in_the_order_queued()
    {
        // The target of every hand_over. It lives on the application thread, which is where the
        // closures must run.
        QObject window;
        QStringList applied;
        // Held across append and hand_over, so queued records the same order in which both workers
        // queued their results. Without it, the two lists could differ through the race between
        // those two calls.
        std::mutex order_lock;
        QStringList queued;
        std::atomic<int> finished{0};
        std::atomic<bool> worker_on_window_thread{false};
        bool applied_off_window_thread = false;
        const auto worker = [&](const QString& name) {
            // name is captured by value because the outer lambda's argument is gone once worker
            // returns; everything else is captured by reference from this test's frame.
            return [&, name] {
                if (QThread::currentThread() == qApp->thread())
                    worker_on_window_thread = true;
                for (int i = 0; i < 200; ++i) {
                    const QString result = name + QString::number(i);
                    const std::lock_guard hold(order_lock);
                    queued.append(result);
                    // The closure takes result by value and runs later on the application thread,
                    // the only thread that writes applied, so applied needs no lock.
                    hand_over(QPointer<QObject>(&window), [&, result] {
                        if (QThread::currentThread() != qApp->thread())
                            applied_off_window_thread = true;
                        applied.append(result);
                    });
                }
                ++finished;
            };
        };
        start_worker(worker(QStringLiteral("a")));
        start_worker(worker(QStringLiteral("b")));
        // QTRY_COMPARE runs the event loop while it waits, and that is also what lets the queued
        // closures run on this thread.
        QTRY_COMPARE(finished.load(), 2);
        QTRY_COMPARE(applied.size(), 400);
        // Matching queued proves both the overall queue order across the two workers and each
        // worker's own order, a0 before a1 and so on.
        QCOMPARE(applied, queued);
        QVERIFY(!worker_on_window_thread);
        QVERIFY(!applied_off_window_thread);
    }

    // Deleting the target before the event loop runs must leave the closure unrun, since hand_over
    // was given a QPointer that is then null.
    void results_for_a_closed_window_are_dropped()
    {
        bool applied = false;
        auto* window = new QObject;
        hand_over(QPointer<QObject>(window), [&applied] { applied = true; });
        delete window;
        QCoreApplication::processEvents();
        QVERIFY(!applied);
    }

    void start_worker_returns_at_once()
    {
        // The worker blocks on the semaphore until it is released, so done can be false right
        // after start_worker only if start_worker did not wait for the worker.
        std::binary_semaphore release{0};
        std::atomic<bool> done{false};
        start_worker([&] {
            release.acquire();
            done = true;
        });
        QVERIFY(!done);
        release.release();
        QTRY_VERIFY(done);
    }
};

QTEST_MAIN(NoticesWorkersTest)
#include "notices_workers_test.moc"
