#include "card_booking.h"

#include "card_totals.h"
#include "db_connection.h"
#include "integer_value.h"
#include "shared_connection.h"

#include <optional>

namespace {

using Outcome = BookingResult::Outcome;

// The card as a booking finds it under the card's lock.
struct CardState {
    bool live = false;
    qint64 balance = 0;
    LostBooking lost; // what is known before the INSERT is sent
};

// Whether the member is live, whether the booking's table keeps
// transactions, its highest id, and the server's clock.
Statement card_and_table_state(const Booking& booking)
{
    const bool top_ups = booking.table == BookedTable::TopUps;
    Statement statement("SELECT (SELECT COUNT(*) FROM userlist WHERE `user_del` <> 1 AND user_id = ");
    statement.value(booking.card_number).sql(") AS live, ");
    if (top_ups)
        statement.sql("(SELECT COALESCE(MAX(pay_id), 0) FROM paylist) AS highest_id, ");
    else
        statement.sql("(SELECT COALESCE(MAX(cost_id), 0) FROM costlist) AS highest_id, ");
    return select_tables_keeping_transactions(statement, {top_ups ? QStringLiteral("paylist") : QStringLiteral("costlist")})
        .sql(", UNIX_TIMESTAMP() AS server_clock");
}

std::optional<CardState> read_card_state(DbConnection& connection, const Booking& booking)
{
    const std::optional<CardTotals> totals = query_card_totals(booking.card_number, connection);
    if (!totals || !connection.execute(card_and_table_state(booking)))
        return std::nullopt;
    const RecordSet state_row = connection.store_result();
    if (!state_row.is_held())
        return std::nullopt;
    CardState state;
    state.live = state_row.integer("live") > 0;
    state.balance = balance_of(totals->pay, totals->cost);
    state.lost.transactional = state_row.integer("transactional") == 1;
    state.lost.highest_id_before = state_row.text("highest_id");
    state.lost.connection = {connection.server_thread_id(),
                             server_start(connection, state_row.integer("server_clock"))};
    return state;
}

// A statement of the booking failed: where the line broke, its reply was
// lost; where the server refused it, what the booking's transaction holds
// is rolled back.
BookingResult failed(DbConnection& connection, const LostBooking& lost)
{
    if (connection.is_lost())
        return {Outcome::ReplyLost, lost};
    if (lost.transactional)
        connection.execute(Statement("ROLLBACK"));
    return {};
}

// The row in a transaction of its own, committed before the caller releases
// the card's lock; the INSERT's reply carries the row's id.
BookingResult book_in_transaction(DbConnection& connection, const Booking& booking, LostBooking lost)
{
    if (!connection.execute(Statement("START TRANSACTION")))
        return {};
    if (!connection.execute(booking.insert))
        return failed(connection, lost);
    lost.id = QString::number(connection.inserted_id());
    if (connection.execute(Statement("COMMIT")))
        return {Outcome::Booked};
    return failed(connection, lost);
}

BookingResult book_alone(DbConnection& connection, const Booking& booking, const LostBooking& lost)
{
    if (connection.execute(booking.insert))
        return {Outcome::Booked};
    return failed(connection, lost);
}

// The statement that finds the lost booking's row, the booking's own
// conditions still to append.
Statement row_search(BookedTable table, const LostBooking& lost)
{
    if (lost.transactional)
        return table == BookedTable::TopUps
                 ? Statement("SELECT pay_id AS id FROM paylist WHERE pay_id = ").value(lost.id)
                 : Statement("SELECT cost_id AS id FROM costlist WHERE cost_id = ").value(lost.id);
    return table == BookedTable::TopUps
             ? Statement("SELECT pay_id AS id FROM paylist WHERE pay_id > ").value(lost.highest_id_before)
             : Statement("SELECT cost_id AS id FROM costlist WHERE cost_id > ").value(lost.highest_id_before);
}

} // namespace

BookingResult book(DbConnection& connection, const Booking& booking)
{
    std::optional<CardLock> lock;
    take_card_lock(lock, connection, booking.card_number, card_lock_wait_seconds);
    if (!lock->is_held())
        return {};
    const std::optional<CardState> state = read_card_state(connection, booking);
    if (!state)
        return {};
    if (!state->live)
        return {Outcome::MemberDeleted};
    if (booking.balance_change < 0 && saturating_sum(state->balance, booking.balance_change) < 0)
        return {Outcome::BalanceShort};
    return state->lost.transactional ? book_in_transaction(connection, booking, state->lost)
                                     : book_alone(connection, booking, state->lost);
}

ChangeOutcome find_booked_row(const Booking& booking, const LostBooking& lost)
{
    DbConnection connection = open_task_connection();
    if (!connection.is_open())
        return ChangeOutcome::Unknown;
    std::optional<CardLock> lock;
    take_card_lock(lock, connection, booking.card_number, lost_change_lock_wait_seconds, lost.connection);
    if (!lock->is_held())
        return ChangeOutcome::Unknown;
    // The lost connection is gone: a transaction it never committed is
    // rolled back.
    if (lost.transactional && lost.id.isEmpty())
        return ChangeOutcome::NotMade;
    Statement search = row_search(booking.table, lost);
    if (!connection.execute(booking.own_columns(search).sql(" LIMIT 1")))
        return ChangeOutcome::Unknown;
    const RecordSet rows = connection.store_result();
    if (!rows.is_held())
        return ChangeOutcome::Unknown;
    return rows.row_count() > 0 ? ChangeOutcome::Made : ChangeOutcome::NotMade;
}
