#pragma once

#include <QString>

// Secrets kept at rest (the database password) are sealed with libsodium's secretbox
// under a random key kept in a file of its own, readable by its owner only.

// Encrypts under the key kept in key_path (32 random bytes, created with mode 0600 on first use);
// returns base64 of nonce+ciphertext, empty on failure.
QString seal_secret(const QString& key_path, const QString& plain);

// Reverses seal_secret; empty text when the key file is missing, the text is damaged or
// does not authenticate.
QString open_secret(const QString& key_path, const QString& sealed);
