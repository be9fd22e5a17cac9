/*
 * Filters the visible member list as the search text changes. An all-letter text is matched
 * against column 1 and an all-digit text against column 2, through the search keys of the hidden
 * twin list. The matching rows are also selected in the twin, so a later text of neither kind
 * shows that same choice again. An empty text empties the visible list.
 */
#include "member_search.h"

#include "main_window.h"
#include "member_search_keys.h"

#include <algorithm>

namespace {

// An empty text counts as neither kind, so it picks no column.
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
    // A text of neither kind shows what the last letter or digit search chose.
    const int column = is_all_letters(text) ? 1 : is_all_digits(text) ? 2 : 0;
    const QList<int> chosen = column > 0 ? select_matching_rows(window, text, column) : twin.selected_rows();

    // The rows are the twin's, shown in one go without copying one.
    members.show_rows_of(twin, chosen);
    members.lay_out_rows_now();
}

bool is_all_letters(const QString& text)
{
    return all_of(text, [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); });
}

bool is_all_digits(const QString& text)
{
    return all_of(text, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

QList<int> select_matching_rows(MainWindow& window, const QString& text, int column)
{
    ListView& twin = *window.超级列表框_会员管理_会员列表备用;
    // Matching is on the case-folded text, so letter case in the search box does not change which
    // rows are found.
    const QList<int> matching =
        text.isEmpty() ? QList<int>() : MemberSearchKeys::of(window).rows_holding(twin, column, case_folded(text));
    twin.select_rows_after_painting(matching);
    return matching;
}
