#include "operator_accounts.h"

#include "dialogs.h"
#include "main_window.h"
#include "notices.h"
#include "operators.h"
#include "passwords.h"
#include "program_exit.h"
#include "shared_connection.h"
#include "statement.h"
#include "unsettled_changes.h"

namespace {

const QString hint_title = QStringLiteral("温馨提示");

void refuse_new_password(MainWindow& window, const QString& text)
{
    show_message_box(text, hint_title);
    window.编辑框_输入新密码->setFocus();
}

// The row of the operator whose login name is exactly the one of the login
// gets the hash of the new password, where its column keeps the hash whole.
bool store_new_password(const QString& login_name, const QString& password)
{
    const QString hash = hash_password(password);
    if (hash.isEmpty())
        return false;
    SharedConnectionLock hold;
    DbConnection& connection = ensure_connection();
    const std::optional<AdminRecord> row = find_operator(connection, login_name);
    return row && password_column_holds(connection, hash)
        && connection.execute(Statement("UPDATE ")
                                  .table("bosslist")
                                  .sql(" SET `boss_key` = ")
                                  .value(hash)
                                  .sql(" WHERE `boss_id` = ")
                                  .value(row->boss_id));
}

// A new operator row, unless one already holds exactly this login name (on a
// database without the unique key a second "Admin" would get Admin's rights)
// or the password column cannot keep the hash whole.
bool insert_operator(const QString& login_name, const QString& name, const QString& password)
{
    const QString hash = hash_password(password);
    if (hash.isEmpty())
        return false;
    SharedConnectionLock hold;
    DbConnection& connection = ensure_connection();
    bool failed = false;
    if (find_operator(connection, login_name, failed) || failed || !password_column_holds(connection, hash))
        return false;
    return connection.execute(Statement("INSERT INTO ")
                                  .table("bosslist")
                                  .sql("(`boss_tel`, `boss_name`, `boss_key`) VALUES (")
                                  .values({login_name, name, hash})
                                  .sql(")"));
}

} // namespace

void change_password(MainWindow& window)
{
    const QString password = window.编辑框_输入新密码->text();
    const QString confirmation = window.编辑框_新密码确认->text();
    if (password.isEmpty() || confirmation.isEmpty() || password != confirmation) {
        refuse_new_password(window, QStringLiteral("两次输入密码不一样，请重试"));
        return;
    }
    if (password == window.编辑框_密码->text()) {
        refuse_new_password(window, QStringLiteral("你输入的新密码和原密码一致，无需修改"));
        return;
    }
    // A new password ends the program, as closing the window does: not
    // without the operator's word while a change is not known.
    if (!UnsettledChanges::of(window).may_end_for_new_password())
        return;
    if (!store_new_password(window.编辑框_用户名->text(), password)) {
        show_message_box(QStringLiteral("修改失败，请联系管理员"), QStringLiteral("错误代码[0452155855]"),
                         MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    show_message_box(QStringLiteral("修改成功，需要重新登录"), hint_title);
    end_program(0);
}

void add_operator(MainWindow& window)
{
    EditBox* const name = window.编辑框_新增管理员_姓名;
    EditBox* const phone = window.编辑框_新增管理员_手机号;
    EditBox* const password = window.编辑框_新增管理员_密码;
    EditBox* const confirmation = window.编辑框_新增管理员_密码确认;
    if (name->text().isEmpty() || phone->text().isEmpty() || password->text().isEmpty()) {
        show_notice(QStringLiteral("姓名、手机号、密码都不能为空，请重试"));
        for (EditBox* box : {name, phone, password}) {
            if (box->text().isEmpty())
                box->setFocus();
        }
        return;
    }
    if (password->text() != confirmation->text()) {
        show_notice(QStringLiteral("两次输入密码不一样，请重试"));
        confirmation->setFocus();
        return;
    }
    if (!insert_operator(phone->text(), name->text(), password->text())) {
        show_notice(QStringLiteral("新增管理员失败，请联系管理员，错误代码[0452155855]"));
        return;
    }
    show_notice(QStringLiteral("操作成功，你可以使用新账户登录系统"));
    for (EditBox* box : {name, phone, password, confirmation})
        box->clear();
}
