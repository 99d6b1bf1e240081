#pragma once

#include <QByteArray>
#include <QString>
#include <cmath>

class QTextDocument;
class QTextImageFormat;

// How the writer spells text and pictures in rich text.

// Twips per document pixel (the document lays out at 96 dots per inch).
inline constexpr double kTwipsPerPixel = 15.0;

inline int Twips(double pixels) {
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel));
}

// Text as plain ASCII: braces and backslashes escaped, tabs, line breaks and the special
// spaces and hyphens as their words, every character above 0x7F as \uN with a "?"
// fallback; object characters are left out.
void AppendRtfText(QByteArray& out, const QString& text);

// The picture of an image format as a \pict group: PNG and JPEG bytes as they are,
// without decoding them; any other picture as PNG. Nothing when the document has no
// picture of that name.
void AppendRtfPicture(QByteArray& out, const QTextDocument& document,
                      const QTextImageFormat& format);
