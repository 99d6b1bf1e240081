#pragma once

#include <QByteArray>

class QTextDocument;

// The document as rich text: plain ASCII, every character above 0x7F as \uN with a
// "?" fallback, a font and a colour table, character and paragraph formatting,
// lists, hyperlinks, and pictures as PNG or JPEG data; what the reader kept of a file
// without showing it (kept.h) goes back where it stood, as the file's own bytes.
QByteArray WriteRtf(const QTextDocument& document);
