/*
 * Hosts one rich-text editor in a child window and ties it to a file. The window's caption doubles
 * as the file's path. Loading and saving go through the document-file functions. Only once they
 * succeed do they clear the modified flag, record whether the file holds rich text, and take a
 * disk stamp, so later changes by others can be told. The editor is placed in twips, inset 100 on
 * every side, and wraps at a fixed pixel width 400 twips narrower than its box; every resize
 * redoes both.
 */
#include "notepad/document_window.h"

#include "common/failure.h"
#include "common/twips.h"
#include "notepad/document_file.h"
#include "notepad/rich_text_box.h"
#include "notepad/rtf/reader.h"

#include <QFileInfo>
#include <QTextDocument>
#include <QTextEdit>

namespace {
const QString kNoFile = QStringLiteral("Document");
}

frmDocument::frmDocument(QWidget* parent) : QWidget(parent), rtfText_(new RichTextBox(this)) {
    rtfText_->setObjectName(QStringLiteral("rtfText"));
    rtfText_->setAcceptRichText(true);
    rtfText_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    setWindowTitle(kNoFile);
    Form_Resize();
}

QString frmDocument::Caption() const {
    return windowTitle();
}

void frmDocument::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

bool frmDocument::HasFile() const {
    // kNoFile is eight characters long, so any caption that begins with it, whatever follows,
    // counts as a document without a file.
    return Caption().left(8) != kNoFile;
}

bool frmDocument::ChangedOnDisk() const {
    // A document without a file is never reported as changed; with one, the caption is the path
    // whose stamp is compared.
    return HasFile() && stamp_.ChangedOnDisk(Caption());
}

void frmDocument::LoadFile(const QString& path) {
    const QByteArray content = ReadDocumentFile(path);
    QTextDocument* document = rtfText_->document();
    // Pictures of an HTML page are found beside it.
    DecodeDocument(content, FormatOfPath(path), *document, QFileInfo(path).absolutePath());
    // Reading a file is no edit: Undo must never take the document back to empty.
    document->clearUndoRedoStacks();
    document->setModified(false);
    // Decided from the bytes, not the name, so a rich-text file under any ending counts as rich
    // text.
    readFromRichText_ = LooksLikeRtf(content);
    // Reached only when reading and decoding did not throw, so a failed load keeps the earlier
    // flag and stamp.
    stamp_ = DiskStamp::Of(path);
    rtfText_->moveCursor(QTextCursor::Start);
}

void frmDocument::SaveFile(const QString& path) {
    // Documents are always saved as rich text, whatever the file is named.
    SaveDocumentFile(path, *rtfText_->document(), DocumentFormat::Rtf);
    // Runs only after the save did not throw; the file now holds rich text, which is why the flag
    // is set.
    rtfText_->document()->setModified(false);
    readFromRichText_ = true;
    stamp_ = DiskStamp::Of(path);
}

void frmDocument::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmDocument::Form_Resize() {
    // Example: a window 5000 twips wide gives an editor 4800 wide starting at 100, leaving 100 on
    // each side, and a wrap width of 4400 twips.
    const double width = pixelsToTwipsX(this->width()) - 200;
    const double height = pixelsToTwipsY(this->height()) - 200;
    // A window under 200 twips fails the first step's check and one under 600 the second's, each
    // raising ProgramError inside its own step.
    eachStep({[&] {
                  if (width < 0 || height < 0)
                      throw ProgramError(ErrorNumber::InvalidProcedureCall, "Invalid size");
                  rtfText_->setGeometry(twipRect(100, 100, width, height));
              },
              [&] {
                  if (width - 400 < 0)
                      throw ProgramError(ErrorNumber::InvalidProcedureCall, "Invalid margin");
                  rtfText_->setLineWrapColumnOrWidth(twipsToPixelsX(width - 400));
              }});
}
