/*
 * Test helpers that reach the throwaway server. test_server_settings reads host, port, account and
 * schema from the key=value file the fixture leaves, and the helpers that run statements each open
 * a DbConnection of their own from those settings, apart from the program's shared connection. The
 * schema set by use_test_schema lives in a function-local static and replaces the file's schema on
 * every later read, so it must be set before the settings are handed to the program. Setup steps
 * that fail end the whole test program with qFatal instead of failing one test function.
 */
#include "test_database.h"

#include "db_connection.h"
#include "integer_value.h"
#include "shared_connection.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QtTest>

namespace {

// Function-local static, constructed on first call; while empty, the file's schema is kept.
QString& test_schema()
{
    static QString schema;
    return schema;
}

} // namespace

void use_test_schema(const QString& schema)
{
    test_schema() = schema;
}

ConnectionSettings test_server_settings()
{
    // Without this file there is no server to test against, so the program stops.
    QFile file(QStringLiteral(KVN_TEST_SERVER_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the test server is not running: %s is missing", KVN_TEST_SERVER_FILE);
    ConnectionSettings settings;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // section splits at the first '=' only, so a value that itself holds '=' is kept whole; a
        // line without '=' becomes a key with an empty value, and unknown keys are skipped.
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
    // Applied on every call, so the program's connections and the test's own both land in the
    // chosen schema.
    if (!test_schema().isEmpty())
        settings.schema = test_schema();
    return settings;
}

void use_test_server()
{
    // The settings go in before the shared connection is forgotten, so the next one the program
    // opens reaches the test server.
    set_connection_settings(test_server_settings());
    set_tick_source({});
    reset_shared_connection();
    empty_tables();
}

void use_unreachable_server()
{
    ConnectionSettings unreachable = test_server_settings();
    // Only the port changes; host, account and schema stay as the file gives them, and the tables
    // are left as they are.
    unreachable.port = 1;
    set_connection_settings(unreachable);
    reset_shared_connection();
}

void restart_test_server()
{
    QProcess script;
    script.start(QStringLiteral(KVN_TEST_SERVER_SCRIPT),
                 {QStringLiteral("restart"), QFileInfo(QStringLiteral(KVN_TEST_SERVER_FILE)).path()});
    // A timeout after 180 000 ms, a crash or a nonzero exit code each end the program, showing the
    // script's standard error.
    if (!script.waitForFinished(180'000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        qFatal("the test server did not start again: %s", script.readAllStandardError().constData());
}

void empty_tables()
{
    // Each table is truncated on a connection of its own through run_sql; the first failure stops
    // the program before the later tables.
    for (const Statement& statement : {Statement("TRUNCATE TABLE userlist"), Statement("TRUNCATE TABLE paylist"),
                                       Statement("TRUNCATE TABLE costlist"), Statement("TRUNCATE TABLE xmlist"),
                                       Statement("TRUNCATE TABLE bosslist")}) {
        if (!run_sql(statement))
            qFatal("could not empty the test tables");
    }
}

void use_table_engine(const QByteArray& engine)
{
    const bool myisam = engine == "MyISAM";
    // Only the exact text MyISAM selects MyISAM; any other value, an empty one included, turns
    // both tables to InnoDB. The && stops at the first failure, so costlist stays unchanged when
    // paylist's change fails.
    const bool changed = myisam ? run_sql(Statement("ALTER TABLE paylist ENGINE=MyISAM"))
                                      && run_sql(Statement("ALTER TABLE costlist ENGINE=MyISAM"))
                                : run_sql(Statement("ALTER TABLE paylist ENGINE=InnoDB"))
                                      && run_sql(Statement("ALTER TABLE costlist ENGINE=InnoDB"));
    if (!changed)
        qFatal("could not change the tables' engine");
}

void add_engine_rows()
{
    // Call only from a _data function, where the column must exist before the rows.
    QTest::addColumn<QByteArray>("engine");
    QTest::newRow("InnoDB") << QByteArray("InnoDB");
    QTest::newRow("MyISAM") << QByteArray("MyISAM");
}

bool run_sql(const Statement& statement)
{
    // The connection uses test_server_settings directly, so the statement reaches the test server
    // whatever the program's connection settings point at.
    DbConnection connection = DbConnection::connect(test_server_settings());
    return connection.execute(statement);
}

QStringList query_column(const Statement& statement, const char* column)
{
    DbConnection connection = DbConnection::connect(test_server_settings());
    QStringList values;
    // A failed statement gives an empty list, the same as a query with no rows.
    if (!connection.execute(statement))
        return values;
    RecordSet rows = connection.store_result();
    // Seeking to each index in turn keeps the server's row order.
    for (int i = 0; i < rows.row_count(); ++i) {
        rows.seek(i);
        values.append(rows.text(column));
    }
    return values;
}

QString query_value(const Statement& statement, const char* column)
{
    const QStringList values = query_column(statement, column);
    // Empty both when no row matched and when the statement failed; with several rows only the
    // first counts.
    return values.isEmpty() ? QString() : values.first();
}

void add_member_row(const QString& card, const QString& name, const QString& phone, bool deleted)
{
    if (!run_sql(Statement("INSERT INTO userlist(user_id,user_del,user_name,user_tel) VALUES (")
                     .values({card, deleted ? "1" : "0", name, phone})
                     .sql(")")))
        qFatal("could not add a member");
}

void add_pay_row(const QString& card, const QString& money, const QString& give, bool deleted)
{
    // pay_total is derived here from money and give through integer_value and saturating_sum, not
    // taken from the caller.
    const QString total = QString::number(saturating_sum(integer_value(money), integer_value(give)));
    // Time, boss_id and names are fixed; only card, amounts and the deleted flag vary.
    if (!run_sql(Statement("INSERT INTO paylist(pay_time,pay_money,pay_give,pay_total,pay_del,user_id,user_name,"
                           "boss_id,boss_name) VALUES (")
                     .values({"2026-01-01 10:00:00", money, give, total, deleted ? "1" : "0", card, "", "1", ""})
                     .sql(")")))
        qFatal("could not add a top-up");
}

void add_cost_row(const QString& card, const QString& money, bool deleted)
{
    // xm_money repeats cost_money; the date and boss_id are fixed.
    if (!run_sql(Statement("INSERT INTO costlist(cost_money,cost_del,cost_date,xm_money,user_id,boss_id) VALUES (")
                     .values({money, deleted ? "1" : "0", "2026-01-02 10:00:00", money, card, "1"})
                     .sql(")")))
        qFatal("could not add a checkout");
}

// Rows flagged deleted with 1 are left out; COALESCE turns a sum over no rows into 0 and
// TRUNCATE(…, 0) drops the fraction, so every sum reads as a whole number.
QStringList member_figures_on_server(const QString& card)
{
    // Each sum read exactly, the balance reckoned by the server itself.
    const Statement statement =
        Statement("SELECT p.pay_count, p.pay_money_sum, p.pay_total_sum, c.cost_count, c.cost_money_sum,"
                  " p.pay_total_sum - c.cost_money_sum AS balance FROM"
                  " (SELECT COUNT(*) AS pay_count,"
                  " TRUNCATE(COALESCE(SUM(CAST(pay_money AS DECIMAL(65,30))), 0), 0) AS pay_money_sum,"
                  " TRUNCATE(COALESCE(SUM(CAST(pay_total AS DECIMAL(65,30))), 0), 0) AS pay_total_sum"
                  " FROM paylist WHERE pay_del <> 1 AND user_id = ")
            .value(card)
            .sql(") AS p, (SELECT COUNT(*) AS cost_count,"
                 " TRUNCATE(COALESCE(SUM(CAST(cost_money AS DECIMAL(65,30))), 0), 0) AS cost_money_sum"
                 " FROM costlist WHERE cost_del <> 1 AND user_id = ")
            .value(card)
            .sql(") AS c");
    DbConnection connection = DbConnection::connect(test_server_settings());
    if (!connection.execute(statement))
        qFatal("could not reckon the figures of card %s", qPrintable(card));
    // Each aggregate subquery yields one row even with no matching rows, so the join gives a
    // single row, read here without a seek.
    const RecordSet row = connection.store_result();
    QStringList figures;
    for (const char* column : {"pay_count", "pay_money_sum", "pay_total_sum", "cost_count", "cost_money_sum"}) {
        const QString figure = row.text(column);
        // A 0 becomes empty to match the blank cells of the lists: a card with no checkouts gives
        // blank cost_count and cost_money_sum.
        figures.append(figure == u"0" ? QString() : figure);
    }
    // The balance is never blanked, so a balance of 0 stays "0".
    figures.append(row.text("balance"));
    return figures;
}
