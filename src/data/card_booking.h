#pragma once

// The rules of a card's money, as every page books by them. A booking (a
// top-up or a checkout: one row of paylist or costlist) is made while its
// connection holds the card's lock (CardLock), and only where, read under
// that lock in one statement, the member is still live and, for a booking
// that lowers the balance (a checkout, a top-up of a negative total), the
// card's balance on the server covers it. What is stored is the booking's
// row as the page made it, from the amounts it reckoned with.
//
// Where the booking's table keeps transactions, the row is stored in one,
// whose new id is read before it is committed and the lock released. So
// when the line breaks and a reply never comes, the booking's own row can
// be told from any other: by its id where the id came (the COMMIT may or
// may not have reached the server), and where it did not, nothing was
// committed (the server rolls back the transaction of a connection that
// ends, before it releases the connection's locks). Where the table keeps
// none (MyISAM), the row is sought by its card, time, amounts and operator
// above the table's highest id before the booking: another counter's
// booking alike in all of them, made in the same second, would be taken for
// it.
//
// A lost reply is settled only by finding out what the server holds, never
// by booking again (find_booked_row).

#include "card_lock.h"
#include "statement.h"

#include <QString>

#include <functional>
#include <utility>

class DbConnection;

// What the server says of a change that was sent to it.
enum class ChangeOutcome { Made, NotMade, Unknown };

enum class BookedTable { TopUps, Checkouts };

struct Booking {
    QString card_number;
    BookedTable table = BookedTable::TopUps;
    // The INSERT of the booking's row.
    Statement insert{""};
    // Appends the conditions that tell the booking's row from others,
    // " AND <column> = <value> ...": its card, time, amounts and operator
    // (not its notes nor its deletion column, which an Admin's deletion
    // changes).
    std::function<Statement&(Statement& select)> own_columns;
    // What the booking adds to the card's balance: a top-up's total, less a
    // checkout's amount.
    qint64 balance_change = 0;
};

// What became of a booking whose reply was lost, as far as the program
// knows: enough to find its row, and the connection that sent it.
struct LostBooking {
    bool transactional = false;
    QString id;                // the row's id, where the reply that told it came
    QString highest_id_before; // the table's, where it keeps no transactions
    ServerConnection connection;
};

struct BookingResult {
    enum class Outcome {
        Booked,        // the server stored the row
        NotBooked,     // it did not: a statement failed, or the INSERT never reached it
        BalanceShort,  // nothing sent: the card's balance does not cover the booking
        MemberDeleted, // nothing sent: the member is deleted
        ReplyLost,     // the line broke after the INSERT was sent: see lost
    };
    BookingResult(Outcome outcome = Outcome::NotBooked, LostBooking lost = {})
        : outcome(outcome)
        , lost(std::move(lost))
    {
    }

    Outcome outcome;
    LostBooking lost;
};

// Books on the connection, which the caller has made sure of.
BookingResult book(DbConnection& connection, const Booking& booking);

// After a lost reply, on a connection of its own: whether the booking's row
// is stored. Waits for the card's lock, so that the lost connection can no
// longer be storing it (a connection of the lost one's number that the
// server still keeps, holding the lock, is ended); Unknown when the server
// cannot be reached or the lock does not come.
ChangeOutcome find_booked_row(const Booking& booking, const LostBooking& lost);
