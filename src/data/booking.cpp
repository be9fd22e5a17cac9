#include "booking.h"

#include "card_lock.h"
#include "db_connection.h"
#include "shared_connection.h"

#include <optional>

namespace {

// How long a booking waits for another counter's booking on the same card.
constexpr unsigned lock_wait_seconds = 10;
// How long the search for a lost booking's row first waits for the card's
// lock, before it looks whether the lost connection still holds it.
constexpr unsigned lost_lock_wait_seconds = 1;

void end_connection(DbConnection& connection, unsigned long id)
{
    connection.execute(Statement("KILL CONNECTION ").value(QString::number(id)));
}

// Whether the connection has sat idle for at least that long: one that holds
// a card's lock so long is a counter whose line broke in the middle of a
// booking, which the server keeps until it notices. A booking holds the lock
// for the few statements it sends, never idle for seconds.
bool is_idle(DbConnection& connection, unsigned long id, unsigned idle_seconds)
{
    if (!connection.execute(Statement("SELECT COMMAND AS command, TIME AS idle FROM information_schema.PROCESSLIST "
                                      "WHERE ID = ")
                                .value(QString::number(id))))
        return false;
    const RecordSet process = connection.store_result();
    return process.text("command") == u"Sleep" && process.integer("idle") >= idle_seconds;
}

// Takes the card's lock, waiting at most wait_seconds for it, then once more
// after ending the connection that holds it where that one is stale or is
// the one whose reply was lost (the server has not noticed the line break
// yet; ended, it releases the lock once its statement has finished).
void take_card_lock(std::optional<CardLock>& lock, DbConnection& connection, const QString& card_number,
                    unsigned wait_seconds, unsigned long lost_connection = 0)
{
    lock.emplace(connection, card_number, wait_seconds);
    if (lock->is_held())
        return;
    const unsigned long holder = CardLock::holder(connection, card_number);
    if (holder == 0 || (holder != lost_connection && !is_idle(connection, holder, lock_wait_seconds)))
        return;
    end_connection(connection, holder);
    lock.reset();
    lock.emplace(connection, card_number, lock_wait_seconds);
}

} // namespace

BookingResult book(DbConnection& connection, const Booking& booking)
{
    using Outcome = BookingResult::Outcome;
    std::optional<CardLock> lock;
    take_card_lock(lock, connection, booking.card_number, lock_wait_seconds);
    if (!lock->is_held())
        return {};
    if (booking.check_balance) {
        switch (booking.check_balance(connection)) {
        case BalanceCheck::Covered:
            break;
        case BalanceCheck::Short:
            return {Outcome::BalanceShort};
        case BalanceCheck::Failed:
            return {};
        }
    }
    if (!connection.execute(booking.highest_id))
        return {};
    const QString highest_id = connection.store_result().text("id");
    if (highest_id.isEmpty())
        return {};
    const unsigned long thread = connection.server_thread_id();
    if (connection.execute(booking.insert))
        return {Outcome::Booked};
    if (!connection.is_lost())
        return {};
    return {Outcome::ReplyLost, highest_id, thread};
}

ChangeOutcome find_booked_row(const Booking& booking, const BookingResult& lost)
{
    DbConnection connection = open_task_connection();
    if (!connection.is_open())
        return ChangeOutcome::Unknown;
    std::optional<CardLock> lock;
    take_card_lock(lock, connection, booking.card_number, lost_lock_wait_seconds, lost.lost_connection);
    if (!lock->is_held() || !connection.execute(booking.own_row(lost.highest_id_before)))
        return ChangeOutcome::Unknown;
    const RecordSet rows = connection.store_result();
    if (!rows.is_held())
        return ChangeOutcome::Unknown;
    return rows.row_count() > 0 ? ChangeOutcome::Made : ChangeOutcome::NotMade;
}
