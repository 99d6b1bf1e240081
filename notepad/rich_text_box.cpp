#include "notepad/rich_text_box.h"

#include "notepad/clipboard_formats.h"

#include <QMimeData>
#include <QTextCursor>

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

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source)
        return;
    QTextCursor cursor = textCursor();
    PasteInto(cursor, *source);
    setTextCursor(cursor);
    ensureCursorVisible();
}
