#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

typedef struct st_mysql_res MYSQL_RES;
typedef struct st_mysql_rows MYSQL_ROWS;

// The stored result of one query: its rows, its columns by name and a current
// row, which is the first row right after the result is stored. A NULL value,
// a column the result lacks or the lack of a current row read as the empty
// text (0 as a whole number). The result is released when the record set is
// freed or destroyed.
//
// Seeking costs the same whatever the order: the row after the current one
// is the next in the stored result, the first row is its head, and any other
// row is found through the offsets of all rows, taken once when first needed.
//
// Reading a row costs the same however many columns the result has: a row
// reader reads the columns in the order of the table, so the column after
// the last one read is looked at first. A value that repeats the one last
// read from its column (the same operator or amount row after row) is not
// decoded again: the text read then is shared.
//
// A streamed record set reads an unbuffered result, row by row as the server
// sends it, so that a long listing is read while it arrives rather than
// after it has all come: no row is current until next() fetches the first,
// only the current row can be read, and a seek to any other row leaves none
// current. Its row count is the number of rows fetched so far.
class RecordSet {
public:
    RecordSet() = default;
    explicit RecordSet(MYSQL_RES* result);
    static RecordSet streamed(MYSQL_RES* result);
    RecordSet(RecordSet&& other) noexcept;
    RecordSet& operator=(RecordSet&& other) noexcept;
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;
    ~RecordSet();

    bool is_held() const { return result_ != nullptr; }
    int row_count() const;

    // Makes the row with this index, counted from 0, the current row; an
    // index outside the rows leaves none current.
    void seek(int index);
    // Streamed: fetches the next row and makes it the current one; false
    // after the last row (or when the line broke), leaving none current.
    bool next();

    QString text(const char* column) const;
    qint64 integer(const char* column) const;

    // The same by the column's index, for a reader that looks its columns
    // up once and reads many rows: -1 (a column the result lacks) reads as
    // the empty text.
    int column(const char* name) const { return column_index(name); }
    QString text(int column) const;

    void free();

private:
    RecordSet(MYSQL_RES* result, bool streamed);
    int column_index(const char* column) const;
    void move_to(int index);

    // The text last read from a column, and where its bytes lie in the
    // stored result.
    struct LastText {
        const char* bytes = nullptr;
        unsigned long length = 0;
        QString text;
    };

    MYSQL_RES* result_ = nullptr;
    bool streamed_ = false;
    int fetched_ = 0; // streamed: the rows fetched so far
    QList<QByteArray> columns_;
    mutable std::vector<LastText> last_texts_; // one per column
    mutable int next_column_ = 0;              // the column after the last one found
    char** row_ = nullptr;
    unsigned long* lengths_ = nullptr;
    int current_ = -1;                   // the index of row_, -1 while there is none
    std::vector<MYSQL_ROWS*> offsets_;   // where each row starts, once taken
};
