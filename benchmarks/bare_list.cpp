/*
 * The baseline side of a page benchmark: a minimal table model of text rows, a window that holds
 * hidden table views over such models, and one connection made straight through the client
 * library. BareRows keeps its headers and rows of texts. replace swaps in all rows at once, and
 * announce_change tells views that every cell may differ. BareListWindow builds each table through
 * add_table and keeps the first one as view and rows. BareConnection connects when it is built,
 * and each_row runs a rendered statement, records the result's column names for column, and passes
 * each row's fields and lengths to a callback.
 */
#include "bare_list.h"

#include "main_window.h"

#include <QHeaderView>

#include <mysql.h>

BareRows::BareRows(QStringList headers)
    : headers_(std::move(headers))
{
}

void BareRows::replace(QList<QStringList> rows)
{
    // Resetting around the swap makes attached views drop indexes into the old rows and re-read
    // the row count and every cell.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void BareRows::announce_change()
{
    // With no rows, index(0, 0) would be invalid, so no signal is sent. With 3 rows and 9 headers,
    // the range is (0,0) to (2,8).
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

int BareRows::rowCount(const QModelIndex& parent) const
{
    // The model is flat: a query for the children of a valid parent gets zero rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BareRows::columnCount(const QModelIndex& parent) const
{
    // The width comes from the headers and not from the rows, so a short row shows empty cells.
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant BareRows::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // value returns an empty string for a column beyond the end of a shorter row.
    return rows_[index.row()].value(index.column());
}

QVariant BareRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return headers_.value(section);
}

BareListWindow::BareListWindow(const QStringList& headers)
{
    resize(1000, 700);
    // The first table becomes the window's default view and rows. Later tables from add_table are
    // kept only by the caller.
    const BareTable first = add_table(headers);
    view = first.view;
    rows = first.rows;
}

BareTable BareListWindow::add_table(const QStringList& headers)
{
    auto* table = new QTableView(this);
    auto* table_rows = new BareRows(headers);
    // The model is parented to its view and the view to the window, so both are deleted with the
    // window.
    table_rows->setParent(table);
    table->setModel(table_rows);
    table->setGeometry(32, 265, 950, 432);
    table->setFont(list_font(16));
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->hide();
    return {table, table_rows};
}

BareConnection::BareConnection(const ConnectionSettings& settings)
    : handle_(mysql_init(nullptr))
    , schema_(settings.schema)
{
    // The character set is set before connecting so the session uses it from the start.
    mysql_optionsv(handle_, MYSQL_SET_CHARSET_NAME, "gbk");
    // A failed connection ends the process through qFatal, with the client library's error text.
    if (!mysql_real_connect(handle_, settings.host.toUtf8().constData(), settings.user.toUtf8().constData(),
                            settings.password.toUtf8().constData(), settings.schema.toUtf8().constData(),
                            settings.port, nullptr, 0))
        qFatal("the bare connection failed: %s", mysql_error(handle_));
}

BareConnection::~BareConnection()
{
    mysql_close(handle_);
}

bool BareConnection::each_row(const Statement& statement,
                              const std::function<void(char** fields, unsigned long* lengths)>& row)
{
    const QByteArray text = statement.render(handle_, schema_);
    if (mysql_real_query(handle_, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        return false;
    // The whole result is stored in client memory. A statement with no result set or a failed
    // fetch gives null, which is reported as false.
    MYSQL_RES* result = mysql_store_result(handle_);
    if (!result)
        return false;
    // The column names are replaced only once a result is stored, so a failed query leaves the
    // previous names in place for column.
    columns_.clear();
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    for (unsigned int i = 0; i < mysql_num_fields(result); ++i)
        columns_.append(QString::fromLatin1(fields[i].name));
    // The lengths go along with the fields because a field's length is known without scanning it,
    // and a SQL NULL field is a null pointer.
    while (MYSQL_ROW fields_of_row = mysql_fetch_row(result))
        row(fields_of_row, mysql_fetch_lengths(result));
    mysql_free_result(result);
    return true;
}

int BareConnection::column(const char* name) const
{
    // Names match exactly and case-sensitively; a missing name gives -1.
    return static_cast<int>(columns_.indexOf(QLatin1String(name)));
}
