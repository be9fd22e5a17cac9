#include "test_database.h"

#include "db_connection.h"
#include "shared_connection.h"

#include <QFile>
#include <QTextStream>
#include <QtTest>

ConnectionSettings test_server_settings()
{
    QFile file(QStringLiteral(KVN_TEST_SERVER_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the test server is not running: %s is missing", KVN_TEST_SERVER_FILE);
    ConnectionSettings settings;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString key = line.section(u'=', 0, 0);
        const QString value = line.section(u'=', 1);
        if (key == u"host")
            settings.host = value;
        else if (key == u"port")
            settings.port = static_cast<quint16>(value.toUInt());
        else if (key == u"user")
            settings.user = value;
        else if (key == u"password")
            settings.password = value;
        else if (key == u"schema")
            settings.schema = value;
    }
    return settings;
}

void use_test_server()
{
    set_connection_settings(test_server_settings());
    set_tick_source({});
    reset_shared_connection();
    empty_tables();
}

void empty_tables()
{
    for (const Statement& statement : {Statement("TRUNCATE TABLE userlist"), Statement("TRUNCATE TABLE paylist"),
                                       Statement("TRUNCATE TABLE costlist"), Statement("TRUNCATE TABLE xmlist"),
                                       Statement("TRUNCATE TABLE bosslist")}) {
        if (!run_sql(statement))
            qFatal("could not empty the test tables");
    }
}

bool run_sql(const Statement& statement)
{
    DbConnection connection = DbConnection::connect(test_server_settings());
    return connection.execute(statement);
}

QStringList query_column(const Statement& statement, const char* column)
{
    DbConnection connection = DbConnection::connect(test_server_settings());
    QStringList values;
    if (!connection.execute(statement))
        return values;
    RecordSet rows = connection.store_result();
    for (int i = 0; i < rows.row_count(); ++i) {
        rows.seek(i);
        values.append(rows.text(column));
    }
    return values;
}

QString query_value(const Statement& statement, const char* column)
{
    const QStringList values = query_column(statement, column);
    return values.isEmpty() ? QString() : values.first();
}
