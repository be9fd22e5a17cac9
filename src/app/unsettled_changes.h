#pragma once

#include "card_booking.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class MainWindow;

// Changes of cards' balances whose reply from the server was lost and that
// the server could not yet be asked about: a top-up or a checkout that may
// or may not be stored, a record that may or may not be deleted. Until the
// server has told, the card's balance is unknown (MemberFigures shows it
// blank) and the card takes no new booking, so that nothing is ever booked
// twice. The window asks the server again before every booking, whenever
// the member lists are loaded or a checkout panel opens on a card it does
// not know the balance of, and before it closes; where the server answers,
// the change is forgotten and what follows its outcome runs. Lives on the
// window thread, one per window.
class UnsettledChanges : public QObject {
    Q_OBJECT

public:
    struct Change {
        QString card_number;
        // What the change was, for the operator: its kind, card and amount.
        QString description;
        // Asks the server, on a connection of its own, whether it was made.
        std::function<ChangeOutcome()> ask;
        // Once the server has told: Made or NotMade.
        std::function<void(ChangeOutcome outcome)> when_told;
    };

    static UnsettledChanges& of(MainWindow& window);

    // A change whose outcome is not known yet; the caller has asked once.
    // The card's balance counts as unknown from now on (card_unsettled).
    void add(Change change);
    bool holds(const QString& card_number) const;
    // The descriptions of the changes of the card, oldest first; of every
    // change when no card is named.
    QStringList descriptions(const QString& card_number = QString()) const;

    // Asks about every change, oldest first; a change the server answers is
    // forgotten, then followed up. The cards of the changes answered.
    QSet<QString> settle();

    // Whether the program may end, by closing the window or by a new
    // password: asks the server once more, and where changes are still
    // unsettled, names them and lets the operator choose; Cancel keeps the
    // program as it is.
    bool may_close();
    bool may_end_for_new_password();

signals:
    void card_unsettled(const QString& card_number);

private:
    explicit UnsettledChanges(QObject* parent);

    // may_close and may_end_for_new_password, with what ending the program
    // means here and the question the operator answers.
    bool may_end_program(const QString& consequence, const QString& question);

    QList<Change> changes_;
    bool settling_ = false;
};

// After the reply to a booking was lost: asks the server at once whether it
// stored the row. Where it cannot tell yet, the booking joins the window's
// UnsettledChanges under its description, and when_told follows once the
// server tells; the outcome known now (Unknown where it is not).
ChangeOutcome settle_lost_booking(MainWindow& window, const Booking& booking, const LostBooking& lost,
                                  const QString& description, std::function<void(ChangeOutcome outcome)> when_told);

// What the operator is told of a change whose outcome the server could not
// tell: that it is not known whether it was stored, and that the card takes
// no booking until it is.
QString unknown_outcome_text(const QString& description);
// The same, for a press on a card whose earlier change is still unknown.
QString card_waits_text(const QStringList& descriptions);
// What the operator is told when the server, asked later, tells the outcome.
QString told_later_text(const QString& description, ChangeOutcome outcome);
