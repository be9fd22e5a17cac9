#include "card_lock.h"

#include "db_connection.h"
#include "statement.h"

// The lock's name is made by the server from the connection's schema and the
// card number, hashed so that it keeps within the length the server allows
// for a lock's name, whatever the card number: two shops on one server never
// share a lock.

CardLock::CardLock(DbConnection& connection, const QString& card_number, unsigned wait_seconds)
    : connection_(connection)
    , card_number_(card_number)
{
    if (!connection_.execute(Statement("SELECT GET_LOCK(CONCAT('karvelin.card.', MD5(CONCAT(DATABASE(), '/', ")
                                 .value(card_number_)
                                 .sql("))), ")
                                 .value(QString::number(wait_seconds))
                                 .sql(") AS locked")))
        return;
    held_ = connection_.store_result().integer("locked") == 1;
}

CardLock::~CardLock()
{
    if (held_ && connection_.is_open() && !connection_.is_lost())
        connection_.execute(Statement("DO RELEASE_LOCK(CONCAT('karvelin.card.', MD5(CONCAT(DATABASE(), '/', ")
                                .value(card_number_)
                                .sql("))))"));
}

unsigned long CardLock::holder(DbConnection& connection, const QString& card_number)
{
    if (!connection.execute(Statement("SELECT IS_USED_LOCK(CONCAT('karvelin.card.', MD5(CONCAT(DATABASE(), '/', ")
                                .value(card_number)
                                .sql(")))) AS holder")))
        return 0;
    return static_cast<unsigned long>(connection.store_result().integer("holder"));
}
