/*
 * Reads and writes the database connection entries of the settings file, checking the server entry
 * and keeping the password only as sealed text opened with a key file beside the settings file.
 * read_stored_connection reads the entries one by one, drops a server entry that is no host name
 * or address, and opens the password. save_connection_settings reuses it to learn whether the
 * stored password's key still opens it, renews the key if not, seals the new password and writes
 * the five entries in order.
 */
#include "connection_settings.h"

#include "ini_file.h"
#include "secret_box.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include <arpa/inet.h>

namespace {

const QString section = QStringLiteral("数据库连接");
const QString host_key = QStringLiteral("服务器");
const QString port_key = QStringLiteral("端口");
const QString user_key = QStringLiteral("用户");
const QString password_key = QStringLiteral("密码");
const QString schema_key = QStringLiteral("数据库");

bool is_ipv4_address(const QString& host)
{
    static const QRegularExpression dotted(QStringLiteral(R"(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)"));
    const QRegularExpressionMatch match = dotted.match(host);
    if (!match.hasMatch())
        return false;
    for (int part = 1; part <= 4; ++part)
        if (match.captured(part).toInt() > 255)
            return false;
    return true;
}

// Letters, digits, hyphens (not at either end) and, as some local networks name their
// machines, underscores; at most 63 of them.
bool is_label(const QString& label)
{
    // One character, or a first and last one that are not hyphens around at most 61 others, which
    // makes at most 63.
    static const QRegularExpression allowed(QStringLiteral(R"(^[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?$)"));
    return allowed.match(label).hasMatch();
}

}  // namespace

bool ConnectionSettings::is_complete() const
{
    return !host.isEmpty() && !password.isEmpty();
}

QString connection_key_path(const QString& settings_path)
{
    return QFileInfo(settings_path).absoluteDir().filePath(QStringLiteral("kvn.key"));
}

bool is_host_name_or_address(const QString& host)
{
    // Only an IPv6 address has a colon here, and inet_pton must accept the whole text, so
    // "db:3306" is false.
    if (host.contains(u':')) {
        in6_addr address{};
        return ::inet_pton(AF_INET6, host.toLatin1().constData(), &address) == 1;
    }
    if (is_ipv4_address(host))
        return true;
    // International names are checked in their ASCII form; a trailing dot is dropped before the
    // 253-character limit.
    QString name = QString::fromLatin1(QUrl::toAce(host));
    if (name.endsWith(u'.'))
        name.chop(1);
    if (name.isEmpty() || name.size() > 253)
        return false;
    const QStringList labels = name.split(u'.');
    static const QRegularExpression number(QStringLiteral(R"(^\d+$)"));
    // "127.0.0" failed the IPv4 check, and its all-digit last label now rules it out as a name.
    return std::all_of(labels.begin(), labels.end(), is_label) && !number.match(labels.last()).hasMatch();
}

StoredConnection read_stored_connection(const QString& settings_path)
{
    StoredConnection stored;
    ConnectionSettings& settings = stored.settings;
    // Once a read fails, later reads give empty text, so the remaining entries keep their
    // defaults.
    const auto read = [&](const QString& key) {
        return stored.error.isEmpty() ? read_ini_value(settings_path, section, key, &stored.error) : QString();
    };
    settings.host = read(host_key);
    if (!settings.host.isEmpty() && !is_host_name_or_address(settings.host)) {
        stored.damaged_server = settings.host;
        settings.host.clear();
    }
    bool port_ok = false;
    // A port that is not a number, or is 0, leaves 17002.
    if (const quint16 port = read(port_key).toUShort(&port_ok); port_ok && port != 0)
        settings.port = port;
    if (const QString user = read(user_key); !user.isEmpty())
        settings.user = user;
    if (const QString sealed = read(password_key); !sealed.isEmpty()) {
        const OpenedSecret opened = open_sealed(connection_key_path(settings_path), sealed);
        switch (opened.outcome) {
        case Unsealed::opened:
            settings.password = opened.text;
            break;
        case Unsealed::no_key:
            stored.password_unopened = true;
            break;
        case Unsealed::unreadable_key:
            stored.error = opened.error;
            break;
        }
    }
    if (const QString schema = read(schema_key); !schema.isEmpty())
        settings.schema = schema;
    // After any error the settings carry no password, even one opened before the error.
    if (!stored.error.isEmpty())
        settings.password.clear();
    return stored;
}

ConnectionSettings load_connection_settings(const QString& settings_path)
{
    return read_stored_connection(settings_path).settings;
}

bool save_connection_settings(const QString& settings_path, const ConnectionSettings& settings, QString* error)
{
    const QString key_path = connection_key_path(settings_path);
    QString sealed;
    // An empty password is written as an empty entry, and the key is left alone.
    if (!settings.password.isEmpty()) {
        const StoredConnection before = read_stored_connection(settings_path);
        if (before.password_unopened && !renew_key(key_path, error))
            return false;
        sealed = seal_secret(key_path, settings.password, error);
        if (sealed.isEmpty())
            return false;
    }
    const auto write = [&](const QString& key, const QString& value) {
        return write_ini_value(settings_path, section, key, value, error);
    };
    // Writing stops at the first failure; entries written before it stay written.
    return write(host_key, settings.host) && write(port_key, QString::number(settings.port))
        && write(user_key, settings.user) && write(password_key, sealed) && write(schema_key, settings.schema);
}
