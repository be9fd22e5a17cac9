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

// Takes the card's lock after a lost reply. Where the connection whose reply
// was lost still holds it, the server has not noticed the line break yet;
// that connection is ended, which releases the lock once its statement has
// finished.
void take_card_lock_after_loss(std::optional<CardLock>& lock, DbConnection& connection, const QString& card_number,
                               unsigned long lost_connection)
{
    lock.emplace(connection, card_number, lost_lock_wait_seconds);
    if (lock->is_held())
        return;
    if (lost_connection != 0 && CardLock::holder(connection, card_number) == lost_connection)
        connection.execute(Statement("KILL CONNECTION ").value(QString::number(lost_connection)));
    lock.reset();
    lock.emplace(connection, card_number, lock_wait_seconds);
}

} // namespace

BookingResult book(DbConnection& connection, const Booking& booking)
{
    using Outcome = BookingResult::Outcome;
    const CardLock lock(connection, booking.card_number, lock_wait_seconds);
    if (!lock.is_held())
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
    take_card_lock_after_loss(lock, connection, booking.card_number, lost.lost_connection);
    if (!lock->is_held() || !connection.execute(booking.own_row(lost.highest_id_before)))
        return ChangeOutcome::Unknown;
    const RecordSet rows = connection.store_result();
    if (!rows.is_held())
        return ChangeOutcome::Unknown;
    return rows.row_count() > 0 ? ChangeOutcome::Made : ChangeOutcome::NotMade;
}
