/*
 * A table model over rows of strings whose row list may be shared with another ListRows: picked_
 * then holds indices into the borrowed rows_. Before any write, own_rows replaces the borrowed
 * rows with this list's own copies. Each change takes a number from one global counter:
 * rows_revision_ is updated on structural changes and column_revisions_ on cell edits.
 * column_revision returns the newer of the two. Between begin_batch and end_batch, resets stay
 * open and cell changes merge into one rectangle. A FirstRowIndex is built on demand for one
 * column and forgotten when that column can change.
 */
#include "list_rows.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

quint64 next_revision()
{
    // The counter is atomic, so revisions are unique across all lists. They start at 1, which
    // leaves 0 for columns that were never changed.
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

ListRows::ListRows(QObject* parent)
    : QAbstractTableModel(parent)
    , rows_revision_(next_revision())
{
}

void ListRows::set_headers(const QStringList& headers)
{
    // With the same number of columns only the captions change, and a header signal suffices. No
    // signal is sent for zero columns, where the range would be 0 to -1.
    if (headers.size() == headers_.size()) {
        headers_ = headers;
        if (!headers_.isEmpty())
            emit headerDataChanged(Qt::Horizontal, 0, column_count() - 1);
        return;
    }
    begin_reset();
    headers_ = headers;
    own_rows();
    // Rows longer than the new column count are cut. Shorter rows stay short, because text_at
    // reads their missing cells as empty.
    for (ListRow& row : rows_)
        fit(row);
    // The index is forgotten because its column may no longer exist.
    forget_index();
    end_reset();
}

void ListRows::fit(ListRow& row) const
{
    if (row.size() > headers_.size())
        row.resize(headers_.size());
}

// Read first, so that rows shared with another list are copied only where
// one is too long.
void ListRows::fit_all(QList<ListRow>& rows) const
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (std::as_const(rows)[i].size() > headers_.size())
            fit(rows[i]);
    }
}

QList<ListRow> ListRows::rows() const
{
    // For a picked list, the result holds the picked rows in picked_ order, not the whole borrowed
    // list.
    return picked_ ? picked_rows() : rows_;
}

QList<ListRow> ListRows::picked_rows() const
{
    QList<ListRow> picked;
    picked.reserve(picked_->size());
    for (const int row : *picked_)
        picked.append(rows_[row]);
    return picked;
}

void ListRows::own_rows()
{
    if (!picked_)
        return;
    rows_ = picked_rows();
    picked_.reset();
}

QString ListRows::cell(int row, int column) const
{
    if (row < 0 || row >= row_count() || column < 0 || column >= column_count())
        return {};
    return this->row(row).value(column);
}

void ListRows::set_cell(int row, int column, const QString& text)
{
    if (row < 0 || row >= row_count() || column < 0 || column >= column_count())
        return;
    own_rows();
    if (column == index_.column())
        forget_index();
    ListRow& cells = rows_[row];
    // Padding to the full column count lets the cell be written; the padded cells are empty texts.
    if (column >= cells.size())
        cells.resize(column_count());
    cells[column] = text;
    changed(row, column, column);
}

void ListRows::copy_cells(int row, const ListRows& from, int from_row, int first_column, int last_column)
{
    if (row < 0 || row >= row_count() || from_row < 0 || from_row >= from.row_count())
        return;
    first_column = std::max(first_column, 0);
    // The last column is clamped to both lists. For example, with 5 and 3 columns, a last_column
    // of 10 becomes 2.
    last_column = std::min({last_column, column_count() - 1, from.column_count() - 1});
    if (first_column > last_column)
        return;
    own_rows();
    const ListRow& source = from.row(from_row);
    const ListRow& target = std::as_const(rows_)[row];
    if (target.constData() == source.constData())
        return; // one storage already
    // When every cell outside the range already matches, the whole source row is assigned and its
    // storage is shared. For example, target [1,a,x] and source [1,b,y] over columns 1 to 2 match
    // in column 0, so the row is shared.
    bool same_elsewhere = true;
    for (int column = 0; same_elsewhere && column < column_count(); ++column) {
        if (column < first_column || column > last_column)
            same_elsewhere = text_at(target, column) == text_at(source, column);
    }
    if (index_.column() >= first_column && index_.column() <= last_column)
        forget_index();
    if (same_elsewhere) {
        rows_[row] = source;
        fit(rows_[row]);
    } else {
        ListRow& cells = rows_[row];
        if (cells.size() <= last_column)
            cells.resize(column_count());
        for (int column = first_column; column <= last_column; ++column)
            cells[column] = text_at(source, column);
    }
    changed(row, first_column, last_column);
}

void ListRows::append_rows(QList<ListRow> rows)
{
    if (rows.isEmpty())
        return;
    fit_all(rows);
    own_rows();
    const int first = row_count();
    // Rows that fill an empty list, or that come during a batch, are laid
    // out afresh, once: a view need not place them one by one.
    if (first == 0 || batch_depth_ > 0) {
        begin_reset();
        if (first == 0)
            rows_ = std::move(rows);
        else
            rows_.append(std::move(rows));
        // Appended rows lie below all others, as FirstRowIndex::add requires, so the index is
        // extended rather than rebuilt.
        if (index_.is_built()) {
            for (int row = first; row < row_count(); ++row)
                index_.add(rows_, row);
        }
        end_reset();
        return;
    }
    // The inserted range runs from first to first+n-1. For example, 4 existing rows plus 3 new
    // ones give rows 4 to 6.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_changed();
    rows_.append(std::move(rows));
    if (index_.is_built()) {
        for (int row = first; row < row_count(); ++row)
            index_.add(rows_, row);
    }
    endInsertRows();
}

void ListRows::clear_rows()
{
    if (row_count() == 0) {
        rows_ = {}; // nor holds on to another list's rows
        picked_.reset();
        return;
    }
    begin_reset();
    rows_ = {};
    picked_.reset();
    forget_index();
    end_reset();
}

void ListRows::replace_rows(QList<ListRow> rows)
{
    // When both are empty, views have nothing to redo, so no reset is signalled.
    if (row_count() == 0 && rows.isEmpty()) {
        clear_rows();
        return;
    }
    fit_all(rows);
    begin_reset();
    rows_ = std::move(rows);
    picked_.reset();
    forget_index();
    end_reset();
}

// Rows the other list does not hold are left out.
void ListRows::show_rows_of(const ListRows& from, QList<int> rows)
{
    rows.removeIf([&from](int row) { return row < 0 || row >= from.row_count(); });
    if (rows.isEmpty()) {
        replace_rows({});
        return;
    }
    // The indices are translated through the other list's picks, so that picked_ always points
    // into the rows_ now shared. For example, with from.picked_ [5,9], row 1 becomes 9.
    if (from.picked_) {
        for (int& row : rows)
            row = (*from.picked_)[row];
    }
    begin_reset();
    rows_ = from.rows_;
    picked_ = std::move(rows);
    // The other list's rows fit its columns: where it has more than this
    // one, they are cut to fit.
    if (from.column_count() > column_count()) {
        own_rows();
        fit_all(rows_);
    }
    forget_index();
    end_reset();
}

// A reset begun during a batch ends with the batch.
void ListRows::begin_reset()
{
    rows_changed();
    // resetting_ keeps beginResetModel from being called twice before its end.
    if (!resetting_)
        beginResetModel();
    resetting_ = true;
}

void ListRows::end_reset()
{
    if (batch_depth_ > 0)
        return;
    resetting_ = false;
    endResetModel();
}

int ListRows::first_row_with(int column, const QString& text)
{
    if (column < 0 || column >= column_count())
        return -1;
    own_rows(); // the index is one of the list's own rows
    // Repeated lookups in the same column reuse the index; asking for another column rebuilds it.
    if (index_.column() != column)
        index_.build(rows_, column);
    return index_.find(rows_, text);
}

void ListRows::begin_batch()
{
    ++batch_depth_;
}

void ListRows::end_batch()
{
    // Batches nest, and only the outermost end signals.
    if (--batch_depth_ > 0)
        return;
    if (resetting_) {
        // A reset repaints everything, so the pending changed rectangle is dropped.
        changed_top_ = changed_bottom_ = changed_left_ = changed_right_ = -1;
        end_reset(); // every row is laid out and painted afresh
        return;
    }
    if (changed_top_ < 0)
        return;
    // One signal covers the bounding rectangle, unchanged cells included. For example, changes at
    // (2,1) and (5,3) give (2,1) to (5,3).
    const QModelIndex top_left = index(changed_top_, changed_left_);
    const QModelIndex bottom_right = index(changed_bottom_, changed_right_);
    changed_top_ = changed_bottom_ = changed_left_ = changed_right_ = -1;
    emit dataChanged(top_left, bottom_right, {Qt::DisplayRole});
}

quint64 ListRows::column_revision(int column) const
{
    return std::max(rows_revision_, column_revisions_.value(column));
}

void ListRows::rows_changed()
{
    rows_revision_ = next_revision();
}

void ListRows::changed(int row, int first_column, int last_column)
{
    // New entries are 0, older than any real revision.
    if (column_revisions_.size() <= last_column)
        column_revisions_.resize(last_column + 1);
    const quint64 revision = next_revision();
    for (int column = first_column; column <= last_column; ++column)
        column_revisions_[column] = revision;
    if (batch_depth_ == 0) {
        emit dataChanged(index(row, first_column), index(row, last_column), {Qt::DisplayRole});
        return;
    }
    if (changed_top_ < 0) {
        changed_top_ = changed_bottom_ = row;
        changed_left_ = first_column;
        changed_right_ = last_column;
        return;
    }
    changed_top_ = std::min(changed_top_, row);
    changed_bottom_ = std::max(changed_bottom_, row);
    changed_left_ = std::min(changed_left_, first_column);
    changed_right_ = std::max(changed_right_, last_column);
}

int ListRows::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no rows or columns under it.
    return parent.isValid() ? 0 : row_count();
}

int ListRows::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : column_count();
}

QVariant ListRows::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return text_at(row(index.row()), index.column());
}

QVariant ListRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= column_count())
        return {};
    return headers_[section];
}
