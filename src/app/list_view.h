#pragma once

#include "list_rows.h"

#include <QTableView>

#include <optional>

// A list of rows and columns ("report" style): a view over rows of texts.
// Rows are counted from 0; the current row is the one the user last chose
// and that is selected, -1 when none is. Several rows may be selected.
class ListView : public QTableView {
    Q_OBJECT
public:
    ListView(const QStringList& headers, const QList<int>& widths, QWidget* parent);
    ~ListView() override;

    // The column headers and, where given, their widths in pixels.
    void set_columns(const QStringList& headers, const QList<int>& widths = {});
    QString header_text(int column) const;

    int row_count() const { return rows_->row_count(); }
    int column_count() const { return rows_->column_count(); }
    int insert_row(); // an empty row at the end; its index
    void append_rows(QList<QStringList> rows);
    QString cell(int row, int column) const { return rows_->cell(row, column); }
    void set_cell(int row, int column, const QString& text) { rows_->set_cell(row, column, text); }
    // Every text of the row, one per column.
    QStringList row_texts(int row) const;
    void clear_rows() { rows_->clear_rows(); }
    // Every row replaced by these, laid out once.
    void replace_rows(QList<QStringList> rows) { rows_->replace_rows(std::move(rows)); }
    // Every row replaced by these rows of another list, top to bottom, laid
    // out once; the rows' storage is shared, not copied (ListRows::show_rows_of).
    void show_rows_of(const ListView& from, QList<int> rows) { rows_->show_rows_of(*from.rows_, std::move(rows)); }
    // Every row as it stands, shared with the list: a copy costs nothing
    // until one side changes, and may be read on another thread. (A list
    // that shows rows of another list makes a list of them.)
    QList<QStringList> all_rows() const { return rows_->rows(); }

    // Copies columns first to last of a row of another list into a row of
    // this one; rows that then agree throughout share their storage.
    void copy_cells(int row, const ListView& from, int from_row, int first_column, int last_column);

    int current_row() const;
    void set_current_row(int row); // -1 chooses none
    QList<int> selected_rows() const; // top to bottom
    void select_rows(const QList<int>& rows); // replaces the selection, in one step
    // The same once the window thread has painted what is due to be
    // painted: for a list out of sight, whose selection nobody sees, so
    // that the lists on screen come first. Whatever reads or changes the
    // selection through the list before then finds it made; new rows for
    // the list drop it.
    void select_rows_after_painting(QList<int> rows);
    void deselect_all();
    void bring_into_view(int row);

    // Lays the list out for the screen now (the height of its rows, its
    // headers and scroll bars), as it is laid out when it comes on screen,
    // so that its first showing finds the work done.
    void make_ready_for_screen();
    // Lays out new rows of a list on screen now, instead of at the window
    // thread's next turn, so that they are painted with whatever else is due
    // to be painted, and what is posted from now on comes after that paint.
    void lay_out_rows_now() { executeDelayedItemsLayout(); }

    // The first row from the top whose cell in the column holds exactly the
    // text; -1 when none does. Looked up in an index that follows the rows.
    int first_row_with(int column, const QString& text) const { return rows_->first_row_with(column, text); }
    // Changes whenever a text of the column may change (ListRows::column_revision).
    quint64 column_revision(int column) const { return rows_->column_revision(column); }

    // While a batch lives, changes of cells are held back and shown
    // together when it ends: one repaint for the lot. Rows appended during
    // a batch (insert_row, append_rows) are laid out afresh when it ends,
    // which also ends the selection: the way to fill a long list row by row.
    class Batch {
    public:
        explicit Batch(ListView& list);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ListRows& rows_;
    };

signals:
    void key_pressed(int code);
    // The user (or code) chose another row: it is current and selected.
    void row_chosen(int row);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void updateGeometries() override;
    void dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                     const QList<int>& roles = {}) override;

private:
    QModelIndex shown_index(int row) const;
    void notice_chosen_row();
    void fit_rows_to_font();

    // Makes the selection that select_rows_after_painting holds back, if any.
    void make_pending_selection() const;
    void replace_selection(const QList<int>& rows) const;

    ListRows* rows_;
    int chosen_row_ = -1;
    // The rows that select_rows_after_painting holds back, and whether the
    // event that selects them is on its way.
    mutable std::optional<QList<int>> pending_selection_;
    bool selection_event_posted_ = false;
    bool rows_fitted_ = false;    // the rows' height follows the font
    bool geometries_due_ = false; // the headers wait to be laid out
    bool laying_out_now_ = false; // make_ready_for_screen is at work
};
