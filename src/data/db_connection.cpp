/*
 * Wraps one MySQL client-library connection. connect initialises the library once, sets the
 * character set and the shared time limits, and on failure records why while returning a closed
 * connection. execute renders a Statement and sends it. When the query yields columns it sets
 * result_pending_. store_result or use_result clear that flag by taking the result, and
 * discard_pending_result clears it by dropping the result before the next statement or ping.
 * note_failure sets lost_ from the error numbers of a vanished server, and ended_by_server and
 * answers read or set the same flag. The time limits are process-wide behind a mutex and are read
 * at each connect.
 */
#include "db_connection.h"

#include "statement.h"
#include "text_codec.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <cerrno>
#include <mutex>
#include <utility>

#include <poll.h>
#include <sys/socket.h>

namespace {

void initialise_client_library()
{
    // mysql_library_init must run once, before any other client call; call_once keeps two first
    // connects on different threads from both running it.
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

struct TimeLimits {
    std::mutex lock;
    ConnectionTimeLimits value;
};

TimeLimits& time_limits()
{
    // Allocated on the heap and never deleted, so it stays usable even while other statics are
    // being destroyed at exit.
    static TimeLimits* const instance = new TimeLimits;
    return *instance;
}

// What the client library's error number of a failed connect says.
DbConnection::Failure failure_of_connect(unsigned error)
{
    switch (error) {
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_UNKNOWN_HOST:
    case CR_IPSOCK_ERROR:
        return DbConnection::Failure::unreachable;
    // The line went quiet or broke before the server's greeting was read
    // whole, or what came was no greeting.
    case CR_SERVER_LOST:
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_HANDSHAKE_ERR:
    case CR_MALFORMED_PACKET:
    case CR_VERSION_ERROR:
        return DbConnection::Failure::no_answer;
    case ER_ACCESS_DENIED_ERROR:
    case ER_ACCESS_DENIED_NO_PASSWORD_ERROR:
        return DbConnection::Failure::login_refused;
    // Every unrecognised number ends here, and the caller keeps the library's text in
    // failure_text_ to say what it was.
    default:
        return DbConnection::Failure::other;
    }
}

} // namespace

ConnectionTimeLimits connection_time_limits()
{
    std::lock_guard hold(time_limits().lock);
    return time_limits().value;
}

void set_connection_time_limits(const ConnectionTimeLimits& limits)
{
    std::lock_guard hold(time_limits().lock);
    time_limits().value = limits;
}

// The source is left as a closed connection with no failure, so its destructor has nothing to
// close.
DbConnection::DbConnection(DbConnection&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr))
    , schema_(std::move(other.schema_))
    , failure_(std::exchange(other.failure_, Failure::none))
    , failure_text_(std::move(other.failure_text_))
    , result_pending_(std::exchange(other.result_pending_, false))
    , lost_(std::exchange(other.lost_, false))
{
}

DbConnection& DbConnection::operator=(DbConnection&& other) noexcept
{
    // Without this guard, close() would shut the very handle about to be taken over, leaving the
    // object with a closed handle.
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        schema_ = std::move(other.schema_);
        failure_ = std::exchange(other.failure_, Failure::none);
        failure_text_ = std::move(other.failure_text_);
        result_pending_ = std::exchange(other.result_pending_, false);
        lost_ = std::exchange(other.lost_, false);
    }
    return *this;
}

DbConnection::~DbConnection()
{
    close();
}

DbConnection DbConnection::connect(const ConnectionSettings& settings)
{
    initialise_client_library();
    DbConnection connection;
    // A fresh handle; null only when allocation fails.
    MYSQL* handle = mysql_init(nullptr);
    if (!handle) {
        connection.failure_ = Failure::other;
        connection.failure_text_ = QStringLiteral("out of memory");
        return connection;
    }
    // Options take effect only when set before mysql_real_connect. The limits are copied once, so
    // all three come from one consistent read.
    mysql_optionsv(handle, MYSQL_SET_CHARSET_NAME, "gbk");
    const ConnectionTimeLimits limits = connection_time_limits();
    mysql_optionsv(handle, MYSQL_OPT_CONNECT_TIMEOUT, &limits.connect_seconds);
    mysql_optionsv(handle, MYSQL_OPT_READ_TIMEOUT, &limits.read_seconds);
    mysql_optionsv(handle, MYSQL_OPT_WRITE_TIMEOUT, &limits.write_seconds);

    // These byte arrays must live until mysql_real_connect returns, because only pointers into
    // them are passed.
    const QByteArray host = to_gbk(settings.host);
    const QByteArray user = to_gbk(settings.user);
    const QByteArray password = to_gbk(settings.password);
    const QByteArray schema = to_gbk(settings.schema);
    if (!mysql_real_connect(handle, host.constData(), user.constData(), password.constData(),
                            schema.constData(), settings.port, nullptr, 0)) {
        // The error number and text are read before mysql_close, which frees the handle that holds
        // them.
        connection.note_connect_failure(handle);
        mysql_close(handle);
        return connection;
    }
    // The handle is stored only after a successful connect, so is_open() means a live, greeted
    // connection.
    connection.handle_ = handle;
    connection.schema_ = settings.schema;
    return connection;
}

void DbConnection::close()
{
    // failure_ and failure_text_ are kept; only the handle and the per-connection flags are reset.
    if (handle_)
        mysql_close(handle_);
    handle_ = nullptr;
    result_pending_ = false;
    lost_ = false;
}

bool DbConnection::execute(const Statement& statement)
{
    if (!handle_)
        return false;
    discard_pending_result();
    const QByteArray text = statement.render(handle_, schema_);
    if (mysql_real_query(handle_, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        note_failure();
        return false;
    }
    // A nonzero field count means the statement produced a result set (for example a SELECT).
    // INSERT, UPDATE and DELETE leave nothing pending.
    result_pending_ = mysql_field_count(handle_) > 0;
    return true;
}

bool DbConnection::ended_by_server()
{
    // With a result pending, waiting bytes are that result itself and would be misread as the
    // server's close.
    if (!handle_ || lost_ || result_pending_)
        return false;
    pollfd socket{};
    socket.fd = mysql_get_socket(handle_);
    socket.events = POLLIN;
    // A zero timeout makes poll return at once; 0 means nothing to read, which is the normal state
    // of an idle live connection.
    if (socket.fd < 0 || ::poll(&socket, 1, 0) == 0)
        return false;
    char byte = 0;
    // MSG_PEEK leaves the byte for the client library. recv gives 0 after an orderly close and a
    // negative value with a hard errno after a reset. The transient errno values say nothing
    // either way.
    const ssize_t waiting = ::recv(socket.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (waiting < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return false;
    // Bytes that came unasked (the server's last word before it closed, or
    // the line's own housekeeping) are read by a ping, which tells.
    if (waiting > 0)
        return !answers();
    lost_ = true; // closed, or reset
    return true;
}

bool DbConnection::answers()
{
    if (!handle_ || lost_)
        return false;
    discard_pending_result();
    // Any pending result is dropped first, since mysql_ping cannot run while rows wait unread.
    if (mysql_ping(handle_) == 0)
        return true;
    note_failure();
    return false;
}

quint64 DbConnection::changed_rows() const
{
    if (!handle_)
        return 0;
    const my_ulonglong changed = mysql_affected_rows(handle_);
    // The library reports -1 when the count is unknown, such as after an error; this is reported
    // as 0.
    return changed == static_cast<my_ulonglong>(-1) ? 0 : changed;
}

RecordSet DbConnection::store_result()
{
    return RecordSet(take_result(mysql_store_result));
}

RecordSet DbConnection::use_result()
{
    return RecordSet::streamed(take_result(mysql_use_result));
}

// The result of the query that has just succeeded, as the client library's
// routine takes it; none when there is nothing to take.
MYSQL_RES* DbConnection::take_result(MYSQL_RES* (*take)(MYSQL*))
{
    // The flag is cleared before taking, so a failed take leaves nothing for
    // discard_pending_result to read.
    if (!handle_ || !result_pending_)
        return nullptr;
    result_pending_ = false;
    MYSQL_RES* result = take(handle_);
    if (!result)
        note_failure();
    return result;
}

bool DbConnection::result_complete()
{
    if (!handle_)
        return false;
    // A streamed read stops with no row both at the end and on a failure; only the error number
    // tells the two apart.
    if (mysql_errno(handle_) == 0)
        return true;
    note_failure();
    return false;
}

void DbConnection::note_connect_failure(MYSQL* handle)
{
    failure_ = failure_of_connect(mysql_errno(handle));
    failure_text_ = QString::fromUtf8(mysql_error(handle));
}

void DbConnection::note_failure()
{
    // Only these four numbers mark the connection lost. Refused statements, such as syntax errors,
    // leave it usable. lost_ is cleared only by close.
    switch (mysql_errno(handle_)) {
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case ER_CONNECTION_KILLED:
    case ER_SERVER_SHUTDOWN:
        lost_ = true;
        break;
    default:
        break;
    }
}

// A query whose result nobody stored would put the connection out of step
// with the server; its result is dropped before the next statement.
void DbConnection::discard_pending_result()
{
    if (result_pending_)
        mysql_free_result(mysql_store_result(handle_));
    result_pending_ = false;
}

quint64 DbConnection::inserted_id() const
{
    return handle_ ? mysql_insert_id(handle_) : 0;
}

unsigned long DbConnection::server_thread_id() const
{
    return handle_ ? mysql_thread_id(handle_) : 0;
}
