/*
 * Every read and write works out the kvn.ini path in the writable application-configuration folder
 * anew, then goes through the ini_file helpers.
 */
#include "settings_file.h"

#include "ini_file.h"

#include <QDir>
#include <QStandardPaths>

QString settings_file_path()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("kvn.ini"));
}

QString read_setting(const QString& section, const QString& key)
{
    return read_ini_value(settings_file_path(), section, key);
}

void write_setting(const QString& section, const QString& key, const QString& value)
{
    write_ini_value(settings_file_path(), section, key, value);
}
