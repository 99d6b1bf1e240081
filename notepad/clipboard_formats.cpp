/*
 * Builds clipboard data from a selection and inserts clipboard data into a document. A copy first
 * places the selection in a separate document, so the RTF writer sees a whole document together
 * with its pictures, and then offers three formats. A paste lets ChoosePaste pick the richest
 * usable format and inserts it inside one edit block. Both ChoosePaste and PasteInto call
 * richTextOf, so the same bytes that decide the kind are the ones read.
 */
#include "notepad/clipboard_formats.h"

#include "notepad/insert_document.h"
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

namespace {

// The names other programs give rich text on the clipboard.
const char* const kRichTextTypes[] = {"text/rtf", "text/richtext", "application/rtf"};

QByteArray richTextOf(const QMimeData& data) {
    for (const char* type : kRichTextTypes) {
        if (data.hasFormat(type)) {
            const QByteArray bytes = data.data(type);
            // Bytes under a rich-text type count only if they look like RTF; otherwise the next
            // type is tried.
            if (LooksLikeRtf(bytes))
                return bytes;
        }
    }
    // Plain text may itself be RTF source.
    if (data.hasText()) {
        const QByteArray text = data.text().toUtf8();
        if (LooksLikeRtf(text))
            return text;
    }
    return {};
}

// Pictures are resources of their document: a copy of a part takes those it shows along.
void copyPictures(const QTextDocument& from, QTextDocument& to) {
    // Walking the copy rather than the source means only pictures the selection shows are carried
    // over. A name the source has no resource for stays without one.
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

} // namespace

QMimeData* SelectionMimeData(const QTextCursor& cursor) {
    auto* data = new QMimeData;
    const QTextDocumentFragment fragment = cursor.selection();
    QTextDocument part;
    // The fragment brings picture formats and names but not the pictures themselves, so
    // copyPictures must run before the RTF is written.
    QTextCursor(&part).insertFragment(fragment);
    copyPictures(*cursor.document(), part);
    data->setData("text/rtf", WriteRtf(part));
    data->setHtml(fragment.toHtml());
    data->setText(fragment.toPlainText());
    // The returned object is new; the caller owns it until a clipboard takes it.
    return data;
}

PasteKind ChoosePaste(const QMimeData& data) {
    // Rich text is checked first, so data that offers both RTF and HTML pastes as RTF.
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
    // The edit block makes the paste a single undo step, even when inserting a document takes
    // several edits.
    cursor.beginEditBlock();
    switch (ChoosePaste(data)) {
    case PasteKind::RichText: {
        QTextDocument pasted;
        ReadRtf(richTextOf(data), pasted);
        InsertDocument(cursor, pasted);
        break;
    }
    case PasteKind::Html:
        cursor.insertHtml(data.html());
        break;
    case PasteKind::Picture: {
        InsertPicture(cursor, qvariant_cast<QImage>(data.imageData()));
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
