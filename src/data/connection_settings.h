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

// True for a host name (international ones too) or an IPv4 or IPv6 address. A name
// whose last part is a number is meant as an IPv4 address and must be a whole one, so
// "127.0." or "127.0.0" is neither.
bool is_host_name_or_address(const QString& host);

// The stored connection, and what was found wrong with what is stored. A damaged
// entry counts as a missing one: missing, empty or unreadable entries give the
// defaults above, a server entry that is no host name or address gives no server (it
// was cut short, say), and a password that no key opens gives no password.
struct StoredConnection {
    ConnectionSettings settings;
    QString damaged_server;          // the server entry that was taken for none
    bool password_unopened = false;  // a password is stored but no key opens it
    QString error;                   // the settings file or the key file cannot be read:
                                     // which one, and why; the settings are then the
                                     // defaults, or stored ones without a password
};
StoredConnection read_stored_connection(const QString& settings_path);

// The settings of read_stored_connection alone.
ConnectionSettings load_connection_settings(const QString& settings_path);

// Writes all five entries; false (*error says why) when the password cannot be sealed or
// the file written. A key that does not open the password stored before is renewed
// first: it opens nothing any more, and is treated as a missing one.
bool save_connection_settings(const QString& settings_path, const ConnectionSettings& settings,
                              QString* error = nullptr);
