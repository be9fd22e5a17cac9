#pragma once

#include "record_page.h"

// Page 2, 会员消费: the live checkouts of all members or of the current
// member, within a range of whole days or over all dates, with a summary
// line that counts them and sums what the cards were charged; choosing a row
// shows the record's full notes in a balloon. rerun_cost_query also serves
// the deletion of a checkout.
void show_cost_notes_tip(MainWindow& window);

RECORD_PAGE_ROUTINES(cost_page, install_cost_page,
                     open_cost_page, list_costs_for_all_members, list_costs_for_current_member, fill_cost_list,
                     rerun_cost_query, toggle_cost_date_filter, apply_cost_start_date, apply_cost_end_date,
                     set_cost_range_today, set_cost_range_yesterday, set_cost_range_last_seven_days,
                     set_cost_range_last_thirty_days, set_cost_range_this_month, set_cost_range_last_month)
