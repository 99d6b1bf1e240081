/*
 * Draws the axes, ticks, labels and up-swing/down-swing marker of a swing graph in scaled
 * coordinates. Scale maps x from -80 to ten times EndFrame plus 20, and y from top to bottom. Each
 * part is its own eachStep step, so an overflow from frame16 skips only that part.
 */
#include "single_view/graph_frame.h"

#include "common/failure.h"
#include "common/number_text.h"
#include "common/program_error.h"
#include "single_view/drawing_surface.h"

namespace {

// Frame positions are 16-bit integers; leaving their range is an overflow.
std::int16_t frame16(int value) {
    // For example, an EndFrame of 3300 gives 33000, which is out of range, so that step is
    // skipped.
    if (value < -32768 || value > 32767)
        throw ProgramError(ErrorNumber::Overflow,
                           QString("Overflow: the frame position %1 is out of range").arg(value));
    return std::int16_t(value);
}

} // namespace

void LinearPic(DrawingSurface& pic, const GraphFrameInput& swing, double T, double B,
               const QString& unit) {
    const int endFrame = swing.EndFrame;
    const int topFrame = swing.SwingTopFrame;
    eachStep({
        [&] {
            pic.Cls();
            pic.SetDrawStyle(DrawStyle::Solid);
        },
        [&] { pic.Scale(-80, T, frame16(frame16(10 * endFrame) + 20), B); },
        [&] { pic.Line(0, 0, frame16(10 * endFrame), 0); },
        [&] {
            for (int i = 1; i <= swing.FrameCount; ++i)
                pic.Line(frame16(40 * i), 0.025 * T, frame16(40 * i), -0.025 * T);
        },
        [&] { pic.Line(0, B + B / 5, 0, T - T / 5, Palette::Black); },
        [&] {
            for (int k = -4; k <= 4; ++k)
                pic.Line(0, k * T / 5, 10, k * T / 5, Palette::Black);
        },
        [&] {
            for (int k = -4; k <= 4; ++k) {
                const QString label = FormatZeroZero(k * T / 5);
                pic.CurrentX = -70;
                // Half a text height is added so that the label's middle sits level with its tick.
                pic.CurrentY = k * T / 5 + pic.TextHeight(label) / 2;
                pic.Print(label);
            }
        },
        [&] {
            pic.SetForeColor(Palette::Red);
            pic.CurrentX = -70;
            pic.CurrentY = T - T / 5 + 1.5 * pic.TextHeight(unit);
            pic.Print(unit);
            pic.SetForeColor(Palette::Blue);
        },
        [&] {
            const double x = frame16(10 * topFrame);
            pic.SetDrawStyle(DrawStyle::Dot);
            pic.Line(x, 0, x, T - T / 5, Palette::LightCyan);
            pic.SetDrawStyle(DrawStyle::Solid);
        },
        [&] {
            // The caption starts halfway to the swing-top marker, at mid height: with top 30 and
            // bottom -5, y is 17.5.
            pic.CurrentX = frame16(10 * topFrame) / 2.0;
            pic.CurrentY = (T - B) / 2;
            // "Down-Swing" follows on the same line.
            pic.Print("Up-Swing", true);
        },
        [&] {
            // Continues the caption line one frame (10 units) past the swing-top marker.
            pic.CurrentX = frame16(frame16(10 * topFrame) + 10);
            pic.Print("Down-Swing");
        },
    });
}
