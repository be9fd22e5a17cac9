#include "unsettled_changes.h"

#include "main_window.h"

UnsettledChanges::UnsettledChanges(QObject* parent)
    : QObject(parent)
{
}

UnsettledChanges& UnsettledChanges::of(MainWindow& window)
{
    if (auto* changes = window.findChild<UnsettledChanges*>(QString(), Qt::FindDirectChildrenOnly))
        return *changes;
    return *new UnsettledChanges(&window);
}

void UnsettledChanges::add(Change change)
{
    const QString card_number = change.card_number;
    changes_.append(std::move(change));
    emit card_unsettled(card_number);
}

bool UnsettledChanges::holds(const QString& card_number) const
{
    return std::any_of(changes_.cbegin(), changes_.cend(),
                       [&](const Change& change) { return change.card_number == card_number; });
}

// What follows an answer may load lists or open panels, which settle in
// turn; those find the changes being asked about already.
void UnsettledChanges::settle()
{
    if (settling_ || changes_.isEmpty())
        return;
    settling_ = true;
    QList<std::pair<Change, ChangeOutcome>> answered;
    for (auto change = changes_.begin(); change != changes_.end();) {
        const ChangeOutcome outcome = change->ask();
        if (outcome == ChangeOutcome::Unknown) {
            ++change;
            continue;
        }
        answered.append({std::move(*change), outcome});
        change = changes_.erase(change);
    }
    settling_ = false;
    for (const auto& [change, outcome] : std::as_const(answered)) {
        if (outcome == ChangeOutcome::Made)
            change.when_made();
        else
            change.when_not_made();
    }
}
