/*
 * Turns numbered kept groups into "number length bytes" entries for the Groups property and parses
 * them back. It also gives kept object characters a zero-size handler on a document that already
 * has a layout.
 */
#include "notepad/rtf/kept.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

namespace RtfKept {

// Entries are joined with no separator, since the length marks where each one ends: group 3
// holding "{\b x}" gives "3 6 {\b x}".
QString GroupEntry(int number, const QByteArray& bytes) {
    return QString::number(number) + u' ' + QString::number(bytes.size()) + u' ' +
           ToProperty(bytes);
}

std::unordered_map<int, QByteArray> GroupsOf(const QString& property) {
    std::unordered_map<int, QByteArray> groups;
    for (qsizetype at = 0; at < property.size();) {
        const qsizetype space = property.indexOf(u' ', at);
        const qsizetype second = space < 0 ? -1 : property.indexOf(u' ', space + 1);
        if (second < 0)
            break;
        bool numbered = false;
        bool sized = false;
        const int number = QStringView(property).mid(at, space - at).toInt(&numbered);
        const qsizetype size =
            QStringView(property).mid(space + 1, second - space - 1).toLongLong(&sized);
        // Parsing stops at the first malformed entry, or at a length running past the end, and
        // keeps the entries read before it; a repeated number keeps the last one read.
        if (!numbered || !sized || size < 0 || size > property.size() - second - 1)
            break;
        groups[number] = QStringView(property).mid(second + 1, size).toLatin1();
        at = second + 1 + size;
    }
    return groups;
}

void ShowKeptObjects(QTextDocument& document) {
    // A document is laid out once it is shown, and shown documents have their layout
    // already; making one here would lay out every document read.
    auto* layout =
        document.findChild<QAbstractTextDocumentLayout*>(QString(), Qt::FindDirectChildrenOnly);
    if (!layout)
        return;
    // The named child lets repeated calls reuse one handler rather than add a new one each time.
    const QString name = QStringLiteral("notara-kept-objects");
    auto* handler = document.findChild<EmptyObject*>(name, Qt::FindDirectChildrenOnly);
    if (!handler) {
        handler = new EmptyObject(&document);
        handler->setObjectName(name);
    }
    layout->registerHandler(ObjectType, handler);
}

} // namespace RtfKept
