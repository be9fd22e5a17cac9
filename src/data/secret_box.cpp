/*
 * Seals and opens short secrets with libsodium's secretbox under a key kept in a file. Sealing
 * loads the key or creates one, draws a random nonce and returns base64 of the nonce followed by
 * MAC and ciphertext. Opening only reads the key, never creates it, and reports one of three
 * outcomes. A new key is written to a temporary file, synced, then linked or renamed into place,
 * so readers find a whole key or none. Buffers holding the key or plain text are wiped when they
 * leave scope.
 */
#include "secret_box.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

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
    // Wiping in the destructor covers every early return of the functions that hold a Key.
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

// A buffer holding plain text is wiped before it is let go.
struct Wiped {
    QByteArray bytes;
    ~Wiped() { sodium_memzero(bytes.data(), bytes.size()); }
};

bool sodium_ready()
{
    // The static runs sodium_init once; a failure is remembered, and every later call reports it.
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

void say(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString system_error(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

enum class KeyFile { read, missing, damaged, unreadable };

KeyFile read_key(const QString& key_path, Key& key, QString* error)
{
    const int fd = ::open(QFile::encodeName(key_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that does not exist counts as missing. Any other open failure, such as
        // permissions, is unreadable, and the file is left alone.
        if (errno == ENOENT)
            return KeyFile::missing;
        say(error, QStringLiteral("cannot read the key file %1: %2").arg(key_path, system_error(errno)));
        return KeyFile::unreadable;
    }
    // One byte more than a key, to tell a longer file from a key.
    unsigned char bytes[key_size + 1];
    qsizetype length = 0;
    ssize_t got = 0;
    // Reads until there are key_size + 1 bytes, end of file, or an error, retrying after EINTR.
    // Example: a file of exactly key_size bytes is whole, a longer one stops one byte past it and
    // is damaged, and an empty one gives length 0.
    while (length < qsizetype(sizeof bytes)
           && ((got = ::read(fd, bytes + length, sizeof bytes - length)) > 0 || (got < 0 && errno == EINTR)))
        length += got > 0 ? got : 0;
    // errno is taken before close, which may change it.
    const int read_error = got < 0 ? errno : 0;
    ::close(fd);
    const bool whole = length == key_size;
    if (whole)
        std::memcpy(key.bytes, bytes, key_size);
    // The local copy is wiped whichever way the read ended.
    sodium_memzero(bytes, sizeof bytes);
    if (read_error != 0) {
        say(error, QStringLiteral("cannot read the key file %1: %2").arg(key_path, system_error(read_error)));
        return KeyFile::unreadable;
    }
    return whole ? KeyFile::read : KeyFile::damaged;
}

enum class Placed { yes, exists, failed };

// A new key is written whole into a file of its own beside key_path, private (mode 0600)
// from the moment it exists, and then linked to key_path, which never overwrites a key
// already there, or renamed over key_path when REPLACE.
Placed place_new_key(const QString& key_path, Key& key, bool replace, QString* error)
{
    QDir().mkpath(QFileInfo(key_path).absolutePath());
    const QByteArray name = QFile::encodeName(key_path);
    QByteArray draft = name + ".XXXXXX";
    // mkostemp creates the draft with mode 0600, so the key is never readable by others, even
    // before it is linked.
    const int fd = ::mkostemp(draft.data(), O_CLOEXEC);
    if (fd < 0) {
        say(error, QStringLiteral("cannot write the key file %1: %2").arg(key_path, system_error(errno)));
        return Placed::failed;
    }
    // The key is generated into the caller's Key, so after a successful placement the caller
    // already holds it.
    randombytes_buf(key.bytes, key_size);
    int failure = 0;
    // A short write can leave errno at 0, in which case EIO is reported. fsync puts the key on
    // disk before any name points at it.
    if (::write(fd, key.bytes, key_size) != key_size || ::fsync(fd) != 0)
        failure = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    Placed placed = Placed::failed;
    if (failure == 0) {
        // link fails with EEXIST when key_path already exists, so a key placed meanwhile by
        // another process is kept. rename replaces key_path in one step.
        if ((replace ? ::rename(draft.constData(), name.constData()) : ::link(draft.constData(), name.constData())) == 0)
            placed = Placed::yes;
        else if (!replace && errno == EEXIST)
            placed = Placed::exists;
        else
            failure = errno;
    }
    // After a link the draft is a second name for the placed file, and after any failure it is
    // useless, so both cases remove it. A successful rename has already consumed it.
    if (!(replace && placed == Placed::yes))
        ::unlink(draft.constData());
    if (placed == Placed::failed)
        say(error, QStringLiteral("cannot write the key file %1: %2").arg(key_path, system_error(failure)));
    return placed;
}

// The key of key_path; a new one when there is none, or when the file holds none.
bool load_or_create_key(const QString& key_path, Key& key, QString* error)
{
    // A key that another process links into place meanwhile is read on the second turn.
    for (int turn = 0; turn < 2; ++turn) {
        // Example: the first turn finds the file missing, but link reports EEXIST because another
        // process placed a key, and the second turn reads that key. A second EEXIST ends the loop
        // with false.
        switch (read_key(key_path, key, error)) {
        case KeyFile::read:
            return true;
        case KeyFile::unreadable:
            return false;
        case KeyFile::damaged:
            // A damaged file is replaced by rename.
            return place_new_key(key_path, key, true, error) == Placed::yes;
        case KeyFile::missing:
            switch (place_new_key(key_path, key, false, error)) {
            case Placed::yes:
                return true;
            case Placed::exists:
                continue;
            case Placed::failed:
                return false;
            }
        }
    }
    return false;
}

}  // namespace

QString seal_secret(const QString& key_path, const QString& plain, QString* error)
{
    Key key;
    if (!sodium_ready()) {
        say(error, QStringLiteral("the encryption library cannot be started"));
        return {};
    }
    if (!load_or_create_key(key_path, key, error))
        return {};
    const Wiped message{plain.toUtf8()};
    // The output is nonce_size + mac_size bytes longer than the message. Example: a 10-byte text
    // gives 24 + 16 + 10 = 50 bytes, or 68 base64 characters.
    QByteArray sealed(nonce_size + mac_size + message.bytes.size(), Qt::Uninitialized);
    unsigned char* nonce = bytes_of(sealed);
    // A fresh nonce per seal makes two seals of the same text differ.
    randombytes_buf(nonce, nonce_size);
    crypto_secretbox_easy(nonce + nonce_size, bytes_of(message.bytes), message.bytes.size(), nonce, key.bytes);
    return QString::fromLatin1(sealed.toBase64());
}

OpenedSecret open_sealed(const QString& key_path, const QString& sealed)
{
    OpenedSecret opened;
    Key key;
    // A missing or damaged key file leaves the default no_key outcome.
    switch (read_key(key_path, key, &opened.error)) {
    case KeyFile::read:
        break;
    case KeyFile::unreadable:
        opened.outcome = Unsealed::unreadable_key;
        return opened;
    case KeyFile::missing:
    case KeyFile::damaged:
        return opened;
    }
    // Text that is not base64 decodes to nothing here.
    const QByteArray box = QByteArray::fromBase64(sealed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A box shorter than nonce plus MAC cannot hold even an empty message.
    if (box.size() < nonce_size + mac_size || !sodium_ready())
        return opened;
    const unsigned char* nonce = bytes_of(box);
    Wiped message{QByteArray(box.size() - nonce_size - mac_size, Qt::Uninitialized)};
    // Verification fails for a wrong key or altered bytes. The outcome then stays no_key with
    // empty text.
    if (crypto_secretbox_open_easy(bytes_of(message.bytes), nonce + nonce_size, box.size() - nonce_size, nonce, key.bytes) != 0)
        return opened;
    opened.outcome = Unsealed::opened;
    opened.text = QString::fromUtf8(message.bytes);
    return opened;
}

QString open_secret(const QString& key_path, const QString& sealed)
{
    // Every outcome other than opened collapses to the empty text here.
    return open_sealed(key_path, sealed).text;
}

bool renew_key(const QString& key_path, QString* error)
{
    Key key;
    // rename replaces whatever file is there, so texts sealed under the old key no longer open.
    return place_new_key(key_path, key, true, error) == Placed::yes;
}
