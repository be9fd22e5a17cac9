#include <QProcess>
#include <QtTest>

// The wait for a database server of scripts/lib/mariadb.sh, with a stand-in
// server and a clock of the test's own: a wait is said once it is felt, and
// not for a server that answers before that.

namespace {

// Runs await_server against a server that answers from the second
// ANSWERS_FROM of the test's clock on, which moves on by a second at each
// pause of the wait. Both figures are arithmetic of the script, which may
// name felt_wait.
const char* const waiting_script = R"(
source "$1"
answers_from=$(($2))
server_wait=$(($3))
unset SECONDS
SECONDS=0
sleep() { SECONDS=$((SECONDS + 1)); }
server_answers() { ((SECONDS >= answers_from)); }
process_runs() { true; }
await_server /nowhere 4242
)";

} // namespace

class ServerWaitTest : public QObject {
    Q_OBJECT

private slots:
    void a_wait_is_said_once_it_is_felt_data()
    {
        QTest::addColumn<QString>("answers_from");
        QTest::addColumn<QString>("server_wait");
        QTest::addColumn<int>("said");
        QTest::addColumn<int>("exit_code");
        QTest::newRow("answers at once") << QStringLiteral("0") << QStringLiteral("120") << 0 << 0;
        QTest::newRow("answers before the wait is felt")
            << QStringLiteral("felt_wait - 1") << QStringLiteral("120") << 0 << 0;
        QTest::newRow("answers just after the wait is felt")
            << QStringLiteral("felt_wait + 1") << QStringLiteral("120") << 1 << 0;
        QTest::newRow("answers long after") << QStringLiteral("felt_wait + 20") << QStringLiteral("120") << 1 << 0;
        QTest::newRow("never answers") << QStringLiteral("1000") << QStringLiteral("felt_wait + 5") << 1 << 1;
    }

    void a_wait_is_said_once_it_is_felt()
    {
        QFETCH(QString, answers_from);
        QFETCH(QString, server_wait);
        QFETCH(int, said);
        QFETCH(int, exit_code);
        QProcess bash;
        bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), QString::fromLatin1(waiting_script),
                                            QStringLiteral("bash"),
                                            QStringLiteral(KVN_SOURCE_DIR "/scripts/lib/mariadb.sh"), answers_from,
                                            server_wait});
        QVERIFY(bash.waitForFinished(60000));
        const QString output = QString::fromUtf8(bash.readAllStandardOutput());
        const QString errors = QString::fromUtf8(bash.readAllStandardError());
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        QCOMPARE(bash.exitCode(), exit_code);
        QCOMPARE(output.count(QStringLiteral("Waiting for the database server (process 4242) to answer...\n")), said);
        QCOMPARE(output.count(u'\n'), said);
    }
};

QTEST_GUILESS_MAIN(ServerWaitTest)
#include "server_wait_test.moc"
