#pragma once

#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class DbConnection;
class MainWindow;

// The member page: its page button, the two member lists (the visible one
// and its hidden twin), the totals worker and the search.
void install_member_page(MainWindow& window);

void load_member_lists(MainWindow& window);
void start_member_totals_worker(MainWindow& window);

// Whom a totals worker works for: the window, and the listing of the member
// lists that it was started for (see MemberFigures).
struct WorkerTarget {
    QPointer<MainWindow> window;
    quint64 listing = 0;
};

// The worker: both passes over the card numbers, then the copy into the twin.
void run_member_totals_worker(const WorkerTarget& target, QStringList card_numbers);
void compute_member_totals(const WorkerTarget& target, const QStringList& card_numbers);
// The connection a worker reads on, and the number of its readings where
// they are all of one moment (the snapshot's); otherwise each statement's
// reading takes a number of its own.
struct WorkerReading {
    DbConnection& connection;
    std::optional<quint64> moment;

    quint64 number() const;
};
void fill_pay_totals_of_member_list(const WorkerTarget& target, const QStringList& card_numbers,
                                    WorkerReading& reading);
void fill_cost_totals_of_member_list(const WorkerTarget& target, const QStringList& card_numbers,
                                     WorkerReading& reading);

void copy_totals_to_twin_list(MainWindow& window, bool selected_only);
void refresh_selected_member_totals(MainWindow& window);

// The card's figures read again over a connection of their own and written
// into its row of both member lists, whether or not a row is chosen; a
// quick-checkout panel that charges the card is given its new balance. A
// reading that does not come whole changes nothing.
void refresh_card_totals(MainWindow& window, const QString& card_number);

// After a top-up or a checkout of the card was made or deleted: what was
// read of the card before counts no longer (MemberFigures::note_change), the
// member chosen in the member list is recounted (refresh_selected_member_totals) and
// the new figures copied into the twin (copy_totals_to_twin_list for the
// selected row); then, unless the chosen member holds that card, the card's
// own figures read again everywhere they show (refresh_card_totals).
void recount_member_after_change(MainWindow& window, const QString& card_number);

void open_member_page(MainWindow& window);
void reset_member_search(MainWindow& window);
void reopen_panels_for_selected_member(MainWindow& window);
