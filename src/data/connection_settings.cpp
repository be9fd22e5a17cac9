#include "connection_settings.h"

#include "ini_file.h"
#include "secret_box.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString section = QStringLiteral("数据库连接");
const QString host_key = QStringLiteral("服务器");
const QString port_key = QStringLiteral("端口");
const QString user_key = QStringLiteral("用户");
const QString password_key = QStringLiteral("密码");
const QString schema_key = QStringLiteral("数据库");

}  // namespace

bool ConnectionSettings::is_complete() const
{
    return !host.isEmpty() && !password.isEmpty();
}

QString connection_key_path(const QString& settings_path)
{
    return QFileInfo(settings_path).absoluteDir().filePath(QStringLiteral("kvn.key"));
}

ConnectionSettings load_connection_settings(const QString& settings_path)
{
    const auto read = [&](const QString& key) { return read_ini_value(settings_path, section, key); };
    ConnectionSettings settings;
    settings.host = read(host_key);
    bool port_ok = false;
    if (const quint16 port = read(port_key).toUShort(&port_ok); port_ok && port != 0)
        settings.port = port;
    if (const QString user = read(user_key); !user.isEmpty())
        settings.user = user;
    if (const QString sealed = read(password_key); !sealed.isEmpty())
        settings.password = open_secret(connection_key_path(settings_path), sealed);
    if (const QString schema = read(schema_key); !schema.isEmpty())
        settings.schema = schema;
    return settings;
}

bool save_connection_settings(const QString& settings_path, const ConnectionSettings& settings)
{
    QString sealed;
    if (!settings.password.isEmpty()) {
        sealed = seal_secret(connection_key_path(settings_path), settings.password);
        if (sealed.isEmpty())
            return false;
    }
    const auto write = [&](const QString& key, const QString& value) {
        return write_ini_value(settings_path, section, key, value);
    };
    return write(host_key, settings.host) && write(port_key, QString::number(settings.port))
        && write(user_key, settings.user) && write(password_key, sealed) && write(schema_key, settings.schema);
}
