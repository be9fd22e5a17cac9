#pragma once

#include <QString>

// One row of each of the shop's tables, all texts, one field per column.

struct MemberRecord { // userlist
    QString user_id, user_del, user_name, user_tel, user_key, user_add, user_wxid, user_notes;
};

struct PayRecord { // paylist
    QString pay_id, pay_time, pay_money, pay_give, pay_total, pay_method, pay_notes, pay_del,
        user_id, user_name, boss_id, boss_name;
};

struct CostRecord { // costlist
    QString cost_id, cost_notes, cost_money, cost_del, cost_date, xm_id, xm_name, xm_money,
        user_id, user_name, boss_id, boss_name;
};

struct ItemRecord { // xmlist
    QString xm_id, xm_name, xm_del, xm_money, xm_notes;
};

struct AdminRecord { // bosslist
    QString boss_id, boss_tel, boss_name, boss_key;
};

// Row readers: fill the record from row n, counted from 1, of the current
// record set. Every field is overwritten; a NULL or missing column gives the
// empty text, so nothing of an earlier row stays behind.
void read_member_row(MemberRecord& record, int n);
void read_pay_row(PayRecord& record, int n);
void read_cost_row(CostRecord& record, int n);
void read_item_row(ItemRecord& record, int n);
void read_admin_row(AdminRecord& record, int n);
