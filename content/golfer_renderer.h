#pragma once

#include "content/swing_model.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>

class QPainter;

// Draws the golfer of a swing model face-on: the arms and the club follow the
// model, the rest of the body follows them plausibly.
class GolferRenderer {
public:
    enum class Style {
        Scene,      // background, ground, ball and golfer
        Figure,     // the golfer and the club alone on a transparent picture
        Silhouette, // the golfer and the club in one colour, no background
    };

    // Fits the whole swing into a picture of the given size. The renderer keeps
    // a reference to the model, which must outlive it.
    GolferRenderer(const SwingModel& model, QSize size);

    QSize Size() const { return size_; }
    double PixelsPerMetre() const { return scale_; }

    // The tracked points of the swing data file, in picture pixels.
    struct Tracked {
        QPointF hands, clubHead, leadShoulder;
    };
    Tracked TrackedAt(double time) const;

    QImage Render(double time, Style style) const;
    void Paint(QPainter& painter, double time, Style style,
               const QColor& silhouette = Qt::white) const;

private:
    struct Pose;
    Pose PoseAt(double time) const;
    QPointF toPicture(QPointF metres) const;

    const SwingModel& model_;
    QSize size_;
    double scale_ = 1;
    QPointF hubPixel_;
    double groundLevel_ = 0; // metres below the hub, negative
};
