/*
 * Encodes and parses entries of the Fields property, and installs a layout handler that gives kept
 * objects no size.
 */
#include "notepad/rtf_kept.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

namespace RtfKept {

// An entry is the number, the byte count and the bytes, joined by spaces: number 3 with 5 bytes
// gives "3 5 " followed by the bytes. The count lets the bytes themselves hold spaces.
QString FieldEntry(int number, const QByteArray& opening) {
    return QString::number(number) + u' ' + QString::number(opening.size()) + u' ' +
           ToProperty(opening);
}

std::vector<Field> FieldsOf(const QString& property) {
    std::vector<Field> fields;
    for (qsizetype at = 0; at < property.size();) {
        const qsizetype space = property.indexOf(u' ', at);
        const qsizetype second = property.indexOf(u' ', space + 1);
        bool numbered = false;
        bool sized = false;
        const int number = property.mid(at, space - at).toInt(&numbered);
        const qsizetype size = property.mid(space + 1, second - space - 1).toLongLong(&sized);
        // Parsing stops at the first entry that lacks its spaces, its numbers or enough
        // characters, and the entries read before it are kept.
        if (space < 0 || second < 0 || !numbered || !sized || size < 0 ||
            size > property.size() - second - 1)
            break;
        fields.push_back({number, property.mid(second + 1, size).toLatin1()});
        at = second + 1 + size;
    }
    return fields;
}

void ShowKeptObjects(QTextDocument& document) {
    // Only a program that shows documents lays them out (and may make a layout).
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QString name = QStringLiteral("notara-kept-objects");
    // The handler is made once per document and found again by name, so repeated calls add no
    // further children.
    auto* handler = document.findChild<EmptyObject*>(name, Qt::FindDirectChildrenOnly);
    if (!handler) {
        handler = new EmptyObject(&document);
        handler->setObjectName(name);
    }
    document.documentLayout()->registerHandler(ObjectType, handler);
}

} // namespace RtfKept
