#include "single_view/drawing_surface.h"

#include <gtest/gtest.h>

namespace {
int pixelsOf(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}
} // namespace

TEST(ImageSurface, DrawsInTheUserScaleAndKeepsItsDrawing) {
    ImageSurface s(QSize(100, 50));
    s.Scale(-10, 40, 90, -10); // y grows upwards
    s.Line(0, 0, 80, 0, Qt::black);
    // y = 0 lies 40 units below the top: pixel row 40.
    EXPECT_EQ(s.Image().pixel(50, 40), qRgb(0, 0, 0));
    EXPECT_EQ(s.Image().pixel(50, 20), qRgb(255, 255, 255));
    EXPECT_EQ(pixelsOf(s.Image(), qRgb(0, 0, 0)), 80);

    // Values far outside the scale are clipped at the edges, whatever their size.
    s.Line(20, -1e300, 20, 1e300, Qt::red);
    EXPECT_EQ(pixelsOf(s.Image(), qRgb(255, 0, 0)), 50);
    s.Line(200, 1e12, 300, 1e13, Qt::blue);
    EXPECT_EQ(pixelsOf(s.Image(), qRgb(0, 0, 255)), 0);

    s.CurrentX = 0;
    s.CurrentY = 30;
    s.Print("Up");
    EXPECT_EQ(s.CurrentX, -10);
    EXPECT_NEAR(s.CurrentY, 30 - s.TextHeight("Up"), 1e-12);
    s.Cls();
    EXPECT_EQ(pixelsOf(s.Image(), qRgb(255, 255, 255)), 100 * 50);
}
