#include "quick_checkout.h"

#include "checkout.h"
#include "integer_value.h"
#include "main_window.h"
#include "member_figures.h"
#include "member_list.h"
#include "notices.h"
#include "shared_connection.h"
#include "statement.h"
#include "unsettled_changes.h"

#include <QCursor>
#include <QSignalBlocker>

namespace {

const QString insufficient_balance_text = QStringLiteral("余额不足，不能消费");

qint64 amount_of(const QLineEdit* box)
{
    return integer_value(box->text());
}

// Balance minus total, as the panel shows it after the checkout.
qint64 balance_after(const MainWindow& window)
{
    return saturating_difference(amount_of(window.编辑框_快速消费_现有余额), amount_of(window.编辑框_快速消费_消费总金额));
}

QString phone_hint(const QString& phone)
{
    return QStringLiteral("本会员姓名为空\r\n----------------\r\n手机号[") + phone + u']';
}

// Blank while the balance is not known.
void update_balance_after(MainWindow& window)
{
    const bool known = !window.编辑框_快速消费_现有余额->text().isEmpty();
    window.编辑框_快速消费_消费后余额->setText(known ? QString::number(balance_after(window)) : QString());
}

bool checkout_begun(const MainWindow& window)
{
    return window.列表框_快速消费_结账清单->count() > 0 || !window.编辑框_快速消费_消费总金额->text().isEmpty()
        || !window.编辑框_快速消费_消费后余额->text().isEmpty();
}

} // namespace

void install_quick_checkout(MainWindow& window)
{
    window.open_quick_checkout = [&window] { open_quick_checkout(window); };
    window.show_checkout_balance = [&window](const QString& balance) { show_checkout_balance(window, balance); };
    QObject::connect(window.按钮_消费, &QAbstractButton::clicked, &window, [&window] { open_quick_checkout(window); });
    QObject::connect(window.列表框_快速消费_消费项目清单, &QListWidget::itemDoubleClicked, &window,
                     [&window] { add_item_to_checkout_list(window); });
    QObject::connect(window.编辑框_快速消费_消费总金额, &QLineEdit::textChanged, &window,
                     [&window] { check_total_against_balance(window); });
    QObject::connect(window.编辑框_快速消费_消费项目数, &EditBox::left_mouse_pressed, &window,
                     [&window] { show_checkout_items_tip(window); });
    QObject::connect(window.按钮_快速消费_确定结账, &LinkLabel::left_mouse_pressed, &window, [&window] { check_out(window); });
    QObject::connect(window.按钮_快速消费_清空, &LinkLabel::left_mouse_pressed, &window,
                     [&window] { clear_quick_checkout(window); });
    QObject::connect(window.按钮_快速消费_关闭, &LinkLabel::left_mouse_pressed, &window,
                     [&window] { close_quick_checkout(window); });
}

// Drops the picks, then fills the panel for the chosen member. Without a
// chosen member with a card number the panel keeps its member, its items and
// its place, shown or hidden; the notes always stay.
void open_quick_checkout(MainWindow& window)
{
    window.外形框_新增会员->hide();
    empty_checkout(window);

    const ListView* members = window.超级列表框_会员管理_会员列表;
    const int row = members->current_row();
    if (row < 0)
        return;
    const QString card_number = members->cell(row, 0);
    const QString name = members->cell(row, 1);
    if (card_number.isEmpty())
        return;

    // The panel's right edge stands 5 pixels inside the tab control, its top
    // 5 pixels below the button.
    QWidget* panel = window.外形框_快速消费;
    const QWidget* button = window.按钮_消费;
    panel->move(window.选择夹1->width() - panel->width() - 5, button->y() + button->height() + 5);
    panel->show();

    window.编辑框_快速消费_卡号->setText(card_number);
    window.编辑框_快速消费_姓名->setText(name);
    window.编辑框_快速消费_手机号->setHidden(!window.编辑框_快速消费_姓名->text().isEmpty());
    window.编辑框_快速消费_手机号->set_text(phone_hint(members->cell(row, 2)));
    window.编辑框_快速消费_现有余额->setText(members->cell(row, 8));
    // A balance the lists do not know yet (the totals still coming, or a
    // change of the card the server has not confirmed) is asked for now,
    // so that the picks are checked against the card's balance and not 0.
    if (!MemberFigures::of(window).knows_balance(card_number)) {
        UnsettledChanges::of(window).settle();
        refresh_card_totals(window, card_number);
    }

    load_checkout_items(*window.列表框_快速消费_消费项目清单);
    window.列表框_快速消费_消费项目清单->setFocus();
}

// Emptying the total checks nothing: the balance box may still hold the
// figures of the member the panel showed before, and the panel's checks
// wait until the member it is filled for stands in it.
void empty_checkout(MainWindow& window)
{
    window.列表框_快速消费_结账清单->clear();
    {
        const QSignalBlocker no_check(window.编辑框_快速消费_消费总金额);
        window.编辑框_快速消费_消费总金额->setText(QString());
    }
    window.编辑框_快速消费_消费后余额->setText(QString());
    window.编辑框_快速消费_消费项目数->setText(QString());
}

// The balance of the card the panel charges has changed, or become unknown
// (empty). A checkout begun stays as it is where the new balance covers it;
// where it does not, it starts anew, picks, count, total and the notes built
// from the picks, with the warning of a total above the balance, so that
// what the panel shows is always one checkout. An unknown balance refuses
// nothing yet: the checkout itself asks the server.
void show_checkout_balance(MainWindow& window, const QString& balance)
{
    if (window.编辑框_快速消费_现有余额->text() == balance)
        return;
    window.编辑框_快速消费_现有余额->setText(balance);
    if (!checkout_begun(window))
        return;
    if (!balance.isEmpty() && balance_after(window) < 0 && !window.外形框_快速消费->isHidden()) {
        empty_checkout(window);
        window.编辑框_快速消费_备注->set_text(checkout_notes(checkout_entries(window)));
        show_balloon({window.x() + 900, window.y() + 360}, insufficient_balance_text, -1, true);
        return;
    }
    update_balance_after(window);
}

// The live service items, in the order the server returns them; none when
// the query fails.
void load_checkout_items(ListBox& list)
{
    list.clear();
    QList<ItemEntry> entries;
    {
        SharedConnectionLock hold;
        ensure_connection();
        const int count = run_select(Statement("SELECT * FROM ").table("xmlist").sql(" WHERE `xm_del` <> 1"));
        entries.reserve(count);
        ItemRecord item;
        for (int n = 1; n <= count; ++n) {
            read_item_row(item, n);
            entries.append(item_entry(item));
        }
        free_current_record_set();
    }
    for (const ItemEntry& entry : entries)
        list.add_item(entry.text, entry.number);
}

// A pick that the balance left over covers, to the last yuan.
void add_item_to_checkout_list(MainWindow& window)
{
    ListBox* items = window.列表框_快速消费_消费项目清单;
    const int current = items->currentRow();
    if (current < 0)
        return;
    const ItemEntry entry{items->item(current)->text(), items->item_number(current)};
    const qint64 price = entry_price(entry.text);

    EditBox* total = window.编辑框_快速消费_消费总金额;
    if (saturating_difference(balance_after(window), price) < 0) {
        show_balloon(QCursor::pos(), insufficient_balance_text, -1, true);
        return;
    }
    window.列表框_快速消费_结账清单->add_item(entry.text, entry.number);
    total->setText(QString::number(saturating_sum(amount_of(total), price)));
    EditBox* count = window.编辑框_快速消费_消费项目数;
    count->setText(QString::number(saturating_sum(amount_of(count), 1)));
    update_balance_after(window);
    window.编辑框_快速消费_备注->set_text(checkout_notes(checkout_entries(window)));
}

// A total above the balance is set back to the balance, which runs this
// once more, now within it.
void check_total_against_balance(MainWindow& window)
{
    if (balance_after(window) < 0) {
        show_balloon({window.x() + 900, window.y() + 360}, insufficient_balance_text, -1, true);
        window.编辑框_快速消费_消费总金额->setText(window.编辑框_快速消费_现有余额->text());
    }
    update_balance_after(window);
}

void show_checkout_items_tip(MainWindow& window)
{
    QStringList texts;
    for (const ItemEntry& entry : checkout_entries(window))
        texts.append(entry.text);
    const QPoint mouse = QCursor::pos();
    show_balloon({mouse.x(), mouse.y() - 15}, texts.join(QStringLiteral("\r\n")), 1, true);
}

void clear_quick_checkout(MainWindow& window)
{
    open_quick_checkout(window);
}

void close_quick_checkout(MainWindow& window)
{
    window.外形框_快速消费->hide();
}

QList<ItemEntry> checkout_entries(const MainWindow& window)
{
    const ListBox* picks = window.列表框_快速消费_结账清单;
    QList<ItemEntry> entries;
    entries.reserve(picks->count());
    for (int i = 0; i < picks->count(); ++i)
        entries.append({picks->item(i)->text(), picks->item_number(i)});
    return entries;
}
