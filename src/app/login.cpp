/*
 * Logs an operator in from the login page and fills that page's list of login names. install_login
 * connects the login button, the Enter key in the two boxes and page changes to login and
 * enforce_login_page. login copies the chosen name into the hidden name box, which verify_login
 * reads. On success it saves that name, sets login_state and disables the login controls.
 * verify_login and fill_login_names each hold the shared connection lock for all their database
 * work. fill_login_names passes the names to the window through hand_over, with the last name
 * logged in with preselected.
 */
#include "login.h"

#include "dialogs.h"
#include "main_window.h"
#include "notices.h"
#include "operators.h"
#include "passwords.h"
#include "records.h"
#include "settings_file.h"
#include "shared_connection.h"
#include "statement.h"
#include "workers.h"

LoginState login_state;

namespace {

const QString last_login_section = QStringLiteral("配置");
const QString last_login_key = QStringLiteral("最近登录的用户名");

// The balloon sits at a fixed offset from the window's top-left corner, so it follows the window
// wherever it has been moved.
void show_login_result(MainWindow& window, const QString& text)
{
    show_balloon({window.x() + 130, window.y() + 470}, text, 0, true);
}

// An older row holding the password itself gets its hash in its place,
// where its column keeps the hash whole.
void replace_plain_password(DbConnection& connection, const QString& boss_id, const QString& password)
{
    const QString hash = hash_password(password);
    if (!hash.isEmpty() && password_column_holds(connection, hash))
        connection.execute(Statement("UPDATE bosslist SET boss_key = ")
                               .value(hash)
                               .sql(" WHERE boss_id = ")
                               .value(boss_id)
                               .sql(" AND boss_key = ")
                               .value(password));
}

} // namespace

void install_login(MainWindow& window)
{
    QObject::connect(window.按钮_登录系统, &QPushButton::clicked, &window, [&window] { login(window); });
    QObject::connect(window.编辑框_密码, &EditBox::key_pressed, &window, [&window](int code) {
        if (code == key_enter)
            login(window);
    });
    QObject::connect(window.编辑框_用户名, &EditBox::key_pressed, &window, [&window](int code) {
        if (code == key_enter)
            window.编辑框_密码->setFocus();
    });
    QObject::connect(window.选择夹1, &TabControl::page_changed, &window, [&window] { enforce_login_page(window); });
}

void login(MainWindow& window)
{
    // verify_login reads the hidden name box, so the combo's text, typed or picked, is copied
    // there before any check.
    window.编辑框_用户名->setText(window.组合框_登录用户名->currentText());
    if (window.编辑框_用户名->text().isEmpty() || window.编辑框_密码->text().isEmpty()) {
        show_message_box(QStringLiteral("您输入的用户名或密码错误"), QStringLiteral("温馨提示"), MessageButtons::Ok,
                         MessageIcon::Error);
        return;
    }
    if (!verify_login(window)) {
        show_login_result(window, QStringLiteral("登录失败，请检查网络或用户名密码。错误代码[528456621]"));
        window.编辑框_密码->setFocus();
        return;
    }
    write_setting(last_login_section, last_login_key, window.编辑框_用户名->text());
    // The flag is never cleared, so from here on enforce_login_page no longer pulls the tabs back,
    // and the disabled login controls stay disabled.
    login_state.logged_in = 1;
    for (QWidget* control : {static_cast<QWidget*>(window.编辑框_用户名), static_cast<QWidget*>(window.编辑框_密码),
                             static_cast<QWidget*>(window.按钮_登录系统), static_cast<QWidget*>(window.组合框_登录用户名)})
        control->setEnabled(false);
    window.按钮_登录系统->setText(QStringLiteral("登录成功"));
    show_login_result(window, QStringLiteral("登录成功"));
}

bool verify_login(MainWindow& window)
{
    SharedConnectionLock hold;
    DbConnection& connection = ensure_connection();
    const std::optional<AdminRecord> found = find_operator(connection, window.编辑框_用户名->text());
    // The operator fields are written before the check, so an unknown name leaves them as a
    // default AdminRecord holds.
    const AdminRecord row = found.value_or(AdminRecord{});
    login_state.operator_id = row.boss_id;
    login_state.operator_name = row.boss_name;
    login_state.operator_login_name = row.boss_tel;
    if (!found)
        return false;

    const QString typed = window.编辑框_密码->text();
    switch (check_password(row.boss_key, typed)) {
    case PasswordCheck::Matches:
        return true;
    case PasswordCheck::MatchesPlainText:
        // A match with a stored plain-text password still counts as a success, and the row is
        // switched to the hash on the way.
        replace_plain_password(connection, row.boss_id, typed);
        return true;
    case PasswordCheck::Fails:
        break;
    }
    return false;
}

void enforce_login_page(MainWindow& window)
{
    // Page 3 is the login page: any other page chosen before a login is turned back to it.
    if (!login_state.logged_in && window.选择夹1->current_page() != 3)
        window.选择夹1->set_current_page(3);
}

void run_login_names_worker(QPointer<MainWindow> window)
{
    fill_login_names(std::move(window));
}

void fill_login_names(QPointer<MainWindow> window)
{
    const QString last_login_name = read_setting(last_login_section, last_login_key);
    QStringList names;
    int preselected = 0;
    {
        SharedConnectionLock hold;
        const int rows = run_select(Statement("SELECT * FROM ").table("bosslist"));
        AdminRecord record;
        // Rows are numbered from 1, so the combo index is n - 1. If several rows match the saved
        // name, the last of them is preselected; if none does, index 0 is used.
        for (int n = 1; n <= rows; ++n) {
            read_admin_row(record, n);
            names.append(record.boss_tel);
            if (record.boss_tel == last_login_name)
                preselected = n - 1;
        }
        free_current_record_set();
    }
    // The lambda captures names and preselected by value because it runs later on the window's
    // side, after this function's locals are gone.
    hand_over(window, [window, names, preselected] {
        QComboBox* box = window->组合框_登录用户名;
        box->clear();
        box->addItems(names);
        if (box->count() > 0)
            box->setCurrentIndex(preselected);
    });
}
