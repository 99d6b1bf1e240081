#pragma once

#include <QString>

class QTextDocument;

// Replaces the document's content with the HTML. Pictures come from data: URLs and
// from files, a relative source taken from folder (none when folder is empty); they
// are kept as PNG or JPEG data inside the document, so the document needs no file
// afterwards. Nothing else is read: no network, no style sheets, no backgrounds, and
// a picture that is missing, too large or not a picture is left out. Throws
// ProgramError, leaving the document as it was, for a page that would take too long
// to read: tags nested hundreds deep, or thousands of pictures in one paragraph.
void ReadHtml(const QString& html, const QString& folder, QTextDocument& document);
