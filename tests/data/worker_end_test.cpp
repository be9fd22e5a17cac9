#include "workers.h"

#include <QCoreApplication>
#include <QtTest>

#include <atomic>
#include <semaphore>

// The end of an application tears down what workers use (the application's
// name and settings, the toolkit's state, the program's own statics), so it
// waits for the workers still running. Each test function makes and ends an
// application of its own.
namespace {

std::binary_semaphore worker_may_return{0};

void let_the_worker_return()
{
    worker_may_return.release();
}

} // namespace

class WorkerEndTest : public QObject {
    Q_OBJECT

private slots:
    // Every application's end waits, not only the first one's.
    void application_end_waits_for_running_workers_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("first application") << 0;
        QTest::newRow("second application") << 0;
    }

    void application_end_waits_for_running_workers()
    {
        std::atomic<bool> returned{false};
        {
            int argc = 1;
            char name[] = "worker_end_test";
            char* argv[] = {name, nullptr};
            QCoreApplication application(argc, argv);
            start_worker([&returned] {
                worker_may_return.acquire();
                returned = true;
            });
            // Added last, so it runs first when the application ends: the
            // worker is still held when the end begins.
            qAddPostRoutine(let_the_worker_return);
        }
        QVERIFY(returned);
    }
};

QTEST_APPLESS_MAIN(WorkerEndTest)
#include "worker_end_test.moc"
