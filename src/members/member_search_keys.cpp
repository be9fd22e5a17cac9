#include "member_search_keys.h"

#include "first_row_index.h"
#include "list_view.h"
#include "main_window.h"
#include "pronunciation.h"

#include <algorithm>

QString case_folded(const QString& text)
{
    QString folded = text; // copied only when a character changes
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                folded[i] = QChar(static_cast<char16_t>(c - u'A' + u'a'));
            continue;
        }
        const QChar fold = QChar(c).toCaseFolded();
        if (fold.unicode() != c)
            folded[i] = fold;
    }
    return folded;
}

QString search_key(const QString& text)
{
    return case_folded(to_pinyin_initials(text));
}

MemberSearchKeys::MemberSearchKeys(QObject* parent)
    : QObject(parent)
{
}

MemberSearchKeys& MemberSearchKeys::of(MainWindow& window)
{
    if (auto* keys = window.findChild<MemberSearchKeys*>(QString(), Qt::FindDirectChildrenOnly))
        return *keys;
    return *new MemberSearchKeys(&window);
}

namespace {

// Stands between two keys in the joined text. Only a text without it is
// looked for in the joined keys, so that no match spans two keys; a text
// with it is looked for key by key.
constexpr char16_t separator = u'\n';

void join(SearchKeyColumn& kept)
{
    qsizetype length = 0;
    for (const QString& key : std::as_const(kept.keys))
        length += key.size() + 1;
    kept.joined.clear();
    kept.joined.reserve(length);
    kept.ends.clear();
    kept.ends.reserve(kept.keys.size());
    for (const QString& key : std::as_const(kept.keys)) {
        kept.joined.append(key);
        kept.ends.append(kept.joined.size());
        kept.joined.append(QChar(separator));
    }
}

// Brings the keys of the column up to date with the rows: a cell that still
// holds the very text a key was made from (the column holds on to it, so its
// storage cannot have been used again) keeps its key.
void bring_up_to_date(SearchKeyColumn& kept, const QList<QStringList>& rows, int column)
{
    bool changed = kept.keys.size() != rows.size() || kept.ends.size() != rows.size();
    kept.texts.resize(rows.size());
    kept.keys.resize(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QString& text = text_at(rows[row], column);
        QString& made_from = kept.texts[row];
        if (made_from.constData() == text.constData() && made_from.size() == text.size())
            continue;
        made_from = text;
        QString key = search_key(text);
        if (key != kept.keys[row]) {
            kept.keys[row] = std::move(key);
            changed = true;
        }
    }
    if (changed)
        join(kept);
}

// One run through the joined keys: each match names the key it lies in, and
// the run goes on from the key after it.
QList<int> rows_holding(const SearchKeyColumn& kept, const QString& text)
{
    QList<int> rows;
    if (text.isEmpty())
        return rows;
    if (text.contains(QChar(separator))) {
        for (qsizetype row = 0; row < kept.keys.size(); ++row) {
            if (kept.keys[row].contains(text))
                rows.append(static_cast<int>(row));
        }
        return rows;
    }
    const QStringView keys(kept.joined);
    auto end = kept.ends.cbegin(); // of the key the next match lies in, or of one above it
    qsizetype from = 0;
    for (qsizetype at = keys.indexOf(text); at >= 0; at = keys.indexOf(text, from)) {
        end = std::upper_bound(end, kept.ends.cend(), at);
        rows.append(static_cast<int>(end - kept.ends.cbegin()));
        from = *end + 1;
        ++end;
    }
    return rows;
}

} // namespace

SearchKeyColumns make_search_keys(const QList<QStringList>& rows, std::array<quint64, 2> revisions)
{
    SearchKeyColumns made;
    bring_up_to_date(made[0], rows, 1);
    bring_up_to_date(made[1], rows, 2);
    made[0].revision = revisions[0];
    made[1].revision = revisions[1];
    return made;
}

const QStringList& MemberSearchKeys::keys(const QList<QStringList>& rows, int column)
{
    SearchKeyColumn& kept = column_keys(column);
    bring_up_to_date(kept, rows, column);
    kept.revision = 0;
    return kept.keys;
}

QList<int> MemberSearchKeys::rows_holding(const ListView& list, int column, const QString& folded_text)
{
    SearchKeyColumn& kept = column_keys(column);
    const quint64 revision = list.column_revision(column);
    if (kept.revision != revision) {
        bring_up_to_date(kept, list.all_rows(), column);
        kept.revision = revision;
    }
    return ::rows_holding(kept, folded_text);
}

void MemberSearchKeys::take(SearchKeyColumns made, const ListView& list)
{
    columns_ = std::move(made);
    for (const int column : {1, 2}) {
        SearchKeyColumn& kept = column_keys(column);
        if (kept.revision != list.column_revision(column))
            kept.revision = 0;
    }
}
