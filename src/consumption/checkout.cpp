#include "checkout.h"

#include "dates.h"
#include "integer_value.h"
#include "login.h"
#include "main_window.h"
#include "member_list.h"
#include "notices.h"
#include "quick_checkout.h"
#include "shared_connection.h"
#include "statement.h"

#include <QCursor>

namespace {

void show_checkout_result(const QString& text)
{
    show_balloon(QCursor::pos(), text, -1);
}

} // namespace

void check_out(MainWindow& window)
{
    // Nothing to charge; a total below 0 would credit the card, so it is
    // passed over in the same way.
    if (integer_value(window.编辑框_快速消费_消费总金额->text()) <= 0)
        return;

    CostRecord record;
    record.user_id = window.编辑框_快速消费_卡号->text();
    record.user_name = window.编辑框_快速消费_姓名->text();
    record.boss_id = login_state.operator_id;
    record.boss_name = login_state.operator_name;
    record.cost_notes = window.编辑框_快速消费_备注->text();
    const QList<ItemEntry> entries = checkout_entries(window);
    if (entries.size() == 1) {
        record.xm_id = QString::number(entries.first().number);
        record.xm_name = entry_item_name(entries.first().text);
    } else {
        record.xm_name = QString::number(entries.size()) + QStringLiteral("个项目");
    }
    record.cost_money = window.编辑框_快速消费_消费总金额->text();
    record.xm_money = record.cost_money;
    record.cost_del = QStringLiteral("0");

    bool inserted = false;
    {
        // One hold of the shared connection from making sure of it through
        // the insert.
        SharedConnectionLock hold;
        ensure_connection();
        inserted = insert_cost_record(record);
    }
    if (!inserted) {
        show_checkout_result(QStringLiteral("操作失败，请检查网络及数据库"));
        return;
    }
    window.编辑框_快速消费_备注->clear();
    show_checkout_result(QStringLiteral("操作成功"));
    // What was charged cannot be charged again: the checkout starts anew,
    // also where no chosen member makes the recount reset the panel.
    empty_checkout(window);
    recount_member_after_change(window, record.user_id);
}

bool insert_cost_record(CostRecord& record)
{
    record.cost_date = format_date_time(current_date_time(), QStringLiteral("yyyy-MM-dd "),
                                        QStringLiteral("HH:mm:ss"));
    SharedConnectionLock hold;
    return shared_connection().execute(
        Statement("INSERT INTO `costlist`(`cost_notes`,`cost_money`,`cost_del`,`cost_date`,`xm_id`,`xm_name`,"
                  "`xm_money`,`user_id`,`user_name`,`boss_id`,`boss_name`) VALUES (")
            .values({record.cost_notes, record.cost_money, record.cost_del, record.cost_date, record.xm_id,
                     record.xm_name, record.xm_money, record.user_id, record.user_name, record.boss_id,
                     record.boss_name})
            .sql(")"));
}
