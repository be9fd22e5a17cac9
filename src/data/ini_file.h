#pragma once

#include <QString>

// The settings file is a Windows-style INI file in GBK:
//
//   ; a comment
//   [section]
//   key=value
//
// Section and key names compare case-insensitively; blanks around keys and values
// do not count. Lines may end in CRLF or LF.

// The value of key in section; empty when the file, the section or the key is missing.
QString read_ini_value(const QString& path, const QString& section, const QString& key);

// Sets key in section to value, adding the key (and the section) when missing, and
// leaves every other line as it was. The file is replaced atomically.
// Refuses (false, nothing written) texts that do not fit on one line or in GBK.
bool write_ini_value(const QString& path, const QString& section, const QString& key, const QString& value);
