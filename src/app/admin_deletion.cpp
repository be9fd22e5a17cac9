#include "admin_deletion.h"

#include "dates.h"
#include "dialogs.h"
#include "login.h"
#include "notices.h"
#include "shared_connection.h"
#include "unsettled_changes.h"

#include <memory>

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

RowState ask_row_state(const AdminDeletionKind& kind, const ChosenRow& row, const QString& note)
{
    DbConnection connection = open_task_connection();
    if (!connection.execute(kind.state(row.key)))
        return {};
    const RecordSet state = connection.store_result();
    if (!state.is_held() || state.row_count() == 0)
        return {};
    if (state.integer("deleted") != 1)
        return {ChangeOutcome::NotMade};
    return {ChangeOutcome::Made, state.text("notes") == note};
}

void settle_lost_deletion(MainWindow& window, const AdminDeletionKind& kind, const ChosenRow& row,
                          const QString& note)
{
    const RowState state = ask_row_state(kind, row, note);
    if (state.outcome == ChangeOutcome::Made) {
        deletion_done(window, kind, row, state.deleted_now);
        return;
    }
    if (state.outcome == ChangeOutcome::NotMade)
        return;
    // Asked again later; what follows then follows as now.
    auto deleted_now = std::make_shared<bool>(false);
    UnsettledChanges::of(window).add({
        .card_number = row.card_number,
        .ask =
            [&kind, row, note, deleted_now] {
                const RowState later = ask_row_state(kind, row, note);
                *deleted_now = later.deleted_now;
                return later.outcome;
            },
        .when_made = [&window, &kind, row, deleted_now] { deletion_done(window, kind, row, *deleted_now); },
        .when_not_made = [&window, &kind, row] { kind.when_not_deleted(window, row.card_number); },
    });
}

} // namespace

void delete_confirmed_row(MainWindow& window, const AdminDeletionKind& kind, const ChosenRow& row)
{
    const QString note = deletion_note(kind.action_text);
    {
        DbConnection connection = open_task_connection();
        if (connection.execute(kind.update(note, row.key))) {
            deletion_done(window, kind, row, connection.changed_rows() > 0);
            return; // the connection closes after the after-actions, as it goes out of scope
        }
        if (!connection.is_lost())
            return; // silent
    }
    settle_lost_deletion(window, kind, row, note);
}

void run_admin_deletion(MainWindow& window, const AdminDeletionKind& kind, int key_code)
{
    if (const std::optional<ChosenRow> row =
            confirm_admin_deletion(key_code, kind.list(window), kind.name_column, kind.card_column))
        delete_confirmed_row(window, kind, *row);
}
