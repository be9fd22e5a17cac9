/*
 * Formats and reads local date-time texts. format_date_time fills a date picture and a time
 * picture through fill. date_time_from_text reads the y/M/d form back. The month helpers chain the
 * two: they format a date as the first of a month, read it back, and step back one day to reach
 * the last day of the month before. current_date_time asks a replaceable clock kept in a
 * function-local static, so set_date_time_source can fix "now".
 */
#include "dates.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

struct Field {
    QStringView letters;
    QString text;
};

// rightJustified pads on the left and never truncates: 7 at width 2 gives "07", 12345 at width 4
// stays "12345".
QString zero_padded(int number, int width)
{
    return QString::number(number).rightJustified(width, u'0');
}

// Replaces every occurrence of a field's letters in picture by the field's text.
QString fill(const QString& picture, std::initializer_list<Field> fields)
{
    QString result;
    // At each position the fields are tried in list order, and the first whose letters start the
    // rest wins. Text that matches no field is copied one character at a time, so "yyyy/MM/01"
    // with 2024-03 gives "2024/03/01".
    for (qsizetype i = 0; i < picture.size();) {
        const auto rest = QStringView(picture).sliced(i);
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const Field& f) { return rest.startsWith(f.letters); });
        if (field == fields.end()) {
            result += picture[i++];
        } else {
            result += field->text;
            i += field->letters.size();
        }
    }
    return result;
}

// A text that does not parse gives an invalid QDateTime, and moving it by a day keeps it invalid,
// so the later format_date_time yields an empty text.
QDateTime previous_day(const QString& text)
{
    return date_time_from_text(text).addDays(-1);
}

DateTimeSource& date_time_source()
{
    // Starts as an empty std::function, so the system clock is used until a source is set.
    static DateTimeSource source;
    return source;
}

} // namespace

QDateTime current_date_time()
{
    const DateTimeSource& source = date_time_source();
    return source ? source() : QDateTime::currentDateTime();
}

void set_date_time_source(DateTimeSource source)
{
    date_time_source() = std::move(source);
}

QString format_date_time(const QDateTime& value, const QString& date_picture, const QString& time_picture, bool hour24)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    // Inside this range "yyyy" always comes out as exactly four digits, for example year 100 gives
    // "0100".
    if (date.year() < 100 || date.year() > 9999)
        return {};

    const int hour = time.hour();
    // 0 and 12 both become 12 and 13 becomes 1, so 00:30 gives hh "12" and 15:00 gives "03".
    const int clock_hour = hour % 12 == 0 ? 12 : hour % 12;
    return fill(date_picture, {{u"yyyy", zero_padded(date.year(), 4)},
                               {u"MM", zero_padded(date.month(), 2)},
                               {u"dd", zero_padded(date.day(), 2)}})
         + fill(time_picture, {{u"HH", zero_padded(hour, 2)},
                               {u"hh", zero_padded(hour24 ? hour : clock_hour, 2)},
                               {u"mm", zero_padded(time.minute(), 2)},
                               {u"ss", zero_padded(time.second(), 2)}});
}

QString first_day_of_this_month(const QDateTime& date)
{
    // The "01" is literal, so only the year and month come from date.
    return format_date_time(date, "yyyy/MM/01");
}

QString last_day_of_this_month(const QDateTime& date)
{
    int year = date.date().year();
    // Takes the first day of the next month and steps back one day. For 2024-02-15 that is
    // 2024/3/1, giving 2024/02/29. For December, month 13 rolls over, so 2023-12-05 becomes
    // 2024/1/1 and gives 2023/12/31.
    int month = date.date().month() + 1;
    if (month == 13) {
        ++year;
        month = 1;
    }
    return format_date_time(previous_day(QString("%1/%2/1").arg(year).arg(month)), "yyyy/MM/dd");
}

QString first_day_of_last_month(const QDateTime& date)
{
    // Stepping back a day from the first of this month lands in last month, and the literal "01"
    // then keeps only its year and month: 2024-01-20 goes to "2024/01/01", then 2023-12-31, then
    // "2023/12/01".
    return format_date_time(previous_day(first_day_of_this_month(date)), "yyyy/MM/01");
}

QString last_day_of_last_month(const QDateTime& date)
{
    // Same step as above, but "dd" keeps the day, so 2024-01-20 gives "2023/12/31".
    return format_date_time(previous_day(first_day_of_this_month(date)), "yyyy/MM/dd");
}

QDateTime date_time_from_text(const QString& text)
{
    // Compiled once. A 1-4 digit year is accepted, either separator may be used in each place (so
    // "2024/3-1" reads), and a time follows after exactly one space.
    static const QRegularExpression form(
        R"(^(\d{1,4})[/-](\d{1,2})[/-](\d{1,2})(?: (\d{1,2}):(\d{1,2}):(\d{1,2}))?$)");
    const auto match = form.match(text);
    if (!match.hasMatch())
        return {};

    const auto number = [&](int group) { return match.capturedView(group).toInt(); };
    // QDate and QTime reject impossible values such as 2023-02-30, year 0 or hour 24, and these
    // give an invalid result.
    const QDate date(number(1), number(2), number(3));
    const QTime time = match.hasCaptured(4) ? QTime(number(4), number(5), number(6)) : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::LocalTime);
}

bool DateRange::contains(const QString& stored_time) const
{
    // Plain text comparison orders correctly only because both bounds and stored times are
    // zero-padded and fixed-width, so "2024-03-05 10:00:00" falls between "2024-03-01 00:00:00"
    // and "2024-03-31 23:59:59".
    return start <= stored_time && stored_time <= end;
}

DateRange date_range(const QDateTime& first_day, const QDateTime& last_day)
{
    return {format_date_time(first_day, "yyyy-MM-dd") + " 00:00:00",
            format_date_time(last_day, "yyyy-MM-dd") + " 23:59:59"};
}
