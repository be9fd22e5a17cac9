#include "text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

// GBK keeps the bytes below 128 as they are in ASCII; most cells (card
// numbers, phones, amounts, times) are nothing else and need no converter.
bool is_ascii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

bool is_ascii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

// One converter each way per thread, made once and kept: making one costs far
// more than converting a cell. Stateless, so no call leaves anything behind
// for the next.
QByteArray to_gbk(const QString& text)
{
    if (is_ascii(text))
        return text.toLatin1();
    thread_local QStringEncoder encoder("GBK", QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

QString from_gbk(QByteArrayView bytes)
{
    if (is_ascii(bytes))
        return QString::fromLatin1(bytes);
    thread_local QStringDecoder decoder("GBK", QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}
