#include "controls.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextFrame>

#include <algorithm>
#include <cmath>
#include <memory>

int key_code(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return key_enter;
    case Qt::Key_Delete:
        return key_delete;
    default:
        return key_other;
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

void EditBox::changeEvent(QEvent* event)
{
    if (held_back_font_.holds(*event, *this))
        QWidget::changeEvent(event); // the box's size hint follows its font at once
    else
        QLineEdit::changeEvent(event);
}

void EditBox::take_font_held_back()
{
    if (!held_back_font_.take())
        return;
    QEvent font_change(QEvent::FontChange);
    QLineEdit::changeEvent(&font_change);
}

void EditBox::showEvent(QShowEvent* event)
{
    take_font_held_back();
    QLineEdit::showEvent(event);
}

// Also where a box out of sight is drawn, as the pages made ready are.
void EditBox::paintEvent(QPaintEvent* event)
{
    take_font_held_back();
    QLineEdit::paintEvent(event);
}

// Qt's line edit holds an edit to its check only while the text before the
// edit passed the check itself: once the program has written a text the
// check refuses (a sum of picks below 0, a balance below 0 set back into
// the total), any edit would pass, a pasted "1e3" too. So an edit by the
// operator that the check refuses is undone here, whatever the box held.
// Qt announces the edit before the change of the text, so the text before
// the edit is still the one kept from the last change.
void accept_amounts_only(EditBox* box, AmountSign sign)
{
    const QString sign_part = sign == AmountSign::MayBeNegative ? QStringLiteral("-?") : QString();
    const QRegularExpression amount(sign_part + QStringLiteral("[0-9]{0,%1}").arg(amount_digits));
    auto* check = new QRegularExpressionValidator(amount, box);
    box->setValidator(check);
    auto text_before = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, [box, text_before] { *text_before = box->text(); });
    QObject::connect(box, &QLineEdit::textEdited, box, [box, check, text_before] {
        QString edited = box->text();
        int position = box->cursorPosition();
        if (check->validate(edited, position) == QValidator::Invalid)
            box->setText(*text_before);
    });
}

bool is_plain_amount(const QString& text, AmountSign sign)
{
    static const QRegularExpression digits_only(QStringLiteral("^[0-9]{1,%1}$").arg(amount_digits));
    static const QRegularExpression signed_digits(QStringLiteral("^-?[0-9]{1,%1}$").arg(amount_digits));
    return (sign == AmountSign::MayBeNegative ? signed_digits : digits_only).match(text).hasMatch();
}

namespace {

// Lines end in a paragraph separator, or in a line separator where the
// operator broke a line with Shift+Enter.
QString lines_joined_by_crlf(const QTextDocument& document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

} // namespace

QString MultiLineEditBox::text() const
{
    return lines_joined_by_crlf(*document());
}

CompactEditBox::CompactEditBox(const QFont& font, int line_pixels, QWidget* parent)
    : QTextEdit(parent)
    , line_pixels_(line_pixels)
{
    setAcceptRichText(false);
    setLineWrapMode(NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFont(font);
}

QString CompactEditBox::text() const
{
    return lines_joined_by_crlf(*document());
}

void CompactEditBox::changeEvent(QEvent* event)
{
    if (held_back_font_.holds(*event, *this))
        QAbstractScrollArea::changeEvent(event); // all but the text's font
    else
        QTextEdit::changeEvent(event);
}

void CompactEditBox::take_font_held_back()
{
    if (!held_back_font_.take())
        return;
    document()->setDefaultFont(font());
}

void CompactEditBox::showEvent(QShowEvent* event)
{
    take_font_held_back();
    QTextEdit::showEvent(event);
}

void CompactEditBox::set_text(const QString& text)
{
    take_font_held_back(); // the lines are placed in the box's own font
    setPlainText(text);
    QTextBlockFormat spacing;
    spacing.setLineHeight(line_pixels_, QTextBlockFormat::FixedHeight);
    QTextCursor whole(document());
    whole.select(QTextCursor::Document);
    whole.mergeBlockFormat(spacing);

    // A line closer than the font's own spacing reaches above its place;
    // the first line moves down by as much, so that it stands whole in the
    // box too.
    const QTextBlock first = document()->firstBlock();
    document()->documentLayout()->blockBoundingRect(first); // lays the block out
    const qreal above = first.layout()->lineCount() > 0 ? -first.layout()->lineAt(0).y() : 0;
    QTextFrameFormat margins = document()->rootFrame()->frameFormat();
    margins.setMargin(1);
    margins.setTopMargin(std::max(1.0, std::round(above)));
    document()->rootFrame()->setFrameFormat(margins);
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
