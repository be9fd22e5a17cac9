#pragma once

#include <QString>
#include <QStringList>

// The shop at a size: that many members (cards 1 to n) as a real shop has
// them, each with ten top-ups and ten checkouts, recorded by several
// operators, of whom the benchmark logs in as the first.
//
// Names are drawn from a hundred common surnames, the common ones more often,
// and one or two given-name characters out of two hundred; mobile phones
// from the prefixes 130 to 199 with eight digits each, but a landline (an
// area code beginning with 0) or no phone for a few, so that a search for the
// digit 1 keeps almost every member, not all. Top-ups are of various amounts
// with various bonuses; a checkout is of one, two or three of ten service
// items at their prices, written as the checkout writes it. A few percent of
// the members and of the records are deleted. The same size always gives
// the same shop.
void fill_shop(int members);

constexpr int records_per_member = 10;
inline const QString benchmark_operator = QStringLiteral("13900000001");
inline const QString benchmark_operator_name = QStringLiteral("王五");
inline const QString benchmark_password = QStringLiteral("secret");

// What the filled shop holds, as the server reckons it from the live rows.
int live_member_count();
int live_pay_count();
int live_cost_count();
// The summary line of all live top-ups, and of all live checkouts, as the
// record pages write it.
QString pay_summary_on_server();
QString cost_summary_on_server();
