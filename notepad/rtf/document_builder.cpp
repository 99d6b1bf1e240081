#include "notepad/rtf/document_builder.h"

#include "notepad/rtf/kept.h"
#include "notepad/rtf/picture.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QUrl>

namespace Rtf {

namespace {

// Pixels of placeholder pictures drawn at their own size; beyond them all placeholders
// share one small picture, scaled when drawn.
constexpr qint64 kPlaceholderPixels = 4'000'000;

// Characters that are not text in a document: control codes other than the tab, and
// the marks the document itself uses for paragraphs, frames and pictures.
bool isTextCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x20 || u == u'\t') && u != 0x7F && u != QChar::ParagraphSeparator &&
           u != QChar::ObjectReplacementCharacter && u != 0xFDD0 && u != 0xFDD1;
}

// Replaces UTF-16 halves that lost their partner with U+FFFD.
void mendSurrogates(QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else
                text[i] = QChar(QChar::ReplacementCharacter);
        } else if (c.isLowSurrogate()) {
            text[i] = QChar(QChar::ReplacementCharacter);
        }
    }
}

} // namespace

DocumentBuilder::DocumentBuilder(QTextDocument& document)
    : document_(document), cursor_(&document) {}

void DocumentBuilder::start() {
    document_.clear();
    // Reading is never undone step by step; the steps would only take memory.
    undo_ = document_.isUndoRedoEnabled();
    document_.setUndoRedoEnabled(false);
    cursor_ = QTextCursor(&document_);
    cursor_.beginEditBlock();
}

void DocumentBuilder::finish(const QByteArray& header, const QByteArray& trailer,
                             const QString& groups) {
    if (!header.isEmpty() || !trailer.isEmpty() || !groups.isEmpty()) {
        QTextFrameFormat root = document_.rootFrame()->frameFormat();
        if (!header.isEmpty())
            root.setProperty(RtfKept::Header, RtfKept::ToProperty(header));
        if (!trailer.isEmpty())
            root.setProperty(RtfKept::Trailer, RtfKept::ToProperty(trailer));
        if (!groups.isEmpty())
            root.setProperty(RtfKept::Groups, groups);
        document_.rootFrame()->setFrameFormat(root);
    }
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undo_);
}

void DocumentBuilder::addParagraph(const QTextBlockFormat& block, const QTextCharFormat& blockChar,
                                   std::vector<Run>& runs, const std::optional<ListItem>& item) {
    if (firstBlock_) {
        cursor_.setBlockFormat(block);
        firstBlock_ = false;
    } else {
        cursor_.insertBlock(block);
    }
    cursor_.setBlockCharFormat(blockChar);
    for (Run& run : runs) {
        run.text.removeIf([](QChar c) { return !isTextCharacter(c); });
        mendSurrogates(run.text);
        switch (run.kind) {
        case RunKind::Text:
            cursor_.insertText(run.text, run.format);
            break;
        case RunKind::Picture:
            cursor_.insertImage(run.object.toImageFormat());
            break;
        case RunKind::Kept:
            if (!run.object.hasProperty(RtfKept::Raw) && !run.object.hasProperty(RtfKept::Group)) {
                // Hidden text of nothing but control characters.
                if (run.text.isEmpty())
                    break;
                run.object.setProperty(RtfKept::Text, run.text);
            }
            cursor_.insertText(QString(QChar(QChar::ObjectReplacementCharacter)), run.object);
            break;
        }
    }
    if (!item)
        return;
    if (const auto existing = lists_.find(item->key); existing != lists_.end()) {
        existing->second->add(cursor_.block());
        return;
    }
    QTextListFormat format;
    format.setStyle(item->style);
    format.setIndent(item->level + 1);
    if (item->style <= QTextListFormat::ListDecimal) {
        format.setNumberPrefix(item->prefix);
        format.setNumberSuffix(item->suffix);
    }
    lists_[item->key] = cursor_.createList(format);
}

const QTextList* DocumentBuilder::list(qint64 key) const {
    const auto found = lists_.find(key);
    return found == lists_.end() ? nullptr : found->second;
}

void DocumentBuilder::restartLists(qint64 after, qint64 before) {
    lists_.erase(lists_.upper_bound(after), lists_.lower_bound(before));
}

QString DocumentBuilder::addPicture(const QVariant& picture) {
    const QString name = QStringLiteral("notara-picture:%1").arg(++pictureCount_);
    document_.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    return name;
}

// Placeholders of one size share one picture; once the budget is spent, every further
// size shares one small picture that the document scales.
QString DocumentBuilder::placeholder(int width, int height) {
    const qint64 pixels = qint64(width) * height;
    const bool own = placeholderPixels_ + pixels <= kPlaceholderPixels;
    QString& name = placeholders_[own ? std::pair{width, height} : std::pair{0, 0}];
    if (name.isEmpty()) {
        name = addPicture(own ? PlaceholderPicture(width, height) : PlaceholderPicture(32, 32));
        placeholderPixels_ += own ? pixels : 0;
    }
    return name;
}

} // namespace Rtf
