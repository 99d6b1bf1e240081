/*
 * Prints a document onto a paged paint device. Twip margins become a drawing rectangle, the
 * document is laid out on a copy at that rectangle's size in 96-dpi pixels, and each laid-out page
 * is painted onto a device page. The PDF path sets up a writer with zero margins so that painting
 * starts at the paper's corner, then calls the same routine.
 */
#include "notepad/rich_text_print.h"

#include "common/program_error.h"
#include "notepad/page_layout.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

// The document lays out in pixels of 96 to the inch: 15 twips each.
constexpr double kTwipsPerPixel = 15;
// A point is 1/72 inch and a twip 1/1440 inch, so a point is 20 twips; the paper rectangle comes
// from the device in points.
constexpr double kTwipsPerPoint = 20;

} // namespace

int PrintRichText(const QTextDocument& document, QPagedPaintDevice& device, double leftMargin,
                  double topMargin, double rightMargin, double bottomMargin,
                  const std::function<bool(int, int)>& progress) {
    const QRectF paper = device.pageLayout().fullRectPoints();
    const QRectF drawing = DrawingRect(paper.size() * kTwipsPerPoint, leftMargin, topMargin,
                                       rightMargin, bottomMargin);
    const PageLayout layout(document, drawing.size() / kTwipsPerPixel);
    QPainter painter;
    if (!painter.begin(&device))
        throw ProgramError(ErrorNumber::GeneralFailure, "The printer could not be started");
    const double dotsX = device.logicalDpiX(), dotsY = device.logicalDpiY();
    int page = 0;
    // Page 0 always runs, so an empty document (length 0) still prints one page. Later pages run
    // only while characters remain and the layout has pages left.
    for (int at = 0; page < layout.PageCount() && (page == 0 || at < layout.Length());
         at = layout.NextPageStart(at)) {
        if (page > 0 && !device.newPage())
            throw ProgramError(ErrorNumber::GeneralFailure, "The printer refused a new page");
        painter.save();
        // Twips go to device dots at 1440 twips per inch; a 720-twip margin at 600 dpi lands 300
        // dots in.
        painter.translate(drawing.left() / 1440 * dotsX, drawing.top() / 1440 * dotsY);
        painter.scale(dotsX / 96, dotsY / 96);
        layout.DrawPage(painter, page);
        painter.restore();
        ++page;
        if (progress && !progress(page, layout.PageCount()))
            break;
    }
    if (!painter.end())
        throw ProgramError(ErrorNumber::GeneralFailure, "The printing could not be finished");
    return page;
}

void PrintRichTextToPdf(const QTextDocument& document, QIODevice& out, const QPageSize& paper) {
    QPdfWriter writer(&out);
    writer.setPageSize(paper);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Notara"));
    PrintRichText(document, writer, kPrintMargin, kPrintMargin, kPrintMargin, kPrintMargin);
}
