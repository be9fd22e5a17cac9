#pragma once

#include <QString>

class DbConnection;

// The server's named lock of one member's card, taken on one connection.
// Every change of a card's balance that this program books (a top-up, a
// checkout) is made while its connection holds the card's lock, so that the
// bookings of all counters on one card take their turns: the balance a
// checkout reads under the lock stays the card's balance until its own row
// is stored. A named lock belongs to the server, not to a table, so it works
// alike on tables of any engine. The server releases it when the connection
// ends, however it ends.
class CardLock {
public:
    // Waits at most wait_seconds for the lock.
    CardLock(DbConnection& connection, const QString& card_number, unsigned wait_seconds);
    // Releases the lock, if it was taken and the connection still stands.
    ~CardLock();
    CardLock(const CardLock&) = delete;
    CardLock& operator=(const CardLock&) = delete;

    bool is_held() const { return held_; }

    // The server's number of the connection that holds the card's lock
    // now; 0 when none does, or when the server cannot tell.
    static unsigned long holder(DbConnection& connection, const QString& card_number);

private:
    DbConnection& connection_;
    QString card_number_;
    bool held_ = false;
};
