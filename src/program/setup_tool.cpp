// karvelin-setup: prepares a machine for the program without opening it.
//
//   karvelin-setup connection HOST PORT USER SCHEMA   (the password on standard input)
//       stores the database connection in the program's settings file
//   karvelin-setup has-operator
//       prints "yes" when the operator table holds an operator, else "no"
//   karvelin-setup operator LOGIN NAME                (the password on standard input)
//       adds the operator when the operator table holds none, in one statement;
//       prints "added" or "exists"
//   karvelin-setup show-connection
//       prints the stored server as HOST:PORT (HOST empty when none is stored)
//   karvelin-setup port PORT
//       stores PORT as the port of the stored connection, the rest as it is
//   karvelin-setup check-connection
//       exits with 0 when the stored connection opens, else with
//         3  when no connection is stored yet (no server or no password)
//         4  when the stored server is no host name or address (damaged)
//         5  when the stored password cannot be opened with the key in kvn.key
//            (the key is missing or damaged, or the password is)
//         6  when the server refuses the stored user name or password
//         1  when it cannot connect for another reason, or the settings
//            cannot be read, which it says on standard error
//       Only 1 is an error: in the other cases scripts/run stores a new
//       connection, and says so itself.
// No secret ever travels on the command line, which every local user can read.
// A subcommand that connects ends within the connections' time limits (see
// db_connection.h); when it cannot connect it says on standard error what it
// found at the stored address.
#include "connection_settings.h"
#include "db_connection.h"
#include "passwords.h"
#include "settings_file.h"
#include "statement.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

void complain(const QString& message)
{
    std::fprintf(stderr, "karvelin-setup: %s\n", message.toLocal8Bit().constData());
}

QString password_from_input()
{
    QTextStream in(stdin);
    return in.readLine();
}

// Stores SETTINGS; says why when they cannot be stored.
bool store(const ConnectionSettings& settings)
{
    QString error;
    if (save_connection_settings(settings_file_path(), settings, &error))
        return true;
    complain(error.isEmpty() ? QStringLiteral("cannot store the connection in %1").arg(settings_file_path()) : error);
    return false;
}

int store_connection(const QStringList& arguments)
{
    ConnectionSettings settings;
    settings.host = arguments[2];
    settings.port = static_cast<quint16>(arguments[3].toUInt());
    settings.user = arguments[4];
    settings.schema = arguments[5];
    settings.password = password_from_input();
    return store(settings) ? 0 : 1;
}

// The stored connection; says why when it is not complete (server and
// password), or the settings cannot be read.
ConnectionSettings stored_connection()
{
    const StoredConnection stored = read_stored_connection(settings_file_path());
    if (!stored.error.isEmpty())
        complain(stored.error);
    else if (!stored.settings.is_complete())
        complain(QStringLiteral("the program's settings hold no complete database connection"));
    return stored.error.isEmpty() ? stored.settings : ConnectionSettings();
}

// What a connect that failed found at the address of SETTINGS, in a few words.
QString connect_failure_message(const DbConnection& connection, const ConnectionSettings& settings)
{
    const QString server = QStringLiteral("the database server at %1:%2").arg(settings.host).arg(settings.port);
    switch (connection.failure()) {
    case DbConnection::Failure::unreachable:
        return QStringLiteral("cannot connect to %1").arg(server);
    case DbConnection::Failure::no_answer:
        return QStringLiteral("no answer from %1 (another program may be listening there)").arg(server);
    case DbConnection::Failure::login_refused:
        return QStringLiteral("%1 refused the user name or password").arg(server);
    case DbConnection::Failure::none:
    case DbConnection::Failure::other:
        break;
    }
    return QStringLiteral("cannot connect to %1: %2").arg(server, connection.failure_text());
}

DbConnection connect_to_shop()
{
    const ConnectionSettings settings = stored_connection();
    if (!settings.is_complete())
        return {};
    DbConnection connection = DbConnection::connect(settings);
    if (!connection.is_open())
        complain(connect_failure_message(connection, settings));
    return connection;
}

// The column "answer" of a query that returns one row; empty when the query
// failed or returned no row.
QString answer_of(DbConnection& connection, const Statement& query)
{
    if (!connection.execute(query))
        return {};
    RecordSet result = connection.store_result();
    return result.row_count() > 0 ? result.text("answer") : QString();
}

int show_whether_an_operator_exists()
{
    DbConnection connection = connect_to_shop();
    if (!connection.is_open())
        return 1;
    const QString exists = answer_of(connection, Statement("SELECT EXISTS(SELECT 1 FROM bosslist) AS answer"));
    if (exists.isEmpty())
        return 1;
    std::puts(exists == u"1" ? "yes" : "no");
    return 0;
}

// The operator goes in only while the table is empty, and the test and the
// insert are one statement: a run ended at any moment either added it whole or
// not at all.
int add_operator(const QStringList& arguments)
{
    DbConnection connection = connect_to_shop();
    if (!connection.is_open())
        return 1;
    const QString password = password_from_input();
    if (password.isEmpty()) {
        complain(QStringLiteral("no password on standard input"));
        return 1;
    }
    const QString hash = hash_password(password);
    if (hash.isEmpty())
        return 1;
    const bool inserted = connection.execute(
        Statement("INSERT INTO bosslist(boss_tel,boss_name,boss_key) SELECT ")
            .values({arguments[2], arguments[3], hash})
            .sql(" FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM bosslist)"));
    if (!inserted)
        return 1;
    const QString added = answer_of(connection, Statement("SELECT ROW_COUNT() AS answer"));
    if (added.isEmpty())
        return 1;
    std::puts(added == u"1" ? "added" : "exists");
    return 0;
}

// A damaged server entry shows as none.
int show_connection()
{
    const StoredConnection stored = read_stored_connection(settings_file_path());
    if (!stored.error.isEmpty()) {
        complain(stored.error);
        return 1;
    }
    const ConnectionSettings& settings = stored.settings;
    std::printf("%s:%u\n", settings.host.toLocal8Bit().constData(), unsigned{settings.port});
    return 0;
}

// The password stays as it is stored, sealed anew.
int store_port(const QString& port_text)
{
    bool valid = false;
    const quint16 port = port_text.toUShort(&valid);
    if (!valid || port == 0) {
        complain(QStringLiteral("not a port: %1").arg(port_text));
        return 2;
    }
    ConnectionSettings settings = stored_connection();
    if (!settings.is_complete())
        return 1;
    settings.port = port;
    return store(settings) ? 0 : 1;
}

// The exit codes of check-connection.
enum CheckedConnection {
    opens = 0,
    fails = 1,
    nothing_stored = 3,
    damaged_server = 4,
    password_unopened = 5,
    login_refused = 6,
};

// What stands in the way of the stored connection, said on standard error
// only when it is an error.
int check_connection()
{
    const StoredConnection stored = read_stored_connection(settings_file_path());
    if (!stored.error.isEmpty()) {
        complain(stored.error);
        return fails;
    }
    if (!stored.damaged_server.isEmpty())
        return damaged_server;
    if (stored.settings.host.isEmpty())
        return nothing_stored;
    if (stored.password_unopened)
        return password_unopened;
    if (stored.settings.password.isEmpty())
        return nothing_stored;
    const DbConnection connection = DbConnection::connect(stored.settings);
    if (connection.is_open())
        return opens;
    if (connection.failure() == DbConnection::Failure::login_refused)
        return login_refused;
    complain(connect_failure_message(connection, stored.settings));
    return fails;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("karvelin"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 6 && arguments[1] == u"connection")
        return store_connection(arguments);
    if (arguments.size() == 2 && arguments[1] == u"has-operator")
        return show_whether_an_operator_exists();
    if (arguments.size() == 4 && arguments[1] == u"operator")
        return add_operator(arguments);
    if (arguments.size() == 2 && arguments[1] == u"show-connection")
        return show_connection();
    if (arguments.size() == 3 && arguments[1] == u"port")
        return store_port(arguments[2]);
    if (arguments.size() == 2 && arguments[1] == u"check-connection")
        return check_connection();
    std::fputs("usage: karvelin-setup connection HOST PORT USER SCHEMA | has-operator"
               " | operator LOGIN NAME (password on stdin) | show-connection | port PORT | check-connection\n",
               stderr);
    return 2;
}
