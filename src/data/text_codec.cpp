#include "text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray to_gbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString from_gbk(const QByteArray& bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}
