#include "shared_connection.h"

#include "statement.h"

#include <QFile>

#include <chrono>
#include <optional>

#include <sys/stat.h>

namespace {

// A connection that has lain unused for longer than this is renewed.
constexpr quint64 idle_limit_ms = 60000;
// A connection that is missing or was dropped by the server is sought again
// at the next call, but no sooner than this after the last attempt, so that
// an unreachable server does not hold up every call.
constexpr quint64 reconnect_interval_ms = 5000;
// Before the connection is lent out, it is looked at whether the server
// ended it meanwhile (a restart, say), and when it has lain unused for longer
// than this, the server is asked whether it still answers; one that was
// ended or does not answer is made anew at once. Nothing has been sent on it
// yet, so nothing can be stored twice.
constexpr quint64 check_after_ms = 1000;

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

// What tells one state of a file from another without reading it: a file
// written anew is another file (the settings are replaced whole) or has
// another modification time.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& other) const
    {
        const auto same_time = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size
            && same_time(modified, other.modified) && same_time(changed, other.changed);
    }
};

FileStamp stamp_of(const QString& path)
{
    struct stat info {};
    FileStamp stamp;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    stamp.changed = info.st_ctim;
    return stamp;
}

struct Settings {
    std::mutex lock;
    ConnectionSettings value;
    QString followed_file; // empty while the settings are kept as given
    std::optional<FileStamp> last_read; // of the followed file, when it was last read
};

Settings& settings()
{
    static Settings* const instance = new Settings;
    return *instance;
}

// Reads the followed file again when it changed since the last read. The
// stamp is taken before the reading, so a change in the middle is read again
// next time.
void read_followed_file(Settings& settings)
{
    if (settings.followed_file.isEmpty())
        return;
    const FileStamp now = stamp_of(settings.followed_file);
    if (now == settings.last_read)
        return;
    settings.last_read = now;
    const ConnectionSettings stored = load_connection_settings(settings.followed_file);
    if (stored.is_complete())
        settings.value = stored;
}

// The settings for a connection about to be made.
ConnectionSettings settings_to_connect_with()
{
    std::lock_guard hold(settings().lock);
    read_followed_file(settings());
    return settings().value;
}

quint64 now_ms(const SharedState& state)
{
    if (state.tick)
        return state.tick();
    const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<quint64>(std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
}

} // namespace

void follow_connection_settings_file(const QString& settings_path)
{
    std::lock_guard hold(settings().lock);
    settings().followed_file = settings_path;
    settings().last_read.reset();
    read_followed_file(settings());
}

void set_connection_settings(const ConnectionSettings& value)
{
    std::lock_guard hold(settings().lock);
    settings().value = value;
    settings().followed_file.clear();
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
    const bool found_ended = !idle && !broken
                          && (state.connection.ended_by_server()
                              || (now - state.last_use > check_after_ms && !state.connection.answers()));
    state.initialised = true;
    if (idle || found_ended || (broken && may_reconnect)) {
        state.connection.close();
        state.connection = DbConnection::connect(settings_to_connect_with());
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
    return DbConnection::connect(settings_to_connect_with());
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
