#pragma once

#include <QFrame>
#include <QList>
#include <QPoint>
#include <QString>

class QLabel;
class QTimer;

// The window's one balloon tip: a short text at a screen position that asks
// for no click. The two display options are kept as the callers pass them.
struct Balloon {
    QPoint position;
    QString text;
    int style = -1;
    bool flag = false;
};

// The balloon tip itself: a small frameless window of its own, not Qt's
// tool tip, so that nothing but its own timer takes it away; no focus
// change, click or window activation does. It never takes the focus, and the
// mouse passes through it to what lies beneath: a notice stands over the
// button just pressed, which the next press still reaches. Its top-left
// corner stands exactly at the position it is shown at; each line break of
// the text ("\r\n") begins a new line. A balloon shown while another is on
// screen replaces it. The window that owns it creates it; notices go to the
// balloon created last that still exists.
class BalloonTip : public QFrame {
    Q_OBJECT
public:
    explicit BalloonTip(QWidget* owner);
    ~BalloonTip() override;

    void show_text(const QPoint& screen_position, const QString& text);
    QString text() const; // as shown, one "\n" between lines

    static constexpr int shown_ms = 4000;

private:
    QLabel* label_;
    QTimer* timer_;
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
