/*
 * Shows modal boxes unless tests have queued replies. Each of show_message_box and ask_masked_text
 * takes the oldest queued reply of its own kind and records what was asked in the shared Seam. A
 * test queues replies, runs the code, then reads asked(). The two queues are separate, so a queued
 * answer never feeds an input box.
 */
#include "dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

struct Seam {
    QList<Answer> answers;
    QList<std::optional<QString>> inputs;
    QList<AskedDialog> asked;
};

Seam& seam()
{
    // One seam per process; clear() replaces it whole, emptying both queues and the record.
    static Seam instance;
    return instance;
}

} // namespace

Answer show_message_box(const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon)
{
    if (!seam().answers.isEmpty()) {
        seam().asked.append({text, title, buttons, icon, false});
        return seam().answers.takeFirst();
    }
    QString shown = text;
    // CRLF becomes LF so each line break shows once.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only MessageIcon::Error gets an icon. The box is parented to the active window, if there is
    // one.
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon, title, shown,
                    buttons == MessageButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("message_box"));
    // Anything but Ok, including closing the box with Escape, counts as Cancel.
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

std::optional<QString> ask_masked_text(const QString& prompt, const QString& title)
{
    if (!seam().inputs.isEmpty()) {
        seam().asked.append({prompt, title, MessageButtons::OkCancel, MessageIcon::None, true});
        // A queued nullopt plays the operator cancelling.
        return seam().inputs.takeFirst();
    }
    bool accepted = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Password, {}, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

namespace dialog_seam {

void set_next_answer(Answer answer)
{
    seam().answers.append(answer);
}

void set_next_input(std::optional<QString> input)
{
    seam().inputs.append(std::move(input));
}

QList<AskedDialog> asked()
{
    return seam().asked;
}

void clear()
{
    seam() = Seam{};
}

} // namespace dialog_seam
