#include "connection_settings.h"
#include "line_relay.h"
#include "listening_port.h"
#include "shared_connection.h"
#include "statement.h"
#include "test_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <thread>

// The shared connection's idle rule, statements and their values, and the
// record sets they give, against the test server.
class ConnectionTest : public QObject {
    Q_OBJECT

    quint64 now_ = 0;

    void use_fake_clock(quint64 start)
    {
        now_ = start;
        set_tick_source([this] { return now_; });
        reset_shared_connection();
    }

    static ConnectionSettings unreachable_settings()
    {
        ConnectionSettings settings = test_server_settings();
        settings.port = 1; // nothing listens there: refused at once
        return settings;
    }

    static DbConnection::Failure failure_of(const ConnectionSettings& settings)
    {
        return DbConnection::connect(settings).failure();
    }

private slots:
    void init() { use_test_server(); }

    void cleanup()
    {
        set_connection_time_limits({});
        set_tick_source({});
        set_connection_settings(test_server_settings());
        reset_shared_connection();
    }

    void first_call_connects_whatever_the_tick()
    {
        use_fake_clock(0);
        QVERIFY(ensure_connection().is_open());
    }

    void idle_rule_keeps_and_renews()
    {
        use_fake_clock(5000);
        const unsigned long first = ensure_connection().server_thread_id();
        QVERIFY(first != 0);

        now_ += 60000;
        QCOMPARE(ensure_connection().server_thread_id(), first);
        now_ += 60000; // measured from the call before, not from the connect
        QCOMPARE(ensure_connection().server_thread_id(), first);

        now_ += 60001;
        const unsigned long renewed = ensure_connection().server_thread_id();
        QVERIFY(renewed != 0);
        QVERIFY(renewed != first);
    }

    void run_select_connects_at_most_once()
    {
        use_fake_clock(100);
        const unsigned long first = ensure_connection().server_thread_id();
        QCOMPARE(run_select(Statement("SELECT CONNECTION_ID() AS id")), 1);
        QCOMPARE(current_record_set().integer("id"), qint64(first));
        free_current_record_set();
    }

    // Unreachable server: the connect fails silently, statements fail at once,
    // and the connect is tried again at the first call 5000 ms or more after
    // the failed attempt (the server is back before the calls below).
    void refused_connect_is_retried_after_5_seconds_data()
    {
        QTest::addColumn<QList<quint64>>("calls"); // ms after the refused connect
        QTest::addColumn<bool>("connected");
        QTest::newRow("4999 ms later") << QList<quint64>{4999} << false;
        QTest::newRow("5000 ms later") << QList<quint64>{5000} << true;
        QTest::newRow("calls in between do not put it off") << QList<quint64>{1000, 3000, 4999, 5000} << true;
        QTest::newRow("one minute later") << QList<quint64>{60001} << true;
    }

    void refused_connect_is_retried_after_5_seconds()
    {
        QFETCH(QList<quint64>, calls);
        QFETCH(bool, connected);
        set_connection_settings(unreachable_settings());
        use_fake_clock(1000);
        QVERIFY(!ensure_connection().is_open());
        QCOMPARE(run_select(Statement("SELECT 1 AS one")), 0);
        QVERIFY(!current_record_set().is_held());
        QVERIFY(!ensure_connection().execute(Statement("DO 1")));

        set_connection_settings(test_server_settings());
        for (const quint64 call : calls) {
            now_ = 1000 + call;
            ensure_connection();
        }
        QCOMPARE(shared_connection().is_open(), connected);
        QCOMPARE(run_select(Statement("SELECT 1 AS one")), connected ? 1 : 0);
        free_current_record_set();
    }

    // A connection that the server dropped in the middle of a statement is
    // renewed at the next call, but no sooner than 5000 ms after it was
    // opened; until then statements on it fail.
    void lost_connection_is_renewed_after_5_seconds_data()
    {
        QTest::addColumn<quint64>("dropped");         // ms after the connect
        QTest::addColumn<QList<quint64>>("still_lost"); // later calls that find it lost
        QTest::addColumn<quint64>("renewed");         // the call that renews it
        QTest::newRow("dropped soon after the connect") << quint64(1000) << QList<quint64>{1000, 4999} << quint64(5000);
        QTest::newRow("dropped long after the connect") << quint64(30000) << QList<quint64>{} << quint64(30000);
    }

    void lost_connection_is_renewed_after_5_seconds()
    {
        QFETCH(quint64, dropped);
        QFETCH(QList<quint64>, still_lost);
        QFETCH(quint64, renewed);
        use_fake_clock(1000);
        const unsigned long first = ensure_connection().server_thread_id();
        QVERIFY(first != 0);

        now_ = 1000 + dropped;
        std::thread server_side([first] {
            DbConnection admin = DbConnection::connect(test_server_settings());
            const Statement sleeping = Statement("SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST WHERE ID = ")
                                           .value(QString::number(first))
                                           .sql(" AND INFO LIKE 'SELECT SLEEP%'");
            while (admin.execute(sleeping) && admin.store_result().integer("n") == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            admin.execute(Statement("KILL CONNECTION ").value(QString::number(first)));
        });
        const int rows = run_select(Statement("SELECT SLEEP(20) AS slept")); // ended by the server meanwhile
        server_side.join();
        QCOMPARE(rows, 0);
        QVERIFY(shared_connection().is_lost());
        for (const quint64 call : still_lost) {
            now_ = 1000 + call;
            QCOMPARE(ensure_connection().server_thread_id(), first);
            QVERIFY(!shared_connection().execute(Statement("DO 1")));
        }

        now_ = 1000 + renewed;
        const unsigned long second = ensure_connection().server_thread_id();
        QVERIFY(second != 0);
        QVERIFY(second != first);
        QCOMPARE(run_select(Statement("SELECT 1 AS one")), 1);
        free_current_record_set();

        // A sound connection is kept by the idle rule as before.
        now_ += 60000;
        QCOMPARE(ensure_connection().server_thread_id(), second);
    }

    // The server ends the connection while it lies unused (a restart, a
    // time-out of its own): the next call finds that out before anything
    // is sent, however soon, and makes it anew at once, however soon after
    // the connect.
    void connection_ended_while_unused_data()
    {
        QTest::addColumn<quint64>("unused"); // ms from the last call
        QTest::newRow("at once") << quint64(0);
        QTest::newRow("a second and a moment") << quint64(1001);
        QTest::newRow("half a minute") << quint64(30000);
    }

    void connection_ended_while_unused()
    {
        QFETCH(quint64, unused);
        use_fake_clock(1000);
        const unsigned long first = ensure_connection().server_thread_id();
        QVERIFY(first != 0);
        QVERIFY(run_sql(Statement("KILL CONNECTION ").value(QString::number(first))));
        QTRY_VERIFY(query_value(Statement("SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST WHERE ID = ")
                                    .value(QString::number(first)),
                                "n")
                    == u"0");

        now_ += unused;
        QCOMPARE(run_select(Statement("SELECT CONNECTION_ID() AS id")), 1);
        QVERIFY(current_record_set().integer("id") != qint64(first));
        free_current_record_set();
    }

    // A line that goes silent without a word from either end: a call within
    // a second of the last uses the connection as it is; a later one pings
    // the server first, and when no answer comes within the read limit,
    // connects anew at once.
    void a_silent_line_is_found_by_a_ping_data()
    {
        QTest::addColumn<quint64>("unused"); // ms from the last call
        QTest::addColumn<bool>("renewed");
        QTest::newRow("a second") << quint64(1000) << false;
        QTest::newRow("a second and a moment") << quint64(1001) << true;
    }

    void a_silent_line_is_found_by_a_ping()
    {
        QFETCH(quint64, unused);
        QFETCH(bool, renewed);
        set_connection_time_limits({.connect_seconds = 5, .read_seconds = 1, .write_seconds = 1});
        LineRelay relay;
        set_connection_settings(relay.settings());
        use_fake_clock(1000);
        const unsigned long first = ensure_connection().server_thread_id();
        QVERIFY(first != 0);
        // The ping's packet (its length 1, number 0, command 14) reaches the
        // server; its answer never comes back.
        relay.break_at(QByteArray("\x01\x00\x00\x00\x0e", 5), LineRelay::Break::SilentAfter);

        now_ += unused;
        QCOMPARE(run_select(Statement("SELECT CONNECTION_ID() AS id")), 1);
        QCOMPARE(current_record_set().integer("id") != qint64(first), renewed);
        QCOMPARE(relay.breaks(), renewed ? 1 : 0);
        free_current_record_set();
    }

    void refused_statement_keeps_no_record_set()
    {
        QCOMPARE(run_select(Statement("SELECT 1 AS one")), 1);
        QCOMPARE(run_select(Statement("SELECT * FROM no_such_table")), 0);
        QVERIFY(!current_record_set().is_held());
    }

    void empty_result_is_a_record_set_like_any_other()
    {
        QCOMPARE(run_select(Statement("SELECT * FROM userlist")), 0);
        QVERIFY(current_record_set().is_held());
        QCOMPARE(current_record_set().text("user_name"), QString());
        QCOMPARE(current_record_set().integer("user_id"), qint64(0));
        free_current_record_set();
        QVERIFY(!current_record_set().is_held());
    }

    void null_and_missing_columns_read_empty()
    {
        QCOMPARE(run_select(Statement("SELECT NULL AS nothing, 7 AS seven, '' AS blank")), 1);
        const RecordSet& row = current_record_set();
        QCOMPARE(row.text("nothing"), QString());
        QCOMPARE(row.integer("nothing"), qint64(0));
        QCOMPARE(row.text("missing"), QString());
        QCOMPARE(row.integer("missing"), qint64(0));
        QCOMPARE(row.text("seven"), QStringLiteral("7"));
        QCOMPARE(row.integer("seven"), qint64(7));
        free_current_record_set();
    }

    // Rows read in order come one after the other; a seek back, a jump
    // ahead or past the end lands where it says, and the next row after it
    // is the right one again.
    void seeks_land_on_their_rows()
    {
        QCOMPARE(run_select(Statement("SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4")), 4);
        RecordSet& rows = current_record_set();
        const auto read_at = [&rows](int index) {
            rows.seek(index);
            return rows.integer("n");
        };
        QCOMPARE(rows.integer("n"), qint64(1)); // the first row right after the result is stored
        QCOMPARE(read_at(1), qint64(2));
        QCOMPARE(read_at(2), qint64(3));
        QCOMPARE(read_at(0), qint64(1));
        QCOMPARE(read_at(1), qint64(2));
        QCOMPARE(read_at(3), qint64(4));
        QCOMPARE(read_at(4), qint64(0)); // no such row: no current row
        QCOMPARE(read_at(-1), qint64(0));
        QCOMPARE(read_at(0), qint64(1));
        QCOMPARE(read_at(2), qint64(3));
        QCOMPARE(read_at(3), qint64(4));
        free_current_record_set();
    }

    // A streamed listing hands over every row once, in order, with the
    // current record set standing on it: texts that repeat, or that differ
    // from the row before in the same bytes' place, read as their own row
    // holds them. Only the row at hand can be read.
    void streamed_select_reads_each_row_as_it_comes()
    {
        QStringList texts;
        QList<int> numbers;
        QString other_row;
        const int count = run_streamed_select(
            Statement("SELECT 'aa' AS t UNION ALL SELECT 'bb' UNION ALL SELECT 'bb' UNION ALL SELECT '张三' "
                      "UNION ALL SELECT NULL UNION ALL SELECT 'aa'"),
            [&](int n) {
                numbers.append(n);
                RecordSet& rows = current_record_set();
                rows.seek(n - 1); // where a row reader puts it: it stays on the row
                texts.append(rows.text("t"));
                if (n == 2) {
                    rows.seek(0);
                    other_row = rows.text("t");
                }
            });
        QCOMPARE(count, 6);
        QCOMPARE(numbers, QList<int>({1, 2, 3, 4, 5, 6}));
        QCOMPARE(texts, QStringList({"aa", "bb", "bb", "张三", "", "aa"}));
        QCOMPARE(other_row, QString());
        free_current_record_set();
        QVERIFY(!current_record_set().is_held());

        // The connection is in step again for the next statement.
        QCOMPARE(run_select(Statement("SELECT 1 AS one")), 1);
        free_current_record_set();
    }

    void streamed_select_of_nothing_or_of_a_refused_statement()
    {
        int calls = 0;
        QCOMPARE(run_streamed_select(Statement("SELECT * FROM userlist"), [&](int) { ++calls; }), 0);
        QCOMPARE(run_streamed_select(Statement("SELECT * FROM no_such_table"), [&](int) { ++calls; }), -1);
        QVERIFY(!current_record_set().is_held());
        QCOMPARE(calls, 0);
    }

    // The server goes while the rows are coming, after more of them than the
    // line holds on its way: the listing reports -1 rather than the rows
    // that came, and the connection counts as lost, so it is renewed.
    void streamed_select_cut_short_is_no_listing()
    {
        use_fake_clock(1000);
        const unsigned long first = ensure_connection().server_thread_id();
        int read = 0;
        const int count = run_streamed_select(
            Statement("SELECT seq, REPEAT('x', 250) AS pad FROM seq_1_to_200000"), [&](int n) {
                ++read;
                if (n == 1)
                    QVERIFY(run_sql(Statement("KILL CONNECTION ").value(QString::number(first))));
            });
        QCOMPARE(count, -1);
        QVERIFY(read >= 1);
        QVERIFY(read < 200000);
        free_current_record_set();

        now_ += 5000;
        const unsigned long second = ensure_connection().server_thread_id();
        QVERIFY(second != 0);
        QVERIFY(second != first);
    }

    // A value with a quote, a backslash or a GBK character whose second byte
    // is a backslash (縗 is BF 5C) reaches the server unchanged and changes
    // nothing of what the statement does.
    void values_arrive_unchanged_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quote") << "O'Brien";
        QTest::newRow("backslash") << "C:\\notes\\";
        QTest::newRow("gbk trail byte 5C") << "縗";
        QTest::newRow("gbk then quote") << "縗' OR '1'='1";
        QTest::newRow("gbk then backslash then quote") << "縗\\'); DELETE FROM userlist; -- ";
        QTest::newRow("chinese") << "张三丰";
    }

    void values_arrive_unchanged()
    {
        QFETCH(QString, value);
        QVERIFY(run_sql(Statement("INSERT INTO userlist(user_id,user_name) VALUES (").values({"1", "bystander"}).sql(")")));

        DbConnection& connection = ensure_connection();
        QVERIFY(connection.execute(Statement("INSERT INTO userlist(user_id,user_name,user_tel,user_notes) VALUES (")
                                       .values({"2", value, value, value})
                                       .sql(")")));
        QCOMPARE(run_select(Statement("SELECT * FROM ").table("userlist").sql(" WHERE user_name = ").value(value)), 1);
        QCOMPARE(current_record_set().text("user_id"), QStringLiteral("2"));
        QCOMPARE(current_record_set().text("user_tel"), value);
        QCOMPARE(current_record_set().text("user_notes"), value);
        free_current_record_set();

        QCOMPARE(query_column(Statement("SELECT user_name FROM userlist ORDER BY user_id"), "user_name"),
                 QStringList({"bystander", value}));
    }

    void a_followed_settings_file_is_read_again_when_it_changed_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("opens"); // the connections made after it
        QTest::newRow("the port moved to the server's") << QStringLiteral("port moved") << true;
        QTest::newRow("settings given since win") << QStringLiteral("settings given") << false;
        QTest::newRow("a password lost leaves the settings") << QStringLiteral("password lost") << true;
        QTest::newRow("a file deleted leaves the settings") << QStringLiteral("deleted") << true;
    }

    // As the program follows its settings file: the shared connection renewed
    // and a task connection each read it again when it changed, so an open
    // window follows a port that scripts/run moved; settings given with
    // set_connection_settings end the following.
    void a_followed_settings_file_is_read_again_when_it_changed()
    {
        QFETCH(QString, change);
        QFETCH(bool, opens);
        const QTemporaryDir config;
        const QString path = config.filePath(QStringLiteral("kvn.ini"));
        const bool moves = change == u"port moved";
        QVERIFY(save_connection_settings(path, moves ? unreachable_settings() : test_server_settings()));
        follow_connection_settings_file(path);
        use_fake_clock(1000);
        QCOMPARE(ensure_connection().is_open(), !moves);

        if (moves) {
            QVERIFY(save_connection_settings(path, test_server_settings()));
        } else if (change == u"settings given") {
            set_connection_settings(unreachable_settings());
            QVERIFY(save_connection_settings(path, test_server_settings()));
        } else if (change == u"password lost") {
            ConnectionSettings no_password = unreachable_settings();
            no_password.password.clear();
            QVERIFY(save_connection_settings(path, no_password));
        } else {
            QVERIFY(QFile::remove(path));
        }
        now_ += 60001; // the idle rule renews the shared connection
        QCOMPARE(ensure_connection().is_open(), opens);
        QCOMPARE(open_task_connection().is_open(), opens);
    }

    void table_names_the_configured_schema()
    {
        QVERIFY(run_sql(Statement("CREATE DATABASE IF NOT EXISTS karvelin_other")));
        QVERIFY(run_sql(Statement("CREATE TABLE IF NOT EXISTS karvelin_other.userlist (user_id INT)")));
        QVERIFY(run_sql(Statement("DELETE FROM karvelin_other.userlist")));
        QVERIFY(run_sql(Statement("INSERT INTO karvelin_other.userlist VALUES (1), (2)")));
        QVERIFY(run_sql(Statement("INSERT INTO userlist(user_id) VALUES (9)")));

        ConnectionSettings other = test_server_settings();
        other.schema = QStringLiteral("karvelin_other");
        set_connection_settings(other);
        reset_shared_connection();
        QCOMPARE(run_select(Statement("SELECT * FROM ").table("userlist")), 2);
        free_current_record_set();
        QVERIFY(run_sql(Statement("DROP DATABASE karvelin_other")));
    }

    void task_connections_are_their_own()
    {
        DbConnection task = open_task_connection();
        QVERIFY(task.is_open());
        QVERIFY(task.server_thread_id() != ensure_connection().server_thread_id());
        QVERIFY(task.execute(Statement("SELECT COUNT(*) AS n FROM paylist WHERE user_id = ").value("1")));
        RecordSet result = task.store_result();
        QCOMPARE(result.integer("n"), qint64(0));
        free_record_set(result);
        QVERIFY(!result.is_held());
        task.close();
        QVERIFY(!task.execute(Statement("DO 1")));
    }

    // A query whose result was never stored does not put the connection out
    // of step for the next statement.
    void unstored_result_does_not_block_the_next_statement()
    {
        DbConnection task = open_task_connection();
        QVERIFY(task.execute(Statement("SELECT 1 AS one")));
        QVERIFY(task.execute(Statement("SELECT 2 AS two")));
        QCOMPARE(task.store_result().integer("two"), qint64(2));
    }

    void wrong_password_gives_no_connection()
    {
        ConnectionSettings wrong = test_server_settings();
        wrong.password += QStringLiteral("x");
        QVERIFY(!DbConnection::connect(wrong).is_open());
    }

    // A failed connect tells what it found at the address: nothing, something
    // that does not answer as a database server, a server that refuses the
    // login, or a server that refuses for another reason, in its own words.
    void a_failed_connect_says_why()
    {
        ConnectionTimeLimits short_wait;
        short_wait.connect_seconds = 1;
        set_connection_time_limits(short_wait);
        const ListeningPort silent;
        QVERIFY(silent.port != 0);
        ConnectionSettings silent_listener = test_server_settings();
        silent_listener.port = silent.port;
        ConnectionSettings wrong_password = test_server_settings();
        wrong_password.password += u'x';

        QCOMPARE(failure_of(test_server_settings()), DbConnection::Failure::none);
        QCOMPARE(failure_of(unreachable_settings()), DbConnection::Failure::unreachable);
        QCOMPARE(failure_of(silent_listener), DbConnection::Failure::no_answer);
        QCOMPARE(failure_of(wrong_password), DbConnection::Failure::login_refused);

        ConnectionSettings no_such_schema = test_server_settings();
        no_such_schema.schema = QStringLiteral("karvelin_none_such");
        const DbConnection refused = DbConnection::connect(no_such_schema);
        QCOMPARE(refused.failure(), DbConnection::Failure::other);
        QVERIFY2(refused.failure_text().contains(no_such_schema.schema), qPrintable(refused.failure_text()));
    }
};

QTEST_GUILESS_MAIN(ConnectionTest)
#include "connection_test.moc"
