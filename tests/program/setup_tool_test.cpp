/*
 * Runs karvelin-setup as a child process against settings stored in a fresh config folder for each
 * test, and checks its exit code, standard error and standard output. store_connection_to prepares
 * the settings for one Place from the test server's connection, changed or damaged in one way.
 * run_setup starts the tool with XDG_CONFIG_HOME pointed at that folder, feeds it input and
 * records both output streams for the checks. The tests cover check-connection, has-operator,
 * operator, show-connection and port.
 */
#include "connection_settings.h"
#include "listening_port.h"
#include "test_database.h"
#include "test_steps.h"
#include "text_codec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// karvelin-setup as scripts/run uses it, with settings of the test's own:
// against the test server, and against addresses where no database server
// answers, where it ends within the connect limit and says what it found.
class SetupToolTest : public QObject {
    Q_OBJECT

    // A run that has not ended by then has hung: far beyond the connect limit.
    static constexpr int hang_guard_ms = 120000;

    // The ways a test can prepare the stored connection; the data tables carry them as int and the
    // tests cast them back.
    enum Place {
        silent_listener,
        nothing_listens,
        wrong_password,
        nothing_stored,
        server_cut_short, // the file cut inside the server's line
        key_emptied,
        settings_unreadable, // a folder in the settings file's place
    };

    // Recreated by init for each test, so each test starts with no settings file.
    std::unique_ptr<QTemporaryDir> config_;
    QString errors_; // what the last run wrote on standard error
    QString output_; // and on standard output

    // Where the tool reads its settings once XDG_CONFIG_HOME points at config_.
    QString settings_path() const { return config_->filePath(QStringLiteral("karvelin/kvn.ini")); }

    void store(const ConnectionSettings& settings) const
    {
        QVERIFY(save_connection_settings(settings_path(), settings));
    }

    // The test server's connection, changed to lead to PLACE.
    void store_connection_to(Place place, quint16 silent_port) const
    {
        ConnectionSettings settings = test_server_settings();
        switch (place) {
        case silent_listener: settings.port = silent_port; break;
        // Port 1, where no database server listens.
        case nothing_listens: settings.port = 1; break;
        // One extra character makes the password wrong.
        case wrong_password: settings.password += u'x'; break;
        // Returns before store, so no settings file exists.
        case nothing_stored: return;
        case server_cut_short:
        case key_emptied:
        case settings_unreadable: break;
        }
        store(settings);
        if (place == server_cut_short) {
            QFile file(settings_path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QByteArray cut = file.readAll();
            // The file is GBK text, so the key is looked for as GBK bytes.
            const qsizetype end = cut.indexOf(to_gbk(QStringLiteral("服务器=127.0.")));
            QVERIFY(end >= 0);
            // Truncated just after 服务器=127.0., so the server address is left incomplete.
            QVERIFY(file.resize(end + to_gbk(QStringLiteral("服务器=127.0.")).size()));
        } else if (place == key_emptied) {
            // The connection key file beside the settings is emptied, while the settings file is
            // kept.
            QVERIFY(QFile::resize(connection_key_path(settings_path()), 0));
        } else if (place == settings_unreadable) {
            // A folder in the file's place makes reading it fail.
            QVERIFY(QFile::remove(settings_path()));
            QVERIFY(QDir().mkdir(settings_path()));
        }
    }

    // karvelin-setup with ARGUMENTS and INPUT on standard input: its exit
    // code, or -1 when it had to be ended after the hang guard.
    int run_setup(const QStringList& arguments, const QByteArray& input = {})
    {
        QProcess setup;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the config folder changes; the rest of the environment is inherited from the test.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_->path());
        setup.setProcessEnvironment(environment);
        setup.start(QStringLiteral(KVN_SETUP_PROGRAM), arguments);
        // The input is written and the channel closed, so a tool that reads standard input reaches
        // its end instead of waiting.
        setup.write(input);
        setup.closeWriteChannel();
        const bool ended = setup.waitForFinished(hang_guard_ms);
        if (!ended) {
            setup.kill();
            // Waits after the kill so that the output can still be read.
            setup.waitForFinished();
        }
        errors_ = QString::fromLocal8Bit(setup.readAllStandardError());
        output_ = QString::fromLocal8Bit(setup.readAllStandardOutput());
        if (!ended)
            return -1;
        // A crash gives -2.
        return setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -2;
    }

private slots:
    void init()
    {
        config_ = std::make_unique<QTemporaryDir>();
        QVERIFY(config_->isValid());
    }

    void cleanup() { config_.reset(); }

    void check_connection_opens_the_stored_connection()
    {
        store(test_server_settings());
        QCOMPARE(run_setup({QStringLiteral("check-connection")}), 0);
        // Success leaves standard error empty.
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_));
    }

    void a_subcommand_that_cannot_connect_says_what_it_found_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("said");
        const QStringList check{QStringLiteral("check-connection")};
        // The port of the silent listener follows this text, and the check does not pin it down.
        const QString no_answer = QStringLiteral("no answer from the database server at 127.0.0.1:");
        QTest::newRow("check-connection, silent listener") << check << int{silent_listener} << no_answer;
        QTest::newRow("has-operator, silent listener")
            << QStringList{QStringLiteral("has-operator")} << int{silent_listener} << no_answer;
        QTest::newRow("operator, silent listener")
            << QStringList{QStringLiteral("operator"), QStringLiteral("Admin"), QStringLiteral("店长")}
            << int{silent_listener} << no_answer;
        // Port 1 gives a different message, naming the port.
        QTest::newRow("nothing listens")
            << check << int{nothing_listens} << QStringLiteral("cannot connect to the database server at 127.0.0.1:1");
        QTest::newRow("has-operator, wrong password") << QStringList{QStringLiteral("has-operator")} << int{wrong_password}
                                                      << QStringLiteral("refused the user name or password");
        // With nothing stored, has-operator fails with a message, while check-connection reports
        // the same case by exit code alone.
        QTest::newRow("has-operator, nothing stored")
            << QStringList{QStringLiteral("has-operator")} << int{nothing_stored}
            << QStringLiteral("the program's settings hold no complete database connection");
        QTest::newRow("has-operator, settings unreadable")
            << QStringList{QStringLiteral("has-operator")} << int{settings_unreadable}
            << QStringLiteral("cannot read the settings file ");
    }

    // It fails, long before the hang guard, and says so on standard error.
    void a_subcommand_that_cannot_connect_says_what_it_found()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, place);
        QFETCH(QString, said);
        // Lives until the test ends, so the port stays open while the tool runs.
        const ListeningPort silent;
        QVERIFY(silent.port != 0);
        store_connection_to(static_cast<Place>(place), silent.port);

        // The same input goes to every subcommand, whether or not it reads it.
        const int code = run_setup(arguments, "a password\n");
        // -1 means the hang guard ended the run.
        QVERIFY2(code != -1, "karvelin-setup hung");
        // Exit code 0 would mean the tool claimed success; standard error is shown on failure.
        QVERIFY2(code != 0, qPrintable(errors_));
        QVERIFY2(errors_.startsWith(QStringLiteral("karvelin-setup: ")) && errors_.contains(said), qPrintable(errors_));
    }

    void check_connection_tells_what_stands_in_its_way_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said"); // on standard error; nothing when empty
        // Codes 3 to 6 name what the stored connection lacks, with nothing on standard error.
        QTest::newRow("nothing stored") << int{nothing_stored} << 3 << QString();
        QTest::newRow("server cut short") << int{server_cut_short} << 4 << QString();
        QTest::newRow("key emptied") << int{key_emptied} << 5 << QString();
        QTest::newRow("wrong password") << int{wrong_password} << 6 << QString();
        // Errors exit with 1 and are named on standard error.
        QTest::newRow("nothing listens")
            << int{nothing_listens} << 1 << QStringLiteral("cannot connect to the database server at 127.0.0.1:1");
        QTest::newRow("settings unreadable") << int{settings_unreadable} << 1
                                             << QStringLiteral("cannot read the settings file ");
    }

    // What scripts/run mends by storing a new connection it tells by its exit
    // code alone, for the run to say; errors it says itself.
    void check_connection_tells_what_stands_in_its_way()
    {
        QFETCH(int, place);
        QFETCH(int, code);
        QFETCH(QString, said);
        // No case here uses the silent listener, so its port is given as 0.
        STEP(store_connection_to(static_cast<Place>(place), 0));
        QCOMPARE(run_setup({QStringLiteral("check-connection")}), code);
        if (said.isEmpty())
            QVERIFY2(errors_.isEmpty(), qPrintable(errors_));
        else
            QVERIFY2(errors_.startsWith(QStringLiteral("karvelin-setup: ")) && errors_.contains(said),
                     qPrintable(errors_));
    }

    void show_connection_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        const ConnectionSettings server = test_server_settings();
        // The wrong password only serves to store a full connection; show-connection prints
        // host:port followed by a newline.
        QTest::newRow("stored") << int{wrong_password} << 0
                                << QStringLiteral("%1:%2\n").arg(server.host).arg(server.port);
        // With nothing stored, the host is empty and port 17002 is shown.
        QTest::newRow("nothing stored") << int{nothing_stored} << 0 << QStringLiteral(":17002\n");
        // A cut server also shows as no host, with port 17002.
        QTest::newRow("server cut short") << int{server_cut_short} << 0 << QStringLiteral(":17002\n");
        // Unreadable settings exit with 1 and print nothing on standard output.
        QTest::newRow("settings unreadable") << int{settings_unreadable} << 1 << QString();
    }

    // A damaged server shows as none; settings that cannot be read are named.
    void show_connection()
    {
        QFETCH(int, place);
        QFETCH(int, code);
        QFETCH(QString, shown);
        STEP(store_connection_to(static_cast<Place>(place), 0));
        QCOMPARE(run_setup({QStringLiteral("show-connection")}), code);
        QCOMPARE(output_, shown);
        // The error names the settings path, followed by a colon.
        if (code != 0)
            QVERIFY2(errors_.startsWith(QStringLiteral("karvelin-setup: cannot read the settings file %1: ")
                                            .arg(settings_path())),
                     qPrintable(errors_));
    }

    // As when the shop's server had to take another port: the stored
    // connection follows it, with the password it had.
    void port_moves_the_stored_connection_and_keeps_the_rest()
    {
        const ConnectionSettings server = test_server_settings();
        ConnectionSettings elsewhere = server;
        elsewhere.port = 1;
        store(elsewhere);
        // Port 1 makes the check fail before the move.
        QVERIFY(run_setup({QStringLiteral("check-connection")}) != 0);

        // port rewrites the stored port to the test server's.
        QCOMPARE(run_setup({QStringLiteral("port"), QString::number(server.port)}), 0);
        // Every other field reads back as it was.
        const ConnectionSettings moved = load_connection_settings(settings_path());
        QCOMPARE(moved.host, server.host);
        QCOMPARE(moved.port, server.port);
        QCOMPARE(moved.user, server.user);
        QCOMPARE(moved.password, server.password);
        QCOMPARE(moved.schema, server.schema);
        // The moved connection opens.
        QCOMPARE(run_setup({QStringLiteral("check-connection")}), 0);
    }

    void port_needs_a_stored_connection_and_a_port()
    {
        // Without a stored connection, port fails with code 1 and writes no file.
        QCOMPARE(run_setup({QStringLiteral("port"), QStringLiteral("17003")}), 1);
        QVERIFY2(errors_.contains(QStringLiteral("no complete database connection")), qPrintable(errors_));
        QVERIFY(!QFileInfo::exists(settings_path()));

        store(test_server_settings());
        // 0 and 65536 lie outside 1 to 65535 and x is no number; each is rejected with code 2.
        for (const char* not_a_port : {"0", "65536", "x"})
            QCOMPARE(run_setup({QStringLiteral("port"), QString::fromLatin1(not_a_port)}), 2);
        // The rejected ports leave the stored port as it was.
        QCOMPARE(load_connection_settings(settings_path()).port, test_server_settings().port);
    }
};

QTEST_GUILESS_MAIN(SetupToolTest)
#include "setup_tool_test.moc"
