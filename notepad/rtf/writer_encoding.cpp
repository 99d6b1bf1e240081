/*
 * Turns document text and pictures into RTF bytes for the writer. AppendRtfText escapes a string
 * one UTF-16 unit at a time into 7-bit output. AppendRtfPicture looks up an image resource and
 * emits it as a hex-encoded \pict group, sized in pixels and twips.
 */
#include "notepad/rtf/writer_encoding.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

void AppendRtfText(QByteArray& out, const QString& text) {
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'\\':
            out += "\\\\";
            break;
        case u'{':
            out += "\\{";
            break;
        case u'}':
            out += "\\}";
            break;
        case u'\t':
            out += "\\tab ";
            break;
        case QChar::LineSeparator:
        case u'\n':
            out += "\\line ";
            break;
        case 0x00A0:
            out += "\\~";
            break;
        case 0x00AD:
            out += "\\-";
            break;
        case QChar::ObjectReplacementCharacter:
            break;
        default:
            if (unit >= 0x20 && unit < 0x7F)
                out += static_cast<char>(unit);
            else if (unit >= 0x80)
                out += "\\u" + QByteArray::number(static_cast<int16_t>(unit)) + '?';
            break;
        }
    }
}

void AppendRtfPicture(QByteArray& out, const QTextDocument& document,
                      const QTextImageFormat& format) {
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QByteArray data;
    QImage image;
    QSize size;
    const char* blip = "\\pngblip";
    if (resource.userType() == QMetaType::QByteArray) {
        data = resource.toByteArray();
        // Data starting with the first signature tested here selects \jpegblip; any other data
        // keeps \pngblip.
        if (data.startsWith("\xFF\xD8\xFF"))
            blip = "\\jpegblip";
        // Data with either signature is written unchanged, and QImageReader reads only its size
        // from the header. Any other bytes are decoded so they can be re-encoded as PNG below;
        // bytes that do not decode write nothing.
        if (data.startsWith("\xFF\xD8\xFF") || data.startsWith("\x89PNG")) {
            QBuffer buffer(&data);
            buffer.open(QIODevice::ReadOnly);
            size = QImageReader(&buffer).size();
        } else {
            image = QImage::fromData(data);
            data.clear();
        }
    } else if (resource.userType() == QMetaType::QImage) {
        image = resource.value<QImage>();
    } else if (resource.userType() == QMetaType::QPixmap) {
        image = resource.value<QPixmap>().toImage();
    }
    if (data.isEmpty()) {
        if (image.isNull())
            return;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        size = image.size();
    }
    // The goal size is the format's width and height in pixels, or else the picture's own size;
    // \picwgoal and \pichgoal give it in twips.
    const double width = format.width() > 0 ? format.width() : size.width();
    const double height = format.height() > 0 ? format.height() : size.height();
    // When no size could be read, the rounded goal size stands in for \picw and \pich.
    if (!size.isValid())
        size = QSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    out += "{\\pict" + QByteArray(blip) + "\\picw" + QByteArray::number(size.width()) + "\\pich" +
           QByteArray::number(size.height()) + "\\picwgoal" + QByteArray::number(Twips(width)) +
           "\\pichgoal" + QByteArray::number(Twips(height)) + "\n";
    // The hex is cut into lines of 128 characters, which is 64 bytes each.
    const QByteArray hex = data.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
    out += "}";
}
