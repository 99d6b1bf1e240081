/*
 * Reads and writes numbers by fixed rules that do not depend on the locale. Val collects the
 * characters of a number, skipping blanks and normalising the exponent letter, and hands the
 * result to parseDecimal, which converts it with std::from_chars and sorts the out-of-range cases
 * into overflow errors or signed zeros. The conversion helpers ToInt16 and ToSingle turn
 * out-of-range results into ProgramError overflows. ShortestText and the two pattern formatters
 * build display text from rounding and digit counts.
 */
#include "common/number_text.h"

#include "common/program_error.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isBlank(QChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

ProgramError overflow(double value) {
    return ProgramError(ErrorNumber::Overflow,
                        QString("Overflow: %1 is out of range").arg(value, 0, 'g', 17));
}

// std::round sends halves away from zero: 2.5 gives 3, -2.5 gives -3.
double roundHalfAwayFromZero(double value) {
    return std::round(value);
}

// Strips trailing zeros and then a bare point: "12.500" gives "12.5" and "12.000" gives "12".
// Exponent text is left as it is.
QString trimFraction(QString text) {
    if (!text.contains('.') || text.contains('e'))
        return text;
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

// Both 0 and -0 compare equal to zero and give "0".
QString shortest(double value, int digits) {
    if (value == 0)
        return "0";
    // Fixed notation while it stays short, as a person would write the number.
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-5 && magnitude < std::pow(10.0, digits)) {
        // The number of decimals is chosen so the total significant digits equal digits. For 12.5
        // with 15 digits, intDigits is 2, so 13 decimals are used and trimmed down to "12.5". For
        // 0.25, floor(log10) is -1, so 15 decimals are used and the result trims to "0.25".
        const int intDigits = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 0;
        int decimals = std::max(0, digits - intDigits);
        if (magnitude < 1)
            decimals = digits - int(std::floor(std::log10(magnitude))) - 1;
        return trimFraction(QString::number(value, 'f', decimals));
    }
    // Magnitudes below 1e-5 or with more integer digits than digits use exponent form, upper-cased
    // so 1e+20 reads "1E+20".
    return QString::number(value, 'g', digits).toUpper();
}

// The exponent clamp keeps scale plus exponent far from long long overflow, while still being far
// beyond any finite double's range.
constexpr long long kExponentLimit = 1'000'000'000'000;

// Reads a number in the form [-|+]digits[.digits][e[-|+]digits] without the C
// library, whose reading follows the locale's decimal separator.
double parseDecimal(const std::string& number) {
    const char* first = number.data();
    const char* last = first + number.size();
    // A leading '+' is stepped over because from_chars accepts only '-'.
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc::result_out_of_range)
        return value;
    // Out of range either way: beyond the largest real, or too close to zero.
    const bool negative = *first == '-';
    const char* mantissa = negative ? first + 1 : first;
    const char* exponentAt = std::find(mantissa, end, 'e');
    long long exponent = 0;
    if (exponentAt != end) {
        const char* digits = exponentAt + (exponentAt[1] == '+' ? 2 : 1);
        if (std::from_chars(digits, end, exponent).ec == std::errc::result_out_of_range)
            exponent = *digits == '-' ? -kExponentLimit : kExponentLimit;
        exponent = std::clamp(exponent, -kExponentLimit, kExponentLimit);
    }
    const char* point = std::find(mantissa, exponentAt, '.');
    const char* leading =
        std::find_if(mantissa, exponentAt, [](char c) { return c >= '1' && c <= '9'; });
    // Scale is the power of ten of the first non-zero digit: "123.4" gives 2, ".001" gives -3 and
    // "12" gives 1 (the point is taken at the exponent). So "12e400" has scale 1 plus exponent
    // 400, which is above 0 and overflows, while "1e-400" has 0 plus -400 and gives zero.
    const long long scale = leading < point ? (point - leading) - 1 : -(leading - point);
    if (scale + exponent > 0)
        throw overflow(negative ? -HUGE_VAL : HUGE_VAL);
    return negative ? -0.0 : 0.0;
}

} // namespace

double Val(QStringView text) {
    std::string number;
    qsizetype i = 0;
    // take skips blanks before every character, so "1 2.5" reads as 12.5 and "- 3" reads as -3.
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    auto take = [&](auto accept) {
        skipBlanks();
        if (i < text.size() && accept(text[i])) {
            number += char(text[i].unicode());
            ++i;
            return true;
        }
        return false;
    };
    auto isDigit = [](QChar c) { return c >= '0' && c <= '9'; };
    auto isSign = [](QChar c) { return c == '+' || c == '-'; };

    take(isSign);
    bool digits = false;
    while (take(isDigit))
        digits = true;
    if (take([](QChar c) { return c == '.'; }))
        while (take(isDigit))
            digits = true;
    // A sign or point with no digit at all, as in "-" or ".", reads as 0.
    if (!digits)
        return 0;
    // An exponent counts only when digits follow it.
    const qsizetype beforeExponent = i;
    const std::size_t lengthBefore = number.size();
    if (take([](QChar c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; })) {
        // The letters e, E, d and D are all stored as 'e', the only letter from_chars understands.
        number.back() = 'e';
        take(isSign);
        bool exponentDigits = false;
        while (take(isDigit))
            exponentDigits = true;
        // Without digits after it, the exponent letter and its sign are taken back, so "12e" and
        // "12e+" read as 12.
        if (!exponentDigits) {
            i = beforeExponent;
            number.resize(lengthBefore);
        }
    }
    return parseDecimal(number);
}

bool StartsWithNumber(QStringView text) {
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    // The same blank skipping as Val is used, so " - .5" counts as a number while "e5" does not.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    skipBlanks();
    if (i < text.size() && text[i] == '.')
        ++i;
    skipBlanks();
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

std::int16_t ToInt16(double value) {
    // The rounding mode is forced to nearest so that nearbyint sends halves to even (2.5 gives 2,
    // 3.5 gives 4), and the caller's mode is then put back.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    // The check is written as negated bounds so that NaN, which fails both comparisons, is also an
    // overflow.
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw overflow(value);
    return static_cast<std::int16_t>(rounded);
}

float ToSingle(double value) {
    // NaN passes through as NaN, and an infinite input stays infinite. Only a finite double that
    // becomes infinite as a float is an overflow.
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    const float result = static_cast<float>(value);
    if (std::isinf(result) && !std::isinf(value))
        throw overflow(value);
    return result;
}

QString ShortestText(double value) {
    return shortest(value, 15);
}

QString ShortestText(float value) {
    return shortest(double(value), 7);
}

QString FormatZeroZero(double value) {
    const double rounded = roundHalfAwayFromZero(value);
    // The sign is taken off before padding so the zero goes after the minus. Rounding -3 gives
    // "03" and then "-03", and 123 stays "123". A value such as -0.4 rounds to -0, which is not
    // below 0, so it gives "00".
    const QString digits = QString::number(std::fabs(rounded), 'f', 0).rightJustified(2, '0');
    return rounded < 0 ? "-" + digits : digits;
}

QString FormatHashDotHash(double value) {
    // The value is rounded once, in tenths, so a carry reaches the whole part. For 9.96, 99.6
    // rounds to 100, giving whole 10 and decimal 0, which is "10.". For -0.04, the tenths round to
    // -0, which is not negative, so the result is ".".
    const double tenths = roundHalfAwayFromZero(value * 10.0);
    const bool negative = tenths < 0;
    const double whole = std::floor(std::fabs(tenths) / 10.0);
    const int decimal = int(std::fabs(tenths) - whole * 10.0);
    QString text = whole > 0 ? QString::number(whole, 'f', 0) : QString();
    text += '.';
    if (decimal != 0)
        text += QString::number(decimal);
    return negative ? "-" + text : text;
}
