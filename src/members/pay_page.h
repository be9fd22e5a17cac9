#pragma once

#include "record_page.h"

// Page 1, 会员充值: the live top-ups of all members or of the current member,
// within a range of whole days or over all dates, with a summary line that
// counts them and sums what was paid, given and credited. rerun_pay_query
// also serves the deletion of a top-up.
RECORD_PAGE_ROUTINES(pay_page, install_pay_page,
                     open_pay_page, list_pays_for_all_members, list_pays_for_current_member, fill_pay_list,
                     rerun_pay_query, toggle_pay_date_filter, apply_pay_start_date, apply_pay_end_date,
                     set_pay_range_today, set_pay_range_yesterday, set_pay_range_last_seven_days,
                     set_pay_range_last_thirty_days, set_pay_range_this_month, set_pay_range_last_month)
