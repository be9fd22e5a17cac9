/*
 * Turns texts into 64-bit integers that clamp instead of overflowing, and adds and subtracts such
 * values the same way. integer_value reads leading blanks, a sign and digits by hand with an
 * overflow check. The two arithmetic helpers use the compiler's overflow builtins and clamp in the
 * direction of the overflow.
 */
#include "integer_value.h"

#include <limits>

qint64 integer_value(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';

    // The magnitude may reach limit + 1, the size of the most negative value.
    constexpr quint64 limit = static_cast<quint64>(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const auto digit = static_cast<quint64>(text[i].unicode() - u'0');
        // magnitude * 10 + digit exceeds limit + 1 exactly when magnitude exceeds (limit + 1 -
        // digit) / 10. So "-9223372036854775808" reaches limit + 1 and gives the minimum, and any
        // further digit clamps.
        if (magnitude > (limit + 1 - digit) / 10) {
            magnitude = limit + 1;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude > limit ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(magnitude);
    return magnitude > limit ? std::numeric_limits<qint64>::max() : static_cast<qint64>(magnitude);
}

qint64 saturating_sum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // Overflow needs both operands of one sign, and b's sign gives the direction: max + 1 gives
    // max.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

qint64 saturating_difference(qint64 a, qint64 b)
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return difference;
}
