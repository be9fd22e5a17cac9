#pragma once

// The bare floor of a list page: rows of texts in a minimal model shown by
// a plain QTableView, filled straight from the client library.

#include "connection_settings.h"
#include "statement.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <memory>

typedef struct st_mysql MYSQL;

class BareRows : public QAbstractTableModel {
public:
    explicit BareRows(QStringList headers);

    void replace(QList<QStringList> rows);
    QList<QStringList>& rows() { return rows_; }
    void announce_change(); // every cell may have changed

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList headers_;
    QList<QStringList> rows_;
};

// A table view over its rows.
struct BareTable {
    QTableView* view;
    BareRows* rows;
};

// A window of the program's size with one table at the place and in the
// font of the program's lists. The table is hidden at first: like the
// program's list, it comes on screen with its first rows.
class BareListWindow : public QWidget {
public:
    explicit BareListWindow(const QStringList& headers);
    QTableView* view;
    BareRows* rows;

    // One more table at the same place, hidden, as on another page.
    BareTable add_table(const QStringList& headers);
};

// One connection straight through the client library, with the program's
// settings and character set.
class BareConnection {
public:
    explicit BareConnection(const ConnectionSettings& settings);
    ~BareConnection();
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;

    // Runs a query and hands each row of its stored result to `row` (the
    // fields and their lengths); false when the query failed.
    bool each_row(const Statement& statement, const std::function<void(char** fields, unsigned long* lengths)>& row);
    // The index of a column in the last stored result, -1 when it lacks it.
    int column(const char* name) const;
    // The number of columns of the last stored result.
    int column_count() const { return static_cast<int>(columns_.size()); }

private:
    MYSQL* handle_;
    QString schema_;
    QStringList columns_;
};
