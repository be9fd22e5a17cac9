/*
 * Runs the close_program build as a child process, which closes its own window shortly after it
 * opens, and expects exit code 0, once against the test server and once against a port held by a
 * ListeningPort.
 */
#include "connection_settings.h"
#include "listening_port.h"
#include "test_database.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The program as a process: closing its window ends it with exit code 0,
// also while the login-name worker still waits for the server.
class ProgramTest : public QObject {
    Q_OBJECT

    static int run_and_close(const ConnectionSettings& settings)
    {
        QTemporaryDir config;
        save_connection_settings(config.filePath(QStringLiteral("karvelin/kvn.ini")), settings);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The child reads its settings from this fresh folder, under karvelin/kvn.ini.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KVN_PROGRAM_CLOSER), {});
        // A run still going after 60 seconds is killed and reported as -1; a crash gives -2.
        if (!program.waitForFinished(60000)) {
            program.kill();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    }

private slots:
    void closing_the_window_ends_the_program_with_code_0()
    {
        QCOMPARE(run_and_close(test_server_settings()), 0);
    }

    void closing_while_the_login_names_are_loading_ends_it_too()
    {
        ListeningPort silent;
        ConnectionSettings settings = test_server_settings();
        // The connection leads to the silent port, where the login-name worker is left waiting
        // while the window closes.
        settings.port = silent.port;
        QCOMPARE(run_and_close(settings), 0);
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "program_test.moc"
