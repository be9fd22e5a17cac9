#pragma once

#include "record_page.h"

// Page 1, 会员充值: the live top-ups of all members or of the current member,
// within a range of whole days or over all dates, with a summary line that
// counts them and sums what was paid, given and credited. Each routine is the
// step of record_page.h of its role run on pay_page; rerun_pay_query also
// serves the deletion of a top-up.
extern const RecordPageKind pay_page;

void install_pay_page(MainWindow& window);
void open_pay_page(MainWindow& window);
void list_pays_for_all_members(MainWindow& window);
void list_pays_for_current_member(MainWindow& window);
void fill_pay_list(MainWindow& window, ListView* list, const QString& card_number, bool range_in_use,
                   const QString& start, const QString& end);
void rerun_pay_query(MainWindow& window);
void toggle_pay_date_filter(MainWindow& window);
void apply_pay_start_date(MainWindow& window);
void apply_pay_end_date(MainWindow& window);
void set_pay_range_today(MainWindow& window);
void set_pay_range_yesterday(MainWindow& window);
void set_pay_range_last_seven_days(MainWindow& window);
void set_pay_range_last_thirty_days(MainWindow& window);
void set_pay_range_this_month(MainWindow& window);
void set_pay_range_last_month(MainWindow& window);
