#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

// Finds the control of that name below root; the test fails when it is missing.
QWidget* control(const QWidget* root, const QString& name);

template <typename T>
T* control_as(const QWidget* root, const QString& name)
{
    return qobject_cast<T*>(control(root, name));
}

// Acts on a control as the operator would.
void click(const QWidget* root, const QString& name);
void type_into(const QWidget* root, const QString& name, const QString& text);
void press_key(const QWidget* root, const QString& name, int key);

// What the balloon tip 气球提示框1 below root shows on screen now, as
// "(x, y) text" with its screen position; empty while it is not shown.
QString balloon_on_screen(const QWidget* root);
// The same for a balloon expected at that position with that text.
QString balloon_at(const QPoint& position, const QString& text);
