#include "member_search_keys.h"

#include "first_row_index.h"
#include "main_window.h"
#include "pronunciation.h"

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

// Brings the keys of the column up to date with the rows: a cell that still
// holds the very text a key was made from (the column holds on to it, so its
// storage cannot have been used again) keeps its key.
void bring_up_to_date(SearchKeyColumn& kept, const QList<QStringList>& rows, int column)
{
    kept.texts.resize(rows.size());
    kept.keys.resize(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QString& text = text_at(rows[row], column);
        QString& made_from = kept.texts[row];
        if (made_from.constData() == text.constData() && made_from.size() == text.size())
            continue;
        made_from = text;
        kept.keys[row] = search_key(text);
    }
}

} // namespace

SearchKeyColumns make_search_keys(const QList<QStringList>& rows)
{
    SearchKeyColumns made;
    bring_up_to_date(made[0], rows, 1);
    bring_up_to_date(made[1], rows, 2);
    return made;
}

const QStringList& MemberSearchKeys::keys(const QList<QStringList>& rows, int column)
{
    SearchKeyColumn& kept = columns_[column == 1 ? 0 : 1];
    bring_up_to_date(kept, rows, column);
    return kept.keys;
}
