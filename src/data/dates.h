#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Dates travel through the program as texts in a few fixed forms; these helpers
// make and read those texts. All values are local time, to the second.

// Formats value: the date picture applied to it, directly followed by the time picture applied to it.
// Date picture letters: yyyy, MM, dd. Time picture letters: HH (00-23), hh (01-12, or 00-23 when
// hour24 is set), mm, ss. Every other character is copied as it is.
// An invalid value or a year outside 100..9999 gives an empty text.
QString format_date_time(const QDateTime& value, const QString& date_picture, const QString& time_picture = {}, bool hour24 = false);

// The counter's local date and time now, from the system clock unless another
// source has been put in its place.
QDateTime current_date_time();
using DateTimeSource = std::function<QDateTime()>;
void set_date_time_source(DateTimeSource source); // an empty source restores the system clock

QString first_day_of_this_month(const QDateTime& date = current_date_time());  // "yyyy/MM/01"
QString last_day_of_this_month(const QDateTime& date = current_date_time());   // "yyyy/MM/dd"
QString first_day_of_last_month(const QDateTime& date = current_date_time());  // "yyyy/MM/01"
QString last_day_of_last_month(const QDateTime& date = current_date_time());   // "yyyy/MM/dd"

// Reads "y/M/d" or "y-M-d", optionally followed by " H:m:s"; without a time it is midnight.
// Gives an invalid QDateTime when the text is not such a date.
QDateTime date_time_from_text(const QString& text);

// Whole days from the start of the first day to the end of the last, in the stored
// "yyyy-MM-dd HH:mm:ss" form, so that stored times can be compared as texts.
struct DateRange {
    QString start;
    QString end;
    bool contains(const QString& stored_time) const;
};

DateRange date_range(const QDateTime& first_day, const QDateTime& last_day);
