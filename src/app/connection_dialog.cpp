/*
 * A modal form for the database connection that is filled from the given settings and lets the
 * operator test a connection with the typed values before confirming. The fields are read back
 * only through settings(), which trims everything but the password. The Ok button follows whether
 * those read-back settings are complete. ask_connection_settings runs the dialog and copies the
 * fields out only when it ends with Ok.
 */
#include "connection_dialog.h"

#include "db_connection.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

class ConnectionDialog : public QDialog {
public:
    explicit ConnectionDialog(const ConnectionSettings& initial)
    {
        setWindowTitle(QStringLiteral("数据库连接"));
        setObjectName(QStringLiteral("connection_dialog"));
        host_->setObjectName(QStringLiteral("服务器"));
        port_->setObjectName(QStringLiteral("端口"));
        user_->setObjectName(QStringLiteral("用户"));
        password_->setObjectName(QStringLiteral("密码"));
        schema_->setObjectName(QStringLiteral("数据库"));
        result_->setObjectName(QStringLiteral("结果"));
        // The field widgets start without a parent; adding them as rows of this layout moves them
        // under the dialog, which then owns and deletes them.
        auto* form = new QFormLayout(this);
        host_->setText(initial.host);
        port_->setRange(1, 65535);
        port_->setValue(initial.port);
        user_->setText(initial.user);
        password_->setEchoMode(QLineEdit::Password);
        password_->setText(initial.password);
        schema_->setText(initial.schema);
        form->addRow(QStringLiteral("服务器"), host_);
        form->addRow(QStringLiteral("端口"), port_);
        form->addRow(QStringLiteral("用户"), user_);
        form->addRow(QStringLiteral("密码"), password_);
        form->addRow(QStringLiteral("数据库"), schema_);

        auto* test = new QPushButton(QStringLiteral("测试连接"));
        test->setObjectName(QStringLiteral("测试连接"));
        form->addRow(test, result_);
        // The test uses the current, unconfirmed fields and only sets the label's text, so a
        // failed test neither closes the dialog nor changes the caller's settings.
        connect(test, &QPushButton::clicked, this, [this] {
            result_->setText(DbConnection::connect(settings()).is_open() ? QStringLiteral("连接成功")
                                                                         : QStringLiteral("连接失败"));
        });

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // Ok is enabled only while settings().is_complete() holds. It is rechecked on each edit of
        // host or password, and once here so that the first state is right.
        const auto require = [this, ok = buttons->button(QDialogButtonBox::Ok)] {
            ok->setEnabled(settings().is_complete());
        };
        connect(host_, &QLineEdit::textChanged, this, require);
        connect(password_, &QLineEdit::textChanged, this, require);
        require();
    }

    ConnectionSettings settings() const
    {
        ConnectionSettings settings;
        settings.host = host_->text().trimmed();
        // The cast cannot cut the value, because the spin box's range is limited to 1 to 65535.
        settings.port = static_cast<quint16>(port_->value());
        settings.user = user_->text().trimmed();
        // Unlike the other text fields, the password is kept exactly as typed, with no trimming.
        settings.password = password_->text();
        settings.schema = schema_->text().trimmed();
        return settings;
    }

private:
    QLineEdit* host_ = new QLineEdit;
    QSpinBox* port_ = new QSpinBox;
    QLineEdit* user_ = new QLineEdit;
    QLineEdit* password_ = new QLineEdit;
    QLineEdit* schema_ = new QLineEdit;
    QLabel* result_ = new QLabel;
};

} // namespace

bool ask_connection_settings(ConnectionSettings& settings)
{
    ConnectionDialog dialog(settings);
    // On Cancel or a closed window, the caller's settings are left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.settings();
    return true;
}
