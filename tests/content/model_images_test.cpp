/*
 * Checks the golfer pictures and the times at which they are drawn. The picture test loads each
 * numbered resource and requires a transparent background, a figure covering between a fiftieth
 * and a quarter of the area, and a visible change from the previous picture. The times test checks
 * ModelImageTimes against the model's phases.
 */
#include "content/swing_model.h"
#include "content/title_pictures.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QString ModelPicture(int n) {
    // The number is zero-padded to two digits, so 7 gives ":/model/model_07.png".
    return QString(":/model/model_%1.png").arg(n, 2, 10, QChar('0'));
}

// Counts the pixels that have any opacity at all.
int Opaque(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// Counts differing pixels over a's size, so b must be at least as large; the caller asserts that
// the sizes are equal.
int Differing(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

TEST(ModelImages, SixtyOneTransparentPicturesEachDifferentFromTheLast) {
    // No picture may exist past the count.
    EXPECT_FALSE(QFile::exists(ModelPicture(kModelImageCount + 1)));
    QImage previous;
    for (int n = 1; n <= kModelImageCount; ++n) {
        const QImage image(ModelPicture(n));
        ASSERT_FALSE(image.isNull()) << n;
        ASSERT_TRUE(image.hasAlphaChannel()) << n;
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        const int opaque = Opaque(argb);
        EXPECT_GT(opaque, argb.width() * argb.height() / 50) << n << ": the golfer is there";
        EXPECT_LT(opaque, argb.width() * argb.height() / 4) << n << ": around him is clear";
        EXPECT_EQ(qAlpha(argb.pixel(0, 0)), 0);
        if (!previous.isNull()) {
            ASSERT_EQ(previous.size(), argb.size());
            EXPECT_GT(Differing(previous, argb), 100) << n;
        }
        previous = argb;
    }
}

TEST(ModelImages, TimesRunFromAddressToTheEndOfTheSwing) {
    const SwingModel model(TourDriverSwing());
    const std::vector<double> times = ModelImageTimes(model, kModelImageCount);
    ASSERT_EQ(times.size(), std::size_t(kModelImageCount));
    EXPECT_DOUBLE_EQ(times.front(), model.Parameters().addressHold);
    EXPECT_NEAR(times.back(), model.Parameters().duration, 1e-9);
    int downswing = 0;
    // Times strictly increase; those after the top and up to impact count as downswing.
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GT(times[i], times[i - 1]);
        downswing += times[i] > model.TopTime() && times[i] <= model.ImpactTime();
    }
    // Spaced by motion, the quick downswing still gets its share of pictures.
    EXPECT_GE(downswing, 12);
}

} // namespace
