#include "record_deletions.h"

#include "member_list.h"
#include "pay_page.h"

// Nothing more is booked to a deleted card: a top-up panel or a quick
// checkout still open for the member closes.
void close_panels_of_member(MainWindow& window, const QString& card_number)
{
    const bool top_up_mode = !window.编辑框_新增会员_姓名->isEnabled();
    if (top_up_mode && window.编辑框_新增会员_卡号->text() == card_number)
        window.外形框_新增会员->hide();
    if (window.编辑框_快速消费_卡号->text() == card_number)
        window.外形框_快速消费->hide();
}

void member_found_deleted(MainWindow& window, const QString& card_number)
{
    close_panels_of_member(window, card_number);
    reset_member_search(window);
}

// Delete on 超级列表框_会员管理_会员列表: 卡号 in column 0, 姓名 in column 1.
const AdminDeletionKind member_deletion{
    .list = [](MainWindow& window) -> ListView& { return *window.超级列表框_会员管理_会员列表; },
    .name_column = 1,
    .card_column = 0,
    .update = soft_deletion<"userlist", "user_del", "user_notes", "user_id">,
    .state = soft_deletion_state<"userlist", "user_del", "user_notes", "user_id">,
    .action_text = QStringLiteral("删除了本用户"),
    .success_notice = QStringLiteral("删除用户成功，用户ID为：%1、用户姓名为：%2"),
    .description = QStringLiteral("删除会员%1"),
    .after_actions = {reset_member_search},
    .after_card = close_panels_of_member,
    .when_not_deleted = refresh_card_totals,
};
void delete_selected_member(MainWindow& window, int code) { run_admin_deletion(window, member_deletion, code); }

// Delete on 超级列表框_会员充值_充值列表, whose 充值ID stands out of sight in column 0.
const AdminDeletionKind pay_deletion =
    record_deletion(&MainWindow::充值管理, soft_deletion<"paylist", "pay_del", "pay_notes", "pay_id">,
                    soft_deletion_state<"paylist", "pay_del", "pay_notes", "pay_id">,
                    QStringLiteral("删除了本条充值记录"), QStringLiteral("删除充值记录成功，ID为：%1、用户姓名为：%2"),
                    QStringLiteral("删除卡号%2的充值记录%1"),
                    rerun_pay_query);
void delete_selected_pay_record(MainWindow& window, int code) { run_admin_deletion(window, pay_deletion, code); }

// A record whose deletion the server has not confirmed leaves its card's
// balance unknown (UnsettledChanges); once the server tells it stands, the
// card is read again.
AdminDeletionKind record_deletion(RecordPage MainWindow::*page, DeletionStatement update,
                                  DeletionStateStatement state, const QString& action_text,
                                  const QString& success_notice, const QString& description,
                                  AfterAction rerun_query)
{
    return {
        .list = [page](MainWindow& window) -> ListView& { return *(window.*page).记录列表; },
        .name_column = 2,
        .card_column = 1,
        .update = update,
        .state = state,
        .action_text = action_text,
        .success_notice = success_notice,
        .description = description,
        .after_actions = {rerun_query},
        .after_card = recount_member_after_change,
        .when_not_deleted = refresh_card_totals,
    };
}
