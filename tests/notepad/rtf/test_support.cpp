/*
 * Helpers that turn a read document into text a test can compare, and that make picture bytes to
 * feed the reader. RtfText reads into a fresh document with ReadRtf and hands it to VisibleText.
 * EncodedImage fills an image of one colour and saves it into an in-memory buffer.
 */
#include "test_support.h"

#include "notepad/rtf/kept.h"
#include "notepad/rtf/reader.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

QString VisibleText(const QTextDocument& document, bool withHidden) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // A run of equal kept objects can merge into one fragment, so the kept text is
            // repeated once per object. For example, a fragment of length 2 holding "x" gives
            // "xx". Without withHidden, the object characters fall through to fragment.text() and
            // are stripped below.
            if (format.objectType() == RtfKept::ObjectType && withHidden)
                line += format.stringProperty(RtfKept::Text).repeated(fragment.length());
            else
                line += fragment.text();
        }
        line.remove(QChar(QChar::ObjectReplacementCharacter));
        // A soft line break inside a paragraph reads as a new line, the same as a paragraph end.
        line.replace(QChar(QChar::LineSeparator), u'\n');
        const QTextList* list = block.textList();
        // Qt's list styles are negative: disc -1, circle -2, square -3, decimal -4, then the
        // letter and roman styles below that. So only numbered lists get a label, and bullets get
        // none.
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
