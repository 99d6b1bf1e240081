#include "single_view/graph_panel.h"

#include "common/program_error.h"
#include "single_view/drawing_surface.h"
#include "single_view/graph_frame.h"
#include "single_view/kinematics.h"
#include "single_view/swing_data.h"

GraphScale GraphScaleOf(bool linearGraphs, int kind) {
    static const GraphScale linear[3] = {
        {30, -5, "(m)"}, {55, -9, "(m/sec)"}, {750, -90, "(m/sec*sec)"}};
    static const GraphScale angular[3] = {
        {400, -66, "(Deg)"}, {3000, -1000, "(Deg/sec)"}, {30000, -10000, "(Deg/sec*sec)"}};
    if (kind < 0 || kind > 2)
        throw ProgramError(ErrorNumber::SubscriptOutOfRange,
                           QString("Subscript out of range: there is no graph %1").arg(kind));
    return linearGraphs ? linear[kind] : angular[kind];
}

namespace {
// Curves are 2 pixels wide; whatever stops them, the next drawing is 1 pixel wide again.
struct CurveWidth {
    explicit CurveWidth(DrawingSurface& picture) : picture_(picture) { picture_.SetDrawWidth(2); }
    ~CurveWidth() { picture_.SetDrawWidth(1); }
    DrawingSurface& picture_;
};
} // namespace

void DrawGraph(DrawingSurface& picture, SwingTables& swing, bool linearGraphs, int kind) {
    const GraphScale scale = GraphScaleOf(linearGraphs, kind);
    LinearPic(picture, {swing.EndFrame, swing.SwingTopFrame, swing.FrameCount}, scale.top,
              scale.bottom, scale.unit);

    if (linearGraphs) {
        const GraphValues D = LinearGraphValues(swing, kind);
        CurveWidth width(picture);
        for (int n = 2; n <= swing.EndFrame; ++n)
            picture.Line(10 * n, D[std::size_t(n - 1)], 10 * (n + 1), D[std::size_t(n)],
                         Palette::LightBlue);
        return;
    }

    if (kind == Displacement)
        ComputeAngles(swing);
    else if (kind == Velocity)
        ComputeAngularRates(swing);
    else
        ComputeAngularAccelerations(swing);
    const int column = kind + 1;
    CurveWidth width(picture);
    for (int n = 2; n <= swing.EndFrame; ++n) {
        picture.Line(10 * n, swing.Relative(n - 1, column), 10 * (n + 1), swing.Relative(n, column),
                     Palette::LightGreen);
        picture.Line(10 * n, swing.Direction(n - 1, column), 10 * (n + 1),
                     swing.Direction(n, column), Palette::LightRed);
    }
}
