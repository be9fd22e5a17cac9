#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>

#include <vector>

// The text of a row's cell; the empty text where the row ends before it.
inline const QString& text_at(const QStringList& row, int column)
{
    static const QString empty;
    return column < row.size() ? row[column] : empty;
}

// For one column of a list's rows: the first row from the top that holds
// each text, found in constant time. An open-addressing table of the texts'
// hashes and rows; the texts themselves stay in the rows.
class FirstRowIndex {
public:
    bool is_built() const { return column_ >= 0; }
    int column() const { return column_; }

    void build(const QList<QStringList>& rows, int column);
    // The row just appended below all others.
    void add(const QList<QStringList>& rows, int row);
    // The first row whose cell holds exactly the text; -1 when none does.
    int find(const QList<QStringList>& rows, QStringView text) const;
    void clear();

private:
    struct Slot {
        quint32 hash;
        qint32 row; // -1: empty
    };

    static quint32 hash_of(QStringView text);
    void insert(const QList<QStringList>& rows, quint32 hash, int row);
    void grow(std::size_t capacity);

    int column_ = -1;
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};
