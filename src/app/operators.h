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
