#pragma once

#include <QList>
#include <QPoint>
#include <QString>

// The window's one balloon tip: a short text at a screen position that asks
// for no click. The two display options are kept as the callers pass them.
struct Balloon {
    QPoint position;
    QString text;
    int style = -1;
    bool flag = false;
};

void show_balloon(const QPoint& screen_position, const QString& text, int style, bool flag = false);

// The usual notice: the text (or the default notice when it is empty) 10
// pixels above the mouse pointer.
void show_notice(const QString& text);

extern const QString default_notice_text;

// While a recorder lives, every balloon shown is also kept in it, so that a
// test can read what the operator was told and where.
class BalloonRecorder {
public:
    BalloonRecorder();
    ~BalloonRecorder();
    BalloonRecorder(const BalloonRecorder&) = delete;
    BalloonRecorder& operator=(const BalloonRecorder&) = delete;

    const QList<Balloon>& balloons() const { return balloons_; }
    Balloon last() const { return balloons_.isEmpty() ? Balloon{} : balloons_.last(); }
    void clear() { balloons_.clear(); }

private:
    friend void show_balloon(const QPoint&, const QString&, int, bool);
    QList<Balloon> balloons_;
};
