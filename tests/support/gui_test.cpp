#include "gui_test.h"

#include "notices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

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
