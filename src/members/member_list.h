#pragma once

#include <QPointer>
#include <QStringList>

class MainWindow;

// The member page: its page button, the two member lists (the visible one
// and its hidden twin), the totals worker and the search.
void install_member_page(MainWindow& window);

void load_member_lists(MainWindow& window);
void start_member_totals_worker(MainWindow& window);

// The worker: both passes over the card numbers, then the copy into the twin.
void run_member_totals_worker(QPointer<MainWindow> window, QStringList card_numbers);
void compute_member_totals(QPointer<MainWindow> window, const QStringList& card_numbers);
void fill_pay_totals_of_member_list(QPointer<MainWindow> window, const QStringList& card_numbers);
void fill_cost_totals_of_member_list(QPointer<MainWindow> window, const QStringList& card_numbers);

void copy_totals_to_twin_list(MainWindow& window, bool selected_only);
void refresh_selected_member_totals(MainWindow& window);

// After a top-up or a checkout was made or deleted: the member chosen in the
// member list recounted (refresh_selected_member_totals), and the new figures
// copied into the twin (copy_totals_to_twin_list for the selected row), so
// that a search shows them too.
void recount_selected_member(MainWindow& window);

void open_member_page(MainWindow& window);
void reset_member_search(MainWindow& window);
void reopen_panels_for_selected_member(MainWindow& window);
