#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class MainWindow;

// Where the figures in the member lists come from, so that an older reading
// never overwrites a newer one. Every reading of a member's totals takes a
// number before its statements run; a later reading has a higher number.
// Each load of the member lists starts a new listing: the totals worker
// started for one listing writes into that listing only, and never over the
// figures that a recount read after it for the same card. Lives on the
// window thread, one per window.
class MemberFigures : public QObject {
    Q_OBJECT

public:
    // The window's own, made the first time it is asked for.
    static MemberFigures& of(MainWindow& window);

    // The number of a reading about to start; any thread.
    static quint64 start_reading();

    // The lists were loaded anew: the listing's number, which the totals
    // worker of the load carries with its results.
    quint64 new_listing();
    quint64 listing() const { return listing_; }

    // A recount of the card read its figures with this reading's number.
    void note_recount(const QString& card_number, quint64 reading);

    // Whether figures of the card from this reading, for that listing, may
    // still be written: the lists still show that listing and nothing newer
    // was read for the card since.
    bool is_current(quint64 listing, const QString& card_number, quint64 reading) const;

private:
    explicit MemberFigures(QObject* parent);

    quint64 listing_ = 0;
    // The newest recount of each card recounted in this listing.
    QHash<QString, quint64> recounts_;
};
