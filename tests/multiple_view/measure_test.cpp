#include "multiple_view/angle_measure.h"
#include "multiple_view/dual_layout.h"
#include "multiple_view/line_angle_measure.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

const QPointF kVertex(1000, 1000);

TEST(AngleMeasure, TheLabelShowsTheAngleBetweenTheArms) {
    const struct {
        QPointF s;
        QPointF e;
        const char* label;
    } cases[] = {
        {{1000, 700}, {1300, 1300}, " 135"},
        {{700, 700}, {1300, 700}, " 90"},
        {{1300, 800}, {1300, 900}, " 15.3"},
        {{700, 1300}, {1300, 850}, " 161.6"},
        // The rules of old showed 232.1 here.
        {{850, 700}, {1300, 1060}, " 127.9"},
        // An arm level with the vertex has an angle too.
        {{1300, 1000}, {1300, 700}, " 45"},
        {{700, 1000}, {1300, 1000}, " 180"},
        {{1300, 1000}, {1600, 1000}, " 0"},
    };
    for (const auto& c : cases) {
        const auto degrees = ArmsAngle(c.s, kVertex, c.e);
        ASSERT_TRUE(degrees.has_value());
        EXPECT_EQ(AngleLabel(*degrees), c.label) << c.s.x() << "," << c.s.y();
    }
}

TEST(AngleMeasure, AnArmWithoutLengthHasNoAngle) {
    EXPECT_FALSE(ArmsAngle(kVertex, kVertex, {1300, 700}).has_value());
    EXPECT_FALSE(ArmsAngle({1300, 700}, kVertex, kVertex).has_value());
}

TEST(AngleMeasure, LabelsRoundToOneDecimalWithoutLeadingZeroOrTrailingPoint) {
    // The separator stays a point under a comma-decimal locale.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const struct {
        double degrees;
        const char* label;
    } cases[] = {
        {9.96, " 10"}, {4.27, " 4.3"}, {7.01, " 7"}, {0.5, " .5"},
        {0.049, " 0"}, {0.05, " .1"},  {0, " 0"},    {179.99, " 180"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AngleLabel(c.degrees), c.label) << c.degrees;
    std::setlocale(LC_ALL, "C");
}

// Presses and moves in window twips; the window a press comes from is the first number.
struct Step {
    enum Kind { Down, Move } kind;
    int window;
    QPointF point;
};

void run(LineAngleMeasure& m, std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
        if (step.kind == Step::Down)
            m.PointerDown(step.window, step.point);
        else
            m.PointerMove(step.window, step.point);
    }
}

TEST(LineMeasure, LinesFollowThePointerAcrossWindowsAndStopAtFour) {
    LineAngleMeasure m;
    EXPECT_TRUE(m.ToggleLines());
    // A line shows from the first movement after its start.
    run(m, {{Step::Down, 0, {100, 100}}});
    EXPECT_TRUE(m.LineStarted);
    EXPECT_FALSE(m.Line1[0].visible);
    run(m, {{Step::Move, 1, {5000, 200}}, {Step::Down, 1, {5100, 300}}});
    EXPECT_TRUE(m.Line1[0].visible);
    EXPECT_EQ(m.Line1[0].from, QPointF(100, 100));
    EXPECT_EQ(m.Line1[0].to, QPointF(5100, 300));
    EXPECT_EQ(m.LineCount, 1);
    // Two presses without a movement fix a line that is never shown.
    run(m, {{Step::Down, 2, {10, 10}}, {Step::Down, 2, {20, 20}}});
    EXPECT_FALSE(m.Line1[1].visible);
    run(m, {{Step::Down, 0, {1, 1}},
            {Step::Down, 0, {2, 2}},
            {Step::Down, 0, {3, 3}},
            {Step::Down, 0, {4, 4}}});
    EXPECT_EQ(m.LineCount, 4);
    EXPECT_EQ(m.PointerDown(3, {9, 9}), LineAngleMeasure::Press::NoMoreLines);
    EXPECT_EQ(m.LineCount, 4);
    EXPECT_FALSE(m.LineStarted);

    // The zoom hides the lines and keeps the count; switching the tool off forgets them.
    m.HideAll();
    EXPECT_FALSE(m.Line1[0].visible);
    EXPECT_EQ(m.LineCount, 4);
    EXPECT_FALSE(m.ToggleLines());
    EXPECT_EQ(m.LineCount, 0);
    EXPECT_TRUE(m.ToggleLines());
    EXPECT_EQ(m.PointerDown(0, {1, 1}), LineAngleMeasure::Press::Done);
}

TEST(AngleMeasure, ThreePressesInOneWindowMakeAnAngle) {
    LineAngleMeasure m;
    m.lblAng.text = " 12";
    EXPECT_TRUE(m.ToggleAngles());
    EXPECT_TRUE(m.AngleReady);
    run(m, {{Step::Down, 2, {850, 700}}, {Step::Move, 2, {900, 900}}});
    EXPECT_TRUE(m.FirstArmOpen);
    EXPECT_EQ(m.AngleWindow, 2);
    EXPECT_TRUE(m.lnAng[0].visible);
    // Presses and moves in another window change nothing.
    run(m, {{Step::Down, 1, {1, 1}}, {Step::Move, 1, {2, 2}}});
    EXPECT_TRUE(m.FirstArmOpen);
    EXPECT_EQ(m.lnAng[0].to, QPointF(900, 900));
    run(m, {{Step::Down, 2, {1000, 1000}}});
    EXPECT_TRUE(m.SecondArmOpen);
    EXPECT_FALSE(m.lnAng[1].visible);
    run(m, {{Step::Move, 2, {1200, 1000}}, {Step::Down, 2, {1300, 1060}}});
    EXPECT_TRUE(m.AngleReady);
    EXPECT_TRUE(m.lblAng.visible);
    EXPECT_EQ(m.lblAng.at, QPointF(1000, 1000));
    EXPECT_EQ(m.lblAng.text, " 127.9");

    // The next press anywhere starts afresh and hides the old angle.
    run(m, {{Step::Down, 0, {5, 5}}});
    EXPECT_FALSE(m.lnAng[0].visible || m.lnAng[1].visible || m.lblAng.visible);
    EXPECT_EQ(m.AngleWindow, 0);
    // Two presses at one point leave an arm without length: the label keeps its text.
    run(m, {{Step::Down, 0, {5, 5}}, {Step::Down, 0, {900, 5}}});
    EXPECT_TRUE(m.lblAng.visible);
    EXPECT_EQ(m.lblAng.text, " 127.9");
}

TEST(AngleMeasure, TheToolsSwitchEachOtherOffButLeaveTheDrawingOnShow) {
    LineAngleMeasure m;
    m.ToggleAngles();
    run(m, {{Step::Down, 0, {0, 0}},
            {Step::Move, 0, {10, 0}},
            {Step::Down, 0, {10, 0}},
            {Step::Move, 0, {10, 10}},
            {Step::Down, 0, {10, 10}}});
    ASSERT_TRUE(m.lblAng.visible);
    EXPECT_EQ(m.lblAng.text, " 90");
    EXPECT_TRUE(m.ToggleLines());
    EXPECT_FALSE(m.AngleMode);
    EXPECT_TRUE(m.lnAng[0].visible && m.lblAng.visible);
    // Pointer movements now draw no arm.
    run(m, {{Step::Move, 0, {99, 99}}});
    EXPECT_EQ(m.lnAng[1].to, QPointF(10, 10));
    run(m, {{Step::Down, 0, {0, 0}}, {Step::Move, 0, {7, 7}}});
    EXPECT_TRUE(m.ToggleAngles());
    EXPECT_FALSE(m.LineMode);
    EXPECT_TRUE(m.Line1[0].visible);
    // Off, the angle tool hides its arms and label only.
    EXPECT_FALSE(m.ToggleAngles());
    EXPECT_FALSE(m.lnAng[0].visible || m.lnAng[1].visible || m.lblAng.visible);
    EXPECT_TRUE(m.Line1[0].visible);
    // With both tools off a press draws nothing.
    run(m, {{Step::Down, 3, {1, 1}}});
    EXPECT_FALSE(m.FirstArmOpen);
    EXPECT_EQ(m.LineCount, 0);
    // Switching on again arms a new angle without clearing an interrupted one.
    m.ToggleAngles();
    run(m, {{Step::Down, 3, {1, 1}}});
    m.ToggleAngles();
    m.ToggleAngles();
    EXPECT_TRUE(m.AngleReady && m.FirstArmOpen);
}

TEST(DualLayout, ControlsStandWhereTheUnitsPutThem) {
    // A 1280 x 720 pixel screen at 15 twips a pixel.
    const double unitX = 19200 / 20.0, unitY = 10800 / 20.0;
    const DualLayout layout = LayOutDualVideo(19200, 10800, unitX, unitY);
    EXPECT_EQ(layout.plate, QRectF(4800, 7560, 9600, 1620));
    EXPECT_EQ(layout.tools[0], QRectF(480, 810, 1440, 1440));
    EXPECT_EQ(layout.tools[4], QRectF(480, 6210, 1440, 1440));
    EXPECT_EQ(layout.windowButtons[0], QRectF(7680, 6885, 720, 720));
    EXPECT_EQ(layout.windowButtons[3], QRectF(10560, 6885, 720, 720));
    EXPECT_EQ(layout.videos[0], QRectF(3840, 810, 5280, 2700));
    EXPECT_EQ(layout.videos[1], QRectF(9600, 810, 5280, 2700));
    EXPECT_EQ(layout.videos[2], QRectF(3840, 3780, 5280, 2700));
    EXPECT_EQ(layout.videos[3], QRectF(9600, 3780, 5280, 2700));
    EXPECT_EQ(layout.zoomed, QRectF(2400, 270, 14400, 6480));
}

} // namespace
