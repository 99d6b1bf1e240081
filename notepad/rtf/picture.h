#pragma once

#include "notepad/rtf/control_words.h"

#include <QByteArray>
#include <QImage>

namespace Rtf {

enum class PictureKind { Unknown, Png, Jpeg, Other };

// A \pict group as it is read: its kind, its declared sizes and its bytes.
struct Picture {
    PictureKind kind = PictureKind::Unknown;
    int width = 0;
    int height = 0;
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    QByteArray data;
    // The high half of a byte whose low half is still to come.
    int nibble = -1;

    void word(Word word, int param);
    // A byte of the group's text: hex digits make up the data, anything else is ignored.
    void textByte(char byte);
    bool empty() const { return kind == PictureKind::Unknown && data.isEmpty(); }
};

// How a picture is shown: drawn from its own bytes (a PNG or JPEG of a sensible size) or
// as a placeholder, and its size in document pixels, never above the printable part of
// a letter page.
struct PictureLayout {
    bool drawn = false;
    double width = 0;
    double height = 0;
};

PictureLayout LayOutPicture(const Picture& picture);

// A grey box with a cross, standing for a picture the document cannot draw.
QImage PlaceholderPicture(int width, int height);

} // namespace Rtf
