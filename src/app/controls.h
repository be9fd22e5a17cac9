#pragma once

#include "list_view.h"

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
#include <QTextEdit>
#include <QStackedWidget>
#include <QTabBar>

#include <functional>
#include <utility>

constexpr int key_enter = 13;
constexpr int key_delete = 46;
// Every other key: Qt's own codes of printable keys are their characters, so
// passed through they would meet the two above ("." is 46).
constexpr int key_other = 0;

// The key code of a key press as the handlers know it: key_enter,
// key_delete or key_other.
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

// A change of a text box's font that waits while the box is out of sight,
// to be taken into its text when the box is laid out for the screen: laying
// a text out in a font loads the font.
class HeldBackFont {
public:
    // Whether the event is a change of font that waits; a change while the
    // box is on screen is taken at once, and one waiting before it is void.
    bool holds(const QEvent& event, const QWidget& box)
    {
        if (event.type() != QEvent::FontChange)
            return false;
        waiting_ = !box.isVisible();
        return waiting_;
    }
    // Whether a change waits to be taken now; it waits no longer.
    bool take() { return std::exchange(waiting_, false); }

private:
    bool waiting_ = false;
};

// A box of one line. Its font is taken into its text when the box is first
// laid out for the screen (shown or painted), not at a change of the font
// while the box is out of sight (HeldBackFont).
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
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void take_font_held_back();
    HeldBackFont held_back_font_;
};

// Whether an amount box takes a minus sign in front of the digits.
enum class AmountSign { NotNegative, MayBeNegative };

// The most digits an amount box takes: amounts up to 999,999,999 yuan, whose
// sums over any number of rows a shop keeps stay exact in 64 bits.
constexpr int amount_digits = 9;

// Lets the operator type only a plain whole number into the box: digits, at
// most amount_digits of them, after a minus sign where the sign allows one.
// So every amount the program stores is read alike by the program and by
// the server. What the program writes into the box itself is not checked,
// but no edit of the operator's passes that the check refuses, whatever
// the box holds.
void accept_amounts_only(EditBox* box, AmountSign sign);

// Whether the text is an amount such a box takes: one to amount_digits
// digits, after a minus sign where the sign allows one.
bool is_plain_amount(const QString& text, AmountSign sign);

// An edit box of several lines. Its text joins the lines with CR LF, as the
// texts that the program builds and stores do.
class MultiLineEditBox : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
    QString text() const;
    void set_text(const QString& text) { setPlainText(text); }
};

// An edit box of a few short lines that stand a fixed number of pixels
// apart, closer than the font's own spacing, so that they fit a low box;
// a line too long for the box is cut at its right edge. Its text joins the
// lines with CR LF.
// Its font is taken into its text as an EditBox's is: when its text is set
// or the box first comes on screen.
class CompactEditBox : public QTextEdit {
    Q_OBJECT
public:
    CompactEditBox(const QFont& font, int line_pixels, QWidget* parent);
    QString text() const;
    void set_text(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void take_font_held_back();
    int line_pixels_;
    HeldBackFont held_back_font_;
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
