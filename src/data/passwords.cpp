/*
 * Hashes operator passwords into libsodium's crypto_pwhash string form and checks typed passwords
 * against stored rows, starting the library once per process before either call. A stored value
 * with the hash prefix is verified by the library. Any other non-empty value is compared as plain
 * text, and that match gets its own result.
 */
#include "passwords.h"

#include <sodium.h>

#include <mutex>

namespace {

void initialise_sodium()
{
    // call_once runs sodium_init a single time even when threads race; if it fails, qFatal ends
    // the program, since nothing can be hashed or verified.
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            qFatal("the cryptography library could not start");
    });
}

} // namespace

QString hash_password(const QString& password)
{
    initialise_sodium();
    QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const int failed = crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // The UTF-8 copy of the password is wiped whether or not hashing succeeded.
    sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    // A failed hash gives the empty text.
    return failed ? QString() : QString::fromLatin1(hash);
}

PasswordCheck check_password(const QString& stored, const QString& typed)
{
    initialise_sodium();
    if (stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX))) {
        const QByteArray hash = stored.toLatin1();
        QByteArray bytes = typed.toUtf8();
        const bool matches = crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                                      static_cast<unsigned long long>(bytes.size()))
            == 0;
        sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
        return matches ? PasswordCheck::Matches : PasswordCheck::Fails;
    }
    // An empty stored value never matches, not even an empty typed password.
    if (!stored.isEmpty() && stored == typed)
        return PasswordCheck::MatchesPlainText;
    return PasswordCheck::Fails;
}
