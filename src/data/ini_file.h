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

// The value of key in section; empty when the file, the section or the key is missing,
// and when the file cannot be read: then *error names the file and says why.
QString read_ini_value(const QString& path, const QString& section, const QString& key, QString* error = nullptr);

// Sets key in section to value, adding the key (and the section) when missing, and
// leaves every other line as it was. The file is replaced atomically.
// Refuses (false, nothing written) texts that do not fit on one line or in GBK. When the
// file cannot be read or written, *error names it and says why.
bool write_ini_value(const QString& path, const QString& section, const QString& key, const QString& value,
                     QString* error = nullptr);
