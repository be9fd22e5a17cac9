#pragma once

#include <QString>

// Secrets kept at rest (the database password) are sealed with libsodium's secretbox
// under a random key kept in a file of its own, readable by its owner only.
//
// A key file appears whole or not at all: a new key is written into a file of its own
// and then linked into place. So a key file that holds no key (one of another length,
// emptied or cut short) is damaged, and opens nothing.

// Encrypts under the key kept in key_path (32 random bytes, created with mode 0600 on first
// use; a damaged key file is replaced by a new key, as nothing sealed under it can be
// opened); returns base64 of nonce+ciphertext, empty on failure (*error says why).
QString seal_secret(const QString& key_path, const QString& plain, QString* error = nullptr);

// What came of opening a sealed text.
enum class Unsealed {
    opened,
    no_key,         // no key opens it: the key file is missing or damaged, the text was
                    // sealed under another key, or the text itself is damaged
    unreadable_key, // the key file is there but cannot be read (error says why)
};

struct OpenedSecret {
    Unsealed outcome = Unsealed::no_key;
    QString text;  // empty unless opened
    QString error; // for unreadable_key: the key file and why it cannot be read
};

// Reverses seal_secret.
OpenedSecret open_sealed(const QString& key_path, const QString& sealed);

// The text only; empty when it cannot be opened, whatever the reason.
QString open_secret(const QString& key_path, const QString& sealed);

// Puts a new key in place of the one in key_path, which opens nothing that is needed any
// more; false (*error says why) when it cannot be written.
bool renew_key(const QString& key_path, QString* error = nullptr);
