#include "gui_test.h"

#include "notices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>
#include <QtTest>

namespace {

// The window that the window system gives a click at that screen position.
// The offscreen platform keeps no stacking order and picks a window by its
// geometry alone, so this does that part of the window system's work: a
// window that stays on top stands above the others, among windows alike the
// one made later, and a window transparent for input is not there for the
// mouse.
QWindow* window_at(const QPoint& screen_position)
{
    const auto stays_on_top = [](const QWindow* window) { return window->flags().testFlag(Qt::WindowStaysOnTopHint); };
    QWindow* found = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || !window->geometry().contains(screen_position)
            || window->flags().testFlag(Qt::WindowTransparentForInput))
            continue;
        if (!found || stays_on_top(window) >= stays_on_top(found))
            found = window;
    }
    return found;
}

} // namespace

QWidget* control(const QWidget* root, const QString& name)
{
    auto* found = root->findChild<QWidget*>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}

void click(const QWidget* root, const QString& name)
{
    QWidget* target = control(root, name);
    const QPoint middle = target->rect().center();
    QCursor::setPos(target->mapToGlobal(middle)); // the pointer stays where it clicked
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, middle);
}

void type_into(const QWidget* root, const QString& name, const QString& text)
{
    QWidget* target = control(root, name);
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->clear();
    target->setFocus();
    // Key events carry each character as typed text, Chinese included.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

void press_key(const QWidget* root, const QString& name, int key)
{
    QTest::keyClick(control(root, name), static_cast<Qt::Key>(key));
}

void click_on_screen(const QPoint& screen_position)
{
    QCursor::setPos(screen_position);
    QWindow* window = window_at(screen_position);
    if (!window)
        qFatal("no window at (%d, %d)", screen_position.x(), screen_position.y());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(screen_position));
}

QString balloon_on_screen(const QWidget* root)
{
    const auto* balloon = qobject_cast<const BalloonTip*>(control(root, QStringLiteral("气球提示框1")));
    if (!balloon || !balloon->isVisible() || !balloon->isWindow())
        return {};
    return QStringLiteral("(%1, %2) %3").arg(balloon->x()).arg(balloon->y()).arg(balloon->text());
}

QString balloon_at(const QPoint& position, const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return QStringLiteral("(%1, %2) %3").arg(position.x()).arg(position.y()).arg(lines);
}
