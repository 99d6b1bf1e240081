#include "notepad/clipboard_formats.h"

#include "notepad/rtf/reader.h"
#include "notepad/rtf/writer.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QUrl>
#include <utility>
#include <vector>

namespace {

// The names other programs give rich text on the clipboard.
const char* const kRichTextTypes[] = {"text/rtf", "text/richtext", "application/rtf"};

QByteArray richTextOf(const QMimeData& data) {
    for (const char* type : kRichTextTypes) {
        if (data.hasFormat(type)) {
            const QByteArray bytes = data.data(type);
            if (LooksLikeRtf(bytes))
                return bytes;
        }
    }
    if (data.hasText()) {
        const QByteArray text = data.text().toUtf8();
        if (LooksLikeRtf(text))
            return text;
    }
    return {};
}

// Pictures are resources of their document: a copy of a part takes those it shows along.
void copyPictures(const QTextDocument& from, QTextDocument& to) {
    for (QTextBlock block = to.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            const QVariant picture = from.resource(QTextDocument::ImageResource, name);
            if (picture.isValid())
                to.addResource(QTextDocument::ImageResource, name, picture);
        }
    }
}

QString newPictureName(QTextDocument& document) {
    const int number = document.property("notara-pasted").toInt() + 1;
    document.setProperty("notara-pasted", number);
    return QStringLiteral("notara-pasted:%1").arg(number);
}

// The reader names its pictures as it pleases; in the document they take names of its
// own, so that they never meet those of its other pictures.
void adoptPictures(QTextDocument& pasted, QTextDocument& target) {
    std::vector<std::pair<int, QTextImageFormat>> pictures;
    for (QTextBlock block = pasted.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            for (int i = 0; i < fragment.length(); ++i)
                pictures.emplace_back(fragment.position() + i,
                                      fragment.charFormat().toImageFormat());
        }
    }
    for (auto& [position, image] : pictures) {
        const QVariant picture = pasted.resource(QTextDocument::ImageResource, QUrl(image.name()));
        const QString name = newPictureName(target);
        target.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        image.setName(name);
        QTextCursor change(&pasted);
        change.setPosition(position);
        change.setPosition(position + 1, QTextCursor::KeepAnchor);
        change.setCharFormat(image);
    }
}

} // namespace

QMimeData* SelectionMimeData(const QTextCursor& cursor) {
    auto* data = new QMimeData;
    const QTextDocumentFragment fragment = cursor.selection();
    QTextDocument part;
    QTextCursor(&part).insertFragment(fragment);
    copyPictures(*cursor.document(), part);
    data->setData("text/rtf", WriteRtf(part));
    data->setHtml(fragment.toHtml());
    data->setText(fragment.toPlainText());
    return data;
}

PasteKind ChoosePaste(const QMimeData& data) {
    if (!richTextOf(data).isEmpty())
        return PasteKind::RichText;
    if (data.hasHtml())
        return PasteKind::Html;
    if (data.hasImage())
        return PasteKind::Picture;
    if (data.hasText())
        return PasteKind::PlainText;
    return PasteKind::Nothing;
}

void PasteInto(QTextCursor& cursor, const QMimeData& data) {
    cursor.beginEditBlock();
    switch (ChoosePaste(data)) {
    case PasteKind::RichText: {
        QTextDocument pasted;
        ReadRtf(richTextOf(data), pasted);
        adoptPictures(pasted, *cursor.document());
        cursor.insertFragment(QTextDocumentFragment(&pasted));
        break;
    }
    case PasteKind::Html:
        cursor.insertHtml(data.html());
        break;
    case PasteKind::Picture: {
        const QImage picture = qvariant_cast<QImage>(data.imageData());
        const QString name = newPictureName(*cursor.document());
        cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
        QTextImageFormat image;
        image.setName(name);
        image.setWidth(picture.width());
        image.setHeight(picture.height());
        cursor.insertImage(image);
        break;
    }
    case PasteKind::PlainText:
        cursor.insertText(data.text());
        break;
    case PasteKind::Nothing:
        break;
    }
    cursor.endEditBlock();
}
