#include "operators.h"

#include "db_connection.h"
#include "statement.h"

std::optional<AdminRecord> find_operator(DbConnection& connection, const QString& login_name)
{
    bool failed = false;
    return find_operator(connection, login_name, failed);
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
    for (int i = 0; i < rows.row_count(); ++i) {
        rows.seek(i);
        if (rows.text("boss_tel") == login_name)
            return AdminRecord{rows.text("boss_id"), rows.text("boss_tel"), rows.text("boss_name"),
                               rows.text("boss_key")};
    }
    return std::nullopt;
}
