#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

class DrawingSurface;

// The sixteen-colour palette entries the graphs use.
namespace Palette {
inline const QColor Black(0, 0, 0);
inline const QColor Blue(0, 0, 128);
inline const QColor Red(128, 0, 0);
inline const QColor LightBlue(0, 0, 255);
inline const QColor LightGreen(0, 255, 0);
inline const QColor LightCyan(0, 255, 255);
inline const QColor LightRed(255, 0, 0);
} // namespace Palette

// What the graph frame needs of the swing.
struct GraphFrameInput {
    std::int16_t EndFrame = 0;
    std::int16_t SwingTopFrame = 0;
    std::int16_t FrameCount = 0;
};

// Clears the picture and draws the frame of a graph whose vertical scale runs
// from top to bottom: the zero line with a tick every four frames, the value
// axis with its ticks and labels, the unit caption and the swing-phase marker.
// One frame is 10 horizontal units. Each step stands alone: one that fails (an
// overflow of the 16-bit frame arithmetic) is skipped and the next one runs.
void LinearPic(DrawingSurface& picture, const GraphFrameInput& swing, double top, double bottom,
               const QString& unit);
