#pragma once

class MainWindow;

// The two statements on the operator table. Passwords are stored as their
// hash (as the login checks them), never as typed.

// The logged-in operator's new password; once the operator has read that it
// was changed, the program ends: the next run logs in with the new one.
void change_password(MainWindow& window);

// A new operator from the four boxes of 外形框_系统设置_新增管理员; a login
// name that an operator already holds is refused.
void add_operator(MainWindow& window);
