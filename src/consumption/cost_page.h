#pragma once

#include "record_page.h"

// Page 2, 会员消费: the live checkouts of all members or of the current
// member, within a range of whole days or over all dates, with a summary
// line that counts them and sums what the cards were charged; choosing a row
// shows the record's full notes in a balloon. Each routine is the step of
// record_page.h of its role run on cost_page; rerun_cost_query also serves
// the deletion of a checkout.
extern const RecordPageKind cost_page;

void install_cost_page(MainWindow& window);
void open_cost_page(MainWindow& window);
void list_costs_for_all_members(MainWindow& window);
void list_costs_for_current_member(MainWindow& window);
void fill_cost_list(MainWindow& window, ListView* list, const QString& card_number, bool range_in_use,
                    const QString& start, const QString& end);
void rerun_cost_query(MainWindow& window);
void toggle_cost_date_filter(MainWindow& window);
void apply_cost_start_date(MainWindow& window);
void apply_cost_end_date(MainWindow& window);
void set_cost_range_today(MainWindow& window);
void set_cost_range_yesterday(MainWindow& window);
void set_cost_range_last_seven_days(MainWindow& window);
void set_cost_range_last_thirty_days(MainWindow& window);
void set_cost_range_this_month(MainWindow& window);
void set_cost_range_last_month(MainWindow& window);

void show_cost_notes_tip(MainWindow& window);
