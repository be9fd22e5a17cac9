#pragma once

#include "statement.h"

#include <QString>

#include <functional>

class DbConnection;

// What the server says of a change that was sent to it.
enum class ChangeOutcome { Made, NotMade, Unknown };

// Whether the balance of a card covers a charge, as the server reckons it.
enum class BalanceCheck { Covered, Short, Failed };

// A booking on a member's card: the INSERT of one top-up or checkout row.
// It is made while the connection holds the card's lock (CardLock), after
// the card's balance, where the booking charges it, was found to cover the
// charge under the same lock; so two counters never both charge what only
// one of them can.
struct Booking {
    QString card_number;
    Statement insert;
    // "SELECT COALESCE(MAX(<id>), 0) AS id FROM <table>": the highest id of
    // the booking's table before its row is stored.
    Statement highest_id;
    // "SELECT <id> AS id FROM <table> WHERE <id> > <above> AND ..." with the
    // columns that tell the booking's row from others: its card, time,
    // amounts and operator (not its notes nor its deletion column, which an
    // Admin's deletion changes).
    std::function<Statement(const QString& above)> own_row;
    // Where the booking charges the card: reads the card's balance on the
    // booking's connection, under its lock. Empty for a top-up.
    std::function<BalanceCheck(DbConnection& connection)> check_balance;
};

struct BookingResult {
    enum class Outcome {
        Booked,       // the server stored the row
        NotBooked,    // it did not: the INSERT failed or was never sent
        BalanceShort, // nothing sent: the card's balance does not cover the charge
        ReplyLost,    // the INSERT was sent and the line broke before its reply came
    };
    Outcome outcome = Outcome::NotBooked;
    // For a lost reply: the booking's table's highest id before it, and the
    // server's number of the connection whose reply was lost.
    QString highest_id_before;
    unsigned long lost_connection = 0;
};

// Books on the connection, which the caller has made sure of.
BookingResult book(DbConnection& connection, const Booking& booking);

// After a lost reply, on a connection of its own: whether the booking's row
// was stored. Waits for the card's lock, so that the lost connection can no
// longer be storing it (a connection the server still keeps for its own,
// holding the lock, is ended); Unknown when the server cannot be reached or
// the lock does not come.
ChangeOutcome find_booked_row(const Booking& booking, const BookingResult& lost);
