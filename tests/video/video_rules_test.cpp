/*
 * Table tests of two pure rules: counterImages maps a position to the two LED image numbers, and
 * rollerZone maps a point on the roller to a stepping zone.
 */
#include "video/frame_counter.h"
#include "video/frame_roller.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(CounterImages, ShowsTheFirstTwoDigitsOfThePosition) {
    struct Case {
        double position;
        std::optional<int> left, right; // LED images: digit + 1; none keeps the picture
        // (halves of p + 1 go to the even neighbour: 0.5 -> image 2, 1.5 -> image 2)
    };
    // Whole positions show their first two digits as digit + 1, e.g. 123 gives 2 and 3, and 4096
    // gives 5 and 1; some fractional, negative or huge positions leave the right picture
    // unchanged.
    const Case cases[] = {
        {0, 1, 1},    {7, 1, 8},    {9, 1, 10},    {10, 2, 1},    {12.5, 2, 3},
        {99, 10, 10}, {123, 2, 3},  {4096, 5, 1},  {9.7, 1, {}},  {9.4, 1, 10},
        {9.5, 1, 10}, {8.5, 1, 10}, {0.5, 1, 2},   {1.5, 1, 2},   {2.5, 1, 4},
        {-0.4, 1, 1}, {-1, 1, {}},  {-1e9, 1, {}}, {1e20, 2, {}},
    };
    for (const Case& c : cases) {
        const CounterImages images = counterImages(c.position);
        EXPECT_EQ(images.left, c.left) << c.position;
        EXPECT_EQ(images.right, c.right) << c.position;
    }
}

// The roller is 100 by 100. Points on a limit, such as x 33 or 66 and y 25 or 50, fall in no zone,
// so each limit is exclusive; points outside the roller still fall in a zone.
TEST(RollerZone, DecidesByStrictComparisons) {
    using Z = RollerZone;
    const double w = 100, h = 100;
    struct Case {
        double x, y;
        RollerZone zone;
    };
    const Case cases[] = {
        {50, 10, Z::Stop},         {34, 24.9, Z::Stop},      {65.9, 0, Z::Stop},
        {50, 25, Z::None},         {50, 40, Z::None},        {50, 49.9, Z::None},
        {33, 10, Z::None},         {66, 10, Z::None},        {10, 10, Z::BackSlow},
        {32.9, 49.9, Z::BackSlow}, {10, 90, Z::BackFast},    {10, 50, Z::None},
        {33, 90, Z::None},         {90, 10, Z::ForwardSlow}, {66.1, 49, Z::ForwardSlow},
        {90, 50, Z::None},         {90, 90, Z::ForwardFast}, {33.1, 50.1, Z::ForwardFast},
        {50, 75, Z::ForwardFast},  {-5, 10, Z::BackSlow},    {150, 150, Z::ForwardFast},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rollerZone(c.x, c.y, w, h), c.zone) << c.x << "," << c.y;
}

} // namespace
