/*
 * Helpers that reduce a read document to plain text lines and make picture bytes for tests.
 * RtfText reads into a fresh document with ReadRtf and then calls VisibleText. EncodedImage saves
 * a one-colour image into an in-memory buffer.
 */
#include "rtf_test_support.h"

#include "notepad/rtf_reader.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

QString VisibleText(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        // Pictures and other objects leave only an object character, which is dropped here.
        line.remove(QChar(QChar::ObjectReplacementCharacter));
        line.replace(QChar(QChar::LineSeparator), u'\n');
        const QTextList* list = block.textList();
        // Qt's style values run negative: disc, circle and square are -1 to -3, decimal is -4, and
        // letters and romans lie below. Only numbered lists get their label, followed by a space.
        if (list && list->format().style() <= QTextListFormat::ListDecimal)
            line.prepend(list->itemText(block) + u' ');
        lines << line;
    }
    return lines.join(u'\n');
}

QString RtfText(const QByteArray& rtf) {
    QTextDocument document;
    ReadRtf(rtf, document);
    return VisibleText(document);
}

QByteArray EncodedImage(QSize size, const QColor& colour, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
