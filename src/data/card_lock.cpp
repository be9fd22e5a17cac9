#include "card_lock.h"

#include "db_connection.h"
#include "statement.h"

namespace {

// The statement with the lock's name and the rest of it appended. The name
// is made by the server from the connection's schema and the card number,
// hashed so that it keeps within the length the server allows for a lock's
// name, whatever the card number: two shops on one server never share a lock.
template <std::size_t N>
Statement with_lock_name(Statement statement, const QString& card_number, const char (&rest)[N])
{
    return statement.sql("CONCAT('karvelin.card.', MD5(CONCAT(DATABASE(), '/', ").value(card_number).sql(")))").sql(rest);
}

} // namespace

CardLock::CardLock(DbConnection& connection, const QString& card_number, unsigned wait_seconds)
    : connection_(connection)
    , card_number_(card_number)
{
    if (!connection_.execute(with_lock_name(Statement("SELECT GET_LOCK("), card_number_, ", ")
                                 .value(QString::number(wait_seconds))
                                 .sql(") AS locked")))
        return;
    held_ = connection_.store_result().integer("locked") == 1;
}

CardLock::~CardLock()
{
    if (held_ && connection_.is_open() && !connection_.is_lost())
        connection_.execute(with_lock_name(Statement("DO RELEASE_LOCK("), card_number_, ")"));
}

unsigned long CardLock::holder(DbConnection& connection, const QString& card_number)
{
    if (!connection.execute(with_lock_name(Statement("SELECT IS_USED_LOCK("), card_number, ") AS holder")))
        return 0;
    return static_cast<unsigned long>(connection.store_result().integer("holder"));
}
