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

// Acts on a control as the operator would; a click leaves the mouse pointer
// where it clicked.
void click(const QWidget* root, const QString& name);
void type_into(const QWidget* root, const QString& name, const QString& text);
void press_key(const QWidget* root, const QString& name, int key);

// Clicks at a screen position as the window system delivers it: the pointer
// moves there, and the click goes to the topmost window shown there that
// takes mouse input, to the control under the pointer in it. A window
// transparent for input lets it through to what lies beneath.
void click_on_screen(const QPoint& screen_position);

// What the operator sees of the balloon tip 气球提示框1 below root now: a
// window of its own on screen, as "(x, y) text" with the screen position of
// its top-left corner; empty while it is not shown. A test compares it with
// what it expects, after the handler has returned:
//   QCOMPARE(balloon_on_screen(window), balloon_at(position, text));
QString balloon_on_screen(const QWidget* root);
// The same for a balloon expected at that position with that text.
QString balloon_at(const QPoint& position, const QString& text);
