#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The program's texts are QString inside and GBK wherever they leave it:
// towards the database server and in the settings file.
QByteArray to_gbk(const QString& text);
QString from_gbk(QByteArrayView bytes);
