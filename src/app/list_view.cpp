#include "list_view.h"

#include "controls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>

#include <algorithm>

namespace {

// Posted to a list to make the selection it holds back.
const QEvent::Type pending_selection_due = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

ListView::ListView(const QStringList& headers, const QList<int>& widths, QWidget* parent)
    : QTableView(parent)
    , rows_(new ListRows(this))
{
    setModel(rows_);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setMinimumSectionSize(1);
    set_columns(headers, widths);

    // A mouse click makes the clicked row current before it selects it, a
    // key or code selects first: the row counts as chosen once both are done.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &ListView::notice_chosen_row);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListView::notice_chosen_row);
    connect(rows_, &QAbstractItemModel::modelReset, this, [this] {
        chosen_row_ = -1;
        pending_selection_.reset(); // rows of a listing that is gone
    });
}

ListView::~ListView()
{
    // The rows outlive this part of the list (a widget deletes its children
    // last): nothing they or the selection say from now on may reach it.
    disconnect(rows_, nullptr, this, nullptr);
    disconnect(selectionModel(), nullptr, this, nullptr);
}

void ListView::set_columns(const QStringList& headers, const QList<int>& widths)
{
    rows_->set_headers(headers);
    for (int column = 0; column < widths.size() && column < column_count(); ++column)
        setColumnWidth(column, widths[column]);
}

QString ListView::header_text(int column) const
{
    return rows_->headerData(column, Qt::Horizontal).toString();
}

int ListView::insert_row()
{
    rows_->append_rows({ListRow()});
    return row_count() - 1;
}

void ListView::append_rows(QList<QStringList> rows)
{
    rows_->append_rows(std::move(rows));
}

QStringList ListView::row_texts(int row) const
{
    if (row < 0 || row >= row_count())
        return {};
    QStringList texts = rows_->row(row);
    if (texts.size() < column_count())
        texts.resize(column_count());
    return texts;
}

void ListView::copy_cells(int row, const ListView& from, int from_row, int first_column, int last_column)
{
    rows_->copy_cells(row, *from.rows_, from_row, first_column, last_column);
}

int ListView::current_row() const
{
    make_pending_selection();
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

// Rows are reached through a column that is shown: a hidden one (column 0
// of some lists) has no place on screen.
QModelIndex ListView::shown_index(int row) const
{
    int column = 0;
    while (column + 1 < column_count() && isColumnHidden(column))
        ++column;
    return rows_->index(row, column);
}

void ListView::set_current_row(int row)
{
    make_pending_selection();
    // As the list does for a chosen row: it becomes current and the only selected row.
    setCurrentIndex(shown_index(row));
}

QList<int> ListView::selected_rows() const
{
    make_pending_selection();
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    // Ranges come top to bottom as a rule: only rows out of order are sorted.
    if (!std::is_sorted(rows.cbegin(), rows.cend()))
        std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void ListView::select_rows(const QList<int>& rows)
{
    pending_selection_.reset();
    replace_selection(rows);
}

void ListView::select_rows_after_painting(QList<int> rows)
{
    pending_selection_ = std::move(rows);
    if (selection_event_posted_)
        return;
    selection_event_posted_ = true;
    // Behind the request to paint, which the window thread posts with low
    // priority as soon as anything is to be painted: posted events go by
    // priority first, so this one, lower still, comes after a paint that is
    // requested later in the same turn too.
    QCoreApplication::postEvent(this, new QEvent(pending_selection_due), Qt::LowEventPriority - 1);
}

void ListView::make_pending_selection() const
{
    if (!pending_selection_)
        return;
    const QList<int> rows = std::move(*pending_selection_);
    pending_selection_.reset();
    replace_selection(rows);
}

// Changes the selection, which the view holds in its selection model, and
// so may run where the list only looks at it.
void ListView::replace_selection(const QList<int>& rows) const
{
    QItemSelectionModel* selection_model = selectionModel();
    selection_model->clearSelection();
    // Runs of neighbouring rows become one range each, whole rows already,
    // handed over at once: the selection takes them as they are.
    QItemSelection selection;
    const int last_column = column_count() - 1;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype last = i;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        const QModelIndex top_left = rows_->index(rows[i], 0);
        const QModelIndex bottom_right = rows_->index(rows[last], last_column);
        if (top_left.isValid() && bottom_right.isValid())
            selection.append(QItemSelectionRange(top_left, bottom_right));
        i = last + 1;
    }
    if (!selection.isEmpty())
        selection_model->select(selection, QItemSelectionModel::Select);
}

void ListView::deselect_all()
{
    pending_selection_.reset();
    selectionModel()->clearSelection();
}

void ListView::bring_into_view(int row)
{
    make_ready_for_screen(); // the scroll range of a list out of sight follows its rows only then
    const QModelIndex index = shown_index(row);
    if (index.isValid())
        scrollTo(index);
}

void ListView::notice_chosen_row()
{
    const int row = current_row();
    if (row == chosen_row_)
        return;
    chosen_row_ = row;
    if (row >= 0)
        emit row_chosen(row);
}

// Changed texts never change a row's height, so only the rows on screen
// need to be painted again; changes elsewhere cost the view nothing.
void ListView::dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right, const QList<int>& roles)
{
    if (!isVisible() || !top_left.isValid() || !bottom_right.isValid())
        return;
    const QModelIndex first_shown = indexAt(QPoint(0, 0));
    if (!first_shown.isValid())
        return;
    const QModelIndex last_shown = indexAt(QPoint(0, viewport()->height() - 1));
    const int top = std::max(top_left.row(), first_shown.row());
    const int bottom = std::min(bottom_right.row(), last_shown.isValid() ? last_shown.row() : row_count() - 1);
    if (top > bottom)
        return;
    QTableView::dataChanged(rows_->index(top, top_left.column()), rows_->index(bottom, bottom_right.column()), roles);
}

// Every row is one line of text high. The height follows the font while
// the list is on screen; a list out of sight measures its font only when it
// comes on screen or is made ready for it.
void ListView::fit_rows_to_font()
{
    if (!isVisible() && !laying_out_now_) {
        rows_fitted_ = false;
        return;
    }
    rows_fitted_ = true;
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void ListView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit_rows_to_font();
}

// The headers and scroll bars are laid out while the list is on screen,
// and once more as it comes on screen: a list out of sight does not measure
// its header texts at each change of its columns or font.
void ListView::updateGeometries()
{
    if (!isVisible() && !laying_out_now_) {
        geometries_due_ = true;
        return;
    }
    geometries_due_ = false;
    QTableView::updateGeometries();
}

void ListView::showEvent(QShowEvent* event)
{
    make_ready_for_screen();
    QTableView::showEvent(event);
}

void ListView::make_ready_for_screen()
{
    laying_out_now_ = true;
    if (!rows_fitted_)
        fit_rows_to_font();
    if (geometries_due_)
        updateGeometries();
    laying_out_now_ = false;
}

bool ListView::event(QEvent* event)
{
    if (event->type() != pending_selection_due)
        return QTableView::event(event);
    selection_event_posted_ = false;
    make_pending_selection();
    return true;
}

// A click or a key works on the selection as it stands, held back or not.
void ListView::mousePressEvent(QMouseEvent* event)
{
    make_pending_selection();
    QTableView::mousePressEvent(event);
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    make_pending_selection();
    QTableView::keyPressEvent(event);
    emit key_pressed(key_code(event));
}

ListView::Batch::Batch(ListView& list)
    : rows_(*list.rows_)
{
    rows_.begin_batch();
}

ListView::Batch::~Batch()
{
    rows_.end_batch();
}
