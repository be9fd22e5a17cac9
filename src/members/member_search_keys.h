#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class ListView;
class MainWindow;

// The key a member search looks for its text in: the cell's pinyin initials
// (to_pinyin_initials), each character folded to lower case, so that a key
// holds a text folded likewise exactly where the cell's initials hold it
// ignoring case.
QString search_key(const QString& text);

// A text folded to lower case character by character, as a search that
// ignores case compares it.
QString case_folded(const QString& text);

// The keys of one column of the rows, one per row, each beside the cell it
// was made from (shared with the row); and all of them one after another in
// one text, each followed by a separator, with the place of each one's
// separator, for a search that runs through them in one go.
struct SearchKeyColumn {
    QStringList texts;
    QStringList keys;
    QString joined;
    QList<qsizetype> ends;
    // The revision of the list's column (ListView::column_revision) whose
    // texts the keys follow; 0 when not known.
    quint64 revision = 0;
};

// The keys of both searched columns: [0] the names (column 1), [1] the
// phones (column 2).
using SearchKeyColumns = std::array<SearchKeyColumn, 2>;

// The keys of both columns of these rows, made on any thread: the totals
// worker makes them for each listing ahead of the first keystroke. The rows
// are those of a list at these revisions of its columns 1 and 2, where known.
SearchKeyColumns make_search_keys(const QList<QStringList>& rows, std::array<quint64, 2> revisions = {});

// The search keys of the rows of the twin list, column by column. A key is
// made the first time a search needs it, or handed over made ahead, and kept
// while its row holds the same text (the same storage), so that each
// keystroke looks at the keys instead of making them again. Lives on the
// window thread, one per window.
class MemberSearchKeys : public QObject {
    Q_OBJECT

public:
    // The window's own, made the first time it is asked for.
    static MemberSearchKeys& of(MainWindow& window);

    // One key per row for the column (1 or 2) of these rows, brought up to
    // date with them first.
    const QStringList& keys(const QList<QStringList>& rows, int column);

    // The rows of the list whose key of the column (1 or 2) holds the text
    // (folded as case_folded folds it), top to bottom. The keys are brought
    // up to date with the list's rows first, where its column may have
    // changed since they last were (ListView::column_revision).
    QList<int> rows_holding(const ListView& list, int column, const QString& folded_text);

    // Keys made ahead for the rows of the current listing take the place
    // of those kept; where the list's column has changed since they were
    // made, the next search brings them up to date.
    void take(SearchKeyColumns made, const ListView& list);

private:
    explicit MemberSearchKeys(QObject* parent);

    SearchKeyColumn& column_keys(int column) { return columns_[column == 1 ? 0 : 1]; }

    SearchKeyColumns columns_;
};
