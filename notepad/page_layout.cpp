/*
 * Splits a rich-text document into pages for printing. PageLayout works on its own clone and
 * leaves the given document untouched. On the clone it clears the margin, sets the page size,
 * shrinks pictures that are larger than a page, and records the character position where each page
 * begins. NextPageStart steps through those positions, and DrawPage paints one page by shifting
 * the clone's layout up by whole page heights. DrawingRect, through span, places the drawing
 * rectangle on the paper.
 */
#include "notepad/page_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <cmath>

namespace {

// The paper and margins passed to DrawingRect must use the same units, 1440 to the inch.
constexpr double kInch = 1440;

// One side of the rectangle: the margins, unless they leave less than an inch.
std::pair<double, double> span(double paper, double before, double after) {
    // Negative margins count as zero. When the margins leave at least an inch they are kept: paper
    // 12240 with 720 on each side gives {720, 10800}. Otherwise the length is an inch, or the
    // whole paper if that is shorter, placed according to the margins' ratio. Paper 2000 with 720
    // on each side leaves only 560, so the length is 1440 and it starts at 280.
    before = std::max(0.0, before);
    after = std::max(0.0, after);
    if (paper - before - after >= kInch)
        return {before, paper - before - after};
    const double length = std::min(kInch, paper);
    const double share = before + after > 0 ? before / (before + after) : 0.5;
    return {(paper - length) * share, length};
}

// Pictures larger than the page would never fit on one: they are scaled down to it.
void fitPictures(QTextDocument& document, QSizeF page) {
    // Positions are collected first and reformatted after the walk, so the walk never runs over
    // fragments that are being changed. Example: a 2000 by 1000 picture on a 1000 by 1400 page
    // gets scale 0.5 and becomes 1000 by 500. Pictures with no set size are skipped.
    std::vector<std::pair<int, QTextImageFormat>> large;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const double width = image.width(), height = image.height();
            if (width <= 0 || height <= 0)
                continue;
            const double scale = std::min({1.0, page.width() / width, page.height() / height});
            if (scale >= 1.0)
                continue;
            image.setWidth(width * scale);
            image.setHeight(height * scale);
            // Each character of an image fragment is one picture, and neighbouring equal pictures
            // can share a fragment, so each position gets its own entry.
            for (int i = 0; i < fragment.length(); ++i)
                large.emplace_back(fragment.position() + i, image);
        }
    }
    for (const auto& [position, image] : large) {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(image);
    }
}

} // namespace

QRectF DrawingRect(QSizeF paper, double left, double top, double right, double bottom) {
    const auto [x, width] = span(paper.width(), left, right);
    const auto [y, height] = span(paper.height(), top, bottom);
    return QRectF(x, y, width, height);
}

PageLayout::PageLayout(const QTextDocument& document, QSizeF page)
    : copy_(document.clone()), page_(page) {
    copy_->setDocumentMargin(0);
    copy_->setPageSize(page_);
    fitPictures(*copy_, page_);
    QAbstractTextDocumentLayout* layout = copy_->documentLayout();
    // An empty document still counts as one page.
    const int pages = std::max(1, copy_->pageCount());
    starts_.push_back(0);
    for (int n = 1; n < pages; ++n) {
        // The character found half a unit below the top edge of page n is taken as that page's
        // first. FuzzyHit returns a position even where no text is hit.
        const int start = layout->hitTest(QPointF(0, n * page_.height() + 0.5), Qt::FuzzyHit);
        // Every page starts after the one before it.
        starts_.push_back(std::max(start, starts_.back() + 1));
    }
}

PageLayout::~PageLayout() = default;

int PageLayout::PageCount() const {
    return int(starts_.size());
}

int PageLayout::Length() const {
    // QTextDocument also counts a final paragraph separator, which is not text.
    return copy_->characterCount() - 1;
}

int PageLayout::NextPageStart(int from) const {
    // upper_bound finds the first page start after from. With starts 0, 120 and 250, from 130
    // gives 250, while from 250 gives the larger of Length() and 251. The result is therefore
    // always greater than from.
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), from);
    return next == starts_.end() ? std::max(Length(), from + 1) : *next;
}

void PageLayout::DrawPage(QPainter& painter, int n) const {
    painter.save();
    // After the shift, page n lies at the painter's origin. The painter clip keeps output within
    // one page, and the context clip tells the layout which part of the clone to draw.
    painter.setClipRect(QRectF(QPointF(0, 0), page_));
    painter.translate(0, -n * page_.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, n * page_.height(), page_.width(), page_.height());
    copy_->documentLayout()->draw(&painter, context);
    painter.restore();
}
