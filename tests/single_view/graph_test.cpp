/*
 * Tests the graph drawing code without a window. LinearPic, DrawGraph, FittedScale and ReadGraphAt
 * draw on or read from a RecordingSurface. That surface records each line and text with its
 * coordinates in scale units, colour, width and style, and keeps the scale, fore colour, style and
 * draw width. straightSwing fills SwingTables by hand, so the curve values are known. Frame n sits
 * at x = 10 (n + 1) throughout, and line counts show which steps a call takes or skips on
 * overflow, failure and edge cases.
 */
#include "common/failure.h"
#include "common/program_error.h"
#include "single_view/drawing_surface.h"
#include "single_view/graph_frame.h"
#include "single_view/graph_panel.h"
#include "single_view/kinematics.h"
#include "single_view/swing_data.h"

#include <gtest/gtest.h>

namespace {

using Line = RecordingSurface::RecordedLine;

// Lines of one colour in drawing order; tests index them by frame.
std::vector<Line> linesOf(const RecordingSurface& s, const QColor& colour) {
    std::vector<Line> found;
    for (const Line& l : s.lines)
        if (l.colour == colour)
            found.push_back(l);
    return found;
}

// Exact match of both ends in the given direction; a line drawn the other way does not count.
bool hasLine(const RecordingSurface& s, QPointF from, QPointF to) {
    for (const Line& l : s.lines)
        if (l.from == from && l.to == to)
            return true;
    return false;
}

// A swing of n records whose P2 moves one unit a frame to the right.
SwingTables straightSwing(int records, int endFrame) {
    SwingTables t;
    // FrameCount is one more than the records, as in the tables the window reads.
    t.FrameCount = std::int16_t(records + 1);
    t.EndFrame = std::int16_t(endFrame);
    t.SwingTopFrame = 3;
    for (int n = 1; n <= records; ++n) {
        t.RecordTime[std::size_t(n)] = 0.02f * float(n);
        // P1 is (0, 0), P2 (n, 1) and P3 (-1, 2n), all in the first table only; P1 and P3 coincide
        // only where a test changes them.
        const double values[] = {0, 0, double(n), 1, -1, 2.0 * n};
        for (int c = 1; c <= 6; ++c)
            t.Swing(n, c, 1) = values[c - 1];
    }
    return t;
}

} // namespace

TEST(LinearPic, ValueTicksAndLabels) {
    // The braced argument's first number sets the right edge (10 × 50 + 20 = 520) and the zero
    // line's end (500), its third the count of frame ticks (51).
    const struct {
        double top, bottom;
        QStringList labels;
    } cases[] = {
        {30, -5, {"-24", "-18", "-12", "-06", "00", "06", "12", "18", "24"}},
        {400, -66, {"-320", "-240", "-160", "-80", "00", "80", "160", "240", "320"}},
    };
    for (const auto& c : cases) {
        RecordingSurface s;
        LinearPic(s, {50, 20, 51}, c.top, c.bottom, "(m)");
        EXPECT_EQ(s.ScaleLeft(), -80);
        EXPECT_EQ(s.ScaleRight(), 520);
        EXPECT_EQ(s.ScaleTop(), c.top);
        EXPECT_EQ(s.ScaleBottom(), c.bottom);
        const double h = s.TextHeight("00");
        for (int k = -4; k <= 4; ++k) {
            // Ticks sit at fifths of the top on both sides of zero, so top 30 with bottom -5 still
            // ticks from -24 to 24, labelled with at least two digits.
            const double y = k * c.top / 5;
            EXPECT_TRUE(hasLine(s, {0, y}, {10, y})) << y;
            const auto* label = s.FindText(c.labels[k + 4]);
            ASSERT_TRUE(label) << c.labels[k + 4].toStdString();
            // Labels sit ten units right of the left edge (-70), half a text height above their
            // tick.
            EXPECT_EQ(label->topLeft, QPointF(-70, y + h / 2));
        }
        // The axis runs from a fifth below the bottom to a fifth short of the top: -6 to 24 for 30
        // and -5.
        EXPECT_TRUE(hasLine(s, {0, c.bottom + c.bottom / 5}, {0, c.top - c.top / 5}));
        // Zero line, and a tick every four frames for frames 1 to FrameCount.
        EXPECT_TRUE(hasLine(s, {0, 0}, {500, 0}));
        EXPECT_TRUE(hasLine(s, {40, 0.025 * c.top}, {40, -0.025 * c.top}));
        EXPECT_TRUE(hasLine(s, {40 * 51, 0.025 * c.top}, {40 * 51, -0.025 * c.top}));
        // Zero line, 51 frame ticks, axis, 9 value ticks and the phase marker: 63 lines.
        EXPECT_EQ(s.lines.size(), 1u + 51 + 1 + 9 + 1);
        const auto* caption = s.FindText("(m)");
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->topLeft, QPointF(-70, c.top - c.top / 5 + 1.5 * h));
        EXPECT_EQ(caption->colour, Palette::Red);
    }
}

TEST(LinearPic, SwingPhaseMarker) {
    RecordingSurface s;
    // The second number, 40, puts the dotted marker at x 400 up to the axis top 24; Up-Swing
    // starts at half of it (200), Down-Swing 10 past it (410).
    LinearPic(s, {60, 40, 0}, 30, -5, "(m)");
    const auto marker = linesOf(s, Palette::LightCyan);
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_EQ(marker[0].from, QPointF(400, 0));
    EXPECT_EQ(marker[0].to, QPointF(400, 24));
    EXPECT_EQ(marker[0].style, DrawStyle::Dot);
    // The style returns to solid after the dotted marker.
    EXPECT_EQ(s.GetDrawStyle(), DrawStyle::Solid);
    const auto* up = s.FindText("Up-Swing");
    const auto* down = s.FindText("Down-Swing");
    ASSERT_TRUE(up && down);
    EXPECT_EQ(up->topLeft, QPointF(200, 17.5));
    EXPECT_EQ(down->topLeft, QPointF(410, 17.5));
    // With FrameCount 0 there are no frame ticks: zero line, axis, value ticks, marker.
    EXPECT_EQ(s.lines.size(), 1u + 1 + 9 + 1);
}

TEST(LinearPic, ForegroundTurnsBlueAfterTheFirstGraph) {
    RecordingSurface s;
    // LinearPic leaves the fore colour blue, so on a reused surface the zero line and labels of
    // later calls turn blue while the first call's are black.
    for (const QColor& expected : {Palette::Black, Palette::Blue, Palette::Blue}) {
        LinearPic(s, {30, 10, 31}, 55, -9, "(m/sec)");
        EXPECT_EQ(s.FindText("00")->colour, expected);
        EXPECT_EQ(s.FindText("Up-Swing")->colour, Palette::Blue);
        // front() is this call's zero line, so each call starts from an empty record.
        EXPECT_EQ(s.lines.front().colour, expected); // the zero line
        EXPECT_EQ(s.ForeColor(), Palette::Blue);
    }
}

TEST(LinearPic, OverflowingFrameArithmeticSkipsOnlyItsSteps) {
    RecordingSurface s;
    // A preset scale, to see whether LinearPic replaces it.
    s.Scale(1, 2, 3, 4);
    // 10 * 3275 + 20 overflows, 10 * 3275 does not: no new scale, but a zero line.
    LinearPic(s, {3275, 3276, 0}, 30, -5, "(m)");
    EXPECT_EQ(s.ScaleLeft(), 1);
    EXPECT_EQ(s.ScaleBottom(), 4);
    EXPECT_TRUE(hasLine(s, {0, 0}, {32750, 0}));
    EXPECT_EQ(linesOf(s, Palette::LightCyan).size(), 1u);
    ASSERT_TRUE(s.FindText("Up-Swing"));
    EXPECT_EQ(s.FindText("Up-Swing")->topLeft.x(), 16380);
    EXPECT_FALSE(s.FindText("Down-Swing")); // 32760 + 10 overflows
    EXPECT_TRUE(s.FindText("(m)"));

    // 33000 overflows the zero line and the marker, leaving the axis, nine ticks, nine labels and
    // the caption.
    LinearPic(s, {3300, 3300, 0}, 30, -5, "(m)");
    EXPECT_FALSE(hasLine(s, {0, 0}, {33000, 0}));
    EXPECT_TRUE(linesOf(s, Palette::LightCyan).empty());
    EXPECT_FALSE(s.FindText("Up-Swing"));
    EXPECT_EQ(linesOf(s, Palette::Black).size(), 10u); // the axis and its ticks
    EXPECT_EQ(s.texts.size(), 10u);                    // labels and caption
}

TEST(DrawGraph, LinearCurvePlotsFrameOneToTheRight) {
    SwingTables t = straightSwing(10, 8);
    RecordingSurface s;
    DrawGraph(s, t, true, Displacement);
    const GraphValues D = LinearGraphValues(t, Displacement);
    const auto curve = linesOf(s, Palette::LightBlue);
    // End frame 8 gives seven segments, frame n - 1 to n for n = 2 to 8, so the curve starts at
    // frame 1.
    ASSERT_EQ(curve.size(), 7u);
    for (int n = 2; n <= 8; ++n) {
        const Line& l = curve[std::size_t(n - 2)];
        EXPECT_EQ(l.from, QPointF(10 * n, D[std::size_t(n - 1)]));
        EXPECT_EQ(l.to, QPointF(10 * (n + 1), D[std::size_t(n)]));
        // Curves are two wide; the width returns to 1 afterwards.
        EXPECT_EQ(l.width, 2);
    }
    // P2 moves a unit a frame, so the travel grows by two units a frame.
    EXPECT_DOUBLE_EQ(D[8], 14);
    EXPECT_EQ(s.DrawWidth(), 1);
}

TEST(DrawGraph, AngularCurvesGreenThenRed) {
    SwingTables t = straightSwing(10, 9);
    RecordingSurface s;
    DrawGraph(s, t, false, Velocity);
    std::vector<Line> curves;
    for (const Line& l : s.lines)
        if (l.width == 2)
            curves.push_back(l);
    // End frame 9: frames 2 to 9 give eight green and red pairs; only the curves are two wide.
    ASSERT_EQ(curves.size(), 2u * 8);
    for (int n = 2; n <= 9; ++n) {
        const Line& green = curves[std::size_t(2 * (n - 2))];
        const Line& red = curves[std::size_t(2 * (n - 2) + 1)];
        EXPECT_EQ(green.colour, Palette::LightGreen);
        EXPECT_EQ(red.colour, Palette::LightRed);
        EXPECT_EQ(green.to, QPointF(10 * (n + 1), t.Relative(n, 2)));
        EXPECT_EQ(red.from, QPointF(10 * n, t.Direction(n - 1, 2)));
    }
    const GraphScale scale = GraphScaleOf(false, Velocity);
    EXPECT_EQ(s.ScaleTop(), scale.top);
    EXPECT_TRUE(s.FindText("(Deg/sec)"));
}

TEST(DrawGraph, FailuresStopTheDrawingWhereItIs) {
    // EndFrame 200: the linear graphs need frame 201 before any curve is drawn.
    SwingTables t = straightSwing(20, 200);
    RecordingSurface s;
    // untilFailure runs the drawing and returns the failure it stopped with, if any.
    auto failure = untilFailure([&] { DrawGraph(s, t, true, Velocity); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Number(), ErrorNumber::SubscriptOutOfRange);
    // No curve is drawn, though the frame with its caption already is.
    EXPECT_TRUE(linesOf(s, Palette::LightBlue).empty());
    EXPECT_TRUE(s.FindText("(m/sec)"));
    // The angular graphs read no further than frame 200 and draw completely.
    EXPECT_FALSE(untilFailure([&] { DrawGraph(s, t, false, Displacement); }));
    // Frames 2 to 200 give 199 red segments.
    EXPECT_EQ(linesOf(s, Palette::LightRed).size(), 199u);

    // Coincident P1 and P3 in record 5 stop the angular graph; the linear one draws.
    SwingTables c = straightSwing(8, 8);
    c.Swing(5, 5, 1) = 0;
    c.Swing(5, 6, 1) = 0;
    failure = untilFailure([&] { DrawGraph(s, c, false, Displacement); });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->Description().contains("record 5"));
    // No green at all: the failure comes before any segment, and the width is still restored.
    EXPECT_TRUE(linesOf(s, Palette::LightGreen).empty());
    EXPECT_EQ(s.DrawWidth(), 1);
    EXPECT_FALSE(untilFailure([&] { DrawGraph(s, c, true, Displacement); }));

    // EndFrame 1: only the frame.
    SwingTables one = straightSwing(5, 1);
    // End frame 1 leaves no segment to draw.
    DrawGraph(s, one, true, Acceleration);
    EXPECT_TRUE(linesOf(s, Palette::LightBlue).empty());
    EXPECT_TRUE(s.FindText("(m/sec*sec)"));
}

TEST(DrawGraph, CurvesLeavingThePictureAreMarkedAtTheEdge) {
    // P2 runs away in records 4 to 6 and comes back: from frame 4 on, the travel
    // lies above the displacement scale.
    SwingTables t = straightSwing(10, 9);
    for (int n = 4; n <= 6; ++n)
        t.Swing(n, 3, 1) = 3000.0 * (n - 3);
    RecordingSurface s;
    const GraphPlot plot = DrawGraph(s, t, true, Displacement);
    const double top = GraphScaleOf(true, Displacement).top;
    std::vector<Line> atTop;
    for (const Line& l : linesOf(s, Palette::LightBlue))
        if (l.to.y() == top || l.from.y() == top)
            atTop.push_back(l);
    int above = 0;
    // Counts upward crossings of the top: a value above it whose predecessor is not.
    for (std::size_t i = 0; i < plot.curves[0].values.size(); ++i)
        above += plot.curves[0].values[i] > top && (i == 0 || plot.curves[0].values[i - 1] <= top);
    ASSERT_EQ(above, 1);
    ASSERT_EQ(atTop.size(), 2u); // the two sides of one arrow, tip on the edge
    EXPECT_EQ(atTop[0].to, atTop[1].from);

    // Fitted, the same curve stays inside and no arrow is drawn.
    RecordingSurface fitted;
    const GraphPlot fit = DrawGraph(fitted, t, true, Displacement, true);
    // The fitted top leaves room: the highest value stays below 80 % of it.
    EXPECT_GT(fit.scale.top * 0.8,
              *std::max_element(fit.curves[0].values.begin(), fit.curves[0].values.end()));
    EXPECT_EQ(fitted.ScaleTop(), fit.scale.top);
    // End frame 9 gives eight segments and no arrow lines.
    EXPECT_EQ(linesOf(fitted, Palette::LightBlue).size(), 8u); // the curve alone
}

TEST(FittedScale, HoldsEveryValueAtRoundNumbers) {
    const GraphScale fixed{750, -90, "(m/sec*sec)"};
    const struct {
        std::vector<double> values;
        double top, bottom;
    } cases[] = {
        {{0, 943, 100}, 1500, -180}, // the sample swing's peak
        {{0, 20, -3}, 25, -4.4},     // small values: a smaller scale
        {{-2000, 10}, 500, -2125},   // deep below: the bottom goes further
        {{1, 2}, 5, -0.6},           // never below a top of 5
    };
    for (const auto& c : cases) {
        const GraphScale s = FittedScale(fixed, {{"P2", Qt::blue, c.values}});
        EXPECT_DOUBLE_EQ(s.top, c.top) << c.values[1];
        EXPECT_DOUBLE_EQ(s.bottom, c.bottom) << c.values[1];
        EXPECT_STREQ(s.unit, fixed.unit);
    }
    // With no values the fixed top of 750 stands.
    const GraphScale none = FittedScale(fixed, {{"P2", Qt::blue, {}}});
    EXPECT_EQ(none.top, 750);
}

TEST(ReadGraphAt, GivesTheFrameAndEachCurvesValue) {
    // A plot's values start at frame 1: frame 2 reads index 1, giving 2 and 5.
    GraphPlot plot{{400, -66, "(Deg)"},
                   {{"Shoulder", Qt::green, {1, 2, 3}}, {"Wrist", Qt::red, {4, 5, 6}}}};
    // x 33 lies between frame 2 at 30 and frame 3 at 40, so frame 2 is read.
    const auto at = ReadGraphAt(plot, 10 * (2 + 1) + 3); // frame 2, a little right of it
    ASSERT_TRUE(at);
    EXPECT_EQ(at->frame, 2);
    EXPECT_EQ(at->values, (std::vector<double>{2, 5}));
    // x 0 lies left of frame 1 at 20; x 50 is frame 4, past the three values.
    EXPECT_FALSE(ReadGraphAt(plot, 0));
    EXPECT_FALSE(ReadGraphAt(plot, 10 * (4 + 1)));
}
