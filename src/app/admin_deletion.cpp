#include "admin_deletion.h"

#include "dates.h"
#include "dialogs.h"
#include "login.h"
#include "notices.h"
#include "shared_connection.h"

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

void delete_confirmed_row(MainWindow& window, const AdminDeletionKind& kind, const ChosenRow& row)
{
    DbConnection connection = open_task_connection();
    const QString note = deletion_note(kind.action_text);
    if (!connection.execute(kind.update(note, row.key)))
        return; // silent; the connection closes as it goes out of scope
    if (connection.changed_rows() > 0)
        show_notice(kind.success_notice.arg(row.key, row.name));
    for (const AfterAction after_action : kind.after_actions)
        after_action(window);
    kind.after_card(window, row.card_number);
}

void run_admin_deletion(MainWindow& window, const AdminDeletionKind& kind, int key_code)
{
    if (const std::optional<ChosenRow> row =
            confirm_admin_deletion(key_code, kind.list(window), kind.name_column, kind.card_column))
        delete_confirmed_row(window, kind, *row);
}
