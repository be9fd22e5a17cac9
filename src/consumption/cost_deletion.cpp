/*
 * Describes the deletion of a checkout for the shared record-deletion steps: a soft deletion in
 * costlist through its cost_del, cost_notes and cost_id columns, its messages, and
 * rerun_cost_query to refresh the list.
 */
#include "cost_deletion.h"

#include "cost_page.h"
#include "record_deletions.h"

// Delete on 超级列表框_会员消费_消费列表, whose 消费ID stands out of sight in column 0.
const AdminDeletionKind cost_deletion =
    record_deletion(&MainWindow::消费管理, soft_deletion<"costlist", "cost_del", "cost_notes", "cost_id">,
                    soft_deletion_state<"costlist", "cost_del", "cost_notes", "cost_id">,
                    QStringLiteral("删除了本条消费记录"), QStringLiteral("删除消费记录成功，ID为：%1、用户姓名为：%2"),
                    QStringLiteral("删除卡号%2的消费记录%1"),
                    rerun_cost_query);
void delete_selected_cost_record(MainWindow& window, int code) { run_admin_deletion(window, cost_deletion, code); }
