/*
 * Prints the active document. mnuFilePrint_Click chooses the route: with no printer installed, or
 * with the setup set to PDF output, PrintDocumentFile writes a file chosen in a save dialog;
 * otherwise printToPrinter sends the document to the printer. That printer comes from
 * CurrentPrinter, which creates one QPrinter on first use and keeps it, so choices made in Print
 * Setup carry over to every later print. printerInstalled takes its answer from the
 * SetPrinterCheck hook when one is set, and otherwise from the list of installed printers.
 */
#include "notepad/main_form.h"

#include "common/failure.h"
#include "common/message_box.h"
#include "notepad/document_file.h"
#include "notepad/document_window.h"
#include "notepad/rich_text_print.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTextEdit>

// File > Print and PrintSetup: the active document goes to the current printer with
// half-inch margins from the paper's edges; without a printer, to a PDF file.

namespace {

// Documents longer than this show how far the printing has come.
constexpr int kQuietPages = 5;

std::function<bool()>& printerCheck() {
    static std::function<bool()> check;
    return check;
}

bool printerInstalled() {
    return printerCheck() ? printerCheck()() : !QPrinterInfo::availablePrinters().isEmpty();
}

// The PDF a document prints to by default: its own name beside it.
QString pdfBeside(const frmDocument& document) {
    // A document without a file gets a bare name with no folder.
    if (!document.HasFile())
        return QStringLiteral("Document.pdf");
    const QFileInfo file(document.Caption());
    // "report.v2.rtf" becomes "report.v2.pdf" in the same folder, because only the last ending is
    // replaced.
    return file.absoluteDir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
}

} // namespace

void fMainform::SetPrinterCheck(std::function<bool()> check) {
    printerCheck() = std::move(check);
}

// High resolution is requested once, when the printer is created. Later calls return the same
// printer, with whatever Print Setup changed.
QPrinter& fMainform::CurrentPrinter() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The margins are measured from the paper's edges, not the printable area's.
        printer_->setFullPage(true);
    }
    return *printer_;
}

void fMainform::mnuFilePrint_Click() {
    frmDocument* document = ActiveDocument();
    if (!document) {
        showMessage(this, QString(), QStringLiteral("No open documents !"), QMessageBox::NoIcon);
        return;
    }
    QPrinter& printer = CurrentPrinter();
    // Without printers Qt's printer writes PDF by itself; with them, PDF is the setup's
    // "Print to File".
    const bool printers = printerInstalled();
    // Declining the PDF offer ends the command without printing.
    if (!printers) {
        const auto answer =
            Ask(QStringLiteral("No printer is installed. Print to a PDF file instead?"),
                QMessageBox::Yes | QMessageBox::No, {});
        if (answer != QMessageBox::Yes)
            return;
    }
    if (!printers || printer.outputFormat() == QPrinter::PdfFormat) {
        const QString path =
            ShowFileDialog(true, QStringLiteral("Print to PDF"), pdfBeside(*document),
                           QStringLiteral("PDF Files (*.pdf)|*.pdf"));
        if (path.isEmpty())
            return;
        // The PDF uses the printer's current page size, so paper chosen in Print Setup also shapes
        // the file. A failure is reported with the file's name only.
        if (const auto failure = untilFailure([&] {
                PrintDocumentFile(path, *document->rtfText()->document(),
                                  printer.pageLayout().pageSize());
            }))
            showMessage(this, QString(),
                        QStringLiteral("The document could not be printed to %1.")
                            .arg(QFileInfo(path).fileName()),
                        QMessageBox::Warning);
        return;
    }
    printToPrinter(*document, printer);
}

// PrintRichText calls back for each page with its number and the total, and it stops once the
// callback returns false.
void fMainform::printToPrinter(frmDocument& document, QPrinter& printer) {
    std::unique_ptr<QProgressDialog> progress;
    const auto failure = untilFailure([&] {
        PrintRichText(*document.rtfText()->document(), printer, kPrintMargin, kPrintMargin,
                      kPrintMargin, kPrintMargin, [&](int page, int pages) {
                          // The dialog is created at the first callback, and only when the total
                          // exceeds kQuietPages. A five-page document prints with no dialog; a
                          // six-page one shows it at once, because the minimum duration is zero.
                          if (pages <= kQuietPages)
                              return true;
                          if (!progress) {
                              progress = std::make_unique<QProgressDialog>(
                                  QString(), QStringLiteral("Cancel"), 0, pages, this);
                              progress->setWindowModality(Qt::WindowModal);
                              progress->setMinimumDuration(0);
                          }
                          progress->setLabelText(
                              QStringLiteral("Printing page %1 of %2").arg(page).arg(pages));
                          progress->setValue(page);
                          // Processing events lets the dialog repaint and lets a Cancel click
                          // arrive, so wasCanceled can turn true before this callback answers.
                          QApplication::processEvents();
                          return !progress->wasCanceled();
                      });
    });
    // The message names the printer, or says "chosen" when the printer has no name.
    if (failure)
        showMessage(this, QString(),
                    QStringLiteral("The printer %1 could not print the document.")
                        .arg(printer.printerName().isEmpty() ? QStringLiteral("chosen")
                                                             : printer.printerName()),
                    QMessageBox::Warning);
}

void fMainform::mnuFilePrintSetup_Click() {
    // The dialog works on the kept printer, so whatever the user accepts there stays for later
    // prints. The dialog's result is not needed.
    QPrintDialog dialog(&CurrentPrinter(), this);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.exec();
    QApplication::processEvents();
}
