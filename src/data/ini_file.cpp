/*
 * Reads and edits single keys of a GBK INI file while keeping the other lines byte for byte. Both
 * entry points read the raw bytes, split them into lines that keep their endings, and let locate
 * find the first matching section and key. write_ini_value then does one of three things: replaces
 * that one line, inserts a line after the section's last non-blank line, or appends a new section.
 * It writes every line back through QSaveFile. A missing file reads as empty, so writing creates
 * it.
 */
#include "ini_file.h"

#include "text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <optional>

namespace {

using Lines = QList<QByteArray>;

// Each line keeps its own line end, so that lines left alone are written back byte for byte.
// Splitting the raw bytes is safe: no GBK trail byte is a CR or LF.
Lines split_lines(const QByteArray& bytes)
{
    Lines lines;
    // A last line without a newline is still kept, and empty input gives no lines: "a\r\nb" gives
    // "a\r\n" and "b".
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        lines.append(bytes.mid(start, end - start));
        start = end;
    }
    return lines;
}

bool same_name(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> section_name(const QString& line)
{
    // The first ']' ends the name and anything after it is ignored, so "[Shop] ; x" names Shop.
    const qsizetype close = line.indexOf(u']');
    if (!line.startsWith(u'[') || close < 0)
        return std::nullopt;
    return line.mid(1, close - 1).trimmed();
}

struct Entry {
    QString key;
    QString value;
};

std::optional<Entry> entry(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    // Only the first '=' splits, so "a=b=c" has key a and value "b=c".
    if (line.startsWith(u';') || equals < 0)
        return std::nullopt;
    return Entry{line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
}

// Where a key stands in the file. A missing key has no key_line; a missing section
// has no section_end, otherwise section_end is the line after its last non-blank one.
struct Position {
    qsizetype key_line = -1;
    qsizetype section_end = -1;
    QString value;
};

// Like Windows, only the first section and the first key of a name count.
Position locate(const Lines& lines, const QString& section, const QString& key)
{
    // Scanning stops at the key or at the next header after the wanted section. Blank lines are
    // skipped for section_end, so for "[s]", "x=1", "", "[t]", a new key goes in at index 2,
    // before the blank line.
    Position position;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = from_gbk(lines[i]).trimmed();
        if (const auto name = section_name(line)) {
            if (inside)
                break;
            // A later section of the same name is never entered, because reaching any header while
            // inside ends the scan.
            inside = same_name(*name, section);
            if (inside)
                position.section_end = i + 1;
            continue;
        }
        if (!inside || line.isEmpty())
            continue;
        position.section_end = i + 1;
        if (const auto found = entry(line); found && same_name(found->key, key)) {
            position.key_line = i;
            position.value = found->value;
            break;
        }
    }
    return position;
}

bool fits_in_line(const QString& text)
{
    // A round trip through GBK changes any character GBK cannot hold. CR or LF would split the
    // line.
    return !text.contains(u'\r') && !text.contains(u'\n') && from_gbk(to_gbk(text)) == text;
}

std::optional<QByteArray> read_file(const QString& path, QString* error = nullptr)
{
    QFile file(path);
    // A missing file counts as empty, not as a failure.
    if (!file.exists())
        return QByteArray();
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return bytes;
    }
    if (error)
        *error = QStringLiteral("cannot read the settings file %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

void end_line(QByteArray& line)
{
    // Without an ending, the last line would run into the line added after it.
    if (!line.endsWith('\n'))
        line += "\r\n";
}

}  // namespace

QString read_ini_value(const QString& path, const QString& section, const QString& key, QString* error)
{
    const auto bytes = read_file(path, error);
    if (!bytes)
        return {};
    return locate(split_lines(*bytes), section, key).value;
}

bool write_ini_value(const QString& path, const QString& section, const QString& key, const QString& value,
                     QString* error)
{
    // An '=' in the key would split it on reading, and a ']' in the section would end its header
    // early.
    const QString trimmed_key = key.trimmed();
    if (trimmed_key.isEmpty() || trimmed_key.contains(u'=') || section.contains(u']')
        || !fits_in_line(section) || !fits_in_line(key) || !fits_in_line(value))
        return false;
    const auto bytes = read_file(path, error);
    if (!bytes)
        return false;

    Lines lines = split_lines(*bytes);
    const Position position = locate(lines, section, key);
    // Stored trimmed, just as entry() reads it back.
    const QByteArray new_line = to_gbk(trimmed_key + u'=' + value.trimmed());
    if (position.key_line >= 0) {
        QByteArray& line = lines[position.key_line];
        // The replaced line keeps its own ending; a last line with none stays without one.
        const QByteArray ending = line.endsWith("\r\n") ? "\r\n" : line.endsWith('\n') ? "\n" : "";
        line = new_line + ending;
    } else if (position.section_end >= 0) {
        // section_end - 1 is the section's last non-blank line, or its header, and may be the
        // file's last line with no ending.
        end_line(lines[position.section_end - 1]);
        lines.insert(position.section_end, new_line + "\r\n");
    } else {
        if (!lines.isEmpty())
            end_line(lines.last());
        lines.append(to_gbk(u'[' + section.trimmed() + u']') + "\r\n");
        lines.append(new_line + "\r\n");
    }

    // The directory must exist before QSaveFile can create its temporary file there. A failure
    // here shows up as a failed open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        for (const QByteArray& line : lines)
            file.write(line);
        // commit replaces the target only when every write succeeded; otherwise the old file is
        // left as it was.
        if (file.commit())
            return true;
    }
    if (error)
        *error = QStringLiteral("cannot write the settings file %1: %2").arg(path, file.errorString());
    return false;
}
