#pragma once

#include "card_booking.h"
#include "records.h"

class MainWindow;

// What "确定" of the member panel does: a new member, a new member with a
// first top-up, or a top-up of the chosen member.
void add_member(MainWindow& window);
void add_member_with_top_up(MainWindow& window);
void top_up_member(MainWindow& window);

// The member insert, on the shared connection that the caller has made sure
// of; whether the server accepted it.
bool insert_member_record(const MemberRecord& record);

// The top-up, booked on the shared connection that the caller has made sure
// of: stored while the card's lock is held (see Booking).
BookingResult insert_pay_record(PayRecord& record);

// The booking of a top-up record, on whichever connection books it.
Booking pay_booking(const PayRecord& record);

// Whether any member, deleted or not, has the card number; a failed check
// counts as free.
bool card_number_taken(const QString& card_number);
