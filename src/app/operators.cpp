/*
 * Looks up operators in bosslist and checks whether its password column can hold a given key. Both
 * lookups run their statement and read the results through the given connection.
 */
#include "operators.h"

#include "db_connection.h"
#include "statement.h"

std::optional<AdminRecord> find_operator(DbConnection& connection, const QString& login_name)
{
    // The failure flag is discarded, so a failed statement and a missing row both give nothing.
    bool failed = false;
    return find_operator(connection, login_name, failed);
}

bool password_column_holds(DbConnection& connection, const QString& key)
{
    // If the width query itself fails, true lets the write go ahead.
    if (!connection.execute(Statement("SELECT CHARACTER_MAXIMUM_LENGTH AS width FROM information_schema.COLUMNS "
                                      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'bosslist' "
                                      "AND COLUMN_NAME = 'boss_key'")))
        return true;
    const RecordSet column = connection.store_result();
    const QString width = column.text("width");
    // An empty width, from no row or an unset length, also gives true. A width of 32 with a
    // 60-character key gives false.
    return width.isEmpty() || column.integer("width") >= key.size();
}

std::optional<AdminRecord> find_operator(DbConnection& connection, const QString& login_name, bool& failed)
{
    // The server narrows the rows down by its own comparison, which may
    // ignore case; the exact comparison is made here, on the decoded texts.
    failed = true;
    if (!connection.execute(Statement("SELECT * FROM bosslist WHERE boss_tel = ").value(login_name)))
        return std::nullopt;
    RecordSet rows = connection.store_result();
    failed = !rows.is_held();
    // Rows are checked in server order, and the first exact match wins.
    for (int i = 0; i < rows.row_count(); ++i) {
        rows.seek(i);
        if (rows.text("boss_tel") == login_name)
            return AdminRecord{rows.text("boss_id"), rows.text("boss_tel"), rows.text("boss_name"),
                               rows.text("boss_key")};
    }
    return std::nullopt;
}
