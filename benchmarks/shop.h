#pragma once

#include <QString>

// The shop at a size: that many members (cards 1 to n, names of two
// characters, phones 138 followed by the card number), each with ten
// top-ups of 100 + 20 and ten checkouts of 30 (every other one of two
// items), recorded by the one operator, whom the benchmark logs in as.
void fill_shop(int members);

constexpr int records_per_member = 10;
inline const QString benchmark_operator = QStringLiteral("13900000001");
inline const QString benchmark_operator_name = QStringLiteral("王五");
inline const QString benchmark_password = QStringLiteral("secret");
