#include "record_set.h"

#include "integer_value.h"
#include "text_codec.h"

#include <mysql.h>

#include <utility>

RecordSet::RecordSet(MYSQL_RES* result)
    : result_(result)
{
    if (!result_)
        return;
    const unsigned int count = mysql_num_fields(result_);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result_);
    for (unsigned int i = 0; i < count; ++i)
        columns_.insert(QByteArray(fields[i].name, fields[i].name_length), static_cast<int>(i));
    seek(0);
}

RecordSet::RecordSet(RecordSet&& other) noexcept
    : result_(std::exchange(other.result_, nullptr))
    , columns_(std::move(other.columns_))
    , row_(std::exchange(other.row_, nullptr))
    , lengths_(std::exchange(other.lengths_, nullptr))
    , next_row_(std::exchange(other.next_row_, 0))
{
}

RecordSet& RecordSet::operator=(RecordSet&& other) noexcept
{
    if (this != &other) {
        free();
        result_ = std::exchange(other.result_, nullptr);
        columns_ = std::move(other.columns_);
        row_ = std::exchange(other.row_, nullptr);
        lengths_ = std::exchange(other.lengths_, nullptr);
        next_row_ = std::exchange(other.next_row_, 0);
    }
    return *this;
}

RecordSet::~RecordSet()
{
    free();
}

int RecordSet::row_count() const
{
    return result_ ? static_cast<int>(mysql_num_rows(result_)) : 0;
}

void RecordSet::seek(int index)
{
    row_ = nullptr;
    lengths_ = nullptr;
    if (!result_ || index < 0 || index >= row_count())
        return;
    // A seek walks the stored rows from the first; the next row needs none.
    if (index != next_row_)
        mysql_data_seek(result_, static_cast<unsigned long long>(index));
    row_ = mysql_fetch_row(result_);
    lengths_ = row_ ? mysql_fetch_lengths(result_) : nullptr;
    next_row_ = index + 1;
}

QString RecordSet::text(const char* column) const
{
    if (!row_ || !lengths_)
        return {};
    const auto found = columns_.constFind(QByteArray::fromRawData(column, qstrlen(column)));
    if (found == columns_.cend())
        return {};
    const char* value = row_[*found];
    if (!value)
        return {};
    return from_gbk(QByteArray::fromRawData(value, static_cast<qsizetype>(lengths_[*found])));
}

qint64 RecordSet::integer(const char* column) const
{
    return integer_value(text(column));
}

void RecordSet::free()
{
    if (result_)
        mysql_free_result(result_);
    result_ = nullptr;
    columns_.clear();
    row_ = nullptr;
    lengths_ = nullptr;
    next_row_ = 0;
}
