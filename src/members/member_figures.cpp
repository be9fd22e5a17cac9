#include "member_figures.h"

#include "main_window.h"

#include <atomic>

MemberFigures::MemberFigures(QObject* parent)
    : QObject(parent)
{
}

MemberFigures& MemberFigures::of(MainWindow& window)
{
    if (auto* figures = window.findChild<MemberFigures*>(QString(), Qt::FindDirectChildrenOnly))
        return *figures;
    return *new MemberFigures(&window);
}

quint64 MemberFigures::start_reading()
{
    static std::atomic<quint64> last_reading{0};
    return ++last_reading;
}

quint64 MemberFigures::new_listing()
{
    recounts_.clear();
    return ++listing_;
}

void MemberFigures::note_recount(const QString& card_number, quint64 reading)
{
    quint64& newest = recounts_[card_number];
    newest = std::max(newest, reading);
}

bool MemberFigures::is_current(quint64 listing, const QString& card_number, quint64 reading) const
{
    return listing == listing_ && recounts_.value(card_number, 0) < reading;
}
