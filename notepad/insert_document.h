#pragma once

#include <QByteArray>
#include <QSizeF>
#include <optional>

class QImage;
class QTextCursor;
class QTextDocument;

// Putting other content into a document at a cursor: another document with its pictures,
// a picture, a picture file. Each is one undo step.

// Inserts the whole of part; its pictures come along under names of the document's own,
// so that they never meet those of its other pictures.
void InsertDocument(QTextCursor& cursor, QTextDocument& part);

// Inserts a picture at its own size, scaled down to the width of the page's text.
void InsertPicture(QTextCursor& cursor, const QImage& picture);

// A picture file's bytes as the document keeps them: JPEG as it is, any other picture as
// PNG; none when the bytes are no picture.
struct PictureBytes {
    QByteArray bytes;
    QSizeF size;
};
std::optional<PictureBytes> PictureFromFile(const QByteArray& file);

// Inserts a picture kept as its bytes (PictureFromFile).
void InsertPictureBytes(QTextCursor& cursor, const PictureBytes& picture);
