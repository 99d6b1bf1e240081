#pragma once

#include <QWidget>

class LineAngleMeasure;
class QPainter;

// The lines, arms and angle label of the multiple view, drawn over the whole window on
// a transparent layer that lets every mouse event through to the controls under it.
class MeasureOverlay : public QWidget {
    Q_OBJECT
public:
    MeasureOverlay(const LineAngleMeasure& measure, QWidget* window);

    // Draws what is on show of the measurement; the painter's coordinates are the
    // window's pixels.
    static void Paint(QPainter& painter, const LineAngleMeasure& measure);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LineAngleMeasure& measure_;
};
