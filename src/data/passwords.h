#pragma once

#include <QString>

// Operators' passwords are kept as salted hashes (argon2id).
QString hash_password(const QString& password);

enum class PasswordCheck {
    Fails,
    Matches,
    MatchesPlainText, // an older row that still holds the password itself
};

// Compares a typed password with what the operator's row holds, exactly:
// letter case counts.
PasswordCheck check_password(const QString& stored, const QString& typed);
