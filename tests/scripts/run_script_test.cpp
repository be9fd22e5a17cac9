#include "checkout_driver.h"
#include "connection_settings.h"
#include "db_connection.h"
#include "gui_test.h"
#include "listening_port.h"
#include "login.h"
#include "passwords.h"
#include "program.h"
#include "record_set.h"
#include "shared_connection.h"
#include "statement.h"
#include "test_steps.h"
#include "text_codec.h"
#include "window_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QCursor>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

#include <sys/types.h>
#include <unistd.h>

// scripts/run's set-up steps, run against a data folder and a settings folder
// of the test's own: whatever was interrupted, ended or deleted before, the
// next run ends in a database one can log in to, on a port of its own, with
// the Admin password that the last run to print one printed, and no password
// ever shows in the process list. And a whole run, build and program
// included, that says what it does and no more.

namespace {

QByteArray read_proc(qint64 pid, const QString& name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True while PID exists and is no zombie (whose parent has not reaped it).
bool process_runs(qint64 pid)
{
    const QByteArray stat = read_proc(pid, QStringLiteral("stat"));
    const qsizetype end_of_name = stat.lastIndexOf(") ");
    return end_of_name >= 0 && end_of_name + 2 < stat.size() && stat.at(end_of_name + 2) != 'Z';
}

bool wait_until_gone(qint64 pid, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (process_runs(pid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

QList<qint64> all_processes()
{
    QList<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number)
            pids.append(pid);
    }
    return pids;
}

// True when the process has a handler of its own for SIGINT, or ignores it.
bool handles_sigint(qint64 pid)
{
    const QByteArray status = read_proc(pid, QStringLiteral("status"));
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("SigCgt:") && !line.startsWith("SigIgn:"))
            continue;
        const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
        if (mask & (quint64{1} << (SIGINT - 1)))
            return true;
    }
    return false;
}

// True when one of PIDS runs the program NAME and has taken SIGINT over.
bool any_named_handles_sigint(const QList<qint64>& pids, const QByteArray& name)
{
    return std::any_of(pids.begin(), pids.end(), [&](qint64 pid) {
        return read_proc(pid, QStringLiteral("comm")).trimmed() == name && handles_sigint(pid);
    });
}

// The database servers among PIDS whose data folder lies in FOLDER. A process
// named mariadbd has left setsid behind, so it runs in its own session.
QList<qint64> servers_among(const QList<qint64>& pids, const QString& folder)
{
    const QByteArray wanted = "--datadir=" + folder.toUtf8() + '/';
    QList<qint64> servers;
    for (qint64 pid : pids) {
        if (read_proc(pid, QStringLiteral("comm")).trimmed() != "mariadbd")
            continue;
        const QList<QByteArray> arguments = read_proc(pid, QStringLiteral("cmdline")).split('\0');
        if (std::any_of(arguments.begin(), arguments.end(),
                        [&](const QByteArray& argument) { return argument.startsWith(wanted); }))
            servers.append(pid);
    }
    return servers;
}

// The arguments and environment (what `ps e` shows) of every process of a
// run's process tree, as seen while the run goes on. A process is read anew
// only when its arguments changed (it runs another program), so a look every
// few milliseconds costs little beside what it watches.
class ProcessTreeWatch {
public:
    void look_from(qint64 root)
    {
        tree_.clear();
        QList<qint64> pending{root};
        while (!pending.isEmpty()) {
            const qint64 pid = pending.takeLast();
            tree_.append(pid);
            look_at(pid);
            pending += children_of(pid);
        }
    }

    // The processes of the tree at the last look.
    const QList<qint64>& tree() const { return tree_; }

    bool showed(const QString& secret) const
    {
        const QByteArray bytes = secret.toUtf8();
        return std::any_of(seen_.begin(), seen_.end(), [&](const QByteArray& seen) { return seen.contains(bytes); });
    }

private:
    void look_at(qint64 pid)
    {
        const QByteArray arguments = read_proc(pid, QStringLiteral("cmdline"));
        if (arguments.isEmpty() || arguments_.value(pid) == arguments)
            return;
        arguments_.insert(pid, arguments);
        seen_.insert(arguments);
        seen_.insert(read_proc(pid, QStringLiteral("environ")));
    }

    // The children that the process's main thread started: a script's, and
    // those of the programs it runs, which start theirs from there too.
    static QList<qint64> children_of(qint64 pid)
    {
        QList<qint64> children;
        for (const QByteArray& child : read_proc(pid, QStringLiteral("task/%1/children").arg(pid)).split(' '))
            if (!child.isEmpty())
                children.append(child.toLongLong());
        return children;
    }

    QList<qint64> tree_;
    QHash<qint64, QByteArray> arguments_; // of each process, as last read
    QSet<QByteArray> seen_;
};

// One run of scripts/run in a process group of its own, as a shell starts a
// job, so that a signal to the group reaches the script and its children the
// way Ctrl+C or a closed terminal does. Its process tree is watched while the
// test waits for it.
class ScriptRun {
public:
    ScriptRun(const QProcessEnvironment& environment, const QStringList& arguments, ProcessTreeWatch& watch)
        : watch_(watch)
    {
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setChildProcessModifier([] { ::setpgid(0, 0); });
        process_.start(QStringLiteral(KVN_SOURCE_DIR "/scripts/run"), arguments);
        if (process_.waitForStarted())
            group_ = process_.processId();
    }

    ~ScriptRun()
    {
        if (process_.state() != QProcess::NotRunning)
            end_group();
    }

    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Watches until CONDITION holds, at most MS milliseconds; false when it
    // did not hold by then or by the end of the run.
    bool watch_until(const std::function<bool()>& condition, int ms)
    {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            look();
            if (condition())
                return true;
            if (process_.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            process_.waitForFinished(look_interval_ms);
        }
    }

    // Waits for the end of the run, at most MS milliseconds, and then ends its
    // process group; true when the run ended by itself.
    bool finish(int ms)
    {
        watch_until([] { return false; }, ms);
        if (process_.state() == QProcess::NotRunning)
            return true;
        end_group();
        return false;
    }

    void signal_group(int signal) const
    {
        if (group_ > 0)
            ::kill(-group_, signal);
    }

    bool succeeded() const { return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0; }

    QString output() const { return QString::fromUtf8(output_); }

private:
    static constexpr int look_interval_ms = 5;

    void look()
    {
        if (group_ > 0 && process_.state() != QProcess::NotRunning)
            watch_.look_from(group_);
        output_ += process_.readAll();
    }

    void end_group()
    {
        signal_group(SIGKILL);
        process_.waitForFinished();
        output_ += process_.readAll();
    }

    ProcessTreeWatch& watch_;
    QProcess process_;
    qint64 group_ = 0;
    QByteArray output_;
};

// The lines of OUTPUT with which a build tells its progress, as Make's
// "[ 45%] Building CXX object ..." and "[100%] Built target ...".
QStringList build_progress_in(const QString& output)
{
    static const QRegularExpression progress(
        QStringLiteral("^(\\[ *\\d+(%|/\\d+)\\] .*|.*(Linking|Built target|Consolidate compiler generated dependencies).*)$"),
        QRegularExpression::MultilineOption);
    QStringList lines;
    for (const QRegularExpressionMatch& match : progress.globalMatch(output))
        lines.append(match.captured(0));
    return lines;
}

QStringList admin_passwords_in(const QString& output)
{
    QStringList passwords;
    static const QRegularExpression printed(QStringLiteral("Log in as Admin with the password: (\\S+)"));
    for (const QRegularExpressionMatch& match : printed.globalMatch(output))
        passwords.append(match.captured(1));
    return passwords;
}

} // namespace

class RunScriptTest : public QObject {
    Q_OBJECT

    static constexpr quint16 default_port = 17002;
    // A run that takes longer is ended: far beyond what one needs, well within
    // QtTest's limit for a test function.
    static constexpr int run_limit_ms = 180000;
    // How soon a run ends after Ctrl+C, at most, on however busy a machine.
    static constexpr int interrupted_run_limit_ms = 30000;

    std::unique_ptr<QTemporaryDir> installed_; // its data folder made by the step install
    std::unique_ptr<QTemporaryDir> home_;
    QString output_;                // of the last run
    QStringList printed_passwords_; // Admin's, printed by the runs of this test, in order
    ProcessTreeWatch watch_;

    QString data_home() const { return home_->filePath(QStringLiteral("data")); }
    QString config_home() const { return home_->filePath(QStringLiteral("config")); }
    QString data_folder() const { return data_home() + QStringLiteral("/karvelin/mariadb"); }
    QString settings_path() const { return config_home() + QStringLiteral("/karvelin/kvn.ini"); }
    ConnectionSettings settings() const { return load_connection_settings(settings_path()); }

    // The servers of this test's folders, whoever started them.
    QList<qint64> servers() const { return servers_among(all_processes(), home_->path()); }

    QProcessEnvironment environment(const QString& stop_after,
                                    std::initializer_list<std::pair<const char*, QString>> more = {}) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data_home());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_home());
        environment.insert(QStringLiteral("KVN_BUILD_DIR"), QStringLiteral(KVN_BUILD_DIR));
        environment.insert(QStringLiteral("KVN_BUILT"), QStringLiteral("1"));
        environment.insert(QStringLiteral("KVN_STOP_AFTER"), stop_after);
        environment.remove(QStringLiteral("KVN_KILL_AT"));
        environment.remove(QStringLiteral("KVN_SERVER_WAIT"));
        for (const auto& [name, value] : more)
            environment.insert(QString::fromLatin1(name), value);
        return environment;
    }

    // The server of this test's folders that the run started, once the run
    // has started it; 0 when it did not within the run's limit.
    qint64 server_started_by(ScriptRun& run)
    {
        const auto started = [&] { return servers_among(watch_.tree(), home_->path()); };
        return run.watch_until([&] { return !started().isEmpty(); }, run_limit_ms) ? started().constFirst() : 0;
    }

    void take_output(const ScriptRun& run)
    {
        output_ = run.output();
        printed_passwords_ += admin_passwords_in(output_);
    }

    // scripts/run to its end, while its process tree is watched; true when it
    // succeeded. output_ holds what it printed.
    bool run_script(const QProcessEnvironment& environment, const QStringList& arguments = {})
    {
        ScriptRun run(environment, arguments, watch_);
        run.finish(run_limit_ms);
        take_output(run);
        return run.succeeded();
    }

    // The set-up steps up to STOP_AFTER. They must succeed and show no secret
    // in the process list.
    void set_up(const QString& stop_after = QStringLiteral("operator"),
                std::initializer_list<std::pair<const char*, QString>> more = {})
    {
        QVERIFY2(run_script(environment(stop_after, more)), qPrintable(output_));
        STEP(expect_no_secret_shown());
    }

    void expect_no_secret_shown() const
    {
        const QString account_password = settings().password;
        QVERIFY2(account_password.isEmpty() || !watch_.showed(account_password),
                 "the database account's password showed in the process list");
        for (const QString& password : printed_passwords_)
            QVERIFY2(!watch_.showed(password), "Admin's password showed in the process list");
    }

    // The last run said LINE once, and no error of karvelin-setup.
    void expect_said_alone(const QString& line) const
    {
        QVERIFY2(output_.count(line) == 1 && !output_.contains(QLatin1String("karvelin-setup:")), qPrintable(output_));
    }

    QStringList printed_by_last_run() const { return admin_passwords_in(output_); }
    QString last_printed_password() const { return printed_passwords_.value(printed_passwords_.size() - 1); }

    void stop_server()
    {
        QVERIFY2(run_script(environment({}), {QStringLiteral("--stop")}), qPrintable(output_));
    }

    // The data folder as the step install leaves it, made once for all tests.
    void use_installed_data_folder() const
    {
        QVERIFY(QDir().mkpath(data_home() + QStringLiteral("/karvelin")));
        const QString installed = installed_->filePath(QStringLiteral("data/karvelin/mariadb"));
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), installed, data_folder()}), 0);
    }

    // Every server of this test's folders ends at once: their data are thrown
    // away with the folders.
    void kill_all_servers() const
    {
        const QList<qint64> running = servers();
        for (qint64 server : running)
            ::kill(server, SIGKILL);
        for (qint64 server : running)
            QVERIFY2(wait_until_gone(server, 10000), "a server of the test does not end");
    }

    // The stored connection opens, the demo members are there, and Admin logs
    // in with ADMIN_PASSWORD.
    void verify_usable(const QString& admin_password) const
    {
        const ConnectionSettings stored = settings();
        QCOMPARE(stored.host, QStringLiteral("127.0.0.1"));
        DbConnection connection = DbConnection::connect(stored);
        QVERIFY2(connection.is_open(), "the stored connection does not open");
        QVERIFY(connection.execute(Statement("SELECT user_id FROM userlist")));
        QVERIFY(connection.store_result().row_count() > 0);
        QVERIFY(connection.execute(
            Statement("SELECT boss_key FROM bosslist WHERE boss_tel = ").value(QStringLiteral("Admin"))));
        RecordSet admin = connection.store_result();
        QCOMPARE(admin.row_count(), 1);
        QVERIFY(!admin_password.isEmpty());
        QCOMPARE(check_password(admin.text("boss_key"), admin_password), PasswordCheck::Matches);
    }

    // karvelin-setup check-connection with this test's settings: its exit
    // code, or -1 when it had not ended by the run's limit.
    int check_connection() const
    {
        QProcess setup;
        setup.setProcessEnvironment(environment({}));
        setup.start(QStringLiteral(KVN_BUILD_DIR "/src/app/karvelin-setup"), {QStringLiteral("check-connection")});
        if (!setup.waitForFinished(run_limit_ms)) {
            setup.kill();
            setup.waitForFinished();
            return -1;
        }
        return setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -2;
    }

    static void write_file(const QString& path, const QByteArray& content,
                           QFile::Permissions more = QFile::Permissions())
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        QVERIFY(file.setPermissions(file.permissions() | more));
    }

    // The port of the server that the program's shared connection reaches,
    // through one statement as a window's; 0 when it fails.
    static qint64 port_of_shared_connection()
    {
        if (run_select(Statement("SELECT @@port AS port")) != 1)
            return 0;
        const qint64 port = current_record_set().integer("port");
        free_current_record_set();
        return port;
    }

    static bool remove(const QString& path) { return QDir(path).removeRecursively() && !QFileInfo::exists(path); }

private slots:
    void initTestCase()
    {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        QVERIFY2(run_script(environment(QStringLiteral("install"))), qPrintable(output_));
        installed_ = std::move(home_);
    }

    void cleanupTestCase() { installed_.reset(); }

    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        output_.clear();
        printed_passwords_.clear();
        watch_ = ProcessTreeWatch();
    }

    void cleanup()
    {
        // The program's connection code, which a test may have used, forgets
        // this test's settings.
        set_tick_source({});
        set_connection_settings({});
        reset_shared_connection();
        kill_all_servers();
        home_.reset();
    }

    // A whole run, as an operator starts one from a console where no desktop
    // session gives a runtime folder: a build with nothing to build says so
    // in two lines, without its progress, and the program, which opens on a
    // display (drawn offscreen) and closes its window as soon as it shows,
    // makes a private runtime folder of its own and says nothing about one.
    void a_whole_run_says_no_build_progress_and_nothing_of_a_runtime_folder()
    {
        STEP(use_installed_data_folder());
        const QString temporary = home_->filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(temporary));
        // The run opens the program itself where it finds a display, else on Xvfb.
        QProcessEnvironment whole_run = environment({}, {{"KVN_PROGRAM", QStringLiteral(KVN_PROGRAM_CLOSER)},
                                                         {"DISPLAY", QStringLiteral(":0")},
                                                         {"QT_QPA_PLATFORM", QStringLiteral("offscreen")},
                                                         {"TMPDIR", temporary}});
        whole_run.remove(QStringLiteral("KVN_BUILT"));
        whole_run.remove(QStringLiteral("XDG_RUNTIME_DIR"));

        QVERIFY2(run_script(whole_run), qPrintable(output_));
        STEP(expect_no_secret_shown());
        QVERIFY2(output_.contains(QLatin1String("Building the program...\nThe program is up to date.\n")),
                 qPrintable(output_));
        QVERIFY2(build_progress_in(output_).isEmpty(), qPrintable(build_progress_in(output_).join(u'\n')));
        QVERIFY2(!output_.contains(QLatin1String("XDG_RUNTIME_DIR")), qPrintable(output_));
        QVERIFY(QFileInfo(temporary + QStringLiteral("/karvelin-runtime-%1").arg(::geteuid())).isDir());
    }

    void an_ended_run_is_completed_by_the_next_data()
    {
        QTest::addColumn<bool>("begins_installed");
        QTest::addColumn<QString>("stop_after");
        QTest::addColumn<QString>("kill_at");
        QTest::addColumn<bool>("next_run_makes_admin");
        QTest::newRow("after install") << false << QStringLiteral("install") << QString() << true;
        for (const char* step : {"server", "schema", "account"})
            QTest::addRow("after %s", step) << true << QString::fromLatin1(step) << QString() << true;
        QTest::newRow("Admin's password printed, not stored")
            << true << QStringLiteral("operator") << QStringLiteral("admin-shown") << true;
        QTest::newRow("Admin stored, the run not ended")
            << true << QStringLiteral("operator") << QStringLiteral("admin-stored") << false;
    }

    // Stopped after a step, or killed inside the step operator: the next run
    // completes the set-up, and Admin's password is the last one printed.
    void an_ended_run_is_completed_by_the_next()
    {
        QFETCH(bool, begins_installed);
        QFETCH(QString, stop_after);
        QFETCH(QString, kill_at);
        QFETCH(bool, next_run_makes_admin);
        if (begins_installed)
            STEP(use_installed_data_folder());

        const bool killed = !kill_at.isEmpty();
        const bool first_succeeded = run_script(environment(stop_after, {{"KVN_KILL_AT", kill_at}}));
        QVERIFY2(first_succeeded != killed, qPrintable(output_));
        QVERIFY(QFileInfo::exists(data_folder() + QStringLiteral("/mysql")));
        QCOMPARE(printed_by_last_run().size(), killed ? 1 : 0);
        STEP(expect_no_secret_shown());

        STEP(set_up());
        QCOMPARE(printed_by_last_run().size(), next_run_makes_admin ? 1 : 0);
        STEP(verify_usable(last_printed_password()));
    }

    // Deleted while the server still runs on it, as a user resets the shop:
    // first the server's data, then everything of the database. The runs say
    // what they do with the program's account, and no error.
    void a_deleted_data_folder_is_made_anew()
    {
        STEP(use_installed_data_folder());
        STEP(set_up());
        STEP(expect_said_alone(QStringLiteral("No database connection is stored yet: making one.")));
        for (const char* deleted : {"/karvelin/mariadb", "/karvelin"}) {
            const QString before = last_printed_password();
            QVERIFY2(remove(data_home() + QLatin1String(deleted)), deleted);

            STEP(set_up());
            STEP(expect_said_alone(
                QStringLiteral("The database does not take the stored password (a new database, say): setting a new one.")));
            QCOMPARE(printed_by_last_run().size(), 1);
            QVERIFY(last_printed_password() != before);
            STEP(verify_usable(last_printed_password()));
        }
    }

    // First the key of the sealed password, then the whole settings folder.
    void deleted_settings_are_made_anew()
    {
        STEP(use_installed_data_folder());
        STEP(set_up());
        const QString admin_password = last_printed_password();
        for (const char* deleted : {"/karvelin/kvn.key", "/karvelin"}) {
            const QString deleted_path = config_home() + QLatin1String(deleted);
            QVERIFY2(QFileInfo(deleted_path).isDir() ? remove(deleted_path) : QFile::remove(deleted_path), deleted);

            STEP(set_up());
            QVERIFY2(printed_by_last_run().isEmpty(), "Admin was made again");
            STEP(verify_usable(admin_password));
        }
    }

    void damaged_settings_are_mended_data()
    {
        QTest::addColumn<QString>("file");      // in the settings folder
        QTest::addColumn<QString>("cut_after"); // kvn.ini: the text it is cut after; kvn.key: the bytes kept
        QTest::addColumn<QString>("said");      // the run's one line about it
        const QString new_key =
            QStringLiteral("The stored password cannot be opened with the key in kvn.key: making a new key and a new password.");
        QTest::newRow("kvn.key emptied") << QStringLiteral("kvn.key") << QStringLiteral("0") << new_key;
        QTest::newRow("kvn.key cut to 5 bytes") << QStringLiteral("kvn.key") << QStringLiteral("5") << new_key;
        QTest::newRow("kvn.ini cut inside the server line")
            << QStringLiteral("kvn.ini") << QStringLiteral("服务器=127.0.")
            << QStringLiteral("The stored database server is no host name or address: storing the local one again, "
                              "with a new password.");
    }

    // Cut short, as a full disk or a power cut leaves a file: the run says so
    // in one line and stores the local database's connection anew, and the
    // next run finds it sound and says nothing about it.
    void damaged_settings_are_mended()
    {
        QFETCH(QString, file);
        QFETCH(QString, cut_after);
        QFETCH(QString, said);
        STEP(use_installed_data_folder());
        STEP(set_up());
        const QString admin_password = last_printed_password();
        QFile damaged(config_home() + QStringLiteral("/karvelin/") + file);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        const QByteArray before = damaged.readAll();
        qsizetype kept = 0;
        if (file == u"kvn.key") {
            kept = cut_after.toInt();
        } else {
            const QByteArray line = to_gbk(cut_after);
            QVERIFY(before.contains(line));
            kept = before.indexOf(line) + line.size();
        }
        QVERIFY(damaged.resize(kept));
        damaged.close();

        STEP(set_up());
        STEP(expect_said_alone(said));
        for (const char* unwanted : {"left alone", "Setting a new password"})
            QVERIFY2(!output_.contains(QLatin1String(unwanted)), qPrintable(output_));
        QVERIFY2(printed_by_last_run().isEmpty(), "Admin was made again");
        STEP(verify_usable(admin_password));

        STEP(set_up());
        QVERIFY2(!output_.contains(said) && !output_.contains(QLatin1String("password")), qPrintable(output_));
        QCOMPARE(check_connection(), 0);
        STEP(verify_usable(admin_password));
    }

    void an_unreadable_settings_file_is_named_data()
    {
        QTest::addColumn<bool>("folder"); // a folder in its place, else no read permission
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder in its place") << true << QString();
        QTest::newRow("no read permission") << false << QStringLiteral("Permission denied");
    }

    // The run ends, naming the file and why it cannot be read, and leaves the
    // file and the account alone.
    void an_unreadable_settings_file_is_named()
    {
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        if (!folder && ::geteuid() == 0)
            QSKIP("root reads files whatever their permissions");
        STEP(use_installed_data_folder());
        STEP(set_up());
        if (folder) {
            QVERIFY(QFile::remove(settings_path()));
            QVERIFY(QDir().mkdir(settings_path()));
        } else {
            QVERIFY(QFile::setPermissions(settings_path(), QFile::WriteOwner));
        }

        QVERIFY2(!run_script(environment(QStringLiteral("operator"))), qPrintable(output_));
        const QString named = QStringLiteral("karvelin-setup: cannot read the settings file %1: ").arg(settings_path());
        QVERIFY2(output_.contains(named + reason), qPrintable(output_));
        QVERIFY2(!output_.contains(QLatin1String("no complete database connection"))
                     && !output_.contains(QLatin1String("password")),
                 qPrintable(output_));
        if (!folder)
            QVERIFY(QFile::setPermissions(settings_path(), QFile::ReadOwner | QFile::WriteOwner));
    }

    // The program's window was open, its connection made with the stored
    // settings, while a run moved the server to another port: the window's
    // next connection goes to the new port. The program's connection code
    // runs here, in this process, on a clock of the test's own.
    // A window open and logged in while scripts/run moves the shop's server
    // to another port, its old one taken meanwhile, three times over: each
    // time the operator's first press after the move works, on the new port
    // (a top-up, a checkout, a reload of the member list).
    void an_open_window_follows_the_moved_port()
    {
        STEP(use_installed_data_folder());
        STEP(set_up());
        const QString admin_password = last_printed_password();
        prepare_window_tests();
        login_state = LoginState{};
        follow_connection_settings_file(settings_path()); // as the program does when it opens
        reset_shared_connection();
        const std::unique_ptr<MainWindow> window = create_main_window();
        prepare_main_window(*window);
        window->show();
        log_in(*window, QStringLiteral("Admin"), admin_password);
        click(window.get(), QStringLiteral("按钮_会员管理"));
        wait_for_member_totals(*window);
        ListView* members = window->超级列表框_会员管理_会员列表;
        const auto zhang_san_row = [members] { return members->first_row_with(0, QStringLiteral("1")); };
        const auto rows_of_zhang_san = [this](const char* table) {
            DbConnection connection = DbConnection::connect(settings());
            const bool top_ups = QByteArray(table) == "paylist";
            connection.execute(top_ups ? Statement("SELECT COUNT(*) AS n FROM paylist WHERE user_id = 1")
                                       : Statement("SELECT COUNT(*) AS n FROM costlist WHERE user_id = 1"));
            return connection.store_result().integer("n");
        };
        const auto move_the_server = [this] {
            const ConnectionSettings before = settings();
            STEP(stop_server());
            const ListeningPort taken(before.port);
            QVERIFY(port_is_taken(before.port));
            STEP(set_up());
            QVERIFY(settings().port != before.port);
        };

        click_member_row(*window, zhang_san_row());
        click(window.get(), QStringLiteral("按钮_充值"));
        type_into(window.get(), QStringLiteral("编辑框_新增会员_充值金额"), QStringLiteral("50"));
        STEP(move_the_server());
        click(window.get(), QStringLiteral("按钮_会员管理_新增会员_确定"));
        QCOMPARE(balloon_on_screen(window.get()), balloon_at(QCursor::pos() - QPoint(0, 10), QStringLiteral("充值成功")));
        QCOMPARE(rows_of_zhang_san("paylist"), 2);
        QCOMPARE(members->cell(zhang_san_row(), 8), QStringLiteral("650"));

        open_checkout_for(*window, zhang_san_row());
        pick_item(*window, QStringLiteral("足浴[68]"));
        STEP(move_the_server());
        click(window.get(), QStringLiteral("按钮_快速消费_确定结账"));
        QCOMPARE(balloon_on_screen(window.get()), balloon_at(QCursor::pos(), QStringLiteral("操作成功")));
        QCOMPARE(rows_of_zhang_san("costlist"), 1);
        QCOMPARE(members->cell(zhang_san_row(), 8), QStringLiteral("582"));

        STEP(move_the_server());
        click(window.get(), QStringLiteral("按钮_会员管理_搜索"));
        QCOMPARE(column_texts(members, 1), (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王芳")}));
        wait_for_member_totals(*window);
        QCOMPARE(members->cell(zhang_san_row(), 8), QStringLiteral("582"));
        QCOMPARE(port_of_shared_connection(), qint64{settings().port});
    }

    void a_busy_default_port_gives_another_one_that_is_kept()
    {
        STEP(use_installed_data_folder());
        {
            const ListeningPort busy(default_port);
            QVERIFY(port_is_taken(default_port));
            STEP(set_up());
        }
        const QString admin_password = last_printed_password();
        const ConnectionSettings first = settings();
        QVERIFY(first.port != default_port);
        STEP(verify_usable(admin_password));

        STEP(stop_server());
        QVERIFY2(!DbConnection::connect(first).is_open(), "the server still runs after --stop");
        STEP(set_up());
        QCOMPARE(settings().port, first.port);
        QCOMPARE(settings().password, first.password);
        STEP(verify_usable(admin_password));
    }

    // While the shop's server was stopped, another program took its port, one
    // that takes connections and never answers them, as a web server does:
    // the server takes another port, and the stored connection follows it
    // with the password it had.
    void a_silent_program_on_the_stored_port_moves_the_server_and_its_connection()
    {
        STEP(use_installed_data_folder());
        STEP(set_up());
        const QString admin_password = last_printed_password();
        const ConnectionSettings first = settings();
        STEP(stop_server());

        const ListeningPort silent(first.port);
        QVERIFY(port_is_taken(first.port));
        STEP(set_up());
        const ConnectionSettings moved = settings();
        QVERIFY(moved.port != first.port);
        QCOMPARE(moved.password, first.password);
        QVERIFY2(output_.contains(QStringLiteral("Starting the database server on 127.0.0.1:%1").arg(moved.port)),
                 qPrintable(output_));
        QVERIFY2(output_.contains(QStringLiteral("settings now name port %1").arg(moved.port)), qPrintable(output_));
        QCOMPARE(check_connection(), 0);
        STEP(verify_usable(admin_password));
    }

    void a_server_that_does_not_start_is_told_by_its_log_data()
    {
        QTest::addColumn<QString>("server");      // a stand-in for mariadbd
        QTest::addColumn<QString>("earlier_log"); // the log before the run
        QTest::addColumn<QString>("told");        // after "the database server did not start; "
        const QString hangs = QStringLiteral("exec sleep 600");
        const QString fails = QStringLiteral("echo '[ERROR] the stand-in server fails' >&2; exit 1");
        QTest::newRow("hangs before its first line") << hangs << QString() << QStringLiteral("%1 is empty");
        QTest::newRow("hangs before its first line, after earlier starts")
            << hangs << QStringLiteral("a line of an earlier start\n") << QStringLiteral("it wrote nothing into %1");
        QTest::newRow("fails") << fails << QStringLiteral("a line of an earlier start\n")
                               << QStringLiteral("the last lines of %1:\n    [ERROR] the stand-in server fails\n");
    }

    // The server the run starts hangs or fails before it answers (here a
    // stand-in ahead of mariadbd on the PATH): the run gives up on it and
    // says what the server's log holds of that start.
    void a_server_that_does_not_start_is_told_by_its_log()
    {
        QFETCH(QString, server);
        QFETCH(QString, earlier_log);
        QFETCH(QString, told);
        STEP(use_installed_data_folder());
        const QString log = data_home() + QStringLiteral("/karvelin/server.log");
        if (!earlier_log.isEmpty())
            STEP(write_file(log, earlier_log.toUtf8()));
        const QTemporaryDir programs;
        STEP(write_file(programs.filePath(QStringLiteral("mariadbd")), "#!/bin/sh\n" + server.toUtf8() + '\n',
                        QFile::ExeOwner));
        const QString path = programs.path() + u':' + qEnvironmentVariable("PATH");

        QVERIFY2(!run_script(environment(QStringLiteral("server"),
                                         {{"PATH", path}, {"KVN_SERVER_WAIT", QStringLiteral("2")}})),
                 qPrintable(output_));
        QVERIFY2(output_.contains(QStringLiteral("the database server did not start; ") + told.arg(log)),
                 qPrintable(output_));
    }

    void a_run_ended_while_its_server_starts_leaves_the_server_running_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl+C") << int{SIGINT};
        QTest::newRow("a closed terminal") << int{SIGHUP};
        QTest::newRow("kill") << int{SIGTERM};
    }

    // The signal goes to the run's process group the moment its server has
    // started: the server, in a session of its own, goes on, and the next
    // run uses it.
    void a_run_ended_while_its_server_starts_leaves_the_server_running()
    {
        QFETCH(int, signal);
        STEP(use_installed_data_folder());
        qint64 server = 0;
        {
            ScriptRun run(environment(QStringLiteral("operator")), {}, watch_);
            server = server_started_by(run);
            QVERIFY2(server != 0, qPrintable(run.output()));
            run.signal_group(signal);
            QVERIFY2(run.finish(interrupted_run_limit_ms), "the run went on after the signal");
            take_output(run);
            QVERIFY2(!run.succeeded(), qPrintable(output_));
        }
        QVERIFY2(process_runs(server), "the signal to the run ended its server");

        STEP(set_up());
        QVERIFY2(!output_.contains(QLatin1String("Starting the database server")), qPrintable(output_));
        QCOMPARE(servers(), QList<qint64>{server});
        STEP(verify_usable(last_printed_password()));
    }

    // As when the server started in the run's process group: it gets the
    // signal in the middle of its start, and may hang there, never answering.
    // The next run replaces a hung one.
    void a_server_ended_in_its_start_is_replaced_by_the_next_run()
    {
        STEP(use_installed_data_folder());
        qint64 server = 0;
        {
            ScriptRun run(environment(QStringLiteral("operator")), {}, watch_);
            server = server_started_by(run);
            QVERIFY2(server != 0, qPrintable(run.output()));
            run.signal_group(SIGTERM);
            ::kill(server, SIGTERM);
            QVERIFY2(run.finish(interrupted_run_limit_ms), "the run went on after the signal");
        }

        STEP(set_up(QStringLiteral("operator"), {{"KVN_SERVER_WAIT", QStringLiteral("5")}}));
        QVERIFY2(!process_runs(server), "the server that was ended in its start still runs");
        STEP(verify_usable(last_printed_password()));
    }

    // A server of the data folder that has stopped answering (here: stopped
    // by SIGSTOP): a run waits for it, Ctrl+C ends that wait at once, and a
    // run that waits in vain replaces the server and goes on.
    void a_server_that_does_not_answer_is_waited_for_and_then_replaced()
    {
        STEP(use_installed_data_folder());
        STEP(set_up());
        const QString admin_password = last_printed_password();
        const QList<qint64> running = servers();
        QCOMPARE(running.size(), 1);
        const qint64 hung = running.first();
        QCOMPARE(::kill(hung, SIGSTOP), 0);

        {
            ScriptRun run(environment(QStringLiteral("operator"), {{"KVN_SERVER_WAIT", QStringLiteral("600")}}), {},
                          watch_);
            // Ctrl+C comes while the run asks the server whether it answers,
            // and mariadb-admin, which asks, catches SIGINT itself.
            const QString waiting = QStringLiteral("Waiting for the database server (process %1) to answer").arg(hung);
            const auto asking = [&] {
                return run.output().contains(waiting) && any_named_handles_sigint(watch_.tree(), "mariadb-admin");
            };
            QVERIFY2(run.watch_until(asking, run_limit_ms), qPrintable(run.output()));
            run.signal_group(SIGINT);
            QVERIFY2(run.finish(interrupted_run_limit_ms), "the run went on waiting after Ctrl+C");
            take_output(run);
            QVERIFY2(!run.succeeded(), qPrintable(output_));
        }
        QVERIFY(process_runs(hung));

        STEP(set_up(QStringLiteral("operator"), {{"KVN_SERVER_WAIT", QStringLiteral("2")}}));
        QVERIFY2(output_.contains(QStringLiteral("(process %1) did not answer within 2 seconds").arg(hung)),
                 qPrintable(output_));
        QVERIFY2(!process_runs(hung), "the server that did not answer still runs");
        QVERIFY2(printed_by_last_run().isEmpty(), "Admin was made again");
        STEP(verify_usable(admin_password));
    }
};

QTEST_MAIN(RunScriptTest)
#include "run_script_test.moc"
