#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

class DrawingSurface;
struct SwingTables;

// One row of the graph table: the vertical scale and the unit caption.
struct GraphScale {
    double top;
    double bottom;
    const char* unit;
};
GraphScale GraphScaleOf(bool linearGraphs, int kind);

// One curve of a drawn graph: its value at each frame from 1 to the last
// frame drawn (values[0] belongs to frame 1).
struct GraphCurve {
    QString name;
    QColor colour;
    std::vector<double> values;
};

// What a graph shows, so that it can be read back under the pointer.
struct GraphPlot {
    GraphScale scale{};
    std::vector<GraphCurve> curves;
};

// A scale that holds every value of the curves: the top at a round number with
// the highest value below the top label (four fifths of the top), the bottom
// in the fixed scale's proportion or lower where a value lies lower.
GraphScale FittedScale(const GraphScale& fixed, const std::vector<GraphCurve>& curves);

// The frame and the values of each curve at a point of the graph's user scale;
// nothing when the point lies beside every frame drawn.
struct GraphReading {
    int frame;
    std::vector<double> values;
};
std::optional<GraphReading> ReadGraphAt(const GraphPlot& plot, double x);

// Draws graph kind (0 Displacement, 1 Velocity, 2 Acceleration) of the linear
// graphs of P2 or of the two angles: the frame, then the curve values, then the
// curves, the value of frame f plotted at x = 10 (f + 1). Where a curve leaves
// the picture at the top or the bottom, a small arrow at that edge says so.
// With fitScale the scale holds every value instead of the fixed one. The first
// error stops the drawing where it is and is thrown; what was drawn stays.
GraphPlot DrawGraph(DrawingSurface& picture, SwingTables& swing, bool linearGraphs, int kind,
                    bool fitScale = false);
