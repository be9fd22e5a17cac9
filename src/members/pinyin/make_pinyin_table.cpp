// Build-time tool: turns the Unihan kMandarin readings into a table holding, for every
// two-byte GBK code, the first letter of the character's first reading.
//
//   make_pinyin_table UNIHAN_READINGS_TXT OUTPUT_CPP

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>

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

QByteArray table_source(const QHash<char32_t, char>& initials, int* with_reading)
{
    QStringDecoder gbk("GBK", QStringDecoder::Flag::Stateless);
    QByteArray out =
        "// Generated from the Unihan kMandarin readings by make_pinyin_table; do not edit.\n"
        "// The first letter of the first reading of every two-byte GBK character, 0 for none,\n"
        "// indexed by (lead - 0x81) * 191 + (trail - 0x40).\n\n"
        "extern const char gbk_reading_initials[126 * 191] = {\n";
    *with_reading = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        out += QByteArray("/* ") + QByteArray::number(lead, 16).toUpper() + " */ ";
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            char letter = 0;
            if (trail != 0x7F) {
                const char bytes[] = {char(lead), char(trail)};
                const QList<uint> decoded = QString(gbk.decode(QByteArrayView(bytes, 2))).toUcs4();
                if (decoded.size() == 1)
                    letter = initials.value(decoded.front(), 0);
            }
            if (letter) {
                ++*with_reading;
                out += '\'';
                out += letter;
                out += "',";
            } else {
                out += "0,";
            }
        }
        out += '\n';
    }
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

    if (!QStringDecoder("GBK").isValid())
        return fail(QStringLiteral("this Qt cannot decode GBK"));
    int with_reading = 0;
    const QByteArray source = table_source(initials, &with_reading);
    if (with_reading < 10000)
        return fail(QStringLiteral("only %1 GBK characters have a reading").arg(with_reading));

    // Leave an unchanged table alone so that it is not compiled again.
    if (QFile old(output_path); old.open(QIODevice::ReadOnly) && old.readAll() == source)
        return 0;
    QSaveFile output(output_path);
    if (!output.open(QIODevice::WriteOnly) || output.write(source) != source.size() || !output.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(output_path, output.errorString()));
    return 0;
}
