#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTextFormat>
#include <QTextObjectInterface>
#include <vector>

class QTextDocument;

// What the rich text reader keeps of a file without showing it, so that the writer
// gives it back where it stood: properties of the characters, pictures and empty
// objects it belongs to.
namespace RtfKept {

// An object character that shows nothing and stands for kept rich text.
inline constexpr int ObjectType = QTextFormat::UserObject + 0x4B;

enum Property : int {
    // Latin-1 text: the file's bytes, written in place of the object or picture.
    Raw = QTextFormat::UserProperty + 0x4B00,
    // int: the group the bytes come from; they are written once, however many of the
    // objects and pictures that group showed carry them.
    RawGroup,
    // text: the hidden or deleted text an object stands for.
    Text,
    // bool: hidden text (\v).
    Hidden,
    // Latin-1 text: the control words of a deleted revision.
    Deletion,
    // Latin-1 text: the fields the text is the result of, outermost first, each as its
    // number, a space, the length of the bytes that open it up to its instruction's end,
    // a space and those bytes (FieldEntry, Fields).
    Fields,
    // bool: the number is the automatic mark of a footnote.
    FootnoteMark,
    // On the root frame, Latin-1 text: the groups of the file's header, and those after
    // its last paragraph.
    Header,
    Trailer,
};

inline QString ToProperty(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

inline QByteArray FromProperty(const QVariant& value) {
    return value.toString().toLatin1();
}

// One field of the Fields property.
QString FieldEntry(int number, const QByteArray& opening);

struct Field {
    int number = 0;
    QByteArray opening;
};
std::vector<Field> FieldsOf(const QString& property);

// Lays kept objects out with no size: without it, Qt gives each a negative width.
void ShowKeptObjects(QTextDocument& document);

class EmptyObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return {}; }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

} // namespace RtfKept
