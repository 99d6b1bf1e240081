/*
 * Tests for DrawingRect, which places the printable area on the paper from four margins, and for
 * PageLayout, which splits a QTextDocument into pages of a given size. Documents are built with
 * lines(), one "line n" paragraph each, and lineHeight() measures one such line so a page can hold
 * an exact number of them. Paging is checked through PageStarts, PageCount, Length and the
 * NextPageStart loop, and DrawPage by painting onto an image.
 */
#include "notepad/page_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Lines "line 0" .. "line n-1", one paragraph each.
void lines(QTextDocument& document, int count) {
    QTextCursor cursor(&document);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("line %1").arg(i));
    }
}

// Margin 0 so the height is the line alone, without the document's default margin.
double lineHeight() {
    QTextDocument one;
    one.setDocumentMargin(0);
    lines(one, 1);
    return one.documentLayout()->blockBoundingRect(one.begin()).height();
}

TEST(DrawingRect, MarginsFromThePapersEdgesLeaveAtLeastAnInch) {
    const QSizeF a4(11906, 16838);
    // Margins come left, top, right, bottom; 720 is half of 1440, the inch the test names, so
    // half-inch margins take 1440 off each dimension.
    EXPECT_EQ(DrawingRect(a4, 720, 720, 720, 720), QRectF(720, 720, 11906 - 1440, 16838 - 1440));
    // Wider than the paper: an inch stays, placed as the margins share the paper.
    const QRectF squeezed = DrawingRect(a4, 20000, 720, 20000, 720);
    EXPECT_DOUBLE_EQ(squeezed.width(), 1440);
    // Equal left and right margins share the leftover equally: (11906 − 1440) / 2 = 5233 from the
    // left edge.
    EXPECT_DOUBLE_EQ(squeezed.left(), (11906 - 1440) / 2.0);
    // A top margin of 30000 with none at the bottom still leaves 1440 in height.
    EXPECT_DOUBLE_EQ(DrawingRect(a4, 720, 30000, 720, 0).height(), 1440);
    // A negative margin counts as 0, so the area starts at the paper's edge.
    EXPECT_DOUBLE_EQ(DrawingRect(a4, -50, 0, 0, 0).left(), 0);
}

TEST(PageLayout, PagesStartWhereThePageBeforeEnds) {
    const double line = lineHeight();
    ASSERT_GT(line, 0);
    // Ten lines to a page.
    const QSizeF page(400, 10 * line + 0.5);
    const struct {
        int lines;
        std::vector<int> startLines;
    } cases[] = {
        {0, {0}}, {1, {0}}, {10, {0}}, {11, {0, 10}}, {30, {0, 10, 20}},
    };
    for (const auto& c : cases) {
        QTextDocument document;
        lines(document, c.lines);
        const PageLayout layout(document, page);
        std::vector<int> expected;
        for (int l : c.startLines)
            expected.push_back(l == 0 ? 0 : document.findBlockByNumber(l).position());
        EXPECT_EQ(layout.PageStarts(), expected) << c.lines << " lines";
        // The printing loop always moves on and ends at the document's end.
        int pages = 0;
        // std::max gives an empty document one pass for its one page; the ASSERT fails the test
        // instead of hanging if NextPageStart stops advancing.
        for (int at = 0; at < std::max(1, layout.Length()); at = layout.NextPageStart(at))
            ASSERT_LT(++pages, 100);
        EXPECT_EQ(pages, int(c.startLines.size())) << c.lines << " lines";
    }
}

TEST(PageLayout, APageBreakStartsANewPageAndTheOriginalStaysAsItWas) {
    QTextDocument document;
    lines(document, 3);
    QTextCursor second(document.findBlockByNumber(1));
    QTextBlockFormat breakBefore;
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    second.mergeBlockFormat(breakBefore);
    const QString before = document.toHtml();
    const PageLayout layout(document, QSizeF(400, 1000));
    ASSERT_EQ(layout.PageCount(), 2);
    EXPECT_EQ(layout.PageStarts()[1], document.findBlockByNumber(1).position());
    EXPECT_EQ(document.toHtml(), before);
    // The document's own page count staying 1 shows its pagination is untouched as well as its
    // HTML.
    EXPECT_EQ(document.pageCount(), 1);
}

TEST(PageLayout, APictureTallerThanThePageIsScaledToFitAndTheLoopEnds) {
    QTextDocument document;
    QImage tall(50, 5000, QImage::Format_RGB32);
    tall.fill(Qt::darkGray);
    document.addResource(QTextDocument::ImageResource, QUrl("tall"), tall);
    QTextCursor cursor(&document);
    cursor.insertText("before");
    QTextImageFormat picture;
    picture.setName("tall");
    picture.setWidth(50);
    picture.setHeight(5000);
    cursor.insertImage(picture);
    cursor.insertText("after");
    const PageLayout layout(document, QSizeF(400, 300));
    int pages = 0;
    // The bound of 20 fails the test rather than hanging if NextPageStart stops advancing past the
    // tall picture.
    for (int at = 0; at < layout.Length(); at = layout.NextPageStart(at))
        ASSERT_LT(++pages, 20);
    EXPECT_LE(layout.PageCount(), 3);
    // Drawing a page paints the picture into it.
    QImage sheet(400, 300, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // All pages are painted over the same sheet; the check only needs some dark gray pixel to
    // appear on it.
    for (int n = 0; n < layout.PageCount(); ++n)
        layout.DrawPage(painter, n);
    painter.end();
    bool gray = false;
    for (int y = 0; y < sheet.height() && !gray; ++y)
        for (int x = 0; x < sheet.width() && !gray; ++x)
            gray = sheet.pixelColor(x, y) == QColor(Qt::darkGray);
    EXPECT_TRUE(gray);
}

} // namespace
