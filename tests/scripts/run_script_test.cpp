#include "connection_settings.h"
#include "db_connection.h"
#include "listening_port.h"
#include "passwords.h"
#include "record_set.h"
#include "statement.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// scripts/run's set-up steps, run against a data folder and a settings folder
// of the test's own: whatever was interrupted or deleted before, the next run
// ends in a database one can log in to, on a port of its own, and no password
// ever shows in the process list.
// Ends the test function when the step before it failed.
#define STEP(call)                      \
    do {                                \
        call;                           \
        if (QTest::currentTestFailed()) \
            return;                     \
    } while (false)

class RunScriptTest : public QObject {
    Q_OBJECT

    static constexpr quint16 default_port = 17002;

    std::unique_ptr<QTemporaryDir> home_;
    QString output_;          // of the last run
    QString admin_password_;  // the one the last run printed, if any
    // Every process's arguments and environment (what `ps e` shows), as seen
    // while the runs went on.
    QSet<QByteArray> process_list_;

    QString data_home() const { return home_->filePath(QStringLiteral("data")); }
    QString config_home() const { return home_->filePath(QStringLiteral("config")); }
    QString data_folder() const { return data_home() + QStringLiteral("/karvelin/mariadb"); }
    QString settings_path() const { return config_home() + QStringLiteral("/karvelin/kvn.ini"); }
    ConnectionSettings settings() const { return load_connection_settings(settings_path()); }

    void look_at_process_list()
    {
        const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& process : processes) {
            for (const char* part : {"/cmdline", "/environ"}) {
                QFile file(QStringLiteral("/proc/") + process + QLatin1String(part));
                if (file.open(QIODevice::ReadOnly))
                    process_list_.insert(file.readAll());
            }
        }
    }

    bool process_list_showed(const QString& secret) const
    {
        const QByteArray bytes = secret.toUtf8();
        for (const QByteArray& seen : process_list_)
            if (seen.contains(bytes))
                return true;
        return false;
    }

    // scripts/run ARGUMENTS, ended after the step STOP_AFTER, while the process
    // list is watched; true when it succeeded. output_ holds what it printed.
    bool run_script(const QString& stop_after, const QStringList& arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data_home());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_home());
        environment.insert(QStringLiteral("KVN_BUILD_DIR"), QStringLiteral(KVN_BUILD_DIR));
        environment.insert(QStringLiteral("KVN_STOP_AFTER"), stop_after);
        QProcess script;
        script.setProcessEnvironment(environment);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral(KVN_SOURCE_DIR "/scripts/run"), arguments);
        const QDeadlineTimer deadline(240000);
        while (script.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            look_at_process_list();
            script.waitForFinished(1);
        }
        if (script.state() != QProcess::NotRunning) {
            script.kill();
            script.waitForFinished();
        }
        output_ = QString::fromUtf8(script.readAll());
        return script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    // The set-up steps up to STOP_AFTER. They must succeed and show no secret
    // in the process list; admin_password_ is the password printed for Admin.
    void set_up(const QString& stop_after = QStringLiteral("operator"))
    {
        QVERIFY2(run_script(stop_after), qPrintable(output_));
        admin_password_ = QRegularExpression(QStringLiteral("Log in as Admin with the password: (\\S+)"))
                              .match(output_)
                              .captured(1);
        const QString account_password = settings().password;
        QVERIFY2(account_password.isEmpty() || !process_list_showed(account_password),
                 "the database account's password showed in the process list");
        QVERIFY2(admin_password_.isEmpty() || !process_list_showed(admin_password_),
                 "Admin's password showed in the process list");
    }

    void stop_server() { QVERIFY2(run_script({}, {QStringLiteral("--stop")}), qPrintable(output_)); }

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

    static bool remove(const QString& path) { return QDir(path).removeRecursively() && !QFileInfo::exists(path); }

private slots:
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        output_.clear();
        admin_password_.clear();
    }

    void cleanup()
    {
        run_script({}, {QStringLiteral("--stop")});
        home_.reset();
    }

    void a_run_interrupted_after_a_step_is_completed_by_the_next_data()
    {
        QTest::addColumn<QString>("step");
        for (const char* step : {"install", "server", "schema", "account"})
            QTest::newRow(step) << QString::fromLatin1(step);
    }

    void a_run_interrupted_after_a_step_is_completed_by_the_next()
    {
        QFETCH(QString, step);
        STEP(set_up(step));
        QVERIFY(QFileInfo::exists(data_folder() + QStringLiteral("/mysql")));
        QVERIFY(admin_password_.isEmpty());

        STEP(set_up());
        STEP(verify_usable(admin_password_));
    }

    void a_deleted_data_folder_is_made_anew_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::newRow("the server's data") << QStringLiteral("/karvelin/mariadb");
        QTest::newRow("everything of the database") << QStringLiteral("/karvelin");
    }

    // Deleted while the server still runs on it, as a user resets the shop.
    void a_deleted_data_folder_is_made_anew()
    {
        QFETCH(QString, deleted);
        STEP(set_up());
        const QString first_password = admin_password_;
        QVERIFY(remove(data_home() + deleted));

        STEP(set_up());
        QVERIFY(admin_password_ != first_password);
        STEP(verify_usable(admin_password_));
    }

    void deleted_settings_are_made_anew_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::newRow("the settings folder") << QStringLiteral("/karvelin");
        QTest::newRow("the key of the sealed password") << QStringLiteral("/karvelin/kvn.key");
    }

    void deleted_settings_are_made_anew()
    {
        QFETCH(QString, deleted);
        STEP(set_up());
        const QString admin_password = admin_password_;
        const QString deleted_path = config_home() + deleted;
        QVERIFY(QFileInfo(deleted_path).isDir() ? remove(deleted_path) : QFile::remove(deleted_path));

        STEP(set_up());
        QVERIFY2(admin_password_.isEmpty(), "Admin was made again");
        STEP(verify_usable(admin_password));
    }

    void a_busy_default_port_gives_another_one_that_is_kept()
    {
        {
            const ListeningPort busy(default_port);
            QVERIFY(port_is_taken(default_port));
            STEP(set_up());
        }
        const QString admin_password = admin_password_;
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
};

QTEST_GUILESS_MAIN(RunScriptTest)
#include "run_script_test.moc"
