#pragma once

#include "card_booking.h"
#include "records.h"

class MainWindow;

// "确定结账": one costlist row for the whole checkout of the quick-checkout
// panel, charged only where the card's balance on the server covers it at
// that moment; then the member's totals, the member lists and the panel
// follow. A checkout whose reply the server never sent is looked for on the
// server, never sent again.
void check_out(MainWindow& window);

// Stamps the record's cost_date with the time now and books it on the shared
// connection, which the caller has made sure of: stored while the card's
// lock is held, once the card's balance was found to cover cost_money.
BookingResult insert_cost_record(CostRecord& record);

// The booking of a checkout record whose cost_date is stamped, on whichever
// connection books it.
Booking cost_booking(const CostRecord& record);
