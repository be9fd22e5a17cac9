#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

typedef struct st_mysql_res MYSQL_RES;

// The stored result of one query: its rows, its columns by name and a current
// row, which is the first row right after the result is stored. A NULL value,
// a column the result lacks or the lack of a current row read as the empty
// text (0 as a whole number). The result is released when the record set is
// freed or destroyed.
class RecordSet {
public:
    RecordSet() = default;
    explicit RecordSet(MYSQL_RES* result);
    RecordSet(RecordSet&& other) noexcept;
    RecordSet& operator=(RecordSet&& other) noexcept;
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;
    ~RecordSet();

    bool is_held() const { return result_ != nullptr; }
    int row_count() const;

    // Makes the row with this index, counted from 0, the current row. The
    // row after the current one comes straight from the result's cursor, so
    // reading the rows in order costs one step a row.
    void seek(int index);

    QString text(const char* column) const;
    qint64 integer(const char* column) const;

    void free();

private:
    MYSQL_RES* result_ = nullptr;
    QHash<QByteArray, int> columns_;
    char** row_ = nullptr;
    unsigned long* lengths_ = nullptr;
    int next_row_ = 0; // the row the result's cursor gives next
};
