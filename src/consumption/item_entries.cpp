/*
 * Converts service items to and from the quick-checkout entry text name[price]. item_entry builds
 * that text, the entry_ functions read the price and the name back out of it through
 * extract_between, and checkout_notes writes the picks as "{id}" lines.
 */
#include "item_entries.h"

#include "integer_value.h"

namespace {

const QString price_open = QStringLiteral("[");
const QString price_close = QStringLiteral("]");

} // namespace

ItemEntry item_entry(const ItemRecord& item)
{
    return {item.xm_name + price_open + item.xm_money + price_close, integer_value(item.xm_id)};
}

QString extract_between(const QString& text, QString left, QString right, qsizetype start, bool ignore_case)
{
    const QString quote_word = QStringLiteral("#引号");
    left.replace(quote_word, QStringLiteral("\""));
    right.replace(quote_word, QStringLiteral("\""));
    const Qt::CaseSensitivity sensitivity = ignore_case ? Qt::CaseInsensitive : Qt::CaseSensitive;

    // start counts from 1, so start 3 searches from index 2. For "剪发[30]", "[" is found at 2, from
    // is 3, "]" is at 5, and mid(3, 2) gives "30".
    const qsizetype found = text.indexOf(left, start > 0 ? start - 1 : 0, sensitivity);
    if (found < 0)
        return {};
    const qsizetype from = found + left.size();
    const qsizetype end = text.indexOf(right, from, sensitivity);
    if (end < 0)
        return {};
    return text.mid(from, end - from);
}

QString entry_price_text(const QString& entry_text)
{
    return extract_between(entry_text, price_open, price_close);
}

qint64 entry_price(const QString& entry_text)
{
    return integer_value(entry_price_text(entry_text));
}

QString entry_item_name(const QString& entry_text)
{
    QString name = entry_text;
    // Removes every copy of the bracketed price, so "A[5]B[5]" becomes "AB"; a text without
    // brackets loses any "[]" it holds.
    return name.remove(price_open + entry_price_text(entry_text) + price_close, Qt::CaseSensitive);
}

QString checkout_notes(const QList<ItemEntry>& entries)
{
    QStringList lines;
    lines.reserve(entries.size());
    for (const ItemEntry& entry : entries)
        lines.append(u'{' + QString::number(entry.number) + u'}' + entry.text);
    return lines.join(QStringLiteral("\r\n"));
}
