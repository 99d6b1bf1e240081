#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QTextCursor;

// What a selection's characters and paragraphs share. Each attribute has a value only when
// every character (or every paragraph) of the selection has the same one; a mixed
// attribute has none. Pictures and other objects have no text attributes and are left out.
// Without a selection, the attributes typing would use at the caret.
struct SelectionFormat {
    std::optional<QString> family;
    std::optional<double> pointSize;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> strikeOut;
    // The text colour; an invalid colour is the automatic one.
    std::optional<QColor> colour;
    // Left, right, centre or justified.
    std::optional<Qt::Alignment> alignment;
    // The paragraphs are items of a list.
    std::optional<bool> bullet;
};

SelectionFormat ReadSelectionFormat(const QTextCursor& cursor);
