#pragma once

#include "records.h"

#include <optional>

class DbConnection;

// The operator whose login name is exactly this one, byte for byte, also on
// a database whose bosslist compares login names without regard to case or
// trailing blanks; the first such row the server returns. Nothing when no
// row matches or the statement fails. The result is a record set of the
// caller's own on the given connection: the current record set stays alone.
std::optional<AdminRecord> find_operator(DbConnection& connection, const QString& login_name);

// The same, for a caller that must tell a failed statement from a login name
// that no row holds: `failed` says which.
std::optional<AdminRecord> find_operator(DbConnection& connection, const QString& login_name, bool& failed);

// Whether bosslist's password column keeps this text whole. The column of a
// database made for passwords as typed may be too narrow for a password
// hash, and a server without strict mode would store the hash cut short,
// locking its operator out; such a hash is not to be written. When the
// server does not tell the column's width, the write is left to the server.
bool password_column_holds(DbConnection& connection, const QString& key);
