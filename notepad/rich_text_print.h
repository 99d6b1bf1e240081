#pragma once

#include <functional>

class QIODevice;
class QPagedPaintDevice;
class QPageSize;
class QTextDocument;

// Printing a document, no widgets: onto any paged device (a printer, a PDF writer).

// The margin Notara prints with on every side of the paper, in twips: half an inch.
inline constexpr double kPrintMargin = 720;

// Prints the document page by page, its margins in twips measured from the paper's
// edges (the device paints from the paper's corner). Each pass prints from the first
// character that did not fit on the page before, and every pass moves on; an empty
// document prints one page. progress hears of each page printed (page, pages) and may
// answer false to stop. Returns the pages printed; throws ProgramError when the device
// cannot be painted on or refuses a page.
int PrintRichText(const QTextDocument& document, QPagedPaintDevice& device, double leftMargin,
                  double topMargin, double rightMargin, double bottomMargin,
                  const std::function<bool(int page, int pages)>& progress = {});

// The document as a PDF written into out, on paper of the given size with Notara's
// margins. Throws ProgramError when it cannot be written.
void PrintRichTextToPdf(const QTextDocument& document, QIODevice& out, const QPageSize& paper);
