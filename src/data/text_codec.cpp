#include "text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

// Opening the codec costs far more than converting a short text, and a
// listing converts every cell: each thread keeps one of either direction.
// Stateless, so that every text converts on its own, whatever came before.

QByteArray to_gbk(const QString& text)
{
    thread_local QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString from_gbk(const QByteArray& bytes)
{
    thread_local QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}
