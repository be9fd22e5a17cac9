#include "admin_deletion.h"

#include "dates.h"
#include "dialogs.h"
#include "login.h"
#include "notices.h"
#include "shared_connection.h"
#include "card_lock.h"
#include "unsettled_changes.h"


const QString admin_login_name = QStringLiteral("Admin");

// A placeholder: the shop's support line goes here.
const QString developer_telephone = QStringLiteral("400-000-0000");

const QString admin_deletion_warning_title = QStringLiteral("危险提示！！！");

QString admin_deletion_warning_text()
{
    return QStringLiteral("本操作非常危险，请您务必小心操作，如有疑问请首先致电开发者") + developer_telephone
         + QStringLiteral("，切记，你的数据务必重要\r\n————————————\r\n你可以点击取消终止操作");
}

std::optional<ChosenRow> confirm_admin_deletion(int key_code, const ListView& list, int name_column,
                                               int card_column)
{
    if (key_code != key_delete)
        return std::nullopt;
    if (login_state.operator_login_name != admin_login_name) // letter case counts
        return std::nullopt;
    const int row = list.current_row();
    if (row < 0)
        return std::nullopt;
    ChosenRow chosen{list.cell(row, 0), list.cell(row, name_column), list.cell(row, card_column)};
    if (chosen.key.isEmpty())
        return std::nullopt;
    if (show_message_box(admin_deletion_warning_text(), admin_deletion_warning_title, MessageButtons::OkCancel,
                         MessageIcon::None)
        != Answer::Ok) {
        show_notice(QStringLiteral("未进行操作"));
        return std::nullopt;
    }
    return chosen;
}

QString deletion_note(const QString& action_text)
{
    return QStringLiteral("管理员") + login_state.operator_name + u'[' + login_state.operator_login_name
         + QStringLiteral("][") + login_state.operator_id + QStringLiteral("]于")
         + format_date_time(current_date_time(), QStringLiteral("yyyy-MM-dd "), QStringLiteral("hh:mm:ss"))
         + action_text;
}

namespace {

// What follows an UPDATE that the server carried out: the notice where it
// deleted the row, then the list's after-actions.
void deletion_done(MainWindow& window, const AdminDeletionKind& kind, const ChosenRow& row, bool deleted_now)
{
    if (deleted_now)
        show_notice(kind.success_notice.arg(row.key, row.name));
    for (const AfterAction after_action : kind.after_actions)
        after_action(window);
    kind.after_card(window, row.card_number);
}

// How the row stands on the server after the reply to its deletion was
// lost: deleted (by this deletion, whose note it carries, or before it),
// not deleted, or unknown.
struct RowState {
    ChangeOutcome outcome = ChangeOutcome::Unknown;
    bool deleted_now = false;
};

// Read under the card's lock, as a lost booking's row is sought: the lost
// UPDATE held that lock while it waited (behind another connection's hold
// of the row, say), so once the lock is had the UPDATE can no longer land.
// Where the lost connection, in this run of the server, still holds it, it
// is ended; its UPDATE is then rolled back.
RowState ask_row_state(const AdminDeletionKind& kind, const ChosenRow& row, const QString& note,
                       const ServerConnection& lost)
{
    DbConnection connection = open_task_connection();
    if (!connection.is_open())
        return {};
    std::optional<CardLock> lock;
    take_card_lock(lock, connection, row.card_number, lost_change_lock_wait_seconds, lost);
    if (!lock->is_held() || !connection.execute(kind.state(row.key)))
        return {};
    const RecordSet state = connection.store_result();
    if (!state.is_held() || state.row_count() == 0)
        return {};
    if (state.integer("deleted") != 1)
        return {ChangeOutcome::NotMade};
    return {ChangeOutcome::Made, state.text("notes") == note};
}

// The deletion for the operator: what was deleted, and the card.
QString deletion_description(const AdminDeletionKind& kind, const ChosenRow& row)
{
    return QString(kind.description).replace(QStringLiteral("%1"), row.key).replace(QStringLiteral("%2"), row.card_number);
}

// What follows the server's word on a deletion whose reply was lost: done,
// as if the reply had come; or not done, told so, and the card read again.
void deletion_told(MainWindow& window, const AdminDeletionKind& kind, const ChosenRow& row, const RowState& state)
{
    if (state.outcome == ChangeOutcome::Made) {
        deletion_done(window, kind, row, state.deleted_now);
        return;
    }
    show_notice(told_later_text(deletion_description(kind, row), ChangeOutcome::NotMade));
    kind.when_not_deleted(window, row.card_number);
}

void settle_lost_deletion(MainWindow& window, const AdminDeletionKind& kind, const ChosenRow& row,
                          const QString& note, const ServerConnection& lost)
{
    const RowState state = ask_row_state(kind, row, note, lost);
    if (state.outcome != ChangeOutcome::Unknown) {
        deletion_told(window, kind, row, state);
        return;
    }
    // Asked again later; what follows then follows as now, told as news of
    // that deletion.
    const QString description = deletion_description(kind, row);
    show_notice(unknown_outcome_text(description));
    UnsettledChanges::of(window).add({
        .card_number = row.card_number,
        .description = description,
        .ask = [&kind, row, note, lost] { return ask_row_state(kind, row, note, lost).outcome; },
        .when_told =
            [&window, &kind, row, description](ChangeOutcome outcome) {
                if (outcome == ChangeOutcome::Made)
                    deletion_done(window, kind, row, false);
                else
                    kind.when_not_deleted(window, row.card_number);
                show_notice(told_later_text(description, outcome));
            },
    });
}

} // namespace

void delete_confirmed_row(MainWindow& window, const AdminDeletionKind& kind, const ChosenRow& row)
{
    const QString note = deletion_note(kind.action_text);
    ServerConnection lost;
    {
        // The deletion takes the card's turn, as a booking does: a booking
        // checks under it that the member is live and the balance covers it.
        DbConnection connection = open_task_connection();
        std::optional<CardLock> lock;
        take_card_lock(lock, connection, row.card_number, card_lock_wait_seconds);
        if (!lock->is_held())
            return; // silent: nothing was sent
        lost = this_connection(connection);
        if (connection.is_lost())
            return; // silent: the UPDATE was not sent
        if (connection.execute(kind.update(note, row.key))) {
            const bool deleted_now = connection.changed_rows() > 0;
            lock.reset();
            deletion_done(window, kind, row, deleted_now);
            return; // the connection closes after the after-actions, as it goes out of scope
        }
        if (!connection.is_lost())
            return; // silent
    }
    settle_lost_deletion(window, kind, row, note, lost);
}

void run_admin_deletion(MainWindow& window, const AdminDeletionKind& kind, int key_code)
{
    if (const std::optional<ChosenRow> row =
            confirm_admin_deletion(key_code, kind.list(window), kind.name_column, kind.card_column))
        delete_confirmed_row(window, kind, *row);
}
