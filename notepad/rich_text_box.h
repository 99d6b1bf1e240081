#pragma once

#include <QTextEdit>

// rtfText, the rich-text box of a document window. Its clipboard speaks every program's
// language (clipboard_formats.h), for the keys as for the menus; its undo history is
// its document's own, with formatting.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    // Typing is undone word by word: a space or a mark starts a new step, which the
    // letters after it join.
    void keyPressEvent(QKeyEvent* event) override;
    // Ctrl+click opens a link with the desktop's handler.
    void mouseReleaseEvent(QMouseEvent* event) override;
};
