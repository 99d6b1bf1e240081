/*
 * Tests the picture store kept by frmDummy. Each named ImageList has a fixed count, is numbered
 * from 1, throws SubscriptOutOfRange outside 1 to Count and draws a picture at the requested size.
 * allLists pairs every list with its expected count, render draws one picture into an ARGB32 image
 * so that pixels and alpha compare the same way, and coveredShare measures how much of that image
 * is not transparent. Further tests check the LED digits segment by segment, that pressed looks
 * differ from released ones, that the model swing steps all differ, and that Load, Instance and
 * Unload manage one shared store.
 */
#include "common/program_error.h"
#include "shell/frm_dummy.h"
#include "shell/picture_model.h"

#include <QImage>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// One list to check: a trace name, a pointer into the store and the number of pictures it must
// hold.
struct ListCase {
    const char* name;
    const ImageList* list;
    int count;
};

// The pointers point into s, so they are only valid while that store stays loaded.
std::vector<ListCase> allLists(const frmDummy& s) {
    return {
        {"DImgListLED", &s.DImgListLED, 10},
        {"DImgListVideoControls(0)", &s.DImgListVideoControls[0], 5},
        {"DImgListVideoControls(1)", &s.DImgListVideoControls[1], 9},
        {"DImgListForm", &s.DImgListForm, 4},
        {"DImgListGraph(0)", &s.DImgListGraph[0], 5},
        {"DImgListGraph(1)", &s.DImgListGraph[1], 5},
        {"DMImgListMain(0)", &s.DMImgListMain[0], 5},
        {"DMImgListMain(1)", &s.DMImgListMain[1], 5},
        {"DImgListWindows(0)", &s.DImgListWindows[0], 4},
        {"DImgListWindows(1)", &s.DImgListWindows[1], 4},
        {"DImgListVideo(0)", &s.DImgListVideo[0], 2},
        {"DImgListVideo(1)", &s.DImgListVideo[1], 6},
        {"DImgListMain(0)", &s.DImgListMain[0], 4},
        {"DImgListMain(1)", &s.DImgListMain[1], 4},
        {"DImgListModel", &s.DImgListModel, 61},
        {"ImgWelcome", &s.ImgWelcome, 1},
        {"ImgLogo", &s.ImgLogo, 1},
        {"ImgPlates", &s.ImgPlates, 3},
        {"ImgCaptions", &s.ImgCaptions, 2},
    };
}

// Converting to ARGB32 makes qAlpha and image comparison work the same whatever format the pixmap
// held.
QImage render(const ImageList& list, int n, QSize size = QSize(96, 64)) {
    return list.Pixmap(n, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Share of pixels with any alpha; at the default 96 x 64 (6144 pixels), the 0.01 limit below needs
// at least 62 covered pixels.
double coveredShare(const QImage& image) {
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0;
    return double(covered) / (image.width() * image.height());
}

// Draws at a small 8 x 8 size, because only whether the index throws matters here; returns 0 when
// nothing is thrown.
int subscriptError(const ImageList& list, int n) {
    try {
        list.Pixmap(n, QSize(8, 8));
    } catch (const ProgramError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace

TEST(PictureStore, EveryListHoldsItsCountNumberedFromOne) {
    const frmDummy& store = *frmDummy::Load();
    for (const ListCase& c : allLists(store)) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.list->Count(), c.count);
        // Valid indexes run from 1 to Count: 0 and Count + 1 must throw, and Count itself must
        // not.
        EXPECT_EQ(subscriptError(*c.list, 0), ErrorNumber::SubscriptOutOfRange);
        EXPECT_EQ(subscriptError(*c.list, c.count + 1), ErrorNumber::SubscriptOutOfRange);
        EXPECT_EQ(subscriptError(*c.list, c.count), 0);
    }
}

TEST(PictureStore, EveryPictureDrawsSomething) {
    const frmDummy& store = *frmDummy::Load();
    for (const ListCase& c : allLists(store))
        for (int n = 1; n <= c.list->Count(); ++n) {
            SCOPED_TRACE(QString("%1 image %2").arg(c.name).arg(n).toStdString());
            EXPECT_GT(coveredShare(render(*c.list, n)), 0.01);
        }
}

// Image n must show the digit n - 1 as a seven-segment digit: each segment is
// looked at where the pictures draw it (a 100 x 100 cell, slanted digit).
TEST(PictureStore, LedImageNShowsDigitNMinusOne) {
    const frmDummy& store = *frmDummy::Load();
    const struct {
        char name;
        QPoint centre;
    } segments[] = {{'a', {54, 14}}, {'b', {73, 32}}, {'c', {69, 68}}, {'d', {46, 86}},
                    {'e', {27, 68}}, {'f', {31, 32}}, {'g', {50, 50}}};
    // Lit segments per digit 0 to 9, so lit[d] is what image d + 1 must show; 1 lights only b and
    // c.
    const char* lit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                           "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    for (int d = 0; d <= 9; ++d) {
        const QImage digit = render(store.DImgListLED, d + 1, QSize(100, 100));
        for (const auto& segment : segments) {
            const QRgb p = digit.pixel(segment.centre);
            // A lit segment is strongly red with little green; for example, (230, 40, 40) counts
            // as on and a grey (120, 120, 120) as off.
            const bool on = qRed(p) > 200 && qGreen(p) < 150;
            EXPECT_EQ(on, std::strchr(lit[d], segment.name) != nullptr)
                << "digit " << d << " segment " << segment.name;
        }
    }
}

// A pressed or selected look that is the released picture again would leave the
// user without feedback; the roller's stepping looks must all tell apart.
TEST(PictureStore, PressedLooksDifferFromReleasedLooks) {
    const frmDummy& s = *frmDummy::Load();
    // Each pair holds a released list and a pressed list, compared index by index. Only the
    // released count is looped over, so for the video controls only pressed images 1 to 5 of 9 are
    // compared.
    const std::pair<const ImageList*, const ImageList*> pairs[] = {
        {&s.DImgListVideoControls[0], &s.DImgListVideoControls[1]},
        {&s.DImgListGraph[0], &s.DImgListGraph[1]},
        {&s.DMImgListMain[0], &s.DMImgListMain[1]},
        {&s.DImgListWindows[0], &s.DImgListWindows[1]},
        {&s.DImgListVideo[0], &s.DImgListVideo[1]},
        {&s.DImgListMain[0], &s.DImgListMain[1]},
    };
    for (const auto& [released, pressed] : pairs)
        for (int n = 1; n <= released->Count(); ++n)
            EXPECT_NE(render(*released, n), render(*pressed, n)) << "image " << n;
    // The form list holds two released and pressed pairs: images 1 and 2, and images 3 and 4.
    EXPECT_NE(render(s.DImgListForm, 1), render(s.DImgListForm, 2));
    EXPECT_NE(render(s.DImgListForm, 3), render(s.DImgListForm, 4));

    const struct {
        const ImageList* list;
        int first, last;
    } rollers[] = {{&s.DImgListVideoControls[1], 5, 9}, {&s.DImgListVideo[1], 2, 6}};
    for (const auto& r : rollers) {
        std::vector<QImage> looks;
        for (int n = r.first; n <= r.last; ++n)
            looks.push_back(render(*r.list, n, QSize(64, 64)));
        for (std::size_t a = 0; a < looks.size(); ++a)
            for (std::size_t b = a + 1; b < looks.size(); ++b)
                EXPECT_NE(looks[a], looks[b])
                    << "roller looks " << r.first + a << " and " << r.first + b;
    }
}

TEST(PictureStore, ModelSwingIsTransparentAroundTheFigureAndMoves) {
    const frmDummy& store = *frmDummy::Load();
    std::set<QByteArray> distinct;
    for (int n = 1; n <= ModelStepCount; ++n) {
        const QImage step = render(store.DImgListModel, n, QSize(160, 120));
        // The bottom-right corner lies outside the figure and must be fully transparent in every
        // step.
        EXPECT_EQ(qAlpha(step.pixel(step.width() - 1, step.height() - 1)), 0) << "step " << n;
        // The raw pixel bytes go into a set, so its size equals the step count only when no two
        // steps render alike.
        distinct.insert(
            QByteArray(reinterpret_cast<const char*>(step.constBits()), step.sizeInBytes()));
    }
    EXPECT_EQ(int(distinct.size()), ModelStepCount);
}

TEST(PictureStore, ModelStandInOutsideTheSwingIsASubscriptError) {
    for (int n : {0, ModelStepCount + 1}) {
        try {
            ModelStepPicture(n);
            // Reached only when drawing the out-of-range step did not throw.
            ADD_FAILURE() << "step " << n << " was drawn";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), ErrorNumber::SubscriptOutOfRange);
        }
    }
}

TEST(PictureStore, LoadInstanceUnload) {
    // Unloading first gives a known state whatever earlier tests left loaded.
    frmDummy::Unload();
    EXPECT_EQ(frmDummy::Instance(), nullptr);

    frmDummy* store = frmDummy::Load();
    ASSERT_NE(store, nullptr);
    // A second Load returns the same store rather than making a new one.
    EXPECT_EQ(frmDummy::Load(), store);
    EXPECT_EQ(frmDummy::Instance(), store);
    EXPECT_EQ(store->windowTitle(), "Dummy");
    EXPECT_FALSE(store->isVisible());
    EXPECT_FALSE(store->ButtonCursor.pixmap().isNull());
    EXPECT_FALSE(store->DrawCursor.pixmap().isNull());

    frmDummy::Unload();
    EXPECT_EQ(frmDummy::Instance(), nullptr);
    // A second Unload with nothing loaded must do no harm.
    frmDummy::Unload();

    // Loading again after the end gives a fresh, complete store.
    EXPECT_EQ(frmDummy::Load()->DImgListLED.Count(), 10);
    frmDummy::Unload();
}
