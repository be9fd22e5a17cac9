/*
 * Carries out the steps that both record pages share, each step taking the page's RecordPageKind
 * to find its controls, statement parts and routines. install_record_page wires the controls to
 * the kind's routines. The list steps write the query kind into 查询类型, build a RecordFilter from
 * the date boxes, and hand it to the page's fill_list, which builds its statement with
 * record_query and shows its rows with show_record_listing. rerun_record_query reads 查询类型 back to
 * repeat the last listing, and the date-filter and shortcut steps rerun through it. The steps
 * reach one another through kind.routines.
 */
#include "record_page.h"

#include "dates.h"
#include "integer_value.h"

#include <QSignalBlocker>
#include <QStringBuilder>

// rerun_record_query compares 查询类型 with these exact texts, so the text a list step writes must
// stay identical to them.
const QString all_members_query = QStringLiteral("所有用户");
const QString current_member_query = QStringLiteral("当前用户");

namespace {

// The range texts from the two date boxes while 指定日期 is ticked; only
// their dates count.
RecordFilter filter_of(const RecordPage& page, const QString& card_number)
{
    // Without a range, start and end stay empty, and record_query adds no time condition.
    RecordFilter filter{card_number, page.指定日期->isChecked(), {}, {}};
    if (filter.range_in_use) {
        const DateRange range = date_range(page.开始日期->dateTime(), page.结束日期->dateTime());
        filter.start = range.start;
        filter.end = range.end;
    }
    return filter;
}

void fill(MainWindow& window, const RecordPageKind& kind, const RecordFilter& filter)
{
    // The pointer to member picks this page's RecordPage out of the window.
    kind.routines.fill_list(window, (window.*kind.controls).记录列表, filter.card_number, filter.range_in_use,
                            filter.start, filter.end);
}

} // namespace

void add_amount(qint64& sum, const QString& amount)
{
    sum = saturating_sum(sum, integer_value(amount));
}

// A listing shows few operators, mostly the same one row after row: the cell
// of the last operator is shared with the rows that repeat it, not made
// again for each.
QString operator_cell(const QString& boss_id, const QString& boss_name)
{
    // Each thread keeps its own cache. The returned QString shares its data with the cache, so
    // rows repeating "7" and "A" all share one "[7]A".
    thread_local struct {
        QString boss_id, boss_name, cell;
    } last;
    // The isNull test makes the first call on a thread build the cell even for an empty id and
    // name, which compare equal to the null texts of the fresh cache.
    if (last.cell.isNull() || boss_id != last.boss_id || boss_name != last.boss_name)
        last = {boss_id, boss_name, u'[' % boss_id % u']' % boss_name};
    return last.cell;
}

void install_record_page(MainWindow& window, const RecordPageKind& kind)
{
    const RecordPage& page = window.*kind.controls;
    const RecordPageRoutines& routines = kind.routines;
    // Wraps a PageRoutine as a slot that takes no arguments. Each connection has &window as its
    // context, so it is dropped with the window.
    const auto run = [&window](PageRoutine routine) { return [&window, routine] { routine(window); }; };
    window.page_work[kind.page_number] = run(routines.open_page);
    QObject::connect(page.所有用户, &QAbstractButton::clicked, &window, run(routines.list_for_all_members));
    QObject::connect(page.当前用户, &QAbstractButton::clicked, &window, run(routines.list_for_current_member));
    QObject::connect(page.指定日期, &QAbstractButton::clicked, &window, run(routines.toggle_date_filter));
    // The QDate that dateChanged carries is dropped, since the slot takes no arguments.
    QObject::connect(page.开始日期, &QDateEdit::dateChanged, &window, run(routines.apply_start_date));
    QObject::connect(page.结束日期, &QDateEdit::dateChanged, &window, run(routines.apply_end_date));
    const auto links = page.date_shortcuts();
    // date_shortcuts() must give at most six links, in the order of routines.date_shortcuts,
    // because each link indexes that array.
    for (std::size_t i = 0; i < links.size(); ++i)
        QObject::connect(links[i], &LinkLabel::left_mouse_pressed, &window, run(routines.date_shortcuts[i]));
    // A kind whose row_chosen is null gets no connection for the event.
    if (kind.row_chosen) {
        QObject::connect(page.记录列表, &ListView::row_chosen, &window,
                         [&window, row_chosen = kind.row_chosen] { row_chosen(window); });
    }
    if (kind.key_pressed) {
        QObject::connect(page.记录列表, &ListView::key_pressed, &window,
                         [&window, key_pressed = kind.key_pressed](int code) { key_pressed(window, code); });
    }
}

void open_record_page(MainWindow& window, const RecordPageKind& kind)
{
    (window.*kind.controls).记录列表->clear_rows();
    // A hidden member box means no member is current, so the list stays empty.
    if (!window.外形框_当前用户->isHidden())
        kind.routines.list_for_current_member(window);
}

void list_records_for_all_members(MainWindow& window, const RecordPageKind& kind)
{
    RecordPage& page = window.*kind.controls;
    page.查询类型->setText(all_members_query);
    page.汇总信息->clear();
    // An empty card number adds no member condition, so every member's rows are listed.
    fill(window, kind, filter_of(page, QString()));
}

void list_records_for_current_member(MainWindow& window, const RecordPageKind& kind)
{
    RecordPage& page = window.*kind.controls;
    page.查询类型->setText(current_member_query);
    page.汇总信息->clear();
    // With no current member, the list is emptied instead of showing everyone's rows.
    if (window.外形框_当前用户->isHidden()) {
        page.记录列表->clear_rows();
        return;
    }
    fill(window, kind, filter_of(page, window.编辑框_全局_卡号->text()));
}

void rerun_record_query(MainWindow& window, const RecordPageKind& kind)
{
    // Any other text, such as the empty box before the first query, runs nothing.
    const QString query_kind = (window.*kind.controls).查询类型->text();
    if (query_kind == all_members_query)
        kind.routines.list_for_all_members(window);
    else if (query_kind == current_member_query)
        kind.routines.list_for_current_member(window);
}

void toggle_record_date_filter(MainWindow& window, const RecordPageKind& kind)
{
    const RecordPage& page = window.*kind.controls;
    page.日期范围->setVisible(page.指定日期->isChecked());
    kind.routines.rerun_query(window);
}

std::pair<QDate, QDate> date_shortcut_range(DateShortcut shortcut, const QDateTime& now)
{
    const auto day = [](const QString& text) { return date_time_from_text(text).date(); };
    switch (shortcut) {
    case DateShortcut::Today:
        return {now.date(), now.date()};
    case DateShortcut::Yesterday:
        // Yesterday is a single day, one day before now.
        return {now.addDays(-1).date(), now.addDays(-1).date()};
    case DateShortcut::LastSevenDays:
        // For example, on the 10th this gives the 3rd through the 10th.
        return {now.addDays(-7).date(), now.date()};
    case DateShortcut::LastThirtyDays:
        return {now.addDays(-30).date(), now.date()};
    case DateShortcut::ThisMonth:
        return {day(first_day_of_this_month(now)), day(last_day_of_this_month(now))};
    case DateShortcut::LastMonth:
        return {day(first_day_of_last_month(now)), day(last_day_of_last_month(now))};
    }
    // Only reached for a value outside the enumerators, giving two null dates.
    return {};
}

void set_record_range(MainWindow& window, const RecordPageKind& kind, DateShortcut shortcut)
{
    const RecordPage& page = window.*kind.controls;
    const auto [first, last] = date_shortcut_range(shortcut, current_date_time());
    {
        // Set from here the boxes stay silent: the one rerun below lists the
        // new range, where their own events would each list it once more.
        const QSignalBlocker quiet_start(page.开始日期);
        const QSignalBlocker quiet_end(page.结束日期);
        page.结束日期->setDate(last);
        page.开始日期->setDate(first);
    }
    // Runs after both blockers have gone out of scope, as the one listing of the new range.
    kind.routines.rerun_query(window);
}

Statement record_query(const MainWindow& window, const RecordPageKind& kind, const RecordFilter& filter)
{
    // live_rows already ends in a WHERE condition, so each further condition begins with " AND ".
    Statement statement = kind.live_rows();
    if (!filter.card_number.isEmpty())
        statement.sql(" AND `user_id` = ").value(filter.card_number);
    if (filter.range_in_use)
        kind.time_column(statement.sql(" AND ")).sql(" BETWEEN ").value(filter.start).sql(" AND ").value(filter.end);
    if (window.选择框_新纪录在最前->isChecked())
        kind.newest_first(statement);
    return statement;
}

void show_record_listing(MainWindow& window, const RecordPageKind& kind, ListView& list, QList<QStringList> rows,
                         const RecordSums& sums)
{
    // The count is taken before rows is moved into the list.
    const qsizetype count = rows.size();
    {
        // The batch ends at the close of this block, before the summary label is set.
        const ListView::Batch batch(list);
        list.append_rows(std::move(rows));
    }
    (window.*kind.controls).汇总信息->setText(kind.summary(count, sums));
}
