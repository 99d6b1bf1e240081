#include "notepad/html_reader.h"

#include "common/program_error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace {

// A page may name any number of pictures of any size; these bound what one page can
// make the program read and keep.
constexpr qint64 kMaxPictureBytes = 32LL * 1024 * 1024;
constexpr qint64 kMaxPicturesBytes = 128LL * 1024 * 1024;
// Larger pictures would not decode anyway: Qt refuses more than 256 MB of pixels.
constexpr qint64 kMaxPicturePixels = 8192LL * 8192;

// Qt's HTML import takes time that grows with the square of two things a page can
// make large: how deep its tags nest, and how many pictures one paragraph holds, each
// of which costs a pass over the paragraph so far. Pages beyond these are refused.
constexpr qsizetype kMaxNesting = 256;
constexpr qint64 kMaxPictureWork = 20'000'000;

bool isOneOf(QStringView name, std::initializer_list<QStringView> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isVoidTag(QStringView name) {
    return isOneOf(name, {u"img", u"br", u"hr", u"meta", u"link", u"input", u"col", u"area",
                          u"base", u"basefont", u"wbr", u"param", u"source", u"embed", u"track",
                          u"frame", u"isindex", u"keygen"});
}

bool isInlineTag(QStringView name) {
    return isOneOf(name, {u"a",    u"b",    u"i",     u"u",    u"s",      u"em",      u"strong",
                          u"span", u"font", u"small", u"big",  u"sub",    u"sup",     u"code",
                          u"tt",   u"cite", u"q",     u"nobr", u"strike", u"del",     u"ins",
                          u"kbd",  u"samp", u"var",   u"dfn",  u"abbr",   u"acronym", u"label"});
}

bool startsParagraph(QStringView name) {
    return isOneOf(name,
                   {u"p",  u"li",  u"td",         u"th",    u"tr", u"dt",     u"dd",     u"div",
                    u"h1", u"h2",  u"h3",         u"h4",    u"h5", u"h6",     u"ul",     u"ol",
                    u"dl", u"pre", u"blockquote", u"table", u"hr", u"center", u"address"});
}

// The tags open at a point of the page, as Qt's parser nests them: table parts and
// definition terms close whatever stands between them and their table, row or list; a
// paragraph closes the one before it, across character formatting; a list item closes
// one directly before it; "<b/>" closes itself. Everything else nests.
class OpenTags {
public:
    qsizetype Depth() const { return static_cast<qsizetype>(open_.size()); }

    void Open(const QString& name) {
        if (isOneOf(name, {u"thead", u"tbody", u"tfoot", u"caption"}))
            closeUntil({u"table"});
        else if (name == u"tr")
            closeUntil({u"table", u"thead", u"tbody", u"tfoot"});
        else if (name == u"td" || name == u"th")
            closeUntil({u"tr"});
        else if (name == u"dt")
            closeUntil({u"dl"});
        else if (name == u"dd")
            closeUntil({u"dl", u"dt"});
        else if (name == u"p")
            closeParagraph();
        else if ((name == u"li" || name == u"option") && !open_.empty() && open_.back() == name)
            pop();
        open_.push_back(name);
        ++count_[name];
    }

    void Close(const QString& name) {
        if (count_.value(name) == 0)
            return;
        while (pop() != name) {
        }
    }

private:
    QString pop() {
        QString top = open_.back();
        open_.pop_back();
        --count_[top];
        return top;
    }

    void closeUntil(std::initializer_list<QStringView> parents) {
        while (!open_.empty() && !isOneOf(open_.back(), parents))
            pop();
    }

    void closeParagraph() {
        auto it = open_.rbegin();
        while (it != open_.rend() && isInlineTag(*it))
            ++it;
        if (it != open_.rend() && *it == u"p")
            for (auto closed = it - open_.rbegin() + 1; closed > 0; --closed)
                pop();
    }

    std::vector<QString> open_;
    QHash<QString, int> count_;
};

// Why Qt would take too long over the page, or nothing. Errs towards counting too
// much: every "<" before a letter outside a comment is taken as a tag, in scripts too.
std::optional<QString> tooComplex(QStringView html) {
    OpenTags open;
    qint64 paragraph = 0;
    qint64 pictureWork = 0;
    const qsizetype size = html.size();
    qsizetype i = 0;
    while (i < size) {
        if (html.sliced(i).startsWith(u"<!--")) {
            const qsizetype close = html.indexOf(u"-->", i + 4);
            i = close < 0 ? size : close + 3;
            continue;
        }
        const bool closing = i + 2 < size && html[i] == u'<' && html[i + 1] == u'/';
        const qsizetype nameStart = i + (closing ? 2 : 1);
        if (html[i] != u'<' || nameStart >= size || !html[nameStart].isLetter()) {
            ++paragraph;
            ++i;
            continue;
        }
        qsizetype end = nameStart;
        while (end < size && html[end].isLetterOrNumber())
            ++end;
        const QString name = html.sliced(nameStart, end - nameStart).toString().toLower();
        // The tag ends at the first ">" outside a quoted attribute value.
        QChar quote;
        QChar last;
        for (; end < size && (!quote.isNull() || html[end] != u'>'); ++end) {
            const QChar c = html[end];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if ((c == u'"' || c == u'\'') && last == u'=') {
                quote = c;
            }
            if (!c.isSpace())
                last = c;
        }
        i = end + 1;

        if (startsParagraph(name))
            paragraph = 0;
        if (name == u"img") {
            pictureWork += paragraph++;
            if (pictureWork > kMaxPictureWork)
                return QStringLiteral("it holds too many pictures in one paragraph");
        }
        if (isVoidTag(name) || last == u'/')
            continue;
        if (closing) {
            open.Close(name);
            continue;
        }
        open.Open(name);
        if (open.Depth() > kMaxNesting)
            return QStringLiteral("its tags nest more than %1 deep").arg(kMaxNesting);
    }
    return std::nullopt;
}

// Qt's own resource loading reads any path a page names, backgrounds and imported
// style sheets while parsing and pictures while laying out, /dev/zero as readily as a
// picture. This document reads nothing; pictures are fetched below, within bounds.
class SealedDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return QByteArray(); }
};

QByteArray dataUrlBytes(const QString& source, qint64 limit) {
    const qsizetype comma = source.indexOf(u',');
    if (comma < 0)
        return {};
    const QByteArray payload = source.mid(comma + 1).toLatin1();
    const QByteArray bytes =
        QStringView(source).left(comma).endsWith(u";base64", Qt::CaseInsensitive)
            ? QByteArray::fromBase64(payload)
            : QByteArray::fromPercentEncoding(payload);
    return bytes.size() <= limit ? bytes : QByteArray();
}

// Reads at most limit bytes, and only from a plain file: a device or a pipe named as a
// picture could give bytes without end or never answer.
QByteArray fileBytes(const QString& source, const QString& folder, qint64 limit) {
    const QUrl url(source);
    if (!url.isValid() || !(url.scheme().isEmpty() || url.isLocalFile()))
        return {};
    if (url.scheme().isEmpty() && QDir::isRelativePath(url.path()) && folder.isEmpty())
        return {};
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    const QString path = QUrl::fromLocalFile(base).resolved(url).toLocalFile();
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > limit)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(limit + 1);
    return bytes.size() <= limit ? bytes : QByteArray();
}

// The picture as PNG or JPEG data, as the rich-text writer and the HTML writer keep
// it; empty when the bytes are no picture or too large a one.
QByteArray pictureData(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    const QByteArray format = reader.format();
    if (format == "png" || format == "jpeg")
        return size.isValid() ? bytes : QByteArray();
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return png;
}

struct PictureEdit {
    int position;
    QTextImageFormat format;
};

} // namespace

void ReadHtml(const QString& html, const QString& folder, QTextDocument& document) {
    if (const auto reason = tooComplex(html))
        throw ProgramError(ErrorNumber::InvalidFileFormat,
                           QStringLiteral("The HTML is too complex to read: %1").arg(*reason));
    SealedDocument parsed;
    parsed.setUndoRedoEnabled(false);
    parsed.setHtml(html);

    // Each source is read once however often the page shows it, and every picture gets
    // a name of the document's own, so nothing later looks for the source again.
    QHash<QString, QString> names;
    std::vector<std::pair<QString, QByteArray>> pictures;
    qint64 budget = kMaxPicturesBytes;
    std::vector<PictureEdit> edits;
    for (QTextBlock block = parsed.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QString source = format.name();
            auto found = names.constFind(source);
            if (found == names.constEnd()) {
                const qint64 limit = std::min(kMaxPictureBytes, budget);
                const QByteArray bytes = source.startsWith(u"data:", Qt::CaseInsensitive)
                                             ? dataUrlBytes(source, limit)
                                             : fileBytes(source, folder, limit);
                budget -= bytes.size();
                QString name;
                if (QByteArray data = pictureData(bytes); !data.isEmpty()) {
                    name = QStringLiteral("notara-picture:%1").arg(pictures.size() + 1);
                    pictures.emplace_back(name, std::move(data));
                }
                found = names.insert(source, name);
            }
            format.setName(*found);
            for (int i = 0; i < fragment.length(); ++i)
                edits.push_back({fragment.position() + i, format});
        }
    }
    QTextCursor cursor(&parsed);
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        cursor.setPosition(edit->position);
        cursor.setPosition(edit->position + 1, QTextCursor::KeepAnchor);
        if (edit->format.name().isEmpty())
            cursor.removeSelectedText();
        else
            cursor.setCharFormat(edit->format);
    }

    // Moving the parsed content over, rather than parsing into the document, keeps the
    // document's own resource loading out of the way.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor(&document).insertFragment(QTextDocumentFragment(&parsed));
    document.rootFrame()->setFrameFormat(parsed.rootFrame()->frameFormat());
    document.setMetaInformation(QTextDocument::DocumentTitle,
                                parsed.metaInformation(QTextDocument::DocumentTitle));
    for (const auto& [name, data] : pictures)
        document.addResource(QTextDocument::ImageResource, QUrl(name), data);
    document.setUndoRedoEnabled(undo);
}
