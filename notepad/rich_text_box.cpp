#include "notepad/rich_text_box.h"

#include "notepad/clipboard_formats.h"

#include <QDesktopServices>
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
