#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTextFormat>
#include <QTextObjectInterface>
#include <unordered_map>

class QTextDocument;

// What the rich text reader keeps of a file without showing it, so that the writer
// gives it back where it stood: properties of the characters, pictures and empty
// objects it belongs to.
namespace RtfKept {

// An object character that shows nothing and stands for kept rich text.
inline constexpr int ObjectType = QTextFormat::UserObject + 0x4B;

enum Property : int {
    // Latin-1 text: the file's bytes, written in place of the object.
    Raw = QTextFormat::UserProperty + 0x4B00,
    // int: a group of the file, kept in the document's Groups, that showed the object or
    // picture; its bytes are written once in place of all it showed.
    Group,
    // text: the hidden or deleted text an object stands for.
    Text,
    // bool: hidden text (\v).
    Hidden,
    // Latin-1 text: the control words of a deleted revision.
    Deletion,
    // text: the fields the text is the result of, outermost first, as the numbers under
    // which the document's Groups keep the bytes that open each up to its instruction's
    // end, a space between them.
    Fields,
    // bool: the number is the automatic mark of a footnote.
    FootnoteMark,
    // On the root frame, Latin-1 text: the groups of the file's header, those after its
    // last paragraph, and the numbered groups (GroupEntry, GroupsOf).
    Header,
    Trailer,
    Groups,
};

inline QString ToProperty(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

inline QByteArray FromProperty(const QVariant& value) {
    return value.toString().toLatin1();
}

// A numbered group in the Groups property: its number, its length and its bytes.
QString GroupEntry(int number, const QByteArray& bytes);
std::unordered_map<int, QByteArray> GroupsOf(const QString& property);

// Lays the kept objects of a shown document out with no size: without it, Qt gives
// each a negative width.
void ShowKeptObjects(QTextDocument& document);

class EmptyObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return {0, 0}; }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

} // namespace RtfKept
