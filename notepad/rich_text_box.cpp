#include "notepad/rich_text_box.h"

#include "notepad/clipboard_formats.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QUrl>

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    // Typing merges into words in the document's own history; a hundred steps at least.
    document()->setUndoRedoEnabled(true);
}

QMimeData* RichTextBox::createMimeDataFromSelection() const {
    return SelectionMimeData(textCursor());
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source && ChoosePaste(*source) != PasteKind::Nothing;
}

void RichTextBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool boundary = text.size() == 1 && (text.at(0).isSpace() || text.at(0).isPunct());
    if (!boundary) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // Typed in an edit block of its own, the mark does not join the word before it;
    // the document lets the typing that follows join the mark.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    QTextEdit::keyPressEvent(event);
    cursor.endEditBlock();
}

void RichTextBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        const QString link = anchorAt(event->position().toPoint());
        if (!link.isEmpty()) {
            QDesktopServices::openUrl(QUrl(link));
            return;
        }
    }
    QTextEdit::mouseReleaseEvent(event);
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source)
        return;
    QTextCursor cursor = textCursor();
    PasteInto(cursor, *source);
    setTextCursor(cursor);
    ensureCursorVisible();
}
