#include "member_search.h"

#include "main_window.h"
#include "member_search_keys.h"

#include <algorithm>
#include <string_view>

namespace {

bool all_of(const QString& text, bool (*accepted)(char16_t))
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [accepted](QChar c) { return accepted(c.unicode()); });
}

// The UTF-16 units of a text, for a plain search of one in another.
std::u16string_view units(const QString& text)
{
    return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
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
    QList<int> chosen;
    if (is_all_letters(text))
        chosen = select_matching_rows(window, text, 1);
    else if (is_all_digits(text))
        chosen = select_matching_rows(window, text, 2);
    else
        chosen = twin.selected_rows();

    // The rows are the twin's, shown in one go without copying one.
    members.show_rows_of(twin, std::move(chosen));
}

bool is_all_letters(const QString& text)
{
    return all_of(text, [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); });
}

bool is_all_digits(const QString& text)
{
    return all_of(text, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// The twin is out of sight: its selection is made once the list on screen
// has been painted with the rows it chose.
QList<int> select_matching_rows(MainWindow& window, const QString& text, int column)
{
    ListView& twin = *window.超级列表框_会员管理_会员列表备用;
    QList<int> matching;
    if (!text.isEmpty()) {
        const QString sought = case_folded(text);
        const std::u16string_view wanted = units(sought);
        const QStringList& keys = MemberSearchKeys::of(window).keys(twin.all_rows(), column);
        for (qsizetype row = 0; row < keys.size(); ++row) {
            if (units(keys[row]).find(wanted) != std::u16string_view::npos)
                matching.append(static_cast<int>(row));
        }
    }
    twin.select_rows_after_painting(matching);
    return matching;
}
