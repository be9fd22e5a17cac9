/*
 * Keeps, one per window, the balance changes whose outcome the server has not told, as a child
 * QObject that of finds or creates. add appends a change and signals its card. settle asks about
 * each change in order, removes the answered ones, and only then runs their when_told callbacks.
 * may_end_program settles once more and asks the operator while any change remains.
 * settle_lost_booking asks once and files the booking only when the answer is Unknown, and the
 * text helpers build the messages the operator sees.
 */
#include "unsettled_changes.h"

#include "dialogs.h"
#include "main_window.h"

#include <algorithm>

UnsettledChanges::UnsettledChanges(QObject* parent)
    : QObject(parent)
{
}

UnsettledChanges& UnsettledChanges::of(MainWindow& window)
{
    // The first call creates the object parented to the window, which then owns and deletes it,
    // and every later call finds that same child.
    if (auto* changes = window.findChild<UnsettledChanges*>(QString(), Qt::FindDirectChildrenOnly))
        return *changes;
    return *new UnsettledChanges(&window);
}

void UnsettledChanges::add(Change change)
{
    // The card number is copied first, because the move leaves change's own fields unusable.
    const QString card_number = change.card_number;
    changes_.append(std::move(change));
    emit card_unsettled(card_number);
}

bool UnsettledChanges::holds(const QString& card_number) const
{
    return std::any_of(changes_.cbegin(), changes_.cend(),
                       [&](const Change& change) { return change.card_number == card_number; });
}

QStringList UnsettledChanges::descriptions(const QString& card_number) const
{
    QStringList descriptions;
    for (const Change& change : changes_)
        if (card_number.isNull() || change.card_number == card_number)
            descriptions.append(change.description);
    return descriptions;
}

// What follows an answer may load lists or open panels, which settle in
// turn; those find the changes being asked about already.
QSet<QString> UnsettledChanges::settle()
{
    // A call made while the loop below is asking returns an empty set and leaves changes_ alone,
    // so the loop's iterator stays valid.
    if (settling_ || changes_.isEmpty())
        return {};
    settling_ = true;
    QList<std::pair<Change, ChangeOutcome>> answered;
    for (auto change = changes_.begin(); change != changes_.end();) {
        const ChangeOutcome outcome = change->ask();
        if (outcome == ChangeOutcome::Unknown) {
            ++change;
            continue;
        }
        answered.append({std::move(*change), outcome});
        // erase hands back the next change, so the loop neither skips nor repeats one.
        change = changes_.erase(change);
    }
    // Cleared before the callbacks run, so whatever a callback triggers may settle the remaining
    // changes.
    settling_ = false;
    QSet<QString> cards;
    for (const auto& [change, outcome] : std::as_const(answered)) {
        // A card with several answered changes appears once in the set.
        cards.insert(change.card_number);
        change.when_told(outcome);
    }
    return cards;
}

bool UnsettledChanges::may_close()
{
    return may_end_program(QStringLiteral("关闭程序后"), QStringLiteral("确定关闭程序吗？点击取消可保留窗口，稍后再试。"));
}

bool UnsettledChanges::may_end_for_new_password()
{
    return may_end_program(QStringLiteral("修改密码后程序将关闭，关闭后"),
                           QStringLiteral("确定修改密码并关闭程序吗？点击取消可保留窗口，密码不变，稍后再试。"));
}

bool UnsettledChanges::may_end_program(const QString& consequence, const QString& question)
{
    // Any change the server can now answer is removed and followed up before the operator is
    // asked.
    settle();
    if (changes_.isEmpty())
        return true;
    const QString text = QStringLiteral("服务器还不能确认以下操作是否已完成：\r\n") + descriptions().join(QStringLiteral("\r\n"))
                       + QStringLiteral("\r\n\r\n") + consequence
                       + QStringLiteral("将无法再查证这些操作的结果，请在服务器恢复后到充值或消费记录中核对。\r\n") + question;
    // Only Ok lets the program end; Cancel, or closing the box, keeps it running.
    return show_message_box(text, QStringLiteral("温馨提示"), MessageButtons::OkCancel, MessageIcon::Error) == Answer::Ok;
}

ChangeOutcome settle_lost_booking(MainWindow& window, const Booking& booking, const LostBooking& lost,
                                  const QString& description, std::function<void(ChangeOutcome outcome)> when_told)
{
    const ChangeOutcome outcome = find_booked_row(booking, lost);
    if (outcome == ChangeOutcome::Unknown) {
        // The ask routine holds its own copies of booking and lost, so it can be run again later.
        // add emits card_unsettled for the card.
        UnsettledChanges::of(window).add({
            .card_number = booking.card_number,
            .description = description,
            .ask = [booking, lost] { return find_booked_row(booking, lost); },
            .when_told = std::move(when_told),
        });
    }
    // With Made or NotMade nothing is filed, and the caller acts on the outcome itself.
    return outcome;
}

QString unknown_outcome_text(const QString& description)
{
    return QStringLiteral("服务器暂时无法确认%1是否已完成。\r\n确认之前，本卡不能充值或消费。").arg(description);
}

QString card_waits_text(const QStringList& descriptions)
{
    return QStringLiteral("服务器还不能确认%1是否已完成，确认之前本卡不能充值或消费。")
        .arg(descriptions.join(QStringLiteral("、")));
}

QString told_later_text(const QString& description, ChangeOutcome outcome)
{
    return outcome == ChangeOutcome::Made ? QStringLiteral("服务器已确认：%1已完成").arg(description)
                                          : QStringLiteral("服务器已确认：%1没有完成").arg(description);
}
