/*
 * Tests the INI reader and writer and the database connection settings stored on top of them. The
 * files are kept in GBK, and the writer ends the lines it writes with CRLF; the password is sealed
 * with a separate key file kept beside the settings. init gives each test its own path in a folder
 * that does not exist yet, under one temporary directory, so the writers must create that folder
 * and no test sees another test's file. Values are read with read_ini_value or
 * read_stored_connection and written with write_ini_value or save_connection_settings. The tests
 * check both the values returned and the raw bytes left on disk, down to the key file's size and
 * permissions.
 */
#include "connection_settings.h"
#include "ini_file.h"
#include "secret_box.h"
#include "text_codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file read
// the same.
QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A QVERIFY or QCOMPARE that fails here returns from this helper only. The failure is recorded,
// but the calling test goes on.
void put_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path;  // a fresh settings file for every test, in a folder not made yet

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The rows with this character only test something if its GBK trail byte is a backslash.
        QCOMPARE(to_gbk(QStringLiteral("縗")), QByteArray("\xBF\x5C"));
    }

    void init()
    {
        // The counter runs across every test in the class, so each init names a new folder and
        // never sees a file left by an earlier test.
        static int count = 0;
        path = dir.filePath(QStringLiteral("设置%1/kvn.ini").arg(++count));
    }

    void reads_value_data()
    {
        // The rows show the reading rules. Line ends may be CRLF or LF, and blanks around names
        // and values are trimmed. Section and key names match regardless of case, and a value is
        // everything after the first '='. The first of two equal keys wins, and a line starting
        // with ';' is not an entry.
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("CRLF") << "[配置]\r\n最近登录的用户名=张三\r\n" << "配置" << "最近登录的用户名" << "张三";
        QTest::newRow("LF") << "[配置]\n最近登录的用户名=张三\n" << "配置" << "最近登录的用户名" << "张三";
        QTest::newRow("no last line end") << "[a]\nk=v" << "a" << "k" << "v";
        QTest::newRow("blanks trimmed") << "  [a]  \r\n  k  =  v w  \r\n" << "a" << "k" << "v w";
        QTest::newRow("names ignore case") << "[Login]\r\nUserName=x\r\n" << "LOGIN" << "username" << "x";
        QTest::newRow("equals in value") << "[a]\r\nk=b=c\r\n" << "a" << "k" << "b=c";
        QTest::newRow("first of two") << "[a]\r\nk=1\r\nk=2\r\n" << "a" << "k" << "1";
        QTest::newRow("empty value") << "[a]\r\nk=\r\n" << "a" << "k" << "";
        // An empty file, a missing section and a missing key all read as an empty string, the same
        // as an empty value.
        QTest::newRow("empty file") << "" << "a" << "k" << "";
        QTest::newRow("missing section") << "[b]\r\nk=v\r\n" << "a" << "k" << "";
        QTest::newRow("missing key") << "[a]\r\nj=v\r\n" << "a" << "k" << "";
        // A key in the next section does not count for the section asked for, even when the
        // section asked for is empty.
        QTest::newRow("key of next section") << "[a]\r\n[b]\r\nk=v\r\n" << "a" << "k" << "";
        QTest::newRow("commented out") << "[a]\r\n;k=v\r\n" << "a" << "k" << "";
    }

    void reads_value()
    {
        QFETCH(QString, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The content is put on disk as GBK, the encoding the reader is written for, and every row
        // overwrites the same read.ini.
        put_file(dir.filePath(QStringLiteral("read.ini")), to_gbk(content));
        QCOMPARE(read_ini_value(dir.filePath(QStringLiteral("read.ini")), section, key), expected);
    }

    void missing_file_reads_empty()
    {
        QCOMPARE(read_ini_value(path, QStringLiteral("配置"), QStringLiteral("k")), QString());
    }

    void round_trip_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        QTest::newRow("Chinese") << "配置" << "最近登录的用户名" << "张三";
        QTest::newRow("trail byte backslash") << "縗" << "縗键" << "縗縗";
        // A raw string with backslashes and an apostrophe, which must come back unchanged with no
        // quoting or escaping added.
        QTest::newRow("quote and backslash") << "配置" << "路径" << R"(D:\张三's\)";
    }

    void round_trip()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QVERIFY(write_ini_value(path, section, key, value));
        QCOMPARE(read_ini_value(path, section, key), value);

        // The raw bytes show that the section header and the key=value pair are stored as GBK
        // lines ending in CRLF. The key's UTF-8 bytes must not appear at all.
        const QByteArray raw = file_bytes(path);
        QVERIFY(raw.contains(to_gbk(QStringLiteral("[%1]\r\n").arg(section))));
        QVERIFY(raw.contains(to_gbk(QStringLiteral("%1=%2\r\n").arg(key, value))));
        QVERIFY(!raw.contains(key.toUtf8()));
    }

    void edits_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("after");

        // An edit rewrites only the matching line and keeps comments, blank lines, other sections
        // with the same key, and the file's LF line ends.
        QTest::newRow("change keeps the rest")
            << "; 设置文件\n[配置]\n最近登录的用户名=张三\n; 注释\n窗口=最大\n\n[打印]\n最近登录的用户名=前台\n"
            << "配置" << "最近登录的用户名" << "李四"
            << "; 设置文件\n[配置]\n最近登录的用户名=李四\n; 注释\n窗口=最大\n\n[打印]\n最近登录的用户名=前台\n";
        // Section and key match regardless of case, and the rewritten line takes the spelling
        // passed in, here "K".
        QTest::newRow("change in later section")
            << "[a]\r\nk=1\r\n[b]\r\nk=1\r\n" << "B" << "K" << "2" << "[a]\r\nk=1\r\n[b]\r\nK=2\r\n";
        // A new key goes after the last non-blank line of its section, comments included, so it
        // lands before the blank line that comes ahead of [b], and only the new line ends in CRLF.
        QTest::newRow("add key after last of its section")
            << "[a]\nk=1\n; 注释\n\n[b]\nx=y\n" << "a" << "新键" << "2" << "[a]\nk=1\n; 注释\n新键=2\r\n\n[b]\nx=y\n";
        // When the last line has no line end, it first gets a CRLF, and the new entry follows it.
        QTest::newRow("add key to section without last line end")
            << "[a]\nk=1" << "a" << "n" << "2" << "[a]\nk=1\r\nn=2\r\n";
        // A section the file lacks is added at the end, after the last line has been given its
        // CRLF.
        QTest::newRow("add section at end")
            << "[a]\nk=1" << "配置" << "n" << "2" << "[a]\nk=1\r\n[配置]\r\nn=2\r\n";
        // ";k=old" is a comment, so only the live k line changes.
        QTest::newRow("commented key left alone")
            << "[a]\n;k=old\nk=1\n" << "a" << "k" << "2" << "[a]\n;k=old\nk=2\n";
        QTest::newRow("empty file") << "" << "a" << "k" << "v" << "[a]\r\nk=v\r\n";
    }

    void edits()
    {
        QFETCH(QString, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, after);
        const QString file = dir.filePath(QStringLiteral("edit.ini"));
        put_file(file, to_gbk(before));
        QVERIFY(write_ini_value(file, section, key, value));
        QCOMPARE(from_gbk(file_bytes(file)), after);
    }

    // Entries the writer must refuse. A line break anywhere would split the entry, and an '=' in a
    // key would move the point where key and value split. A key of blanks trims to nothing, and a
    // character outside GBK cannot be stored.
    void refuses_what_does_not_fit_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        QTest::newRow("LF in value") << "a" << "k" << "1\n2";
        QTest::newRow("CR in value") << "a" << "k" << "1\r2";
        QTest::newRow("line break in key") << "a" << "k\r\nj" << "1";
        QTest::newRow("line break in section") << "a\nb" << "k" << "1";
        QTest::newRow("equals in key") << "a" << "k=j" << "1";
        QTest::newRow("no key") << "a" << " " << "1";
        QTest::newRow("not in GBK") << "a" << "k" << "😀";
    }

    void refuses_what_does_not_fit()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QVERIFY(!write_ini_value(path, section, key, value));
        // Refusal comes before any writing, so the settings file is not even created.
        QVERIFY(!QFile::exists(path));
    }

    void connection_round_trip()
    {
        ConnectionSettings saved;
        saved.host = QStringLiteral("192.168.1.20");
        saved.port = 3307;
        saved.user = QStringLiteral("店长");
        // The password mixes the character with a backslash trail byte, a quote and a backslash,
        // and all of them must survive sealing and the INI line.
        saved.password = QStringLiteral(R"(縗Ab9'\x)");
        saved.schema = QStringLiteral("足浴");
        QVERIFY(save_connection_settings(path, saved));

        const QString key_path = connection_key_path(path);
        const QByteArray key = file_bytes(key_path);
        // The key file holds 32 bytes.
        QCOMPARE(key.size(), 32);
        // Saving again must not replace the key, or a password sealed earlier could no longer be
        // opened.
        QVERIFY(save_connection_settings(path, saved));
        QCOMPARE(file_bytes(key_path), key);  // the key is made once and then reused

        const ConnectionSettings loaded = load_connection_settings(path);
        QCOMPARE(loaded.host, saved.host);
        QCOMPARE(loaded.port, saved.port);
        QCOMPARE(loaded.user, saved.user);
        QCOMPARE(loaded.password, saved.password);
        QCOMPARE(loaded.schema, saved.schema);
        QVERIFY(loaded.is_complete());

        // Server and port are stored in plain text, in that order, but the password appears in
        // neither GBK nor UTF-8 form, only as a non-empty sealed entry.
        const QByteArray raw = file_bytes(path);
        QVERIFY(raw.contains(to_gbk(QStringLiteral("[数据库连接]\r\n服务器=192.168.1.20\r\n端口=3307\r\n"))));
        QVERIFY(!raw.contains(to_gbk(saved.password)));
        QVERIFY(!raw.contains(saved.password.toUtf8()));
        QVERIFY(!read_ini_value(path, QStringLiteral("数据库连接"), QStringLiteral("密码")).isEmpty());

        // The key file's permission bits must be exactly 0600, read and write for its owner only.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(key_path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
    }

    void missing_settings_give_defaults()
    {
        // With no file, the port defaults to 17002 and user and schema to "karvelin". Server and
        // password are empty, which makes the settings incomplete.
        const ConnectionSettings settings = load_connection_settings(path);
        QCOMPARE(settings.host, QString());
        QCOMPARE(settings.port, quint16(17002));
        QCOMPARE(settings.user, QStringLiteral("karvelin"));
        QCOMPARE(settings.password, QString());
        QCOMPARE(settings.schema, QStringLiteral("karvelin"));
        QVERIFY(!settings.is_complete());
    }

    void port_data()
    {
        // A stored port that is empty, not a number, above the 16-bit range (70000) or zero falls
        // back to 17002.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("port");

        QTest::newRow("set") << "3306" << 3306;
        QTest::newRow("empty") << "" << 17002;
        QTest::newRow("not a number") << "abc" << 17002;
        QTest::newRow("too big") << "70000" << 17002;
        QTest::newRow("zero") << "0" << 17002;
    }

    void port()
    {
        QFETCH(QString, stored);
        QFETCH(int, port);
        // Only the port entry is written, so the file holds no other settings.
        QVERIFY(write_ini_value(path, QStringLiteral("数据库连接"), QStringLiteral("端口"), stored));
        QCOMPARE(load_connection_settings(path).port, port);
    }

    void unreadable_password_data()
    {
        QTest::addColumn<QString>("damage");
        for (const char* damage : {"flipped character", "cut short", "not base64", "missing key file", "other key"})
            QTest::newRow(damage) << damage;
    }

    void unreadable_password()
    {
        // Each kind of damage must leave the password empty while the server still loads, and the
        // settings then count as incomplete.
        QFETCH(QString, damage);
        ConnectionSettings saved;
        saved.host = QStringLiteral("收银台");
        saved.password = QStringLiteral("secret");
        QVERIFY(save_connection_settings(path, saved));

        const QString section = QStringLiteral("数据库连接");
        const QString key = QStringLiteral("密码");
        QString sealed = read_ini_value(path, section, key);
        // Changes the character at index 20 of the sealed text, picking 'B' when it is 'A', so the
        // text always differs. "cut short" drops its last four characters.
        if (damage == "flipped character")
            sealed[20] = sealed[20] == u'A' ? u'B' : u'A';
        else if (damage == "cut short")
            sealed.chop(4);
        else if (damage == "not base64")
            sealed = QStringLiteral("不是密文");
        else if (damage == "missing key file")
            QVERIFY(QFile::remove(connection_key_path(path)));
        else
            put_file(connection_key_path(path), QByteArray(32, 'x'));
        // The altered sealed text is written back in place of the stored one; in the two key-file
        // cases it is written back unchanged.
        QVERIFY(write_ini_value(path, section, key, sealed));

        const ConnectionSettings loaded = load_connection_settings(path);
        QCOMPARE(loaded.password, QString());
        QCOMPARE(loaded.host, saved.host);
        QVERIFY(!loaded.is_complete());
    }

    void server_entry_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("valid");

        // Valid entries include dotted numbers, names with hyphens, a trailing dot, non-ASCII
        // labels, an underscore and IPv6 forms. The damaged ones below include cut-short or
        // out-of-range dotted numbers, five parts, a hyphen at the start or end of a label, an
        // empty label, a space, two "::", a trailing colon and a leading backslash.
        for (const char* valid : {"127.0.0.1", "192.168.1.20", "localhost", "db-1.shop.example", "shop.example.",
                                  "收银台", "前台.足浴", "::1", "fe80::2a0:c9ff:fe14:8b2c", "pc_front"})
            QTest::newRow(valid) << QString::fromUtf8(valid) << true;
        // Cut short inside the line, or never a server.
        for (const char* damaged : {"127.0.", "127.0.0", "127", "127.0.0.256", "1.2.3.4.5", "-shop", "shop-",
                                    "db..shop", "a b", "::1::2", "shop:", "\\收银台"})
            QTest::newRow(damaged) << QString::fromUtf8(damaged) << false;
    }

    // A server entry that is no host name or address is damaged, and taken
    // for none; the rest of the file still counts.
    void server_entry()
    {
        QFETCH(QString, stored);
        QFETCH(bool, valid);
        QCOMPARE(is_host_name_or_address(stored), valid);

        ConnectionSettings saved;
        saved.host = stored;
        saved.port = 3307;
        saved.password = QStringLiteral("secret");
        // Saving keeps the server as given, even a damaged one; the check happens only on reading.
        QVERIFY(save_connection_settings(path, saved));
        const StoredConnection loaded = read_stored_connection(path);
        QCOMPARE(loaded.settings.host, valid ? stored : QString());
        // A damaged entry comes back in damaged_server while settings.host is left empty, and a
        // valid entry leaves damaged_server empty. Neither case counts as an error.
        QCOMPARE(loaded.damaged_server, valid ? QString() : stored);
        QCOMPARE(loaded.settings.port, saved.port);
        QCOMPARE(loaded.settings.password, saved.password);
        QVERIFY(loaded.error.isEmpty());
    }

    void a_key_that_opens_nothing_is_renewed_data()
    {
        QTest::addColumn<QByteArray>("key"); // put in the place of the key file
        // The key file is replaced by nothing, by 5 bytes, by 33 bytes, or by 32 bytes that are
        // not the key the password was sealed with.
        QTest::newRow("emptied") << QByteArray();
        QTest::newRow("cut to 5 bytes") << QByteArray("\x01\x02\x03\x04\x05", 5);
        QTest::newRow("one byte too many") << QByteArray(33, 'k');
        QTest::newRow("another key") << QByteArray(32, 'k');
    }

    // The password stored under it counts as none, and the next password
    // stored goes under a new key, as when the key file is missing.
    void a_key_that_opens_nothing_is_renewed()
    {
        QFETCH(QByteArray, key);
        ConnectionSettings saved;
        saved.host = QStringLiteral("127.0.0.1");
        saved.password = QStringLiteral("first");
        QVERIFY(save_connection_settings(path, saved));
        const QString key_path = connection_key_path(path);
        put_file(key_path, key);

        const StoredConnection damaged = read_stored_connection(path);
        // password_unopened marks a sealed password the key could not open. This differs from
        // error, which stays empty because both files could be read.
        QVERIFY(damaged.password_unopened);
        QCOMPARE(damaged.settings.password, QString());
        QCOMPARE(damaged.settings.host, saved.host);
        QVERIFY2(damaged.error.isEmpty(), qPrintable(damaged.error));

        saved.password = QStringLiteral("second");
        QString error;
        // Saving with a bad key must succeed by making a new key rather than reusing the bad one.
        // The new key is again 32 bytes with mode 0600, and it opens the new password.
        QVERIFY2(save_connection_settings(path, saved, &error), qPrintable(error));
        const QByteArray renewed = file_bytes(key_path);
        QCOMPARE(renewed.size(), 32);
        QVERIFY(renewed != key);
        const StoredConnection mended = read_stored_connection(path);
        QCOMPARE(mended.settings.password, saved.password);
        QVERIFY(!mended.password_unopened);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(key_path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
    }

    void an_unreadable_file_is_named_data()
    {
        QTest::addColumn<bool>("key_file"); // else the settings file
        QTest::addColumn<bool>("folder");   // a folder in its place, else no read permission
        QTest::addColumn<QString>("reason");
        // For a settings path that is a folder no fixed reason is expected, so only the prefix is
        // checked; the empty reason matches any ending.
        QTest::newRow("settings file, a folder") << false << true << QString();
        QTest::newRow("key file, a folder") << true << true << QStringLiteral("Is a directory");
        QTest::newRow("settings file, no permission") << false << false << QStringLiteral("Permission denied");
        QTest::newRow("key file, no permission") << true << false << QStringLiteral("Permission denied");
    }

    // What cannot be read is named, with the reason, and no password is
    // taken from it; nothing is written over it.
    void an_unreadable_file_is_named()
    {
        QFETCH(bool, key_file);
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        if (!folder && ::geteuid() == 0)
            QSKIP("root reads files whatever their permissions");
        ConnectionSettings saved;
        saved.host = QStringLiteral("127.0.0.1");
        saved.password = QStringLiteral("secret");
        QVERIFY(save_connection_settings(path, saved));
        const QString unreadable = key_file ? connection_key_path(path) : path;
        if (folder) {
            // The saved file is removed, and a folder of the same name takes its place.
            QVERIFY(QFile::remove(unreadable));
            QVERIFY(QDir().mkdir(unreadable));
        } else {
            // Only the owner's write bit is left, so the file can no longer be read.
            QVERIFY(QFile::setPermissions(unreadable, QFile::WriteOwner));
        }

        const StoredConnection stored = read_stored_connection(path);
        // The error names which file it is, key or settings, and its path, followed by the reason
        // the system gave.
        QVERIFY2(stored.error.startsWith(QStringLiteral("cannot read the %1 file %2: ")
                                             .arg(key_file ? QStringLiteral("key") : QStringLiteral("settings"),
                                                  unreadable)),
                 qPrintable(stored.error));
        QVERIFY2(stored.error.endsWith(reason), qPrintable(stored.error));
        QCOMPARE(stored.settings.password, QString());
        QVERIFY(!stored.settings.is_complete());

        QString error;
        // Saving fails too and names the unreadable path, so nothing is written over it.
        QVERIFY(!save_connection_settings(path, saved, &error));
        QVERIFY2(error.contains(unreadable), qPrintable(error));
        if (!folder)
            QVERIFY(QFile::setPermissions(unreadable, QFile::ReadOwner | QFile::WriteOwner));
    }
};

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "settings_file_test.moc"
