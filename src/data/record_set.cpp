/*
 * Wraps a MySQL client result. The constructor records the column names. seek moves a stored
 * result to any row, next steps through an unbuffered one, and text decodes one column of the
 * current row, keeping the last decoded text of each column for reuse. free releases the result
 * and puts every member back to its empty state, and the destructor and move assignment rely on
 * that.
 */
#include "record_set.h"

#include "integer_value.h"
#include "text_codec.h"

#include <mysql.h>

#include <cstring>
#include <utility>

RecordSet::RecordSet(MYSQL_RES* result)
    : RecordSet(result, false)
{
    // Row 0 becomes current right away. The streamed factory skips this, because seek refuses
    // streamed results.
    seek(0);
}

RecordSet RecordSet::streamed(MYSQL_RES* result)
{
    return RecordSet(result, true);
}

RecordSet::RecordSet(MYSQL_RES* result, bool streamed)
    : result_(result)
    , streamed_(result && streamed)
{
    // A null result leaves columns_ and last_texts_ empty, so every lookup and text read gives
    // nothing.
    if (!result_)
        return;
    const unsigned int count = mysql_num_fields(result_);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result_);
    columns_.reserve(count);
    for (unsigned int i = 0; i < count; ++i)
        columns_.append(QByteArray(fields[i].name, fields[i].name_length));
    // last_texts_ has one slot per column, indexed like columns_.
    last_texts_.resize(count);
}

RecordSet::RecordSet(RecordSet&& other) noexcept
    : result_(std::exchange(other.result_, nullptr))
    , streamed_(std::exchange(other.streamed_, false))
    , fetched_(std::exchange(other.fetched_, 0))
    , columns_(std::move(other.columns_))
    , last_texts_(std::move(other.last_texts_))
    , next_column_(std::exchange(other.next_column_, 0))
    , row_(std::exchange(other.row_, nullptr))
    , lengths_(std::exchange(other.lengths_, nullptr))
    , current_(std::exchange(other.current_, -1))
    , offsets_(std::move(other.offsets_))
{
    // The moved-from object is left in the same empty state that free() gives.
    other.last_texts_.clear();
    other.offsets_.clear();
}

RecordSet& RecordSet::operator=(RecordSet&& other) noexcept
{
    if (this != &other) {
        // The record set's own result is released first, so assigning over a held result does not
        // leak it.
        free();
        result_ = std::exchange(other.result_, nullptr);
        streamed_ = std::exchange(other.streamed_, false);
        fetched_ = std::exchange(other.fetched_, 0);
        columns_ = std::move(other.columns_);
        last_texts_ = std::move(other.last_texts_);
        other.last_texts_.clear();
        next_column_ = std::exchange(other.next_column_, 0);
        row_ = std::exchange(other.row_, nullptr);
        lengths_ = std::exchange(other.lengths_, nullptr);
        current_ = std::exchange(other.current_, -1);
        offsets_ = std::move(other.offsets_);
        other.offsets_.clear();
    }
    return *this;
}

RecordSet::~RecordSet()
{
    free();
}

int RecordSet::row_count() const
{
    if (streamed_)
        return fetched_;
    return result_ ? static_cast<int>(mysql_num_rows(result_)) : 0;
}

void RecordSet::seek(int index)
{
    // Seeking the row that is already current keeps row_, lengths_ and the texts cached from it.
    if (index == current_ && row_)
        return;
    row_ = nullptr;
    lengths_ = nullptr;
    // An index outside the rows leaves none current: for example, 5 in a five-row result, or any
    // index in a streamed set.
    if (!result_ || streamed_ || index < 0 || index >= row_count()) {
        current_ = -1;
        return;
    }
    // Right after row n has been read, the stored result stands on row n + 1.
    if (index != current_ + 1 || current_ < 0)
        move_to(index);
    row_ = mysql_fetch_row(result_);
    lengths_ = row_ ? mysql_fetch_lengths(result_) : nullptr;
    current_ = row_ ? index : -1;
}

bool RecordSet::next()
{
    row_ = nullptr;
    lengths_ = nullptr;
    current_ = -1;
    if (!result_ || !streamed_)
        return false;
    row_ = mysql_fetch_row(result_);
    if (!row_)
        return false;
    lengths_ = mysql_fetch_lengths(result_);
    // current_ takes the 0-based index and fetched_ the count, so the third row gives current_ 2
    // and a row count of 3.
    current_ = fetched_++;
    // The client library reads each row into the same buffer: the bytes of
    // the texts last read are gone.
    for (LastText& last : last_texts_)
        last.bytes = nullptr;
    return true;
}

// Puts the stored result before the row with this index.
void RecordSet::move_to(int index)
{
    // Row 0 needs no offsets, because seeking the data to 0 stands before the head row.
    if (index == 0) {
        mysql_data_seek(result_, 0);
        return;
    }
    // The first seek elsewhere walks the whole result once, noting mysql_row_tell before each
    // fetch, so offsets_[n] is where row n begins. The walk leaves the cursor at the end, and the
    // row_seek below repositions it.
    if (offsets_.empty()) {
        const int count = row_count();
        offsets_.reserve(static_cast<std::size_t>(count));
        mysql_data_seek(result_, 0);
        for (int n = 0; n < count; ++n) {
            offsets_.push_back(mysql_row_tell(result_));
            mysql_fetch_row(result_);
        }
    }
    // seek has already bounded index to the row count, so offsets_ holds it.
    mysql_row_seek(result_, offsets_[static_cast<std::size_t>(index)]);
}

// Names share their beginnings ("user_..."), so the length and the last
// character sort most of them out before the bytes are compared. The search
// begins at the column after the last one found and goes round once.
int RecordSet::column_index(const char* column) const
{
    const std::size_t length = std::strlen(column);
    const int count = static_cast<int>(columns_.size());
    // An empty name, or a result without columns, never matches.
    if (length == 0 || count == 0)
        return -1;
    // Example: with columns user_id, user_del, user_name and next_column_ 1, a lookup of user_name
    // checks index 1, then 2, finds it and sets next_column_ to 3. The next lookup wraps that to
    // 0.
    for (int looked = 0, i = next_column_ < count ? next_column_ : 0; looked < count;
         ++looked, i = i + 1 < count ? i + 1 : 0) {
        const QByteArray& name = columns_[i];
        if (static_cast<std::size_t>(name.size()) == length && name.back() == column[length - 1]
            && std::memcmp(name.constData(), column, length) == 0) {
            next_column_ = i + 1;
            return i;
        }
    }
    return -1;
}

QString RecordSet::text(const char* column) const
{
    if (!row_ || !lengths_)
        return {};
    return text(column_index(column));
}

QString RecordSet::text(int found) const
{
    // Bounding by last_texts_ rejects -1 and any index beyond the columns.
    if (!row_ || !lengths_ || found < 0 || found >= static_cast<int>(last_texts_.size()))
        return {};
    const char* value = row_[found];
    // SQL NULL arrives as a null pointer and reads as empty. An empty string has a pointer with
    // length 0 and is decoded.
    if (!value)
        return {};
    const unsigned long length = lengths_[found];
    LastText& last = last_texts_[static_cast<std::size_t>(found)];
    // A stored result keeps every row in memory, so last.bytes still points at the earlier value.
    // Equal length and bytes let the decoded text be shared instead of decoded again.
    if (last.bytes && last.length == length && std::memcmp(last.bytes, value, length) == 0)
        return last.text;
    // Otherwise the value is decoded by from_gbk and remembered for the next row.
    last = {value, length, from_gbk(QByteArrayView(value, static_cast<qsizetype>(length)))};
    return last.text;
}

qint64 RecordSet::integer(const char* column) const
{
    // Reading through text means NULL, a missing column or no current row all reach integer_value
    // as the empty text.
    return integer_value(text(column));
}

void RecordSet::free()
{
    if (result_)
        mysql_free_result(result_);
    result_ = nullptr;
    streamed_ = false;
    fetched_ = 0;
    columns_.clear();
    last_texts_.clear();
    next_column_ = 0;
    row_ = nullptr;
    lengths_ = nullptr;
    current_ = -1;
    offsets_.clear();
    // shrink_to_fit gives back the offsets' memory, one pointer per row of the released result.
    offsets_.shrink_to_fit();
}
