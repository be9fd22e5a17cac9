#pragma once

#include "admin_deletion.h"

// The Admin's Delete key on the member list and on the top-up list: the
// chosen member or top-up is marked deleted with an operator note. For any
// other operator, or any other key, nothing happens.
void delete_selected_member(MainWindow& window, int key_code);
void delete_selected_pay_record(MainWindow& window, int key_code);

void close_panels_of_member(MainWindow& window, const QString& card_number);

// A booking found the member deleted at another counter: the panels that
// book to the card close and the member lists are read again.
void member_found_deleted(MainWindow& window, const QString& card_number);

// The deletion of a record on a record page (top-ups, consumption): the key
// in the page list's column 0, the card number in its column 1 and the
// member's name in its column 2; after the UPDATE the page's rerun_query,
// then recount_member_after_change for the record's card.
AdminDeletionKind record_deletion(RecordPage MainWindow::*page, DeletionStatement update,
                                  DeletionStateStatement state, const QString& action_text,
                                  const QString& success_notice, const QString& description,
                                  AfterAction rerun_query);
