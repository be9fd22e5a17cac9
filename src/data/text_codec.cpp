#include "text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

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

// Texts of one ASCII character (deletion flags, small counts) are common
// enough to be made once and shared.
QString single_character(char byte)
{
    static const std::array<QString, 128> texts = [] {
        std::array<QString, 128> all;
        for (int i = 0; i < 128; ++i)
            all[static_cast<std::size_t>(i)] = QString(QChar(i));
        return all;
    }();
    return texts[static_cast<unsigned char>(byte)];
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
    if (bytes.isEmpty())
        return {};
    if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) < 0x80)
        return single_character(bytes[0]);
    if (is_ascii(bytes))
        return QString::fromLatin1(bytes);
    thread_local QStringDecoder decoder("GBK", QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}
