#include "controls.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

int key_code(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return key_enter;
    case Qt::Key_Delete:
        return key_delete;
    default:
        return event->key();
    }
}

void EditBox::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    emit key_pressed(key_code(event));
}

void EditBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit left_mouse_pressed();
}

QString MultiLineEditBox::text() const
{
    // Lines end in a paragraph separator, or in a line separator where the
    // operator broke a line with Shift+Enter.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

PictureButton::PictureButton(Painter painter, QWidget* parent)
    : QAbstractButton(parent)
    , painter_(std::move(painter))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const State state = isDown() ? State::Pressed : underMouse() ? State::Hovered : State::Resting;
    painter_(painter, rect(), state);
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void PictureButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

LinkLabel::LinkLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    QFont link = font();
    link.setPixelSize(24);
    link.setUnderline(true);
    setFont(link);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0x1f, 0x6f, 0xb2));
    setPalette(colours);
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit left_mouse_pressed();
}

ShapeFrame::ShapeFrame(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true); // a floating panel hides what lies beneath it
}

ListView::ListView(const QStringList& headers, const QList<int>& widths, QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(static_cast<int>(headers.size()));
    setHeaderLabels(headers);
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths[i]);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current)
            emit row_chosen(indexOfTopLevelItem(current));
    });
    const auto forget = [this] { forget_index(); };
    connect(model(), &QAbstractItemModel::rowsInserted, this, forget);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, forget);
    connect(model(), &QAbstractItemModel::rowsMoved, this, forget);
    connect(model(), &QAbstractItemModel::modelReset, this, forget);
    connect(model(), &QAbstractItemModel::layoutChanged, this, forget);
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& top_left, const QModelIndex& bottom_right) {
                if (indexed_column_ >= top_left.column() && indexed_column_ <= bottom_right.column())
                    forget_index();
            });
}

int ListView::first_row_with(int column, const QString& text) const
{
    if (indexed_column_ != column) {
        index_.clear();
        index_.reserve(row_count());
        for (int row = row_count() - 1; row >= 0; --row)
            index_.insert(topLevelItem(row)->text(column), row);
        indexed_column_ = column;
    }
    return index_.value(text, -1);
}

int ListView::insert_row()
{
    addTopLevelItem(new QTreeWidgetItem(columnCount()));
    return row_count() - 1;
}

void ListView::append_rows(const QList<QStringList>& rows)
{
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QStringList& texts : rows)
        items.append(new QTreeWidgetItem(texts));
    addTopLevelItems(items);
}

QString ListView::cell(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void ListView::set_cell(int row, int column, const QString& text)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setText(column, text);
}

QStringList ListView::row_texts(int row) const
{
    QStringList texts;
    const QTreeWidgetItem* item = topLevelItem(row);
    for (int column = 0; item && column < columnCount(); ++column)
        texts.append(item->text(column));
    return texts;
}

void ListView::clear_rows()
{
    clear();
}

int ListView::current_row() const
{
    QTreeWidgetItem* item = currentItem();
    return item && item->isSelected() ? indexOfTopLevelItem(item) : -1;
}

void ListView::set_current_row(int row)
{
    setCurrentItem(topLevelItem(row));
}

QList<int> ListView::selected_rows() const
{
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void ListView::select_rows(const QList<int>& rows)
{
    // Runs of neighbouring rows become one range each.
    QItemSelection selection;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype last = i;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        selection.select(model()->index(rows[i], 0), model()->index(rows[last], 0));
        i = last + 1;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::deselect_all()
{
    selectionModel()->clearSelection();
}

void ListView::bring_into_view(int row)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        scrollToItem(item);
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    QTreeWidget::keyPressEvent(event);
    emit key_pressed(key_code(event));
}

void ListBox::add_item(const QString& text, qint64 number)
{
    auto* item = new QListWidgetItem(text, this);
    item->setData(Qt::UserRole, number);
}

qint64 ListBox::item_number(int index) const
{
    const QListWidgetItem* found = item(index);
    return found ? found->data(Qt::UserRole).toLongLong() : 0;
}

TabControl::TabControl(const QStringList& captions, QWidget* parent)
    : QWidget(parent)
    , tabs_(new QTabBar(this))
    , pages_(new QStackedWidget(this))
{
    for (const QString& caption : captions) {
        tabs_->addTab(caption);
        pages_->addWidget(new QWidget);
    }
    tabs_->setDrawBase(false);
    tabs_->raise();
    connect(tabs_, &QTabBar::currentChanged, this, &TabControl::set_current_page);
}

QWidget* TabControl::page(int index) const
{
    return pages_->widget(index);
}

void TabControl::set_current_page(int index)
{
    if (index == current_page())
        return;
    pages_->setCurrentIndex(index);
    tabs_->setCurrentIndex(index);
    emit page_changed(index);
}

void TabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    pages_->setGeometry(rect());
    tabs_->setGeometry(0, 0, width(), tabs_->sizeHint().height());
}
