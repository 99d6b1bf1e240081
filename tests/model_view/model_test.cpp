/*
 * Tests the model view's logic without widgets. ModelStep turns a frame, a step mode, a frame
 * count and the model's visibility into the next frame and whether to stop the timer. ModelTools
 * holds the flags that gate showing and adjusting the model. LayOutModelView places every control
 * in twips from the screen and unit sizes, and with SetBarRange gives the scroll bars ranges that
 * fit in 16 bits.
 */
#include "model_view/model_layout.h"
#include "model_view/model_tools.h"

#include <gtest/gtest.h>

namespace {

// Mode 2 steps forward and holds at the count, 61; mode 1 steps back and holds at 1; mode 0 leaves
// the frame and asks for the timer to stop. While the model is hidden the frame never moves, and
// only mode 0 still stops the timer.
TEST(ModelStep, StopsAtBothEndsNeverWrapsAndRestsWhileHidden) {
    const struct {
        int frame;
        std::int16_t mode;
        bool shown;
        int next;
        bool stop;
    } cases[] = {
        {5, 2, true, 6, false}, {61, 2, true, 61, false}, {60, 2, true, 61, false},
        {5, 1, true, 4, false}, {1, 1, true, 1, false},   {2, 1, true, 1, false},
        {5, 0, true, 5, true},  {5, 2, false, 5, false},  {5, 1, false, 5, false},
        {1, 0, false, 1, true},
    };
    for (const auto& c : cases) {
        const ModelTick tick = ModelStep(c.frame, c.mode, 61, c.shown);
        EXPECT_EQ(tick.frame, c.next) << c.frame << " mode " << c.mode << " shown " << c.shown;
        EXPECT_EQ(tick.stopTimer, c.stop) << c.frame << " mode " << c.mode;
    }
}

TEST(ModelTools, TheModelNeedsAVideoAndAdjustingNeedsTheModel) {
    ModelTools tools;
    // Each call reports a refusal instead of throwing; Refusal::None means it took effect.
    EXPECT_EQ(tools.ShowModel(), ModelTools::Refusal::NoVideo);
    EXPECT_EQ(tools.AdjustModel(), ModelTools::Refusal::ModelHidden);
    EXPECT_FALSE(tools.ModelShown || tools.AdjustMode);
    tools.VideoOpened();
    EXPECT_EQ(tools.ShowModel(), ModelTools::Refusal::None);
    EXPECT_TRUE(tools.ModelShown);
    EXPECT_EQ(tools.AdjustModel(), ModelTools::Refusal::None);
    EXPECT_TRUE(tools.AdjustMode);
    // Hiding the model ends the adjusting; showing it again does not start it.
    tools.ShowModel();
    EXPECT_FALSE(tools.ModelShown || tools.AdjustMode);
    tools.ShowModel();
    EXPECT_TRUE(tools.ModelShown);
    EXPECT_FALSE(tools.AdjustMode);
    // AdjustModel toggles too, so two calls leave adjusting off; the video stays open throughout.
    tools.AdjustModel();
    tools.AdjustModel();
    EXPECT_FALSE(tools.AdjustMode);
    EXPECT_TRUE(tools.VideoOpen);
}

TEST(ModelLayout, ControlsStandWhereTheUnitsPutThem) {
    // A 1280 x 720 pixel screen at 15 twips a pixel, scroll bars 240 twips thick.
    const QSizeF screen(19200, 10800);
    // Units are a twentieth of the screen, 960 by 540. The panel starts 4 units in and 2.5 down
    // and is 13 units each way. The two horizontal bars stack under it (1350 + 7020 = 8370, then
    // 8610), and the vertical ones stand to its right at 16320 and 16560.
    const ModelLayout l = LayOutModelView(screen, 960, 540, 240);
    EXPECT_EQ(l.panel, QRectF(3840, 1350, 12480, 7020));
    EXPECT_EQ(l.widthBar, QRectF(3840, 8370, 12480, 240));
    EXPECT_EQ(l.leftBar, QRectF(3840, 8610, 12480, 240));
    EXPECT_EQ(l.heightBar, QRectF(16320, 1350, 240, 7020));
    EXPECT_EQ(l.topBar, QRectF(16560, 1350, 240, 7020));
    // Tools stand 2.6 units apart: 5280 + 3 × 2496 = 12768.
    EXPECT_EQ(l.tools[0], QRectF(5280, 135, 1920, 1080));
    EXPECT_EQ(l.tools[3], QRectF(12768, 135, 1920, 1080));
    EXPECT_EQ(l.plate, QRectF(480, 1350, 2880, 4320));
    EXPECT_EQ(l.play, QRectF(840, 1890, 2160, 540));
    EXPECT_EQ(l.roller, QRectF(912, 2565, 2016, 2016));
    // Below the roller, standing on the plate's bottom edge (5670) rather than past it.
    EXPECT_EQ(l.led[0], QRectF(924, 4662, 1008, 1008));
    EXPECT_EQ(l.led[1], QRectF(1932, 4662, 1008, 1008));
    EXPECT_EQ(l.modelPlate, QRectF(480, 6750, 2880, 2880));
    EXPECT_EQ(l.modelRoller, QRectF(912, 7182, 2016, 2016));
    EXPECT_EQ(l.videoCaption, QRectF(480, 540, 2880, 810));
    EXPECT_EQ(l.modelCaption, QRectF(480, 5940, 2880, 810));
    // Ranges: twice the screen, and a screen either way.
    EXPECT_EQ(l.widthRange.minimum, 0);
    // Twice the screen, 38400, is past 32767, so the width bar keeps that maximum; the height's
    // 21600 fits.
    EXPECT_EQ(l.widthRange.maximum, 32767);
    EXPECT_EQ(l.leftRange.minimum, -19200);
    EXPECT_EQ(l.leftRange.maximum, 19200);
    EXPECT_EQ(l.heightRange.maximum, 21600);
    EXPECT_EQ(l.topRange.minimum, -10800);
}

TEST(ModelLayout, OnAFourToThreeScreenTheDigitsStandWhereTheRollerPutsThem) {
    // 1024 x 768 pixels: the plate is tall enough.
    const ModelLayout l = LayOutModelView({15360, 11520}, 768, 576, 240);
    // Unlike on the wide screen, the LEDs stand where the roller puts them, a quarter roller
    // height below its bottom, and still inside the plate.
    EXPECT_DOUBLE_EQ(l.led[0].top(), l.roller.top() + l.roller.height() * 1.25);
    EXPECT_LE(l.led[0].bottom(), l.plate.bottom());
}

TEST(ModelLayout, RangeEndsBeyondSixteenBitsKeepTheBarsEnds) {
    const struct {
        double screenWidth;
        int widthMax;
        int leftMin;
        int leftMax;
    } cases[] = {
        {16000, 32000, -16000, 16000},
        // Twice the screen no longer fits: the width bar keeps 32767.
        {19200, 32767, -19200, 19200},
        // Nor does the screen either way: the left bar keeps 0 and 32767.
        {40000, 32767, 0, 32767},
    };
    for (const auto& c : cases) {
        // The unit width is a twentieth of the screen width.
        const ModelLayout l = LayOutModelView({c.screenWidth, 10800}, c.screenWidth / 20, 540, 240);
        EXPECT_EQ(l.widthRange.maximum, c.widthMax) << c.screenWidth;
        EXPECT_EQ(l.leftRange.minimum, c.leftMin) << c.screenWidth;
        EXPECT_EQ(l.leftRange.maximum, c.leftMax) << c.screenWidth;
    }
    // An end is taken only if it fits a signed 16-bit value: ±40000 leaves the range at -5 to 7,
    // while -32768 is taken.
    EXPECT_EQ(SetBarRange({-5, 7}, -40000, 40000).minimum, -5);
    EXPECT_EQ(SetBarRange({-5, 7}, -40000, 40000).maximum, 7);
    EXPECT_EQ(SetBarRange({-5, 7}, -32768, 32767).minimum, -32768);
}

} // namespace
