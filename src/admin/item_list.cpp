/*
 * Lists the service items of xmlist in the price list and adds or soft-deletes them. Loading runs
 * one SELECT under the shared connection lock, reads each row into an ItemRecord and appends the
 * gathered rows to the list in one call. Adding and deleting each ask for the login password
 * again, run one statement under that lock, and then reload the live items. Deleting only sets
 * xm_del to 1, so the row stays in the table and still appears in All mode.
 */
#include "item_list.h"

#include "dialogs.h"
#include "integer_value.h"
#include "main_window.h"
#include "notices.h"
#include "records.h"
#include "settings_page.h"
#include "shared_connection.h"
#include "statement.h"

namespace {

bool confirm_item_change(const MainWindow& window)
{
    // False when the operator cancels or types a different password; a wrong password has already
    // had its message box from confirm_login_password.
    return confirm_login_password(window, QStringLiteral("需要二次确认密码，请输入"), QStringLiteral("密码二次验证"));
}

bool run_item_statement(const Statement& statement)
{
    // The lock is held only while the statement runs and is released when the function returns.
    SharedConnectionLock hold;
    return ensure_connection().execute(statement);
}

} // namespace

void open_item_panel(MainWindow& window)
{
    // No prompt is given, so this panel always opens.
    open_settings_sub_panel(window, window.外形框_修改消费项目, window.按钮_系统设置_修改消费项目, std::nullopt);
    load_item_list(window, ItemListMode::Live);
}

void load_item_list(MainWindow& window, ItemListMode mode)
{
    ListView* list = window.超级列表框_项目设置;
    // Cleared first so that a reload replaces the rows instead of adding to them.
    list->clear_rows();
    Statement query("SELECT * FROM ");
    query.table("xmlist");
    if (mode == ItemListMode::Live)
        query.sql(" WHERE `xm_del` <> 1");

    QList<QStringList> rows;
    {
        SharedConnectionLock hold;
        // Record rows are numbered from 1 to count; with no matches the loop does nothing and an
        // empty batch is appended.
        const int count = run_select(query);
        rows.reserve(count);
        ItemRecord item;
        for (int n = 1; n <= count; ++n) {
            read_item_row(item, n);
            // Only All mode can reach a deleted row here: xm_del "1" with name "Wash" shows as
            // "_[Wash]".
            const QString name = integer_value(item.xm_del) == 1 ? "_[" + item.xm_name + "]" : item.xm_name;
            // Columns 3 to 5 stay empty for count_item_usage to fill.
            rows.append({item.xm_id, name, item.xm_money, QString(), QString(), QString()});
        }
        free_current_record_set();
    }
    // Appended after the lock scope ends, so the list update does not hold the connection.
    list->append_rows(rows);
}

void reload_item_list(MainWindow& window)
{
    load_item_list(window, ItemListMode::Live);
}

void add_item(MainWindow& window)
{
    ItemRecord item;
    item.xm_name = window.编辑框_项目名称->text();
    item.xm_money = window.编辑框_项目金额->text();
    item.xm_del = QStringLiteral("0");
    // Refused when the name is empty or the amount's integer value is 0, before any password is
    // asked.
    if (item.xm_name.isEmpty() || integer_value(item.xm_money) == 0) {
        show_message_box(QStringLiteral("项目名称和金额不能同时为空"), QStringLiteral("错误提示"));
        return;
    }
    if (!confirm_item_change(window))
        return;
    if (!run_item_statement(Statement("INSERT INTO ")
                                .table("xmlist")
                                .sql("(`xm_name`, `xm_money` ,`xm_del`) VALUES (")
                                .values({item.xm_name, item.xm_money, item.xm_del})
                                .sql(")"))) {
        show_notice(QStringLiteral("操作失败，错误代码[561254545]"));
        return;
    }
    show_notice(QStringLiteral("新增成功"));
    // The boxes are cleared only on success, so a failed insert keeps what was typed.
    window.编辑框_项目名称->clear();
    window.编辑框_项目金额->clear();
    load_item_list(window, ItemListMode::Live);
}

void delete_selected_item(MainWindow& window)
{
    const ListView* list = window.超级列表框_项目设置;
    const int row = list->current_row();
    if (row < 0)
        return;
    // Column 0 holds xm_id; a row without one is ignored.
    const QString item_id = list->cell(row, 0);
    if (item_id.isEmpty() || !confirm_item_change(window))
        return;
    if (!run_item_statement(
            Statement("UPDATE ").table("xmlist").sql(" SET `xm_del` = 1 WHERE `xm_id` = ").value(item_id))) {
        show_message_box(QStringLiteral("操作失败"), QStringLiteral("错误提示[56522145]"));
        return;
    }
    load_item_list(window, ItemListMode::Live);
}
