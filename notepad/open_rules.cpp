/*
 * Decides whether the clipboard's text names a rich-text file to open. The checks run in order,
 * and the first one that fails gives the status sentence together with an empty path. A file that
 * passes every check returns its absolute path with an empty reason.
 */
#include "notepad/open_rules.h"

#include "notepad/rtf/reader.h"

#include <QFile>
#include <QFileInfo>

ClipboardFile ClipboardNotesFile(const QString& clipboardText) {
    const QString text = clipboardText.trimmed();
    if (text.isEmpty())
        return {{}, QStringLiteral("The clipboard names no file.")};
    if (text.contains(u'\n') || text.contains(u'\r'))
        return {{}, QStringLiteral("The clipboard holds more than a file name.")};
    const QFileInfo info(text);
    // Text that ends in a separator has no file name, so the whole text is shown in the message
    // instead.
    const QString name = info.fileName().isEmpty() ? text : info.fileName();
    if (!info.isAbsolute())
        return {{}, QStringLiteral("The clipboard holds no full file path.")};
    if (!info.exists())
        return {{}, QStringLiteral("%1 was not found.").arg(name)};
    if (info.isDir())
        return {{}, QStringLiteral("%1 is a folder.").arg(name)};
    if (!info.isFile())
        return {{}, QStringLiteral("%1 is not a file.").arg(name)};
    if (info.size() > kLargestClipboardFile)
        return {{}, QStringLiteral("%1 is larger than 64 MB.").arg(name)};
    // The file is opened only after the checks on its name, kind and size have passed. Only its
    // first 64 KB is read for the rich-text test.
    QFile file(text);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("%1 cannot be read.").arg(name)};
    // White space may stand before the rich text's opening; a page of it is plenty.
    if (!LooksLikeRtf(file.read(64 * 1024)))
        return {{}, QStringLiteral("%1 is not a rich-text file.").arg(name)};
    return {info.absoluteFilePath(), {}};
}
