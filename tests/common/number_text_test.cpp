/*
 * Tests the number text routines: lenient leading-number reading with Val, range-checked
 * conversion with ToInt16 and ToSingle, shortest text output, and the "00" and "#.#" patterns.
 * Results out of range raise ProgramError with Overflow, and reading and writing use "." whatever
 * the C locale.
 */
#include "common/number_text.h"
#include "common/program_error.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

TEST(Val, ReadsLeadingNumberLeniently) {
    // Val skips spaces, tabs and newlines even between digits ("1 2 3" is 123), takes d as an
    // exponent ("1d3" is 1000), and stops at the first other character, so "1,5" is 1 and "2e" is
    // 2.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},        {"abc", 0},     {"12", 12},    {"  12.5", 12.5}, {"-3.25", -3.25},
        {"+7", 7},      {"1 2 3", 123}, {"12abc", 12}, {"1.5e2", 150},   {"1.5E-1", 0.15},
        {"2e", 2},      {"2e+", 2},     {".5", 0.5},   {"-.5", -0.5},    {"1.2.3", 1.2},
        {"\t4\n2", 42}, {"1,5", 1},     {"1d3", 1000}, {"- 4", -4},      {".", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(Val, HugeNumberIsOverflowAndTinyIsZero) {
    for (const char16_t* huge : {u"1e400", u"-1e400", u"1e99999999999999999999", u"0.001e312"}) {
        try {
            Val(huge);
            FAIL() << "no overflow";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), ErrorNumber::Overflow);
        }
    }
    EXPECT_EQ(Val(u"1e-400"), 0.0);
    EXPECT_EQ(Val(u"-1e-99999999999999999999"), 0.0);
    // 1000e-310 must give exactly 1e-307, even though 1e-310 on its own is subnormal.
    EXPECT_EQ(Val(u"1000e-310"), 1e-307);
}

// A program that calls setlocale (as every Qt program does) must still read
// and write "." as the decimal separator.
TEST(NumberText, IgnoresTheCommaDecimalLocale) {
    // The previous locale is copied because a later setlocale call may overwrite the returned
    // text; results are captured and the locale restored before any check.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not generated";
    const double read = Val(u"12.75");
    const double exponent = Val(u"-1.5e-1");
    const QString written = ShortestText(12.75);
    const QString single = ShortestText(0.5f);
    const QString hash = FormatHashDotHash(3.25);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(read, 12.75);
    EXPECT_EQ(exponent, -0.15);
    EXPECT_EQ(written, "12.75");
    EXPECT_EQ(single, "0.5");
    EXPECT_EQ(hash, "3.3");
}

TEST(ToInt16, RoundsHalfToEvenWithinRange) {
    // Halves round to the even neighbour: 2.5 gives 2, -1.5 gives -2, and -32768.5 gives -32768,
    // which stays in range.
    const struct {
        double value;
        int expected;
    } cases[] = {{0.5, 0},    {1.5, 2},    {2.5, 2},         {-0.5, 0},          {-1.5, -2},
                 {2.4999, 2}, {2.5001, 3}, {32767.4, 32767}, {-32768.5, -32768}, {-32768, -32768}};
    for (const auto& c : cases)
        EXPECT_EQ(ToInt16(c.value), c.expected) << c.value;
}

TEST(ToInt16, OutOfRangeIsOverflow) {
    // 32767.5 rounds to the even 32768, one past the top, so it overflows just as NaN does.
    for (double v : {32767.5, 32768.0, -32769.0, 1e10, std::nan("")}) {
        try {
            ToInt16(v);
            FAIL() << v;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), ErrorNumber::Overflow) << v;
        }
    }
}

TEST(ToSingle, RoundsToSinglePrecision) {
    EXPECT_EQ(ToSingle(0.1), 0.1f);
    // The result is the float nearest 0.1, which differs from the double 0.1; 1e39 lies beyond the
    // float range.
    EXPECT_NE(double(ToSingle(0.1)), 0.1);
    EXPECT_THROW(ToSingle(1e39), ProgramError);
    EXPECT_EQ(ToSingle(-3.0), -3.0f);
}

TEST(ShortestText, WritesNoNeedlessCharacters) {
    // Up to 15 significant digits (1/3 gives fifteen threes), no trailing zeros, and "1E+20" form
    // for large values; a float prints from its own precision, so 0.1f gives "0.1".
    const struct {
        double value;
        const char* expected;
    } cases[] = {{0, "0"},
                 {12, "12"},
                 {12.5, "12.5"},
                 {123, "123"},
                 {-7, "-7"},
                 {0.25, "0.25"},
                 {1.0 / 3, "0.333333333333333"},
                 {99.9, "99.9"},
                 {1e20, "1E+20"},
                 {-0.001, "-0.001"}};
    for (const auto& c : cases)
        EXPECT_EQ(ShortestText(c.value).toStdString(), c.expected) << c.value;
    EXPECT_EQ(ShortestText(0.1f).toStdString(), "0.1");
    EXPECT_EQ(ShortestText(12.5f).toStdString(), "12.5");
}

TEST(Patterns, ZeroZeroAndHashDotHash) {
    // FormatZeroZero rounds halves away from zero to at least two digits (0.5 is "01", -2.5 is
    // "-03"); FormatHashDotHash keeps one decimal and drops a zero decimal and a leading zero, so
    // 7.01 is "7." and 0.04 is ".".
    const struct {
        double value;
        const char* zeroZero;
        const char* hashDotHash;
    } cases[] = {
        {0, "00", "."},       {3, "03", "3."},     {-3, "-03", "-3."},    {12.5, "13", "12.5"},
        {9.96, "10", "10."},  {4.27, "04", "4.3"}, {0.5, "01", ".5"},     {0.04, "00", "."},
        {123, "123", "123."}, {7.01, "07", "7."},  {-2.5, "-03", "-2.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatZeroZero(c.value).toStdString(), c.zeroZero) << c.value;
        EXPECT_EQ(FormatHashDotHash(c.value).toStdString(), c.hashDotHash) << c.value;
    }
}
