/*
 * Builds a ListView in a fresh 600×400 window and drives it through its row, cell, look-up, batch,
 * selection and layout calls. Each result is checked against the texts the list returns and
 * against the signals its model emits. init makes a new window and list before every test, and
 * cleanup destroys them afterwards, so no rows, selection or font carry over from one test to the
 * next. QSignalSpy counts how often the model announces a change. processEvents lets work that the
 * list holds back until later run before the checks.
 */
#include "list_view.h"
#include "window_fixture.h"

#include <QSignalSpy>
#include <QtTest>

// The list of rows and columns that every page shows its records in.
class ListViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_;
    // Owned by window_ as its parent, so it is deleted in cleanup and holds a dangling address
    // until the next init.
    ListView* list_ = nullptr;

private slots:
    void init()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(600, 400);
        // Four headers give the list four columns, and the widths are applied column by column
        // (column 2 becomes 120 wide). The window is the parent, so the window owns the list.
        list_ = new ListView({"卡号", "姓名", "手机号", "卡余额"}, {80, 100, 120, 100}, window_.get());
        list_->setGeometry(0, 0, 600, 400);
        // Showing the window puts the list on screen, so the later checks of row heights, visual
        // rectangles, clicks and keys act on a shown widget.
        window_->show();
    }

    // Resetting the window also deletes list_, its child.
    void cleanup() { window_.reset(); }

    void rows_are_as_wide_as_the_list()
    {
        // The rows hold 2, 4 and 0 texts. The checks below show that the short rows read back
        // padded with empty strings to all four columns.
        list_->append_rows({{"1", "张三"}, {"2", "李四", "139", "5"}, {}});
        QCOMPARE(list_->row_count(), 3);
        QCOMPARE(list_->column_count(), 4);
        QCOMPARE(list_->row_texts(0), QStringList({"1", "张三", "", ""}));
        QCOMPARE(list_->row_texts(2), QStringList({"", "", "", ""}));
        // A padded cell and a row past the end (row 5 of 3) both answer a null QString rather than
        // failing.
        QCOMPARE(list_->cell(0, 3), QString());
        QCOMPARE(list_->cell(5, 0), QString());
        // The edit reaches the model at once, outside any batch, as the read through model()->data
        // shows.
        list_->set_cell(0, 3, "-50");
        QCOMPARE(list_->row_texts(0), QStringList({"1", "张三", "", "-50"}));
        QCOMPARE(list_->model()->data(list_->model()->index(0, 3)).toString(), QStringLiteral("-50"));
        QCOMPARE(list_->header_text(1), QStringLiteral("姓名"));
        QCOMPARE(list_->columnWidth(2), 120);
        // insert_row returns the index of the new row: 3 after three rows. The new row is blank in
        // every column.
        QCOMPARE(list_->insert_row(), 3);
        QCOMPARE(list_->row_texts(3), QStringList({"", "", "", ""}));
        list_->clear_rows();
        QCOMPARE(list_->row_count(), 0);
    }

    // The first row from the top counts, and the look-up follows every change.
    void rows_are_found_by_their_text()
    {
        // The last row holds an explicit empty text. Column 1 is empty in every row through
        // padding, so looking up "" in column 1 finds row 0.
        list_->append_rows({{"7"}, {"8"}, {"7"}, {""}});
        QCOMPARE(list_->first_row_with(0, "7"), 0);
        QCOMPARE(list_->first_row_with(0, "8"), 1);
        QCOMPARE(list_->first_row_with(0, ""), 3);
        QCOMPARE(list_->first_row_with(0, "9"), -1);
        QCOMPARE(list_->first_row_with(1, ""), 0);
        // After row 0 becomes "9", "7" is next found at row 2, so the look-up does not answer from
        // stale texts.
        list_->set_cell(0, 0, "9");
        QCOMPARE(list_->first_row_with(0, "7"), 2);
        QCOMPARE(list_->first_row_with(0, "9"), 0);
        // The new rows land at indexes 4 and 5. "8" still answers 1 because the topmost match wins
        // over row 5.
        list_->append_rows({{"10"}, {"8"}});
        QCOMPARE(list_->first_row_with(0, "10"), 4);
        QCOMPARE(list_->first_row_with(0, "8"), 1);
        list_->clear_rows();
        QCOMPARE(list_->first_row_with(0, "8"), -1);

        // Card n sits at row n - 1. The probes include the first row, the last row and rows in
        // between.
        QList<QStringList> many;
        for (int card = 1; card <= 5000; ++card)
            many.append({QString::number(card)});
        list_->append_rows(many);
        for (const int card : {1, 2, 777, 4096, 5000})
            QCOMPARE(list_->first_row_with(0, QString::number(card)), card - 1);
    }

    void a_batch_is_announced_once()
    {
        // Thirty one-text rows, so set_cell at row 20 and column 3 lands inside the list.
        list_->append_rows(QList<QStringList>(30, {"x"}));
        // The spy is made after the append, so it counts only what the batch emits.
        QSignalSpy changed(list_->model(), &QAbstractItemModel::dataChanged);
        {
            // Batch lives for this scope. While it exists, set_cell edits are readable through
            // cell at once but are not yet emitted as dataChanged.
            const ListView::Batch batch(*list_);
            list_->set_cell(20, 1, "a");
            list_->set_cell(5, 3, "b");
            QCOMPARE(list_->cell(5, 3), QStringLiteral("b"));
            QCOMPARE(changed.count(), 0);
        }
        QCOMPARE(changed.count(), 1);
        // The one signal covers both edits. The top-left takes the smaller row 5 and the smaller
        // column 1; the bottom-right takes row 20 and column 3.
        QCOMPARE(changed[0][0].toModelIndex(), list_->model()->index(5, 1));
        QCOMPARE(changed[0][1].toModelIndex(), list_->model()->index(20, 3));
    }

    // Row by row inside a batch: the list is laid out once, at its end.
    void rows_inserted_in_a_batch_are_laid_out_once()
    {
        list_->append_rows({{"0"}});
        // A current row is set before the batch so the reset's effect on it can be checked at the
        // end.
        list_->set_current_row(0);
        QSignalSpy inserted(list_->model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(list_->model(), &QAbstractItemModel::modelReset);
        {
            const ListView::Batch batch(*list_);
            // Row 0 already holds "0", so each returned row equals n, and "1000" ends up at row
            // 1000.
            for (int n = 1; n <= 1000; ++n) {
                const int row = list_->insert_row();
                list_->set_cell(row, 0, QString::number(n));
            }
            // row_count already counts the new rows while the batch is still open.
            QCOMPARE(list_->row_count(), 1001);
        }
        // Instead of 1000 rowsInserted signals, the model emits one modelReset. That reset also
        // clears the current row, which ends at -1.
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(list_->model()->rowCount(), 1001);
        QCOMPARE(list_->cell(1000, 0), QStringLiteral("1000"));
        QCOMPARE(list_->first_row_with(0, "999"), 999);
        QCOMPARE(list_->current_row(), -1);
    }

    void copied_cells_take_only_their_columns()
    {
        // A list with no parent and no widths, alive only for this test.
        ListView other({"卡号", "姓名", "手机号", "卡余额"}, {}, nullptr);
        other.append_rows({{"1", "张三", "138", "90"}, {"2", "李四", "139", "70"}});
        list_->append_rows({{"1", "张三", "138"}, {"2", "别名", "139", "5"}});
        // Called with 3 and 3, only column 3 changes. Row 0 gains "90", and row 1 keeps its own
        // column 1 text while taking "70".
        list_->copy_cells(0, other, 0, 3, 3);
        list_->copy_cells(1, other, 1, 3, 3);
        QCOMPARE(list_->row_texts(0), QStringList({"1", "张三", "138", "90"}));
        QCOMPARE(list_->row_texts(1), QStringList({"2", "别名", "139", "70"}));
        other.set_cell(0, 3, "0"); // rows that share their texts part when one changes
        QCOMPARE(list_->cell(0, 3), QStringLiteral("90"));
        // This is the opposite direction of the check above: an edit in list_ leaves the source
        // list unchanged.
        list_->set_cell(0, 1, "改");
        QCOMPARE(other.cell(0, 1), QStringLiteral("张三"));
    }

    // Rows shown from another list are that list's rows, in the order
    // given; either list changes without changing the other, and the shown
    // rows are found by their text like any others.
    void rows_of_another_list_are_shown_without_copies()
    {
        ListView other({"卡号", "姓名", "手机号", "卡余额"}, {}, nullptr);
        other.append_rows({{"1", "张三", "138"}, {"2", "李四", "139", "5"}, {"3", "王芳"}, {"4"}});
        QSignalSpy reset(list_->model(), &QAbstractItemModel::modelReset);
        // Index 9 is past other's four rows and is dropped, so three rows show, in the order 3, 1,
        // 2, with one modelReset.
        list_->show_rows_of(other, {3, 1, 9, 2});
        QCOMPARE(reset.count(), 1);
        QCOMPARE(list_->row_count(), 3);
        QCOMPARE(list_->row_texts(0), QStringList({"4", "", "", ""}));
        QCOMPARE(list_->row_texts(1), QStringList({"2", "李四", "139", "5"}));
        QCOMPARE(list_->model()->data(list_->model()->index(2, 1)).toString(), QStringLiteral("王芳"));
        // all_rows gives the texts as stored, without padding, so row 0 is just {"4"} while
        // row_texts pads it to four.
        QCOMPARE(list_->all_rows(), QList<QStringList>({{"4"}, {"2", "李四", "139", "5"}, {"3", "王芳"}}));

        other.set_cell(1, 3, "6");
        QCOMPARE(list_->cell(1, 3), QStringLiteral("5"));
        list_->set_cell(2, 1, "王五");
        QCOMPARE(other.cell(2, 1), QStringLiteral("王芳"));
        // The edited row still pads its missing columns with empty strings.
        QCOMPARE(list_->row_texts(2), QStringList({"3", "王五", "", ""}));
        QCOMPARE(list_->row_texts(0), QStringList({"4", "", "", ""}));

        // Showing other's rows 0 and 2 puts "3" at row 1. "2" is no longer shown, so the look-up
        // is rebuilt for the new rows.
        list_->show_rows_of(other, {0, 2});
        QCOMPARE(list_->first_row_with(0, "3"), 1);
        QCOMPARE(list_->first_row_with(0, "2"), -1);
        ListView third({"卡号", "姓名", "手机号", "卡余额"}, {}, nullptr);
        // third shows list_'s row 1, which is other's row 2 with its unchanged texts.
        third.show_rows_of(*list_, {1});
        QCOMPARE(third.row_texts(0), QStringList({"3", "王芳", "", ""}));
        // An empty index list leaves list_ with no rows, while third keeps the row it shows.
        list_->show_rows_of(other, {});
        QCOMPARE(list_->row_count(), 0);
        QCOMPARE(third.row_count(), 1);
    }

    // A column's revision changes with its cells and with the rows, and
    // only then; no two lists share one.
    void a_column_revision_follows_its_texts()
    {
        list_->append_rows({{"1", "张三"}, {"2", "李四"}});
        const quint64 first = list_->column_revision(1);
        QCOMPARE(list_->column_revision(1), first);
        // An edit in column 3 leaves column 1's revision as it was.
        list_->set_cell(0, 3, "90");
        QCOMPARE(list_->column_revision(1), first);
        list_->set_cell(0, 1, "王五");
        const quint64 second = list_->column_revision(1);
        QVERIFY(second != first);
        // Column 0 still equals the value column 1 held before its edit, so columns changed
        // together start from the same revision.
        QCOMPARE(list_->column_revision(0), first);
        // Appending a row changes the revision of every column, edited or not.
        list_->append_rows({{"3"}});
        QVERIFY(list_->column_revision(0) != first);
        QVERIFY(list_->column_revision(1) != second);
        ListView other({"卡号", "姓名", "手机号", "卡余额"}, {}, nullptr);
        QVERIFY(other.column_revision(1) != list_->column_revision(1));
    }

    void a_selection_replaces_the_last_one()
    {
        list_->append_rows(QList<QStringList>(12, {"x"}));
        // The rows are not contiguous, and selected_rows returns them in ascending order.
        list_->select_rows({1, 2, 3, 7, 9, 10});
        QCOMPARE(list_->selected_rows(), QList<int>({1, 2, 3, 7, 9, 10}));
        QCOMPARE(list_->current_row(), -1); // selected is not chosen
        list_->select_rows({0, 11});
        QCOMPARE(list_->selected_rows(), QList<int>({0, 11}));
        list_->deselect_all();
        QVERIFY(list_->selected_rows().isEmpty());
        // Making a row current also selects that row alone.
        list_->set_current_row(4);
        QCOMPARE(list_->current_row(), 4);
        QCOMPARE(list_->selected_rows(), QList<int>({4}));
        list_->set_current_row(-1);
        QCOMPARE(list_->current_row(), -1);
    }

    // A list may hide its column 0 and still hold and give its texts.
    void a_hidden_first_column_keeps_its_texts()
    {
        // Column 0 is hidden before any rows exist.
        list_->setColumnHidden(0, true);
        list_->append_rows({{"17", "张三"}, {"18", "李四"}});
        QSignalSpy chosen(list_, &ListView::row_chosen);
        // The click selects row 1 and emits row_chosen once, even with column 0 hidden.
        click_row(list_, 1);
        QCOMPARE(list_->current_row(), 1);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(list_->cell(list_->current_row(), 0), QStringLiteral("18"));
        // set_current_row emits row_chosen as a click does, which brings the count to 2.
        list_->set_current_row(0);
        QCOMPARE(list_->current_row(), 0);
        QCOMPARE(chosen.count(), 2);
    }

    // A selection held back until the window thread has painted is in the
    // selection model after the next events, and found made by whatever
    // looks at it before; a later selection or new rows replace it.
    void a_selection_after_painting()
    {
        list_->append_rows(QList<QStringList>(12, {"x"}));
        const QItemSelectionModel* model = list_->selectionModel();
        // The selection model stays empty until events are processed.
        list_->select_rows_after_painting({2, 3, 8});
        QVERIFY(!model->hasSelection());
        QCoreApplication::processEvents();
        QCOMPARE(model->selectedRows().size(), 3);
        QCOMPARE(list_->selected_rows(), QList<int>({2, 3, 8}));

        // No events are processed before these reads, yet both selected_rows and the model show
        // {5}.
        list_->select_rows_after_painting({5});
        QCOMPARE(list_->selected_rows(), QList<int>({5}));
        QCOMPARE(model->selectedRows().size(), 1);

        list_->select_rows_after_painting({1, 4});
        // A direct selection drops the pending {1, 4}, so processing events afterwards leaves {0}.
        list_->select_rows({0});
        QCoreApplication::processEvents();
        QCOMPARE(list_->selected_rows(), QList<int>({0}));

        list_->select_rows_after_painting({6, 7});
        // replace_rows drops the pending {6, 7} and leaves nothing selected.
        list_->replace_rows(QList<QStringList>(3, {"y"}));
        QCoreApplication::processEvents();
        QVERIFY(list_->selected_rows().isEmpty());
        QVERIFY(!model->hasSelection());
    }

    // Rows are one line of the list's font high: a list out of sight takes
    // that height when it comes on screen or is made ready for it, and a
    // list on screen follows a change of its font at once.
    void rows_are_one_line_of_the_font_high()
    {
        // A lambda builds the 24-pixel font once for the whole test.
        const QFont big = [] {
            QFont font;
            font.setPixelSize(24);
            return font;
        }();
        // A child of the shown window that is itself hidden, so it is out of sight when its font
        // and rows change.
        auto* hidden = new ListView({"卡号"}, {80}, window_.get());
        hidden->hide();
        hidden->setFont(big);
        hidden->append_rows({{"1"}, {"2"}});
        auto* readied = new ListView({"卡号"}, {80}, window_.get());
        readied->hide();
        readied->setFont(big);
        readied->append_rows({{"1"}});
        // Gives the rows their height without showing the list.
        readied->make_ready_for_screen();
        // Row height is the font's line height plus 6 pixels; for example, a line height of 28
        // gives 34.
        QCOMPARE(readied->rowHeight(0), QFontMetrics(big).height() + 6);
        hidden->show();
        QCOMPARE(hidden->rowHeight(1), QFontMetrics(big).height() + 6);
        QFont small = big;
        small.setPixelSize(12);
        // A list already on screen takes the new height as soon as its font changes.
        hidden->setFont(small);
        QCOMPARE(hidden->rowHeight(1), QFontMetrics(small).height() + 6);
        list_->append_rows({{"1"}});
        // list_ follows its own current font, not a fixed size.
        QCOMPARE(list_->rowHeight(0), list_->fontMetrics().height() + 6);
    }

    // A row far down comes into view when asked, and a key moves on from it.
    void a_row_far_down_comes_into_view()
    {
        QList<QStringList> rows;
        for (int card = 0; card < 500; ++card)
            rows.append({QString::number(card)});
        list_->append_rows(rows);
        // Row 400 lies far below the 400-pixel view, so it is only visible after scrolling.
        list_->set_current_row(400);
        list_->bring_into_view(400);
        // Visibility is judged by the centre of the cell's rectangle lying inside the viewport.
        QVERIFY(list_->viewport()->rect().contains(list_->visualRect(list_->model()->index(400, 0)).center()));
        // The key press reaches the list only if the list has focus.
        list_->setFocus();
        QTest::keyClick(list_, Qt::Key_Down);
        QCOMPARE(list_->current_row(), 401);
        QCOMPARE(list_->selected_rows(), QList<int>({401}));
    }
};

// QTEST_MAIN supplies main, which runs every private slot in order. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ListViewTest)
#include "list_view_test.moc"
