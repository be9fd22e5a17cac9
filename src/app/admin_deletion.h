#pragma once

// The Admin's deletions: a member, a top-up or a checkout, deleted softly by
// the Delete key on the list that shows it. All three run the same steps:
// confirm_admin_deletion (the checks and the warning box), then on a
// connection of the deletion's own one UPDATE that marks the row deleted and
// puts the operator note in place of its notes, the success notice and the
// list's after-actions. Each deletion describes itself in an
// AdminDeletionKind and runs those steps with run_admin_deletion.

#include "main_window.h"
#include "statement.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>

// The login name of the one operator who may delete, compared exactly.
extern const QString admin_login_name; // "Admin"

// The number the warning box asks the operator to call first.
extern const QString developer_telephone;

// The title and the text of the warning box.
extern const QString admin_deletion_warning_title;
QString admin_deletion_warning_text();

// The row the Admin confirmed: its key (column 0), its name and the card
// number of the member it is or belongs to.
struct ChosenRow {
    QString key;
    QString name;
    QString card_number;
};

// The first half of every deletion. Nothing, without a word, unless the key
// is Delete, the operator's login name is exactly "Admin", the list has a
// current row and that row's key cell holds a text; then the warning box, and
// on any answer but OK the notice "未进行操作" and nothing. On OK the key, the
// name and the card number of the current row.
std::optional<ChosenRow> confirm_admin_deletion(int key_code, const ListView& list, int name_column,
                                               int card_column);

// The operator note that replaces a deleted row's notes: who deleted it and
// when (the hour on the 12-hour clock, without AM or PM), then the action.
QString deletion_note(const QString& action_text);

// A fixed name of a table or a column, given to soft_deletion as a literal.
template <std::size_t N>
struct SqlName {
    consteval SqlName(const char (&text)[N]) { std::copy_n(text, N, chars); }
    char chars[N];
};

// "UPDATE `karvelin`.`<table>` SET `<deletion>` = 1, `<notes>` = <note>
// WHERE `<key>` = CAST(<key> AS SIGNED) AND `<deletion>` <> 1". The note and
// the key enter escaped; the key is compared with the numeric key column as
// a whole number, exactly, also where a floating-point comparison would take
// a neighbouring large number for it. A row that somebody deleted already
// keeps the note of who did it and when.
template <SqlName table, SqlName deletion_column, SqlName notes_column, SqlName key_column>
Statement soft_deletion(const QString& note, const QString& key)
{
    return Statement("UPDATE ")
        .table(table.chars)
        .sql(" SET `")
        .sql(deletion_column.chars)
        .sql("` = 1, `")
        .sql(notes_column.chars)
        .sql("` = ")
        .value(note)
        .sql(" WHERE `")
        .sql(key_column.chars)
        .sql("` = CAST(")
        .value(key)
        .sql(" AS SIGNED) AND `")
        .sql(deletion_column.chars)
        .sql("` <> 1");
}

// "SELECT `<deletion>` AS deleted, `<notes>` AS notes FROM `karvelin`.`<table>`
// WHERE `<key>` = CAST(<key> AS SIGNED)": how the row stands, where the
// reply to its deletion was lost.
template <SqlName table, SqlName deletion_column, SqlName notes_column, SqlName key_column>
Statement soft_deletion_state(const QString& key)
{
    return Statement("SELECT `")
        .sql(deletion_column.chars)
        .sql("` AS deleted, `")
        .sql(notes_column.chars)
        .sql("` AS notes FROM ")
        .table(table.chars)
        .sql(" WHERE `")
        .sql(key_column.chars)
        .sql("` = CAST(")
        .value(key)
        .sql(" AS SIGNED)");
}

using DeletionStatement = Statement (*)(const QString& note, const QString& key);
using DeletionStateStatement = Statement (*)(const QString& key);
using AfterAction = void (*)(MainWindow& window);
using CardAction = void (*)(MainWindow& window, const QString& card_number);

// What one deletion works on.
struct AdminDeletionKind {
    // The list whose Delete key starts it; its column 0 holds the key.
    std::function<ListView&(MainWindow& window)> list;
    int name_column;
    int card_column;
    // The UPDATE of the row with that key: soft_deletion with the table and
    // its columns; and soft_deletion_state with the same.
    DeletionStatement update;
    DeletionStateStatement state;
    // Ends the operator note.
    QString action_text;
    // The success notice, %1 the key and %2 the name.
    QString success_notice;
    // What the deletion is, for the operator, %1 the key and %2 the card.
    QString description;
    // Run in this order after the UPDATE was accepted, whether it deleted
    // the row or found it deleted already, so that the lists follow either
    // way; then after_card with the chosen row's card number.
    QList<AfterAction> after_actions;
    CardAction after_card;
    // Run with the chosen row's card number where the reply to the UPDATE
    // was lost and the server, asked then or later, tells that the row was
    // not deleted after all.
    CardAction when_not_deleted;
};

// The second half, once the Admin said OK: the UPDATE on a connection of its
// own, which holds the card's lock for it (CardLock); when the server
// accepts it, the success notice where it deleted the row (none where the
// row was deleted already), and the after-actions. A connection that cannot
// be opened, or an UPDATE the server refuses, shows nothing and runs
// nothing. The connection is closed on every path, after the after-actions.
// Where the line broke, or the read limit ran out, before the server's reply
// came, the server is asked how the row stands, on a connection of its own
// once it has the card's lock (so the lost UPDATE, ended where it still
// waits, can no longer land): deleted, and what follows follows as if the
// reply had come; not deleted, told so, and the card read again; not known
// yet, told so, and the deletion waits among the window's UnsettledChanges.
void delete_confirmed_row(MainWindow& window, const AdminDeletionKind& kind, const ChosenRow& row);

// Both halves: the key code of a key pressed on the kind's list.
void run_admin_deletion(MainWindow& window, const AdminDeletionKind& kind, int key_code);
