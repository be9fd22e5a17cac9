/*
 * Tests ensure_runtime_folder and private_runtime_folder against a fresh temporary folder for each
 * test, set as TMPDIR, with XDG_RUNTIME_DIR unset. status_of reads a path with lstat, so a link is
 * seen as a link, and is_private accepts only a real folder of this user with mode exactly 0700.
 * Each name-taken case first plants something at the expected name, then checks that a different
 * private folder is returned and that what it planted is unchanged.
 */
#include "runtime_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What lstat tells of a path; every field stays zero or false when the path cannot be read.
struct FolderStatus {
    bool folder = false; // a folder itself, not a link to one
    uid_t owner = 0;
    mode_t mode = 0;
};

FolderStatus status_of(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // Only the permission, setuid, setgid and sticky bits are kept, so the type bits do not upset
    // the comparison with 0700.
    return {S_ISDIR(status.st_mode), status.st_uid, mode_t(status.st_mode & 07777)};
}

// True when PATH is a folder that only this user may use, as a desktop
// session's runtime folder.
bool is_private(const QString& path)
{
    const FolderStatus status = status_of(path);
    // The mode must equal 0700: any group or other bit, or a setuid, setgid or sticky bit, fails
    // it.
    return status.folder && status.owner == ::geteuid() && status.mode == 0700;
}

} // namespace

// The runtime folder that the program gives itself when the session gives
// none: its own, private one, never one that someone else could have made or
// could enter.
class RuntimeFolderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> temporary_; // the system's temporary folder, as the program sees it

    QString named_folder() const
    {
        // The name tried first: karvelin-runtime- followed by the effective user id.
        return temporary_->filePath(QStringLiteral("karvelin-runtime-%1").arg(::geteuid()));
    }

private slots:
    void init()
    {
        temporary_ = std::make_unique<QTemporaryDir>();
        QVERIFY(temporary_->isValid());
        // Makes the program's temporary folder this test's own.
        qputenv("TMPDIR", QFile::encodeName(temporary_->path()));
        // Unset, so the program must provide a runtime folder itself.
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // Both variables are unset again so that no value carries into the next test.
    void cleanup()
    {
        qunsetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        temporary_.reset();
    }

    void without_one_the_program_makes_a_private_runtime_folder()
    {
        ensure_runtime_folder();
        // The program sets XDG_RUNTIME_DIR to the folder it made.
        QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), named_folder());
        QVERIFY(is_private(named_folder()));
    }

    void a_runtime_folder_given_is_kept()
    {
        qputenv("XDG_RUNTIME_DIR", "/run/user/given");
        ensure_runtime_folder();
        QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/given"));
        // Nothing was created in the temporary folder.
        QVERIFY(QDir(temporary_->path()).isEmpty());
    }

    void the_private_folder_of_an_earlier_start_is_used_again()
    {
        const QString first = private_runtime_folder(temporary_->path());
        QCOMPARE(first, named_folder());
        QFile kept(first + QStringLiteral("/kept"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        // A second call returns the same folder with its contents kept.
        QCOMPARE(private_runtime_folder(temporary_->path()), first);
        QVERIFY(kept.exists());
    }

    void a_name_taken_by_something_else_gives_a_fresh_folder_data()
    {
        QTest::addColumn<QString>("taken_by");
        QTest::newRow("a folder others may enter") << QStringLiteral("mode 0755");
        QTest::newRow("a folder others may write") << QStringLiteral("mode 0777");
        QTest::newRow("a folder of another user") << QStringLiteral("another owner");
        QTest::newRow("a link to a private folder") << QStringLiteral("link");
        QTest::newRow("a file") << QStringLiteral("file");
    }

    // What holds the name is left as it is, and not used.
    void a_name_taken_by_something_else_gives_a_fresh_folder()
    {
        QFETCH(QString, taken_by);
        const QByteArray taken = QFile::encodeName(named_folder());
        if (taken_by == u"mode 0755") {
            QVERIFY(::mkdir(taken.constData(), 0700) == 0 && ::chmod(taken.constData(), 0755) == 0);
        } else if (taken_by == u"mode 0777") {
            QVERIFY(::mkdir(taken.constData(), 0700) == 0 && ::chmod(taken.constData(), 0777) == 0);
        } else if (taken_by == u"another owner") {
            if (::geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            // A folder with mode 0700 but another owner.
            QVERIFY(::mkdir(taken.constData(), 0700) == 0 && ::chown(taken.constData(), 65534, 65534) == 0);
        } else if (taken_by == u"link") {
            const QString elsewhere = temporary_->filePath(QStringLiteral("elsewhere"));
            // The link's target is private, so only its being a link rules the name out.
            QVERIFY(QDir().mkdir(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QVERIFY(is_private(elsewhere));
            QVERIFY(QFile::link(elsewhere, named_folder()));
        } else {
            QFile file(named_folder());
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Recorded so that the thing holding the name can be shown untouched afterwards.
        const FolderStatus before = status_of(named_folder());

        const QString fresh = private_runtime_folder(temporary_->path());
        // The fresh folder is named after the taken one plus a dash and a suffix.
        QVERIFY2(fresh.startsWith(named_folder() + u'-'), qPrintable(fresh));
        QVERIFY(is_private(fresh));
        const FolderStatus after = status_of(named_folder());
        // Kind, owner and mode at the taken name are all unchanged.
        QVERIFY(after.folder == before.folder && after.owner == before.owner && after.mode == before.mode);
    }
};

QTEST_GUILESS_MAIN(RuntimeFolderTest)
#include "runtime_folder_test.moc"
