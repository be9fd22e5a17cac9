#include "gui_test.h"

#include <QAbstractButton>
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
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
}

void type_into(const QWidget* root, const QString& name, const QString& text)
{
    QWidget* target = control(root, name);
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->clear();
    target->setFocus();
    QTest::keyClicks(target, text);
}

void press_key(const QWidget* root, const QString& name, int key)
{
    QTest::keyClick(control(root, name), static_cast<Qt::Key>(key));
}
