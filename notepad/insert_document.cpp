/*
 * Puts other documents and pictures into a document at a cursor, keeping every picture as an image
 * resource of the target under a name the target numbers itself. The number comes from a counter
 * stored as a dynamic property on the target document, so names never repeat within one document.
 * A pasted document has its pictures copied to the target and renamed before its fragment is
 * inserted, so the inserted text names only the target's resources. Shown sizes are capped at the
 * page's text width, keeping the aspect ratio.
 */
#include "notepad/insert_document.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QUrl>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The width of a letter page's text with the usual margins, in document pixels.
constexpr double kPageTextWidth = (12240 - 2 * 1800) / 15.0;

// An unset property reads as 0, so the first call yields "notara-pasted:1" and every later call a
// higher number.
QString newPictureName(QTextDocument& document) {
    const int number = document.property("notara-pasted").toInt() + 1;
    document.setProperty("notara-pasted", number);
    return QStringLiteral("notara-pasted:%1").arg(number);
}

// The reader names its pictures as it pleases; in the document they take names of its
// own, so that they never meet those of its other pictures.
void adoptPictures(QTextDocument& pasted, QTextDocument& target) {
    // Formats are changed only after the walk, since changing them during it would alter the
    // fragments being iterated.
    std::vector<std::pair<int, QTextImageFormat>> pictures;
    for (QTextBlock block = pasted.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            // One fragment can hold several image characters sharing a format; each gets its own
            // entry and so its own new name.
            for (int i = 0; i < fragment.length(); ++i)
                pictures.emplace_back(fragment.position() + i,
                                      fragment.charFormat().toImageFormat());
        }
    }
    for (auto& [position, image] : pictures) {
        // Read under the old name from the pasted document, before this character's name is
        // replaced below.
        const QVariant picture = pasted.resource(QTextDocument::ImageResource, QUrl(image.name()));
        const QString name = newPictureName(target);
        target.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        image.setName(name);
        QTextCursor change(&pasted);
        change.setPosition(position);
        change.setPosition(position + 1, QTextCursor::KeepAnchor);
        // Selecting exactly one character and setting the whole image format replaces its name
        // while keeping the size and other properties collected.
        change.setCharFormat(image);
    }
}

// Example: the page text is (12240 - 3600) / 15 = 576 pixels wide, so a 1000 by 500 picture is
// shown 576 by 288, while one at most 576 wide keeps its size.
QSizeF shownSize(QSize natural) {
    if (natural.width() <= kPageTextWidth)
        return natural;
    return QSizeF(kPageTextWidth, natural.height() * kPageTextWidth / natural.width());
}

void insertImageResource(QTextCursor& cursor, const QVariant& picture, QSizeF size) {
    const QString name = newPictureName(*cursor.document());
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    // The picture carries the text's format, so typing after it goes on in that format.
    QTextImageFormat image;
    image.merge(cursor.charFormat());
    // Set after the merge so the text format can never override the picture's name, width or
    // height.
    image.setName(name);
    image.setWidth(size.width());
    image.setHeight(size.height());
    cursor.insertImage(image);
}

} // namespace

void InsertDocument(QTextCursor& cursor, QTextDocument& part) {
    adoptPictures(part, *cursor.document());
    // The renaming must come first: the fragment copies the part's formats, and only the new names
    // exist among the target's resources.
    cursor.insertFragment(QTextDocumentFragment(&part));
}

void InsertPicture(QTextCursor& cursor, const QImage& picture) {
    // A null image inserts nothing and uses up no name.
    if (!picture.isNull())
        insertImageResource(cursor, picture, shownSize(picture.size()));
}

std::optional<PictureBytes> PictureFromFile(const QByteArray& file) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    // JPEG bytes are kept unchanged; any other readable format is decoded and saved again as PNG.
    // Either way the size comes from the decoded picture, capped at the text width.
    if (format == "jpeg" || format == "jpg")
        return PictureBytes{file, shownSize(picture.size())};
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    picture.save(&out, "PNG");
    return PictureBytes{png, shownSize(picture.size())};
}

void InsertPictureBytes(QTextCursor& cursor, const PictureBytes& picture) {
    insertImageResource(cursor, picture.bytes, picture.size);
}
