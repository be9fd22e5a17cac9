#pragma once

#include "first_row_index.h"

#include <QAbstractTableModel>
#include <QStringList>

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

    int row_count() const { return static_cast<int>(rows_.size()); }
    int column_count() const { return static_cast<int>(headers_.size()); }

    // The row as stored; shared with whoever copies it.
    const ListRow& row(int row) const { return rows_[row]; }
    const QList<ListRow>& rows() const { return rows_; }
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

    // The first row from the top whose cell in the column holds exactly the
    // text; -1 when none does. Found in an index of that column, made at the
    // first look-up and kept while the column stays as it is.
    int first_row_with(int column, const QString& text) const;

    void begin_batch();
    void end_batch();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void fit(ListRow& row) const;
    void fit_all(QList<ListRow>& rows) const;
    void changed(int row, int first_column, int last_column);
    void begin_reset();
    void end_reset();
    void forget_index() const { index_.clear(); }

    QStringList headers_;
    QList<ListRow> rows_;

    // The cells changed during the running batch, as one rectangle.
    int batch_depth_ = 0;
    bool resetting_ = false;
    int changed_top_ = -1, changed_bottom_ = -1, changed_left_ = -1, changed_right_ = -1;

    mutable FirstRowIndex index_;
};
