/*
 * Fills the record structs from the shared current record set, one reader per table. Each reader
 * moves the set to row n, counted from 1, and assigns every field from the column with the same
 * spelling through the READ macro. A field and its column must therefore keep identical names.
 */
#include "records.h"

#include "shared_connection.h"

// Each field is read from the column that bears its name.
#define READ(column) record.column = rows.text(#column)

namespace {

RecordSet& seek_row(int n)
{
    RecordSet& rows = current_record_set();
    // The n - 1 turns the 1-based row into the set's 0-based index. An n outside 1 to the row
    // count leaves no row current, so every field is then set to empty text.
    rows.seek(n - 1);
    return rows;
}

} // namespace

void read_member_row(MemberRecord& record, int n)
{
    // rows is const here, but text lookups still update the set's mutable caches.
    const RecordSet& rows = seek_row(n);
    READ(user_id); READ(user_del); READ(user_name); READ(user_tel);
    READ(user_key); READ(user_add); READ(user_wxid); READ(user_notes);
}

void read_pay_row(PayRecord& record, int n)
{
    const RecordSet& rows = seek_row(n);
    READ(pay_id); READ(pay_time); READ(pay_money); READ(pay_give); READ(pay_total); READ(pay_method);
    READ(pay_notes); READ(pay_del); READ(user_id); READ(user_name); READ(boss_id); READ(boss_name);
}

void read_cost_row(CostRecord& record, int n)
{
    const RecordSet& rows = seek_row(n);
    READ(cost_id); READ(cost_notes); READ(cost_money); READ(cost_del); READ(cost_date); READ(xm_id);
    READ(xm_name); READ(xm_money); READ(user_id); READ(user_name); READ(boss_id); READ(boss_name);
}

void read_item_row(ItemRecord& record, int n)
{
    const RecordSet& rows = seek_row(n);
    READ(xm_id); READ(xm_name); READ(xm_money); READ(xm_del); READ(xm_notes);
}

void read_admin_row(AdminRecord& record, int n)
{
    const RecordSet& rows = seek_row(n);
    READ(boss_id); READ(boss_tel); READ(boss_name); READ(boss_key);
}

#undef READ
