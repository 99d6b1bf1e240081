#pragma once

#include <QRectF>
#include <QSizeF>
#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

// Printing's pagination, no widgets: the rectangle a page is drawn in, and a document laid
// out page by page on a copy of itself, so that the document on screen, its selection and
// its undo history stay as they are.

// The drawing rectangle on a paper of the given size, margins measured from the paper's
// edges; all in twips. Margins wider than the paper leave at least an inch of width and
// height, centred where the margins overlap.
QRectF DrawingRect(QSizeF paper, double left, double top, double right, double bottom);

class PageLayout {
public:
    // Lays the document out for pages of the given size in document pixels. Pictures
    // larger than a page are scaled down to fit it.
    PageLayout(const QTextDocument& document, QSizeF page);
    ~PageLayout();

    int PageCount() const;
    // The index of the first character of every page; the first page starts at 0.
    const std::vector<int>& PageStarts() const { return starts_; }
    // The first character that did not fit on the page that starts at from: the next
    // page's start, or the document's length after the last page. Always after from.
    int NextPageStart(int from) const;
    int Length() const;
    // Draws page n (0-based) with the painter's origin at the page's top left corner.
    void DrawPage(QPainter& painter, int n) const;

private:
    std::unique_ptr<QTextDocument> copy_;
    QSizeF page_;
    std::vector<int> starts_;
};
