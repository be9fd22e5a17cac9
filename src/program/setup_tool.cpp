// karvelin-setup: prepares a machine for the program without opening it.
//
//   karvelin-setup connection HOST PORT USER SCHEMA   (the password on standard input)
//       stores the database connection in the program's settings file
//   karvelin-setup operator LOGIN NAME                (the password on standard input)
//       adds the operator when the operator table holds none; prints "added" or "exists"
//   karvelin-setup show-connection
//       prints the stored server as HOST:PORT (HOST empty when none is stored)
//   karvelin-setup check-connection
//       exits with 0 when the stored connection opens
// No secret ever travels on the command line, which every local user can read.
#include "connection_settings.h"
#include "db_connection.h"
#include "passwords.h"
#include "settings_file.h"
#include "statement.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

QString password_from_input()
{
    QTextStream in(stdin);
    return in.readLine();
}

int store_connection(const QStringList& arguments)
{
    ConnectionSettings settings;
    settings.host = arguments[2];
    settings.port = static_cast<quint16>(arguments[3].toUInt());
    settings.user = arguments[4];
    settings.schema = arguments[5];
    settings.password = password_from_input();
    return save_connection_settings(settings_file_path(), settings) ? 0 : 1;
}

int add_operator(const QStringList& arguments)
{
    DbConnection connection = DbConnection::connect(load_connection_settings(settings_file_path()));
    if (!connection.is_open()) {
        std::fputs("cannot connect to the database\n", stderr);
        return 1;
    }
    if (!connection.execute(Statement("SELECT boss_id FROM bosslist LIMIT 1")))
        return 1;
    if (connection.store_result().row_count() > 0) {
        std::puts("exists");
        return 0;
    }
    const QString password = password_from_input();
    if (password.isEmpty()) {
        std::fputs("no password on standard input\n", stderr);
        return 1;
    }
    const QString& login_name = arguments[2];
    const QString hash = hash_password(password);
    const bool added = !hash.isEmpty()
        && connection.execute(Statement("INSERT INTO bosslist(boss_tel,boss_name,boss_key) VALUES (")
                                  .values({login_name, arguments[3], hash})
                                  .sql(")"));
    if (added)
        std::puts("added");
    return added ? 0 : 1;
}

int show_connection()
{
    const ConnectionSettings settings = load_connection_settings(settings_file_path());
    std::printf("%s:%u\n", settings.host.toLocal8Bit().constData(), unsigned{settings.port});
    return 0;
}

int check_connection()
{
    const ConnectionSettings settings = load_connection_settings(settings_file_path());
    return settings.is_complete() && DbConnection::connect(settings).is_open() ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("karvelin"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 6 && arguments[1] == u"connection")
        return store_connection(arguments);
    if (arguments.size() == 4 && arguments[1] == u"operator")
        return add_operator(arguments);
    if (arguments.size() == 2 && arguments[1] == u"show-connection")
        return show_connection();
    if (arguments.size() == 2 && arguments[1] == u"check-connection")
        return check_connection();
    std::fputs("usage: karvelin-setup connection HOST PORT USER SCHEMA | operator LOGIN NAME (password on stdin)"
               " | show-connection | check-connection\n",
               stderr);
    return 2;
}
