// Build-time tool: turns the Unihan kMandarin readings into a table holding, for every
// two-byte GBK code, the first letter of the character's first reading; and a second
// table holding the same letter for every character of the Basic Multilingual Plane
// that GBK writes in two bytes, so that a text is keyed without converting it to GBK.
//
//   make_pinyin_table UNIHAN_READINGS_TXT OUTPUT_CPP

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int lead_count = 0xFE - 0x81 + 1;   // lead bytes 0x81..0xFE
constexpr int trail_count = 0xFE - 0x40 + 1;  // trail bytes 0x40..0xFE

int fail(const QString& message)
{
    std::fprintf(stderr, "make_pinyin_table: %s\n", qPrintable(message));
    return 1;
}

// "zhāng" → 'z', "ǹ" → 'n': the first ASCII letter once the diacritics are split off.
char first_letter(const QString& reading)
{
    for (QChar c : reading.normalized(QString::NormalizationForm_D)) {
        const char16_t u = c.toLower().unicode();
        if (u >= u'a' && u <= u'z')
            return char(u);
    }
    return 0;
}

// Code point → first letter of its first kMandarin reading.
QHash<char32_t, char> read_initials(QFile& file)
{
    QHash<char32_t, char> initials;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 3 || fields[1] != u"kMandarin" || !fields[0].startsWith(u"U+"))
            continue;
        bool ok = false;
        const uint code = fields[0].sliced(2).toUInt(&ok, 16);
        const QString first = fields[2].section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (const char letter = first_letter(first); ok && letter)
            initials.insert(code, letter);
    }
    return initials;
}

// The letter of every two-byte GBK code, 0 for none, indexed by
// (lead - 0x81) * 191 + (trail - 0x40).
std::vector<char> code_letters(const QHash<char32_t, char>& initials)
{
    QStringDecoder gbk("GBK", QStringDecoder::Flag::Stateless);
    std::vector<char> letters(lead_count * trail_count, 0);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const char bytes[] = {char(lead), char(trail)};
            const QList<uint> decoded = QString(gbk.decode(QByteArrayView(bytes, 2))).toUcs4();
            if (decoded.size() == 1)
                letters[(lead - 0x81) * trail_count + (trail - 0x40)] = initials.value(decoded.front(), 0);
        }
    }
    return letters;
}

// The letter of every UTF-16 code unit as the program found it by way of GBK:
// the character written in GBK, and the letter of its code when that takes
// two bytes; 0 for ASCII, surrogates and every other character.
std::vector<char> character_letters(const std::vector<char>& by_code)
{
    QStringEncoder gbk("GBK", QStringEncoder::Flag::Stateless);
    std::vector<char> letters(0x10000, 0);
    for (int code = 0x80; code < 0x10000; ++code) {
        const QChar c(static_cast<char16_t>(code));
        if (c.isSurrogate())
            continue;
        const QByteArray bytes = gbk.encode(QStringView(&c, 1));
        if (bytes.size() != 2)
            continue;
        const int lead = static_cast<unsigned char>(bytes[0]);
        const int trail = static_cast<unsigned char>(bytes[1]);
        if (lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE)
            letters[code] = by_code[(lead - 0x81) * trail_count + (trail - 0x40)];
    }
    return letters;
}

// The entries of a table, `row_length` to a line, each row led by the comment
// the function makes for it.
template <typename RowComment>
QByteArray entries(const std::vector<char>& letters, std::size_t row_length, RowComment row_comment)
{
    QByteArray out;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (i % row_length == 0)
            out += row_comment(i / row_length);
        if (letters[i]) {
            out += '\'';
            out += letters[i];
            out += "',";
        } else {
            out += "0,";
        }
        if (i % row_length == row_length - 1)
            out += '\n';
    }
    return out;
}

QByteArray table_source(const std::vector<char>& by_code, const std::vector<char>& by_character)
{
    QByteArray out =
        "// Generated from the Unihan kMandarin readings by make_pinyin_table; do not edit.\n"
        "// The first letter of the first reading of every two-byte GBK character, 0 for none,\n"
        "// indexed by (lead - 0x81) * 191 + (trail - 0x40).\n\n"
        "extern const char gbk_reading_initials[126 * 191] = {\n";
    out += entries(by_code, trail_count, [](std::size_t row) {
        return QByteArray("/* ") + QByteArray::number(static_cast<int>(0x81 + row), 16).toUpper() + " */ ";
    });
    out += "};\n\n"
           "// The same letter for every character of the Basic Multilingual Plane that GBK writes\n"
           "// in two bytes, 0 for any other, indexed by the UTF-16 code unit.\n\n"
           "extern const char character_reading_initials[0x10000] = {\n";
    out += entries(by_character, 64, [](std::size_t row) {
        return QByteArray("/* ") + QByteArray::number(static_cast<int>(row * 64), 16).toUpper() + " */ ";
    });
    out += "};\n";
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail(QStringLiteral("usage: make_pinyin_table UNIHAN_READINGS_TXT OUTPUT_CPP"));
    const QString input_path = QFile::decodeName(argv[1]);
    const QString output_path = QFile::decodeName(argv[2]);

    QFile input(input_path);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1: %2").arg(input_path, input.errorString()));
    const QHash<char32_t, char> initials = read_initials(input);
    if (initials.size() < 10000)
        return fail(QStringLiteral("%1 holds only %2 kMandarin readings")
                        .arg(input_path).arg(initials.size()));

    if (!QStringDecoder("GBK").isValid() || !QStringEncoder("GBK").isValid())
        return fail(QStringLiteral("this Qt cannot convert GBK"));
    const std::vector<char> by_code = code_letters(initials);
    const auto with_reading = by_code.size() - static_cast<std::size_t>(std::count(by_code.cbegin(), by_code.cend(), 0));
    if (with_reading < 10000)
        return fail(QStringLiteral("only %1 GBK characters have a reading").arg(with_reading));
    const QByteArray source = table_source(by_code, character_letters(by_code));

    // Leave an unchanged table alone so that it is not compiled again.
    if (QFile old(output_path); old.open(QIODevice::ReadOnly) && old.readAll() == source)
        return 0;
    QSaveFile output(output_path);
    if (!output.open(QIODevice::WriteOnly) || output.write(source) != source.size() || !output.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(output_path, output.errorString()));
    return 0;
}
