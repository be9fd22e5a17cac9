#include "secret_box.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype key_size = crypto_secretbox_KEYBYTES;
constexpr qsizetype nonce_size = crypto_secretbox_NONCEBYTES;
constexpr qsizetype mac_size = crypto_secretbox_MACBYTES;

// The key only ever lives in this buffer, wiped when it goes out of scope.
struct Key {
    unsigned char bytes[key_size];
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

// A buffer holding plain text is wiped before it is let go.
struct Wiped {
    QByteArray bytes;
    ~Wiped() { sodium_memzero(bytes.data(), bytes.size()); }
};

bool sodium_ready()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

unsigned char* bytes_of(QByteArray& array)
{
    return reinterpret_cast<unsigned char*>(array.data());
}

const unsigned char* bytes_of(const QByteArray& array)
{
    return reinterpret_cast<const unsigned char*>(array.constData());
}

bool read_key(const QString& key_path, Key& key)
{
    QFile file(key_path);
    return file.open(QIODevice::ReadOnly)
        && file.read(reinterpret_cast<char*>(key.bytes), key_size) == key_size && file.atEnd();
}

enum class Created { yes, exists, failed };

// O_EXCL with mode 0600 makes the file private from the moment it exists and never
// overwrites a key already there. A key that cannot be written whole is removed again.
Created create_key(const QString& key_path, Key& key)
{
    QDir().mkpath(QFileInfo(key_path).absolutePath());
    const QByteArray name = QFile::encodeName(key_path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno == EEXIST ? Created::exists : Created::failed;
    randombytes_buf(key.bytes, key_size);
    const bool written = ::write(fd, key.bytes, key_size) == key_size && ::fsync(fd) == 0;
    if (::close(fd) == 0 && written)
        return Created::yes;
    ::unlink(name.constData());
    return Created::failed;
}

bool load_or_create_key(const QString& key_path, Key& key)
{
    switch (create_key(key_path, key)) {
    case Created::yes:
        return true;
    case Created::exists:
        return read_key(key_path, key);
    case Created::failed:
        return false;
    }
    return false;
}

}  // namespace

QString seal_secret(const QString& key_path, const QString& plain)
{
    Key key;
    if (!sodium_ready() || !load_or_create_key(key_path, key))
        return {};
    const Wiped message{plain.toUtf8()};
    QByteArray sealed(nonce_size + mac_size + message.bytes.size(), Qt::Uninitialized);
    unsigned char* nonce = bytes_of(sealed);
    randombytes_buf(nonce, nonce_size);
    crypto_secretbox_easy(nonce + nonce_size, bytes_of(message.bytes), message.bytes.size(), nonce, key.bytes);
    return QString::fromLatin1(sealed.toBase64());
}

QString open_secret(const QString& key_path, const QString& sealed)
{
    // Text that is not base64 decodes to nothing here.
    const QByteArray box = QByteArray::fromBase64(sealed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    Key key;
    if (box.size() < nonce_size + mac_size || !sodium_ready() || !read_key(key_path, key))
        return {};
    const unsigned char* nonce = bytes_of(box);
    Wiped message{QByteArray(box.size() - nonce_size - mac_size, Qt::Uninitialized)};
    if (crypto_secretbox_open_easy(bytes_of(message.bytes), nonce + nonce_size, box.size() - nonce_size, nonce, key.bytes) != 0)
        return {};
    return QString::fromUtf8(message.bytes);
}
