#include "member_search.h"

#include "main_window.h"
#include "pronunciation.h"

#include <algorithm>

namespace {

bool all_of(const QString& text, bool (*accepted)(char16_t))
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [accepted](QChar c) { return accepted(c.unicode()); });
}

} // namespace

void install_member_search(MainWindow& window)
{
    QObject::connect(window.编辑框_会员管理_搜索, &QLineEdit::textChanged, &window,
                     [&window] { filter_member_list(window); });
}

void filter_member_list(MainWindow& window)
{
    const QString text = window.编辑框_会员管理_搜索->text();
    ListView& members = *window.超级列表框_会员管理_会员列表;
    ListView& twin = *window.超级列表框_会员管理_会员列表备用;
    if (text.isEmpty()) {
        members.clear_rows();
        return;
    }
    if (is_all_letters(text))
        select_matching_rows(twin, text, 1);
    if (is_all_digits(text))
        select_matching_rows(twin, text, 2);

    // A text of neither kind shows what the last letter or digit search chose.
    // The rows are shared with the twin, not copied.
    const QList<int> chosen = twin.selected_rows();
    const QList<QStringList> twin_rows = twin.all_rows();
    QList<QStringList> rows;
    rows.reserve(chosen.size());
    for (int row : chosen)
        rows.append(twin_rows[row]);
    members.clear_rows();
    members.append_rows(std::move(rows));
}

bool is_all_letters(const QString& text)
{
    return all_of(text, [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); });
}

bool is_all_digits(const QString& text)
{
    return all_of(text, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

void select_matching_rows(ListView& list, const QString& text, int column)
{
    list.deselect_all();
    if (text.isEmpty())
        return;
    QList<int> matching;
    for (int row = 0; row < list.row_count(); ++row) {
        if (to_pinyin_initials(list.cell(row, column)).contains(text, Qt::CaseInsensitive))
            matching.append(row);
    }
    list.select_rows(matching);
}
