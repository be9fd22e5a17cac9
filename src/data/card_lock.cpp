#include "card_lock.h"

#include "db_connection.h"
#include "statement.h"

#include <cstdlib>

namespace {

// The statement with the lock's name and the rest of it appended. The name
// is made by the server from the connection's schema and the card number,
// hashed so that it keeps within the length the server allows for a lock's
// name, whatever the card number: two shops on one server never share a lock.
template <std::size_t N>
Statement& with_lock_name(Statement& statement, const QString& card_number, const char (&rest)[N])
{
    return statement.sql("CONCAT('karvelin.card.', MD5(CONCAT(DATABASE(), '/', ").value(card_number).sql(")))").sql(rest);
}

// Two readings of the server's start, each rounded to its second, that
// differ by less than this come from one run of the server.
constexpr qint64 start_tolerance_seconds = 2;

bool same_run(qint64 start, qint64 other_start)
{
    return start != 0 && other_start != 0 && std::abs(start - other_start) <= start_tolerance_seconds;
}

// Who holds the card's lock now, in which run of the server; number 0 when
// none does, or when the server cannot tell.
ServerConnection holder_of(DbConnection& connection, const QString& card_number)
{
    Statement statement("SELECT IS_USED_LOCK(");
    with_lock_name(statement, card_number, ") AS holder, UNIX_TIMESTAMP() AS server_clock");
    if (!connection.execute(statement))
        return {};
    const RecordSet result = connection.store_result();
    const auto holder = static_cast<unsigned long>(result.integer("holder"));
    if (holder == 0)
        return {};
    return {holder, server_start(connection, result.integer("server_clock"))};
}

// Whether the connection has sat idle for at least that long: one that holds
// a card's lock so long is a counter whose line broke in the middle of a
// booking. A booking holds the lock for the few statements it sends, never
// idle for seconds.
bool is_idle(DbConnection& connection, unsigned long number, unsigned idle_seconds)
{
    if (!connection.execute(Statement("SELECT COMMAND AS command, TIME AS idle FROM information_schema.PROCESSLIST "
                                      "WHERE ID = ")
                                .value(QString::number(number))))
        return false;
    const RecordSet process = connection.store_result();
    return process.text("command") == u"Sleep" && process.integer("idle") >= idle_seconds;
}

void end_connection(DbConnection& connection, unsigned long number)
{
    connection.execute(Statement("KILL CONNECTION ").value(QString::number(number)));
}

} // namespace

CardLock::CardLock(DbConnection& connection, const QString& card_number, unsigned wait_seconds)
    : connection_(connection)
    , card_number_(card_number)
{
    Statement statement("SELECT GET_LOCK(");
    with_lock_name(statement, card_number_, ", ").value(QString::number(wait_seconds)).sql(") AS locked");
    if (!connection_.execute(statement))
        return;
    held_ = connection_.store_result().integer("locked") == 1;
}

CardLock::~CardLock()
{
    if (!held_ || !connection_.is_open() || connection_.is_lost())
        return;
    Statement statement("DO RELEASE_LOCK(");
    connection_.execute(with_lock_name(statement, card_number_, ")"));
}

// SHOW STATUS, which MySQL and MariaDB servers alike answer.
qint64 server_start(DbConnection& connection, qint64 server_clock)
{
    if (server_clock == 0 || !connection.execute(Statement("SHOW GLOBAL STATUS LIKE 'Uptime'")))
        return 0;
    const RecordSet status = connection.store_result();
    if (status.row_count() == 0 || status.text("Value").isEmpty())
        return 0;
    return server_clock - status.integer("Value");
}

ServerConnection this_connection(DbConnection& connection)
{
    if (!connection.execute(Statement("SELECT UNIX_TIMESTAMP() AS server_clock")))
        return {connection.server_thread_id(), 0};
    const qint64 server_clock = connection.store_result().integer("server_clock");
    return {connection.server_thread_id(), server_start(connection, server_clock)};
}

void take_card_lock(std::optional<CardLock>& lock, DbConnection& connection, const QString& card_number,
                    unsigned first_wait_seconds, const ServerConnection& lost)
{
    lock.emplace(connection, card_number, first_wait_seconds);
    if (lock->is_held())
        return;
    const ServerConnection holder = holder_of(connection, card_number);
    if (holder.number == 0)
        return;
    const bool lost_one = holder.number == lost.number && same_run(holder.server_start, lost.server_start);
    if (!lost_one && !is_idle(connection, holder.number, card_lock_wait_seconds))
        return;
    end_connection(connection, holder.number);
    lock.reset();
    lock.emplace(connection, card_number, card_lock_wait_seconds);
}
