#pragma once

#include <QString>

// The file that the clipboard's text names for a new document window, or why
// there is none: one short sentence for the status bar.
struct ClipboardFile {
    QString path;
    QString why;
};

// Only an existing, readable, regular file of at most 64 MB whose content is rich
// text is opened from the clipboard; anything else (a missing file, a folder, a big
// or binary file, plain text, several lines, no path) gives an empty document.
ClipboardFile ClipboardNotesFile(const QString& clipboardText);

inline constexpr qint64 kLargestClipboardFile = 64LL * 1024 * 1024;
