#pragma once

#include <QString>

// Where the database server is and how to log in to it. Kept in the settings file,
// section "数据库连接"; the password only ever sealed (see secret_box.h).
struct ConnectionSettings {
    QString host;                  // none by default: must be configured
    quint16 port = 17002;
    QString user = QStringLiteral("karvelin");
    QString password;              // none by default: must be configured
    QString schema = QStringLiteral("karvelin");
    bool is_complete() const;      // host and password both set
};

// The file "kvn.key" in the same folder as the settings file.
QString connection_key_path(const QString& settings_path);

// Missing, empty or unreadable entries give the defaults above; a password that cannot
// be unsealed gives an empty one.
ConnectionSettings load_connection_settings(const QString& settings_path);

// Writes all five entries; false when the password cannot be sealed or the file written.
bool save_connection_settings(const QString& settings_path, const ConnectionSettings& settings);
