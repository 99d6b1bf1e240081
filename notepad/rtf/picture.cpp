#include "notepad/rtf/picture.h"

#include "notepad/rtf/tokenizer.h"

#include <QBuffer>
#include <QColor>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace Rtf {

namespace {

// Pictures are shown at most as large as the printable part of a letter page with
// the usual margins: a file may declare any size, but not make the document that large.
constexpr double kMaxPictureWidth = (12240 - 2 * 1800) / 15.0;
constexpr double kMaxPictureHeight = (15840 - 2 * 1440) / 15.0;

// The size of a PNG or JPEG picture, read from its header alone; an empty size when
// the data is not such a picture.
QSize encodedPictureSize(const QByteArray& data, const char* format) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.canRead() ? reader.size() : QSize();
}

// One side in pixels: the goal size the file asks for, else the picture's own, else the
// declared one, scaled by the file's percentage.
double side(int goal, int scale, int natural, int declared) {
    double pixels = goal > 0 ? goal / 15.0 : natural > 0 ? natural : declared;
    if (pixels <= 0 || pixels > 100000)
        pixels = 64;
    return scale > 0 ? pixels * std::min(scale, 100000) / 100.0 : pixels;
}

} // namespace

void Picture::word(Word word, int param) {
    switch (word) {
    case Word::PngBlip:
        kind = PictureKind::Png;
        return;
    case Word::JpegBlip:
        kind = PictureKind::Jpeg;
        return;
    case Word::OtherPicture:
        kind = PictureKind::Other;
        return;
    case Word::PicW:
        width = param;
        return;
    case Word::PicH:
        height = param;
        return;
    case Word::PicWGoal:
        goalWidth = param;
        return;
    case Word::PicHGoal:
        goalHeight = param;
        return;
    case Word::PicScaleX:
        scaleX = param;
        return;
    case Word::PicScaleY:
        scaleY = param;
        return;
    default:
        return;
    }
}

void Picture::textByte(char byte) {
    const int value = HexDigitValue(byte);
    if (value < 0)
        return;
    if (nibble < 0) {
        nibble = value;
    } else {
        data.append(static_cast<char>(nibble * 16 + value));
        nibble = -1;
    }
}

PictureLayout LayOutPicture(const Picture& picture) {
    QSize natural;
    if (picture.kind == PictureKind::Png || picture.kind == PictureKind::Jpeg)
        natural =
            encodedPictureSize(picture.data, picture.kind == PictureKind::Png ? "PNG" : "JPG");
    PictureLayout layout;
    // A picture too large to show would only take memory each time it is drawn.
    layout.drawn = !natural.isEmpty() && qint64(natural.width()) * natural.height() <=
                                             qint64(kMaxPictureWidth * kMaxPictureHeight) * 16;
    const double width = side(picture.goalWidth, picture.scaleX, natural.width(), picture.width);
    const double height =
        side(picture.goalHeight, picture.scaleY, natural.height(), picture.height);
    const double fit = std::min({1.0, kMaxPictureWidth / width, kMaxPictureHeight / height});
    layout.width = std::clamp(width * fit, 1.0, kMaxPictureWidth);
    layout.height = std::clamp(height * fit, 1.0, kMaxPictureHeight);
    return layout;
}

QImage PlaceholderPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter painter(&image);
    painter.setPen(QColor(0x90, 0x90, 0x90));
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.drawLine(0, 0, width - 1, height - 1);
    painter.drawLine(0, height - 1, width - 1, 0);
    return image;
}

} // namespace Rtf
