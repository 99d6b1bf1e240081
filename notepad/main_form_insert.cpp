/*
 * Carries out the Insert menu's commands. Each one asks for a file through ShowFileDialog with its
 * own filters, reads the file with ReadDocumentFile and puts it into the active document at the
 * text cursor. Every command runs inside untilFailure and ignores its result, so a failure ends
 * the command without a message. Afterwards the cursor is handed back to the editor, which leaves
 * the caret after what was inserted.
 */
#include "notepad/main_form.h"

#include "common/failure.h"
#include "notepad/document_file.h"
#include "notepad/document_window.h"
#include "notepad/html_reader.h"
#include "notepad/insert_document.h"

#include <QAction>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

// Insert > Picture, TextFile and Object: what the user chooses goes in at the caret; the
// clipboard and the document's name stay as they are.

namespace {

// The same bar-separated pairs as the open dialog. The first pair, covering every picture kind,
// starts out selected.
const QString kPictureFilter =
    QStringLiteral("Pictures (*.bmp;*.dib;*.gif;*.jpg;*.jpeg;*.png)|*.bmp;*.dib;*.gif;*.jpg;"
                   "*.jpeg;*.png|Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|GIF Images (*.gif)|*.gif|"
                   "JPEG Images (*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG Images (*.png)|*.png");
const QString kTextFilter =
    QStringLiteral("Text Files (*.txt)|*.txt|HTML Files (*.htm;*.html)|*.htm;*.html");
const QString kObjectFilter = QStringLiteral("All Files (*.*)|*.*");

} // namespace

void fMainform::mnuInsertPicture_Click() {
    untilFailure([this] {
        frmDocument* document = ActiveDocument();
        if (!document)
            return;
        const QString path =
            ShowFileDialog(false, QStringLiteral("Select Picture..."), {}, kPictureFilter);
        if (path.isEmpty())
            return;
        // If PictureFromFile rejects the file's bytes, the document is left untouched and the
        // status line says so.
        const auto picture = PictureFromFile(ReadDocumentFile(path));
        if (!picture) {
            ShowStatus(QFileInfo(path).fileName() + QStringLiteral(" is not a picture."));
            return;
        }
        QTextCursor cursor = document->rtfText()->textCursor();
        InsertPictureBytes(cursor, *picture);
        document->rtfText()->setTextCursor(cursor);
    });
}

void fMainform::mnuInsertTextFile_Click() {
    untilFailure([this] {
        // Unlike Picture and Object, this command opens a clipboard document when no window is
        // active, so the text has somewhere to go.
        if (!ActiveDocument())
            OpenClipboardDocument();
        frmDocument* document = ActiveDocument();
        if (!document)
            return;
        const QString path =
            ShowFileDialog(false, QStringLiteral("Select File to Insert"), {}, kTextFilter);
        if (path.isEmpty())
            return;
        const QByteArray content = ReadDocumentFile(path);
        QTextCursor cursor = document->rtfText()->textCursor();
        // The edit block makes the whole insertion a single undo step.
        cursor.beginEditBlock();
        // The file's ending, not its content, chooses between HTML and plain text. HTML is read
        // into a separate document, with the file's folder passed along, and then merged in at the
        // cursor.
        if (FormatOfEnding(path) == DocumentFormat::Html) {
            QTextDocument part;
            ReadHtml(DecodeText(content), QFileInfo(path).absolutePath(), part);
            InsertDocument(cursor, part);
        } else {
            cursor.insertText(DecodeText(content));
        }
        cursor.endEditBlock();
        document->rtfText()->setTextCursor(cursor);
    });
}

// There are no embedded objects here: a picture goes in as a picture, any other file as a
// link to it that Ctrl+click opens.
void fMainform::mnuInsertObject_Click() {
    untilFailure([this] {
        frmDocument* document = ActiveDocument();
        if (!document)
            return;
        const QString path =
            ShowFileDialog(false, QStringLiteral("Insert Object"), {}, kObjectFilter);
        if (path.isEmpty())
            return;
        QTextCursor cursor = document->rtfText()->textCursor();
        const QFileInfo file(path);
        // Only files up to 64 MB are read to try them as pictures. A larger file, or one that is
        // not a picture, becomes a link without being read.
        if (const auto picture = file.size() <= 64LL * 1024 * 1024
                                     ? PictureFromFile(ReadDocumentFile(path))
                                     : std::nullopt) {
            InsertPictureBytes(cursor, *picture);
        } else {
            // The link starts from the cursor's current format and adds the anchor, underline and
            // blue. The format is reset afterwards so that text typed next is not part of the
            // link.
            QTextCharFormat link = cursor.charFormat();
            link.setAnchor(true);
            link.setAnchorHref(QUrl::fromLocalFile(file.absoluteFilePath()).toString());
            link.setFontUnderline(true);
            link.setForeground(QColor(0, 0, 255));
            cursor.beginEditBlock();
            cursor.insertText(file.fileName(), link);
            cursor.setCharFormat(QTextCharFormat());
            cursor.endEditBlock();
        }
        document->rtfText()->setTextCursor(cursor);
    });
}
