#include "notices.h"

#include <QCursor>
#include <QToolTip>

const QString default_notice_text = QStringLiteral("感谢你使用麦穗田软件");

namespace {
BalloonRecorder* active_recorder = nullptr;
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
    QString shown = text;
    QToolTip::showText(screen_position, shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void show_notice(const QString& text)
{
    const QPoint mouse = QCursor::pos();
    show_balloon({mouse.x(), mouse.y() - 10}, text.isEmpty() ? default_notice_text : text, -1, true);
}
