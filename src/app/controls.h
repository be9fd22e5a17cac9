#pragma once

// The kinds of control the window is built from. Each bears the name its
// handlers know it by as objectName and stands at a fixed position of its
// parent; key codes are those the handlers test: 13 for Enter, 46 for Delete.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

#include <functional>

constexpr int key_enter = 13;
constexpr int key_delete = 46;

// The key code of a key press as the handlers know it.
int key_code(const QKeyEvent* event);

// Places a new control of kind T, named and positioned, on its parent.
template <typename T, typename... Args>
T* place(QWidget* parent, const QString& name, int left, int top, int width, int height, Args&&... args)
{
    auto* control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    control->setGeometry(left, top, width, height);
    return control;
}

class EditBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    void set_masked(bool masked) { setEchoMode(masked ? Password : Normal); }

signals:
    void key_pressed(int code);
    void left_mouse_pressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// An edit box of several lines. Its text joins the lines with CR LF, as the
// texts that the program builds and stores do.
class MultiLineEditBox : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
    QString text() const;
    void set_text(const QString& text) { setPlainText(text); }
};

// A button that shows a picture instead of a caption, drawn anew for each of
// its three states: resting, under the mouse, pressed.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class State { Resting, Hovered, Pressed };
    using Painter = std::function<void(QPainter&, const QRect&, State)>;

    PictureButton(Painter painter, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Painter painter_;
};

// A text that reacts to the left mouse button, like a link.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& caption, QWidget* parent);

signals:
    void left_mouse_pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class ShapeFrame : public QFrame {
    Q_OBJECT
public:
    explicit ShapeFrame(QWidget* parent);
};

// A list of rows and columns ("report" style). Rows are counted from 0; the
// current row is the one the user last chose, -1 when none is.
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    ListView(const QStringList& headers, const QList<int>& widths, QWidget* parent);

    int row_count() const { return topLevelItemCount(); }
    int column_count() const { return columnCount(); }
    int insert_row();
    void append_rows(const QList<QStringList>& rows);
    QString cell(int row, int column) const;
    void set_cell(int row, int column, const QString& text);
    QStringList row_texts(int row) const;
    void clear_rows();

    int current_row() const;
    void set_current_row(int row);
    QList<int> selected_rows() const;
    void select_rows(const QList<int>& rows); // replaces the selection
    void deselect_all();
    void bring_into_view(int row);

    // The first row from the top whose cell in the column holds exactly the
    // text; -1 when none does. Looked up in an index that follows the rows.
    int first_row_with(int column, const QString& text) const;

signals:
    void key_pressed(int code);
    void row_chosen(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void forget_index() const { indexed_column_ = -1; }

    mutable int indexed_column_ = -1;
    mutable QHash<QString, int> index_;
};

// A list of texts each carrying a whole number.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    void add_item(const QString& text, qint64 number);
    qint64 item_number(int index) const;
};

// The tab control: a band of page tabs over pages that each cover the whole
// control, so a page's controls stand where they are placed relative to it.
class TabControl : public QWidget {
    Q_OBJECT
public:
    TabControl(const QStringList& captions, QWidget* parent);

    QWidget* page(int index) const;
    int current_page() const { return pages_->currentIndex(); }
    void set_current_page(int index);

signals:
    void page_changed(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* tabs_;
    QStackedWidget* pages_;
};
