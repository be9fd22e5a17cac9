#pragma once

#include <QList>
#include <QString>

#include <optional>

// Modal boxes that ask the operator. Tests answer them through the seam
// below instead of a person, and read what was asked.

enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Error };
enum class Answer { Ok, Cancel };

Answer show_message_box(const QString& text, const QString& title,
                        MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::None);

// A masked input box; nothing when the operator cancels.
std::optional<QString> ask_masked_text(const QString& prompt, const QString& title);

struct AskedDialog {
    QString text;
    QString title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    bool masked_input = false;
};

namespace dialog_seam {
// The answer the next message box gets without being shown.
void set_next_answer(Answer answer);
// The text (or the cancel, with nothing) the next input box gets without being shown.
void set_next_input(std::optional<QString> input);
// Every box answered through the seam, oldest first.
QList<AskedDialog> asked();
void clear();
} // namespace dialog_seam
