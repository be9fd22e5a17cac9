#pragma once

#include "first_row_index.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>

// One row of a list: its texts from column 0 on; texts missing at its end
// are empty. Copying a row shares its texts with the original until one of
// the two is changed, so two lists can hold the same rows at the cost of one.
using ListRow = QStringList;

// The rows of one list view: a table of texts, with headers. A row holds at
// most one text per column. Changes made inside a batch are announced
// together when the batch ends, so that a view repaints once for them; rows
// appended inside a batch make the views lay out every row afresh then.
class ListRows : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListRows(QObject* parent = nullptr);

    void set_headers(const QStringList& headers);

    int row_count() const { return static_cast<int>(picked_ ? picked_->size() : rows_.size()); }
    int column_count() const { return static_cast<int>(headers_.size()); }

    // The row as stored; shared with whoever copies it.
    const ListRow& row(int row) const { return picked_ ? rows_[(*picked_)[row]] : rows_[row]; }
    // Every row, top to bottom; shared with the list, except while it shows
    // rows of another list (then a list of the rows is made).
    QList<ListRow> rows() const;
    QString cell(int row, int column) const;
    void set_cell(int row, int column, const QString& text);

    // Gives a row the texts of columns first to last of a row of another
    // list. When the two rows then hold the same texts throughout, they come
    // to share one storage.
    void copy_cells(int row, const ListRows& from, int from_row, int first_column, int last_column);

    void append_rows(QList<ListRow> rows);
    void clear_rows();
    // Every row replaced by these: one reset, whatever the list held.
    void replace_rows(QList<ListRow> rows);
    // Every row replaced by these rows of another list, top to bottom, in
    // one reset. The lists share the storage of the rows: none is copied
    // until this list changes, or looks a row up by its text, when it takes
    // the rows it shows as its own (one copy of each, for all of them). The
    // other list's first change meanwhile copies its list of rows, not
    // their texts, as when two lists are given the same rows.
    void show_rows_of(const ListRows& from, QList<int> rows);

    // The first row from the top whose cell in the column holds exactly the
    // text; -1 when none does. Found in an index of that column, made at the
    // first look-up and kept while the column stays as it is.
    int first_row_with(int column, const QString& text);

    // A number that changes whenever a text of the column may change: a
    // cell of it is written, or rows come or go. Numbers are never used
    // twice, by any list, so that an equal number means the same list with
    // the same texts in the column (possibly in other storage).
    quint64 column_revision(int column) const;

    void begin_batch();
    void end_batch();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void fit(ListRow& row) const;
    void fit_all(QList<ListRow>& rows) const;
    QList<ListRow> picked_rows() const;
    // Stores the rows picked out of another list's as the list's own.
    void own_rows();
    void changed(int row, int first_column, int last_column);
    void rows_changed();
    void begin_reset();
    void end_reset();
    void forget_index() const { index_.clear(); }

    QStringList headers_;
    QList<ListRow> rows_;
    // While the list shows rows of another list: their indexes in rows_,
    // which then holds that list's rows, top to bottom.
    std::optional<QList<int>> picked_;

    // The cells changed during the running batch, as one rectangle.
    int batch_depth_ = 0;
    bool resetting_ = false;
    int changed_top_ = -1, changed_bottom_ = -1, changed_left_ = -1, changed_right_ = -1;

    mutable FirstRowIndex index_;

    // The numbers of the last change of the rows as a whole, and of the
    // last written cell of each column.
    quint64 rows_revision_;
    QList<quint64> column_revisions_;
};
