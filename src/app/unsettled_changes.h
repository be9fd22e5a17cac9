#pragma once

#include "booking.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class MainWindow;

// Changes of cards' balances whose reply from the server was lost: a top-up
// or a checkout that may or may not be stored, a record that may or may not
// be deleted. Until the server has told, the card's balance is unknown
// (MemberFigures shows it blank) and the card takes no new booking, so that
// nothing is ever booked twice. The window asks the server again before
// every booking, and whenever the member lists are loaded or a checkout
// panel opens on a card it does not know the balance of; where the server
// answers, the change is forgotten and what follows its outcome runs: the
// notice and after-actions of a change that was made, the card's figures
// read again either way. Lives on the window thread, one per window.
class UnsettledChanges : public QObject {
    Q_OBJECT

public:
    struct Change {
        QString card_number;
        // Asks the server, on a connection of its own, whether it was made.
        std::function<ChangeOutcome()> ask;
        std::function<void()> when_made;
        std::function<void()> when_not_made;
    };

    static UnsettledChanges& of(MainWindow& window);

    // A change whose outcome is not known yet; the caller has asked once.
    // The card's balance counts as unknown from now on (card_unsettled).
    void add(Change change);
    bool holds(const QString& card_number) const;

    // Asks about every change, oldest first; a change the server answers
    // is forgotten, then followed up.
    void settle();

signals:
    void card_unsettled(const QString& card_number);

private:
    explicit UnsettledChanges(QObject* parent);

    QList<Change> changes_;
    bool settling_ = false;
};
