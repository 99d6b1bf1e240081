/*
 * Draws a swing graph and remembers what was drawn, so values can later be read back by position.
 * DrawGraph picks the fixed scale for the mode and kind, gathers the curves through curvesOf, fits
 * the scale if asked, draws the frame with LinearPic, then the curve segments and the arrows for
 * values off the picture. Value i of a curve belongs to frame i + 1 and sits at x = 10 × (i + 2);
 * ReadGraphAt inverts that mapping. The returned GraphPlot keeps the scale and values used.
 */
#include "single_view/graph_panel.h"

#include "common/program_error.h"
#include "single_view/drawing_surface.h"
#include "single_view/graph_frame.h"
#include "single_view/kinematics.h"
#include "single_view/swing_data.h"

#include <algorithm>
#include <cmath>
#include <exception>

GraphScale GraphScaleOf(bool linearGraphs, int kind) {
    static const GraphScale linear[3] = {
        {30, -5, "(m)"}, {55, -9, "(m/sec)"}, {750, -90, "(m/sec*sec)"}};
    static const GraphScale angular[3] = {
        {400, -66, "(Deg)"}, {3000, -1000, "(Deg/sec)"}, {30000, -10000, "(Deg/sec*sec)"}};
    // Only kinds 0, 1 and 2 have a scale; any other kind throws.
    if (kind < 0 || kind > 2)
        throw ProgramError(ErrorNumber::SubscriptOutOfRange,
                           QString("Subscript out of range: there is no graph %1").arg(kind));
    return linearGraphs ? linear[kind] : angular[kind];
}

namespace {

// Curves are 2 pixels wide; whatever stops them, the next drawing is 1 pixel wide again.
struct CurveWidth {
    explicit CurveWidth(DrawingSurface& picture) : picture_(picture) { picture_.SetDrawWidth(2); }
    // The destructor restores width 1 even when a Line call throws during the curves.
    ~CurveWidth() { picture_.SetDrawWidth(1); }
    DrawingSurface& picture_;
};

// The smallest round number (1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a power of
// ten) not below value.
double roundUp(double value) {
    // For 37: the power is 10, and the steps 10, 15, 20, 25, 30 fall short, so 40 is returned;
    // callers pass values of at least 5, so the logarithm is defined.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0})
        if (step * power >= value)
            return step * power;
    return 10 * power;
}

// The values of the curves, frame 1 first. The angles are read frame by frame:
// a failure keeps the values read before it and is handed back, so that the
// curves are drawn up to where the failure stopped them.
std::vector<GraphCurve> curvesOf(SwingTables& swing, bool linearGraphs, int kind,
                                 std::exception_ptr& failure) {
    if (linearGraphs) {
        const GraphValues D = LinearGraphValues(swing, kind);
        GraphCurve curve{"P2", Palette::LightBlue, {}};
        // Index 0 of D is skipped because frames count from 1; the loop stops at EndFrame or at
        // the end of D, whichever comes first.
        for (int n = 1; n <= swing.EndFrame && n < int(D.size()); ++n)
            curve.values.push_back(D[std::size_t(n)]);
        return {curve};
    }
    // This computation runs outside the try, so its failure goes to the caller and no curve values
    // come back.
    if (kind == Displacement)
        ComputeAngles(swing);
    else if (kind == Velocity)
        ComputeAngularRates(swing);
    else
        ComputeAngularAccelerations(swing);
    const int column = kind + 1;
    std::vector<GraphCurve> curves{{"Shoulder", Palette::LightGreen, {}},
                                   {"Wrist", Palette::LightRed, {}}};
    try {
        for (int n = 1; n <= swing.EndFrame; ++n) {
            // Both values are read before either is stored, so the two curves always keep equal
            // lengths.
            const double shoulder = swing.Relative(n, column);
            const double wrist = swing.Direction(n, column);
            curves[0].values.push_back(shoulder);
            curves[1].values.push_back(wrist);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    return curves;
}

// A small arrow at the top or the bottom edge where a curve leaves the picture,
// one for each stretch of frames beyond it.
void markLeavingCurves(DrawingSurface& picture, const GraphPlot& plot) {
    const double h = 1.2 * picture.TextHeight("X");
    const double w = 0.8 * picture.TextWidth("X");
    for (const GraphCurve& curve : plot.curves) {
        int previous = 0;
        for (std::size_t i = 0; i < curve.values.size(); ++i) {
            const double v = curve.values[i];
            // side is 1 above the top, -1 below the bottom and 0 inside. With top 30, the values
            // 10, 35, 40, 20 give one arrow, at the 35, because the 40 stays on the same side.
            const int side = v > plot.scale.top ? 1 : v < plot.scale.bottom ? -1 : 0;
            if (side != 0 && side != previous) {
                const double x = 10.0 * (double(i) + 2);
                const double tip = side > 0 ? plot.scale.top : plot.scale.bottom;
                // The base lies one arrow height inside the edge, so the tip touches the picture
                // border.
                const double base = tip - side * h;
                picture.Line(x - w, base, x, tip, curve.colour);
                picture.Line(x, tip, x + w, base, curve.colour);
                // Filled, so that it reads at a glance.
                for (int k = 0; k < 6; ++k) {
                    // Six horizontal strokes narrow from the base towards the tip and fill the
                    // arrow.
                    const double y = base + (tip - base) * k / 6.0, half = w * (1 - k / 6.0);
                    picture.Line(x - half, y, x + half, y, curve.colour);
                }
            }
            previous = side;
        }
    }
}

} // namespace

GraphScale FittedScale(const GraphScale& fixed, const std::vector<GraphCurve>& curves) {
    double high = 0, low = 0;
    bool any = false;
    for (const GraphCurve& curve : curves)
        for (double v : curve.values)
            if (std::isfinite(v)) {
                // The first finite value starts both bounds, so low is the true minimum even when
                // every value is positive; NaN and infinite values are skipped.
                high = any ? std::max(high, v) : v;
                low = any ? std::min(low, v) : v;
                any = true;
            }
    // With no finite value the fixed scale stays unchanged.
    if (!any)
        return fixed;
    // Labels stand at fifths of the top and are written as whole numbers.
    const double top = roundUp(std::max({high / 0.8, -low / 4, 5.0}));
    const double proportional = fixed.bottom / fixed.top * top;
    // Continuing: the proportional bottom is -5/30 × 25 ≈ -4.17, and -2 - 0.05 × 27 = -3.35, so
    // the lower one, -4.17, is used.
    const double bottom = std::min(proportional, low - 0.05 * (top - low));
    return {top, bottom, fixed.unit};
}

std::optional<GraphReading> ReadGraphAt(const GraphPlot& plot, double x) {
    // The inverse of the drawing position: x = 125 gives 11.5, which rounds to frame 12.
    const int frame = int(std::lround(x / 10 - 1));
    GraphReading reading{frame, {}};
    for (const GraphCurve& curve : plot.curves) {
        // A frame past the end of any curve gives no reading, so it is never shown half filled.
        if (frame < 1 || frame > int(curve.values.size()))
            return std::nullopt;
        reading.values.push_back(curve.values[std::size_t(frame - 1)]);
    }
    if (reading.values.empty())
        return std::nullopt;
    return reading;
}

GraphPlot DrawGraph(DrawingSurface& picture, SwingTables& swing, bool linearGraphs, int kind,
                    bool fitScale) {
    GraphPlot plot{GraphScaleOf(linearGraphs, kind), {}};
    auto frame = [&] {
        LinearPic(picture, {swing.EndFrame, swing.SwingTopFrame, swing.FrameCount}, plot.scale.top,
                  plot.scale.bottom, plot.scale.unit);
    };
    std::exception_ptr failure;
    // A fitted scale needs the values first; if gathering them throws, the frame is still drawn
    // with the fixed scale before the failure goes on.
    if (fitScale) {
        try {
            plot.curves = curvesOf(swing, linearGraphs, kind, failure);
        } catch (...) {
            frame();
            throw;
        }
        plot.scale = FittedScale(plot.scale, plot.curves);
        frame();
    } else {
        // With the fixed scale, the frame is drawn before the values are gathered.
        frame();
        plot.curves = curvesOf(swing, linearGraphs, kind, failure);
    }
    {
        CurveWidth width(picture);
        // curvesOf always returns one or two curves, so front() exists. Partly read curves are
        // drawn up to the frame where reading stopped.
        const std::size_t count = plot.curves.front().values.size();
        for (std::size_t i = 1; i < count; ++i)
            for (const GraphCurve& curve : plot.curves)
                picture.Line(10.0 * double(i + 1), curve.values[i - 1], 10.0 * double(i + 2),
                             curve.values[i], curve.colour);
    }
    markLeavingCurves(picture, plot);
    // The partial-read failure is rethrown only after the drawing is done, so the caller sees the
    // error but the curves read so far stay on the picture.
    if (failure)
        std::rethrow_exception(failure);
    return plot;
}
