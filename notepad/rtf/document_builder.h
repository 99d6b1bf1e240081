#pragma once

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>
#include <map>
#include <optional>
#include <vector>

class QTextBlockFormat;
class QTextDocument;
class QTextList;

// Puts what the reader reads into a QTextDocument, one paragraph at a time, through one
// cursor; owns the document's lists and picture resources while it is read.
namespace Rtf {

enum class RunKind { Text, Picture, Kept };

// A piece of a paragraph: text of one format, a picture, or an object standing for kept
// rich text.
struct Run {
    RunKind kind = RunKind::Text;
    // The text, or the hidden text a kept object stands for.
    QString text;
    QTextCharFormat format;
    // A picture's or kept object's own format.
    QTextCharFormat object;
    // The group hidden text was read in.
    qint64 group = 0;
};

// The list a paragraph is an item of: lists are told apart by key.
struct ListItem {
    qint64 key = 0;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int level = 0;
    QString prefix;
    QString suffix;
};

class DocumentBuilder {
public:
    explicit DocumentBuilder(QTextDocument& document);

    // Empties the document and starts one edit block, without undo steps.
    void start();
    // Ends the edit block; the file's header, trailer and numbered groups go on the root
    // frame (RtfKept).
    void finish(const QByteArray& header, const QByteArray& trailer, const QString& groups);

    // Adds a paragraph of the runs, an item of the list if there is one.
    void addParagraph(const QTextBlockFormat& block, const QTextCharFormat& blockChar,
                      std::vector<Run>& runs, const std::optional<ListItem>& item);

    // The list of a key, if the document has one yet.
    const QTextList* list(qint64 key) const;
    // Forgets the lists with keys in (after, before): their numbering starts afresh.
    void restartLists(qint64 after, qint64 before);

    // Names of image resources: a picture's bytes, or a placeholder of a size.
    QString addPicture(const QVariant& picture);
    QString placeholder(int width, int height);

private:
    QTextDocument& document_;
    QTextCursor cursor_;
    bool undo_ = false;
    bool firstBlock_ = true;
    std::map<qint64, QTextList*> lists_;
    int pictureCount_ = 0;
    // Placeholder pictures by size ({0, 0}: the shared small one).
    std::map<std::pair<int, int>, QString> placeholders_;
    qint64 placeholderPixels_ = 0;
};

} // namespace Rtf
