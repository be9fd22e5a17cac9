#include "shared_connection.h"

#include "statement.h"

#include <QElapsedTimer>
#include <QMutex>

namespace {

constexpr quint64 idle_limit_ms = 60000;

struct SharedState {
    QRecursiveMutex lock;
    bool initialised = false;
    quint64 last_use = 0;
    DbConnection connection;
    RecordSet current_record_set;
    TickSource tick;
};

SharedState& shared()
{
    static SharedState state;
    return state;
}

struct Settings {
    QMutex lock;
    ConnectionSettings value;
};

Settings& settings()
{
    static Settings instance;
    return instance;
}

quint64 monotonic_ms()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<quint64>(clock.elapsed());
}

quint64 now_ms()
{
    SharedState& state = shared();
    return state.tick ? state.tick() : monotonic_ms();
}

} // namespace

void set_connection_settings(const ConnectionSettings& value)
{
    QMutexLocker locker(&settings().lock);
    settings().value = value;
}

ConnectionSettings connection_settings()
{
    QMutexLocker locker(&settings().lock);
    return settings().value;
}

SharedConnectionLock::SharedConnectionLock()
    : locker_(&shared().lock)
{
}

DbConnection& ensure_connection()
{
    SharedConnectionLock hold;
    SharedState& state = shared();
    const quint64 now = now_ms();
    const bool renew = !state.initialised || now - state.last_use > idle_limit_ms;
    state.initialised = true;
    if (renew) {
        state.connection.close();
        state.connection = DbConnection::connect(connection_settings());
    }
    state.last_use = now_ms();
    return state.connection;
}

DbConnection& shared_connection()
{
    return shared().connection;
}

int run_select(const Statement& statement)
{
    SharedConnectionLock hold;
    SharedState& state = shared();
    DbConnection& connection = ensure_connection();
    state.current_record_set.free();
    if (!connection.execute(statement))
        return 0;
    state.current_record_set = connection.store_result();
    return state.current_record_set.row_count();
}

RecordSet& current_record_set()
{
    return shared().current_record_set;
}

void free_current_record_set()
{
    SharedConnectionLock hold;
    shared().current_record_set.free();
}

void free_record_set(RecordSet& record_set)
{
    record_set.free();
}

DbConnection open_task_connection()
{
    return DbConnection::connect(connection_settings());
}

void set_tick_source(TickSource source)
{
    SharedConnectionLock hold;
    shared().tick = std::move(source);
}

void reset_shared_connection()
{
    SharedConnectionLock hold;
    SharedState& state = shared();
    state.current_record_set.free();
    state.connection.close();
    state.initialised = false;
    state.last_use = 0;
}
