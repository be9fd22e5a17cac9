#pragma once

#include "records.h"

class MainWindow;

// What "确定" of the member panel does: a new member, a new member with a
// first top-up, or a top-up of the chosen member.
void add_member(MainWindow& window);
void add_member_with_top_up(MainWindow& window);
void top_up_member(MainWindow& window);

// The two inserts, on the shared connection that the caller has made sure of.
bool insert_member_record(const MemberRecord& record);
bool insert_pay_record(PayRecord& record);

// Whether any member, deleted or not, has the card number; a failed check
// counts as free.
bool card_number_taken(const QString& card_number);
