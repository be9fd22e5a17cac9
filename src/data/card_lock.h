#pragma once

#include <QString>

#include <optional>

class DbConnection;
class Statement;

// The server's named lock of one member's card, taken on one connection.
// Every change of a card's balance that this program books (a top-up, a
// checkout) or deletes is made while its connection holds the card's lock,
// so that the changes of all counters on one card take their turns: the
// balance a booking reads under the lock stays the card's balance until its
// own row is stored. A named lock belongs to the server, not to a table, so
// it works alike on tables of any engine. The server releases it when the
// connection ends, however it ends.
class CardLock {
public:
    // Waits at most wait_seconds for the lock.
    CardLock(DbConnection& connection, const QString& card_number, unsigned wait_seconds);
    // Releases the lock, if it was taken and the connection still stands.
    ~CardLock();
    CardLock(const CardLock&) = delete;
    CardLock& operator=(const CardLock&) = delete;

    bool is_held() const { return held_; }

private:
    DbConnection& connection_;
    QString card_number_;
    bool held_ = false;
};

// One connection of one run of the server: its number, and the moment the
// server started (its clock less its uptime, in seconds). After a restart
// the server gives the same numbers out again; the moment tells them apart.
struct ServerConnection {
    unsigned long number = 0;
    qint64 server_start = 0;
};

// The moment the server started, in seconds of its own clock: the clock (as
// UNIX_TIMESTAMP() read on the connection just before) less the server's
// uptime; 0 where the server does not tell.
qint64 server_start(DbConnection& connection, qint64 server_clock);

// This connection, in this run of the server: where the server does not
// tell its start, the start is 0 and the connection is never ended for
// another's lost reply (take_card_lock).
ServerConnection this_connection(DbConnection& connection);

// How long a booking waits for the card's turn.
constexpr unsigned card_lock_wait_seconds = 10;
// How long the search for what a lost change did first waits for the card's
// turn, before it looks whether the lost connection still holds it.
constexpr unsigned lost_change_lock_wait_seconds = 1;

// Takes the card's lock, waiting at most first_wait_seconds, then once more,
// for card_lock_wait_seconds, after ending the connection that holds it
// where that one has sat idle for the whole wait (a counter whose line broke
// in the middle of a booking, which the server keeps until it notices), or
// where it is the lost connection of this run of the server (whose reply
// never came; ended, it releases the lock once its statement has finished).
// A connection with the lost one's number in a later run of the server is
// another counter's, and is never ended for it.
void take_card_lock(std::optional<CardLock>& lock, DbConnection& connection, const QString& card_number,
                    unsigned first_wait_seconds, const ServerConnection& lost = {});
