#include "shared_connection.h"

#include "statement.h"

#include <chrono>

namespace {

// A connection that has lain unused for longer than this is renewed.
constexpr quint64 idle_limit_ms = 60000;
// A connection that is missing or was dropped by the server is sought again
// at the next call, but no sooner than this after the last attempt, so that
// an unreachable server does not hold up every call.
constexpr quint64 reconnect_interval_ms = 5000;

struct SharedState {
    std::recursive_mutex lock;
    bool initialised = false;
    quint64 last_use = 0;
    quint64 last_connect = 0;
    DbConnection connection;
    RecordSet current_record_set;
    TickSource tick;
};

// Made once and never destroyed: a worker still running when the program
// ends may use it until the very last moment.
SharedState& shared()
{
    static SharedState* const state = new SharedState;
    return *state;
}

struct Settings {
    std::mutex lock;
    ConnectionSettings value;
};

Settings& settings()
{
    static Settings* const instance = new Settings;
    return *instance;
}

quint64 now_ms(const SharedState& state)
{
    if (state.tick)
        return state.tick();
    const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<quint64>(std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
}

} // namespace

void set_connection_settings(const ConnectionSettings& value)
{
    std::lock_guard hold(settings().lock);
    settings().value = value;
}

ConnectionSettings connection_settings()
{
    std::lock_guard hold(settings().lock);
    return settings().value;
}

SharedConnectionLock::SharedConnectionLock()
    : hold_(shared().lock)
{
}

DbConnection& ensure_connection()
{
    SharedConnectionLock hold;
    SharedState& state = shared();
    const quint64 now = now_ms(state);
    const bool idle = !state.initialised || now - state.last_use > idle_limit_ms;
    const bool broken = !state.connection.is_open() || state.connection.is_lost();
    const bool may_reconnect = now - state.last_connect >= reconnect_interval_ms;
    state.initialised = true;
    if (idle || (broken && may_reconnect)) {
        state.connection.close();
        state.connection = DbConnection::connect(connection_settings());
        state.last_connect = now_ms(state);
    }
    state.last_use = now_ms(state);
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

int run_streamed_select(const Statement& statement, const std::function<void(int n)>& read_row)
{
    SharedConnectionLock hold;
    SharedState& state = shared();
    DbConnection& connection = ensure_connection();
    state.current_record_set.free();
    if (!connection.execute(statement))
        return -1;
    state.current_record_set = connection.use_result();
    RecordSet& rows = state.current_record_set;
    if (!rows.is_held())
        return -1;
    while (rows.next())
        read_row(rows.row_count());
    return connection.result_complete() ? rows.row_count() : -1;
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
    state.last_connect = 0;
}
