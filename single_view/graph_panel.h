#pragma once

#include <QString>

class DrawingSurface;
struct SwingTables;

// One row of the graph table: the vertical scale and the unit caption.
struct GraphScale {
    double top;
    double bottom;
    const char* unit;
};
GraphScale GraphScaleOf(bool linearGraphs, int kind);

// Draws graph kind (0 Displacement, 1 Velocity, 2 Acceleration) of the linear
// graphs of P2 or of the two angles: the frame, then the curve values, then the
// curves, the value of frame f plotted at x = 10 (f + 1). The first error stops
// the drawing where it is and is thrown; what was drawn stays.
void DrawGraph(DrawingSurface& picture, SwingTables& swing, bool linearGraphs, int kind);
