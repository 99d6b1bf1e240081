#pragma once

class QMimeData;
class QTextCursor;

// The clipboard in every program's language. A copy offers the selection as rich text
// (text/rtf, written by our writer), HTML and plain text; a paste takes rich text first,
// then HTML, then a picture, then plain text, and plain text that is itself rich-text
// source ("{\rtf...") is read as rich text.

// The selection as the clipboard offers it; pictures go with it.
QMimeData* SelectionMimeData(const QTextCursor& cursor);

enum class PasteKind { RichText, Html, Picture, PlainText, Nothing };
PasteKind ChoosePaste(const QMimeData& data);

// Replaces the selection with what ChoosePaste picks, pictures included; one undo step.
void PasteInto(QTextCursor& cursor, const QMimeData& data);
