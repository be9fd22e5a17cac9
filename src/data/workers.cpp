#include "workers.h"

#include <QMetaObject>

#include <thread>

void start_worker(std::function<void()> routine)
{
    std::thread(std::move(routine)).detach();
}

void hand_over(QObject* receiver, std::function<void()> apply)
{
    QMetaObject::invokeMethod(receiver, std::move(apply), Qt::QueuedConnection);
}
