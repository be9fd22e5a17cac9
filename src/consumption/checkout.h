#pragma once

#include "records.h"

class MainWindow;

// "确定结账": one costlist row for the whole checkout of the quick-checkout
// panel, then the member's totals, the member lists and the panel follow.
void check_out(MainWindow& window);

// Stamps the record's cost_date with the time now and inserts it on the
// shared connection, which the caller has made sure of; whether the server
// accepted it.
bool insert_cost_record(CostRecord& record);
