#pragma once

#include <QString>

// The settings file kvn.ini (GBK) in the program's configuration folder.
QString settings_file_path();

// One value; the empty text when the file, section or key is missing.
QString read_setting(const QString& section, const QString& key);

// Stores one value, creating the file, section or key as needed. A failed
// write is not reported.
void write_setting(const QString& section, const QString& key, const QString& value);
