#include "runtime_folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t private_mode = S_IRWXU;

// True when PATH itself, not a link to it, is a folder of this user that
// only this user may enter, read or write.
bool is_private_folder(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 07777) == private_mode;
}

// PATH as a private folder, made when missing; false when something else
// holds the name.
bool use_or_make_private_folder(const QByteArray& path)
{
    if (::mkdir(path.constData(), private_mode) != 0 && errno != EEXIST)
        return false;
    return is_private_folder(path);
}

// A new private folder named PREFIX-XXXXXX, with the X made unique.
QByteArray make_fresh_private_folder(const QByteArray& prefix)
{
    QByteArray name = prefix + "-XXXXXX";
    if (::mkdtemp(name.data()) == nullptr || !is_private_folder(name))
        return {};
    return name;
}

} // namespace

QString private_runtime_folder(const QString& parent)
{
    const QByteArray path = QFile::encodeName(QStringLiteral("%1/karvelin-runtime-%2").arg(parent).arg(::geteuid()));
    if (use_or_make_private_folder(path))
        return QFile::decodeName(path);
    return QFile::decodeName(make_fresh_private_folder(path));
}

void ensure_runtime_folder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString folder = private_runtime_folder(QDir::tempPath());
    if (!folder.isEmpty())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}
