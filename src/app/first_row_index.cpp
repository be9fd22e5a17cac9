/*
 * Builds a hash table that maps a column's texts to their first row, using linear probing over a
 * power-of-two number of slots. The table is kept at most half full, so every probe reaches an
 * empty slot.
 */
#include "first_row_index.h"

#include <bit>
#include <utility>

quint32 FirstRowIndex::hash_of(QStringView text)
{
    quint32 hash = 2166136261u; // FNV-1a over the UTF-16 units, then mixed
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    hash ^= hash >> 16;
    hash *= 0x85ebca6bu;
    hash ^= hash >> 13;
    hash *= 0xc2b2ae35u;
    hash ^= hash >> 16;
    return hash;
}

void FirstRowIndex::build(const QList<QStringList>& rows, int column)
{
    clear();
    column_ = column;
    // The table is sized to at least twice the row count plus 16, rounded up to a power of two so
    // that masking works. For example, 10 rows give 36, which rounds up to 64 slots.
    grow(std::bit_ceil(static_cast<std::size_t>(rows.size()) * 2 + 16));
    for (int row = 0; row < rows.size(); ++row)
        insert(rows, hash_of(text_at(rows[row], column)), row);
}

void FirstRowIndex::add(const QList<QStringList>& rows, int row)
{
    // The table doubles before it would become more than half full. For example, with 64 slots and
    // 32 in use, adding one more gives 66 > 64, so the table grows to 128.
    if ((used_ + 1) * 2 > slots_.size())
        grow(slots_.size() * 2);
    insert(rows, hash_of(text_at(rows[row], column_)), row);
}

int FirstRowIndex::find(const QList<QStringList>& rows, QStringView text) const
{
    if (slots_.empty())
        return -1;
    const std::size_t mask = slots_.size() - 1;
    const quint32 hash = hash_of(text);
    // Comparing hashes first skips most text comparisons. An empty slot ends the search because
    // entries are never removed.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.row < 0)
            return -1;
        if (slot.hash == hash && text_at(rows[slot.row], column_) == text)
            return slot.row;
    }
}

void FirstRowIndex::clear()
{
    // Setting the column to -1 makes is_built false. shrink_to_fit then gives back the slots'
    // memory.
    column_ = -1;
    slots_.clear();
    slots_.shrink_to_fit();
    used_ = 0;
}

// A text already held keeps its upper row: rows are inserted top to bottom.
void FirstRowIndex::insert(const QList<QStringList>& rows, quint32 hash, int row)
{
    const std::size_t mask = slots_.size() - 1;
    const QString& text = text_at(rows[row], column_);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.row < 0) {
            // Only new texts count towards used_. A duplicate that returns below adds nothing.
            slot = {hash, row};
            ++used_;
            return;
        }
        if (slot.hash == hash && text_at(rows[slot.row], column_) == text)
            return;
    }
}

// The texts held are all different, so they move without comparing.
void FirstRowIndex::grow(std::size_t capacity)
{
    // The new slots all start empty (row -1), and the mask assumes that the capacity is a power of
    // two.
    const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(capacity, Slot{0, -1}));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.row < 0)
            continue;
        std::size_t at = slot.hash & mask;
        while (slots_[at].row >= 0)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}
