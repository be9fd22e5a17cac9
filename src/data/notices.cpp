/*
 * Shows short notices in frameless tool-tip balloons. Each BalloonTip registers itself in a shared
 * list when constructed and leaves it when destroyed. show_balloon puts the text in the newest
 * one, which hides itself after shown_ms through a single-shot timer. While a BalloonRecorder
 * lives it receives every requested balloon, even when no balloon widget exists to show it.
 */
#include "notices.h"

#include <QCursor>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

const QString default_notice_text = QStringLiteral("感谢你使用麦穗田软件");

namespace {

// The most recently constructed recorder wins; destroying an older one leaves a newer one in
// place.
BalloonRecorder* active_recorder = nullptr;

// Every balloon that exists, oldest first; touched on the window thread only.
QList<BalloonTip*>& balloon_tips()
{
    // Never freed, so balloons destroyed late at exit still find the list.
    static auto* const tips = new QList<BalloonTip*>;
    return *tips;
}

} // namespace

BalloonTip::BalloonTip(QWidget* owner)
    : QFrame(owner,
             Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                 | Qt::WindowTransparentForInput)
    , label_(new QLabel(this))
    , timer_(new QTimer(this))
{
    // Shown without taking focus or mouse input, so typing and clicking in the active window go on
    // undisturbed.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);
    // Plain text, so markup in a notice is shown as it is written.
    label_->setTextFormat(Qt::PlainText);
    label_->setForegroundRole(QPalette::ToolTipText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(label_);

    timer_->setSingleShot(true);
    timer_->setInterval(shown_ms);
    // Each show_text restarts the timer, so a new text gets the full shown_ms.
    connect(timer_, &QTimer::timeout, this, &QWidget::hide);
    balloon_tips().append(this);
}

BalloonTip::~BalloonTip()
{
    balloon_tips().removeOne(this);
}

void BalloonTip::show_text(const QPoint& screen_position, const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label_->setText(lines);
    // Resized to the new text before moving, so the balloon fits it.
    adjustSize();
    move(screen_position);
    show();
    timer_->start();
}

QString BalloonTip::text() const
{
    return label_->text();
}

BalloonRecorder::BalloonRecorder()
{
    active_recorder = this;
}

BalloonRecorder::~BalloonRecorder()
{
    if (active_recorder == this)
        active_recorder = nullptr;
}

void show_balloon(const QPoint& screen_position, const QString& text, int style, bool flag)
{
    if (active_recorder)
        active_recorder->balloons_.append({screen_position, text, style, flag});
    // Only the newest balloon shows the text; with none, nothing appears.
    if (!balloon_tips().isEmpty())
        balloon_tips().last()->show_text(screen_position, text);
}

void show_notice(const QString& text)
{
    const QPoint mouse = QCursor::pos();
    // The notice shows 10 pixels above the cursor, and an empty text is replaced by
    // default_notice_text.
    show_balloon({mouse.x(), mouse.y() - 10}, text.isEmpty() ? default_notice_text : text, -1, true);
}
