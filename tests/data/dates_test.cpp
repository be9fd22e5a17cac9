/*
 * Checks the date helpers from dates.h: formatting a value with separate date and time pictures,
 * the first and last day of this and last month, reading date texts back, and whether stored
 * timestamps fall inside a whole-day range. Each test is data-driven, so QtTest runs the slot once
 * per row that its `_data` slot adds, fetching that row's columns by name. Every expected value is
 * built with the local `at` helper, so inputs and parsed results share one time spec.
 */
#include "dates.h"

#include <QTest>

namespace {

// Builds a local-time value; the defaults make it midnight. Qt::LocalTime matches what
// date_time_from_text must return (checked in reads_date_texts).
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

} // namespace

// Each slot pair is declared here and defined below; QtTest calls `x_data` first to fill the
// table, then `x` once per row.
class DatesTest : public QObject {
    Q_OBJECT

private slots:
    void formats_with_pictures_data();
    void formats_with_pictures();
    void date_alone_is_ten_characters_data();
    void date_alone_is_ten_characters();
    void unformattable_values_give_empty_text_data();
    void unformattable_values_give_empty_text();
    void month_bounds_data();
    void month_bounds();
    void reads_date_texts_data();
    void reads_date_texts();
    void range_includes_whole_days_data();
    void range_includes_whole_days();
};

void DatesTest::formats_with_pictures_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("date_picture");
    QTest::addColumn<QString>("time_picture");
    QTest::addColumn<bool>("hour24");
    QTest::addColumn<QString>("expected");

    // 14:03:09 reads differently on the two clocks, e.g. hour 14 becomes 02 on a 12-hour clock, so
    // the rows can tell the hour24 flag and HH apart.
    const QDateTime afternoon = at(2024, 5, 1, 14, 3, 9);
    QTest::newRow("date only") << afternoon << "yyyy-MM-dd" << "" << false << "2024-05-01";
    QTest::newRow("hh with 24-hour flag") << afternoon << "yyyy-MM-dd " << "hh:mm:ss" << true << "2024-05-01 14:03:09";
    QTest::newRow("HH") << afternoon << "yyyy-MM-dd " << "HH:mm:ss" << false << "2024-05-01 14:03:09";
    QTest::newRow("hh on 12-hour clock") << afternoon << "yyyy-MM-dd " << "hh:mm:ss" << false << "2024-05-01 02:03:09";
    // A picture with no format letters is copied as it stands, giving fixed start- and end-of-day
    // times for the same date.
    QTest::newRow("start of day") << afternoon << "yyyy-MM-dd " << "00:00:00" << false << "2024-05-01 00:00:00";
    QTest::newRow("end of day") << afternoon << "yyyy-MM-dd " << "23:59:59" << false << "2024-05-01 23:59:59";
    QTest::newRow("first of month") << afternoon << "yyyy/MM/01" << "" << false << "2024/05/01";
    QTest::newRow("slashed date") << afternoon << "yyyy/MM/dd" << "" << false << "2024/05/01";
    QTest::newRow("time picture only") << afternoon << "" << "HH:mm:ss" << false << "14:03:09";

    // The 12-hour edge cases: 00:30 shows as 12:30, 13:05 as 01:05, and noon stays 12; with hour24
    // the same values keep their hours.
    QTest::newRow("12-hour after midnight") << at(2024, 5, 1, 0, 30, 5) << "" << "hh:mm:ss" << false << "12:30:05";
    QTest::newRow("12-hour after noon") << at(2024, 5, 1, 13, 5, 0) << "" << "hh:mm:ss" << false << "01:05:00";
    QTest::newRow("12-hour at noon") << at(2024, 5, 1, 12, 0, 0) << "" << "hh:mm:ss" << false << "12:00:00";
    QTest::newRow("24-hour after midnight") << at(2024, 5, 1, 0, 30, 5) << "" << "hh:mm:ss" << true << "00:30:05";
    QTest::newRow("24-hour after noon") << at(2024, 5, 1, 13, 5, 0) << "" << "hh:mm:ss" << true << "13:05:00";
    QTest::newRow("24-hour at noon") << at(2024, 5, 1, 12, 0, 0) << "" << "hh:mm:ss" << true << "12:00:00";

    // Each picture is read only for its own letters: time letters in the date picture and date
    // letters in the time picture stay as literal text.
    QTest::newRow("time letters in date picture stay") << afternoon << "yyyy HH:mm" << "" << false << "2024 HH:mm";
    QTest::newRow("date letters in time picture stay") << afternoon << "" << "yyyy-MM-dd" << false << "yyyy-MM-dd";
}

void DatesTest::formats_with_pictures()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, date_picture);
    QFETCH(QString, time_picture);
    QFETCH(bool, hour24);
    QFETCH(QString, expected);

    QCOMPARE(format_date_time(value, date_picture, time_picture, hour24), expected);
}

void DatesTest::date_alone_is_ten_characters_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ordinary") << at(2024, 5, 1, 14, 3, 9) << "2024-05-01";
    // Years 100 and 9999 are the ends of the range that still formats; year 100 is zero-padded to
    // 0100, keeping the date ten characters wide.
    QTest::newRow("earliest year") << at(100, 1, 1) << "0100-01-01";
    QTest::newRow("latest moment") << at(9999, 12, 31, 23, 59, 59) << "9999-12-31";
}

void DatesTest::date_alone_is_ten_characters()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, expected);

    const QString text = format_date_time(value, "yyyy-MM-dd");
    // The length check holds the fixed width on its own, apart from the exact text.
    QCOMPARE(text.size(), 10);
    QCOMPARE(text, expected);
}

void DatesTest::unformattable_values_give_empty_text_data()
{
    QTest::addColumn<QDateTime>("value");

    // An invalid value and years just outside 100..9999 (99 and 10000) must give empty text.
    QTest::newRow("invalid") << QDateTime();
    QTest::newRow("year 99") << at(99, 12, 31, 23, 59, 59);
    QTest::newRow("year 10000") << at(10000, 1, 1);
}

void DatesTest::unformattable_values_give_empty_text()
{
    QFETCH(QDateTime, value);

    QCOMPARE(format_date_time(value, "yyyy-MM-dd ", "HH:mm:ss"), QString());
    // Even a picture with no format letters yields empty text for these values, so literal text is
    // not copied through for an unformattable value.
    QCOMPARE(format_date_time(value, "fixed text", "00:00:00"), QString());
}

void DatesTest::month_bounds_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("first_of_this");
    QTest::addColumn<QString>("last_of_this");
    QTest::addColumn<QString>("first_of_last");
    QTest::addColumn<QString>("last_of_last");

    // January's last month falls in the previous year, so the year must step back with the month:
    // 2024/01/15 gives 2023/12/01 and 2023/12/31.
    QTest::newRow("January") << at(2024, 1, 15, 10) << "2024/01/01" << "2024/01/31" << "2023/12/01" << "2023/12/31";
    QTest::newRow("December") << at(2023, 12, 31, 23, 59, 59) << "2023/12/01" << "2023/12/31" << "2023/11/01" << "2023/11/30";
    // Leap and common Februaries end on the 29th and 28th; the March rows check the same thing as
    // last month.
    QTest::newRow("February of leap year") << at(2024, 2, 10) << "2024/02/01" << "2024/02/29" << "2024/01/01" << "2024/01/31";
    QTest::newRow("February of common year") << at(2023, 2, 28) << "2023/02/01" << "2023/02/28" << "2023/01/01" << "2023/01/31";
    QTest::newRow("March of leap year") << at(2024, 3, 31) << "2024/03/01" << "2024/03/31" << "2024/02/01" << "2024/02/29";
    QTest::newRow("March of common year") << at(2023, 3, 1) << "2023/03/01" << "2023/03/31" << "2023/02/01" << "2023/02/28";
    QTest::newRow("30-day month, first day") << at(2024, 4, 1) << "2024/04/01" << "2024/04/30" << "2024/03/01" << "2024/03/31";
    QTest::newRow("30-day month, middle") << at(2024, 4, 17, 8, 15) << "2024/04/01" << "2024/04/30" << "2024/03/01" << "2024/03/31";
    QTest::newRow("30-day month, last day") << at(2024, 4, 30, 23, 59, 59) << "2024/04/01" << "2024/04/30" << "2024/03/01" << "2024/03/31";
    QTest::newRow("month after a 30-day month") << at(2024, 10, 5) << "2024/10/01" << "2024/10/31" << "2024/09/01" << "2024/09/30";
}

void DatesTest::month_bounds()
{
    QFETCH(QDateTime, date);
    QFETCH(QString, first_of_this);
    QFETCH(QString, last_of_this);
    QFETCH(QString, first_of_last);
    QFETCH(QString, last_of_last);

    // All four functions return slash-separated text rather than a QDateTime, and the time of day
    // in `date` has no effect on them.
    QCOMPARE(first_day_of_this_month(date), first_of_this);
    QCOMPARE(last_day_of_this_month(date), last_of_this);
    QCOMPARE(first_day_of_last_month(date), first_of_last);
    QCOMPARE(last_day_of_last_month(date), last_of_last);
}

void DatesTest::reads_date_texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    // Accepted forms: slashes or dashes, with or without leading zeros, and an optional space plus
    // HH:mm:ss with seconds present.
    QTest::newRow("slashes without zeros") << "2024/5/1" << at(2024, 5, 1);
    QTest::newRow("slashes with zeros") << "2024/05/01" << at(2024, 5, 1);
    QTest::newRow("dashes") << "2024-05-01" << at(2024, 5, 1);
    QTest::newRow("stored form") << "2024-05-01 14:03:09" << at(2024, 5, 1, 14, 3, 9);
    QTest::newRow("slashes with time") << "2024/12/31 23:59:59" << at(2024, 12, 31, 23, 59, 59);
    QTest::newRow("leap day") << "2024/2/29" << at(2024, 2, 29);

    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("words") << "yesterday" << QDateTime();
    // Dates that do not exist are refused rather than rolled over, e.g. 2023/02/30 does not become
    // a day in March.
    QTest::newRow("impossible day") << "2023/02/30" << QDateTime();
    QTest::newRow("no leap day") << "2023/2/29" << QDateTime();
    QTest::newRow("month 13") << "2024/13/01" << QDateTime();
    QTest::newRow("hour 24") << "2024-05-01 24:00:00" << QDateTime();
    QTest::newRow("time without seconds") << "2024-05-01 14:03" << QDateTime();
    QTest::newRow("dotted date") << "2024.05.01" << QDateTime();
    QTest::newRow("ISO separator") << "2024-05-01T14:03:09" << QDateTime();
    QTest::newRow("trailing junk") << "2024/05/01x" << QDateTime();
    QTest::newRow("missing day") << "2024/05" << QDateTime();
}

void DatesTest::reads_date_texts()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const QDateTime result = date_time_from_text(text);
    // Validity is compared first, so a wrongly accepted or refused text fails with that
    // difference, and only valid results are compared by value.
    QCOMPARE(result.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(result, expected);
        // QDateTime equality compares instants, so this separately requires the parsed value to
        // carry local time, as `at` builds it.
        QCOMPARE(result.timeSpec(), Qt::LocalTime);
    }
}

void DatesTest::range_includes_whole_days_data()
{
    QTest::addColumn<QDateTime>("first_day");
    QTest::addColumn<QDateTime>("last_day");
    QTest::addColumn<QString>("stored_time");
    QTest::addColumn<bool>("included");

    // The time in `day` (14:03:09) is ignored: the range covers from 00:00:00 of the first day to
    // 23:59:59 of the last.
    const QDateTime day = at(2024, 5, 1, 14, 3, 9);
    QTest::newRow("same day, start") << day << day << "2024-05-01 00:00:00" << true;
    QTest::newRow("same day, end") << day << day << "2024-05-01 23:59:59" << true;
    QTest::newRow("same day, afternoon") << day << day << "2024-05-01 14:03:09" << true;
    // One second before the first day and the following midnight both fall outside.
    QTest::newRow("same day, previous evening") << day << day << "2024-04-30 23:59:59" << false;
    QTest::newRow("same day, next midnight") << day << day << "2024-05-02 00:00:00" << false;

    const QDateTime month_end = at(2024, 5, 31);
    QTest::newRow("month, middle") << day << month_end << "2024-05-15 09:30:00" << true;
    QTest::newRow("month, last second") << day << month_end << "2024-05-31 23:59:59" << true;
    QTest::newRow("month, next month") << day << month_end << "2024-06-01 00:00:00" << false;

    // With the first day after the last day the range is not swapped: it holds nothing, even on
    // either end day.
    QTest::newRow("reversed, first day") << month_end << day << "2024-05-01 12:00:00" << false;
    QTest::newRow("reversed, between") << month_end << day << "2024-05-15 12:00:00" << false;
    QTest::newRow("reversed, last day") << month_end << day << "2024-05-31 12:00:00" << false;
}

void DatesTest::range_includes_whole_days()
{
    QFETCH(QDateTime, first_day);
    QFETCH(QDateTime, last_day);
    QFETCH(QString, stored_time);
    QFETCH(bool, included);

    // contains takes the stored text form "yyyy-MM-dd HH:mm:ss", not a QDateTime.
    QCOMPARE(date_range(first_day, last_day).contains(stored_time), included);
}

QTEST_GUILESS_MAIN(DatesTest)
#include "dates_test.moc"
