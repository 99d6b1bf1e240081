/*
 * Checks the notepad's editing helpers against small QTextDocuments built in memory.
 * ReadSelectionFormat must report an attribute only where the whole selection agrees. ChangeCase
 * must rewrite letters while keeping formats, pictures and a single undo step. The clipboard
 * functions must build and read back rich text, HTML, pictures and plain text in a fixed order of
 * preference, PictureFromFile must re-encode and scale picture files, and DecodeText must find a
 * file's encoding. Most tests start from fill, whose fixed layout gives the character positions
 * that the select calls and case tables use.
 */
#include "notepad/change_case.h"
#include "notepad/clipboard_formats.h"
#include "notepad/document_file.h"
#include "notepad/insert_document.h"
#include "notepad/rtf/reader.h"
#include "notepad/selection_format.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

// "plain bold red" with "bold" bold and "red" red, then a centred paragraph "two".
void fill(QTextDocument& document) {
    // Positions in the filled document: "plain" is 0..5, "bold" 6..10, "red" 11..14; the first
    // block ends at 14, so "two" starts at 15.
    QTextCursor cursor(&document);
    cursor.insertText("plain ");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText("bold", bold);
    // The explicit empty format makes the space plain rather than bold.
    cursor.insertText(" ", QTextCharFormat());
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    cursor.insertText("red", red);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The new block gets an empty character format, so "two" carries neither bold nor red.
    cursor.insertBlock(centred, QTextCharFormat());
    cursor.insertText("two");
}

// The anchor is at from and the position at to, so a from greater than to gives a backward
// selection over the same text.
QTextCursor select(QTextDocument& document, int from, int to) {
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor;
}

TEST(SelectionFormat, AnAttributeHasAValueOnlyWhereTheWholeSelectionSharesIt) {
    QTextDocument document;
    fill(document);
    // A nullopt in bold or alignment means the selection is mixed; colourKnown checks only that
    // some colour is reported, not which one.
    const struct {
        int from, to;
        std::optional<bool> bold;
        bool colourKnown;
        std::optional<Qt::Alignment> alignment;
    } cases[] = {
        {6, 10, true, true, Qt::AlignLeft},          // "bold"
        {0, 5, false, true, Qt::AlignLeft},          // "plain"
        {4, 8, std::nullopt, true, Qt::AlignLeft},   // "n bo": mixed bold
        {11, 14, false, true, Qt::AlignLeft},        // "red"
        {9, 12, std::nullopt, false, Qt::AlignLeft}, // "d r": mixed bold and colour
        {12, 17, false, false, std::nullopt},        // "ed" and "tw": two alignments
    };
    for (const auto& c : cases) {
        const SelectionFormat format = ReadSelectionFormat(select(document, c.from, c.to));
        EXPECT_EQ(format.bold, c.bold) << c.from << ".." << c.to;
        EXPECT_EQ(format.colour.has_value(), c.colourKnown) << c.from << ".." << c.to;
        EXPECT_EQ(format.alignment, c.alignment) << c.from << ".." << c.to;
        // No paragraph made by fill is a list, so every case reports bullet as a definite false.
        EXPECT_EQ(format.bullet, std::optional<bool>(false));
    }
    EXPECT_EQ(ReadSelectionFormat(select(document, 11, 14)).colour, QColor(255, 0, 0));
    // The caret reads what typing would use.
    QTextCursor caret(&document);
    // Position 8 lies between "bo" and "ld"; a collapsed cursor takes the format of the character
    // before it, which is bold.
    caret.setPosition(8);
    EXPECT_EQ(ReadSelectionFormat(caret).bold, std::optional<bool>(true));
}

TEST(SelectionFormat, PicturesHaveNoTextAttributes) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText("ab", bold);
    QTextImageFormat picture;
    picture.setName("p");
    cursor.insertImage(picture);
    cursor.insertText("cd", bold);
    // Selection 0..5 covers "ab", the picture at 2 and "cd"; the result is still true, so the
    // image character does not count against bold.
    EXPECT_EQ(ReadSelectionFormat(select(document, 0, 5)).bold, std::optional<bool>(true));
}

TEST(ChangeCase, LettersChangeAndEverythingElseStays) {
    QTextDocument document;
    fill(document);
    QTextImageFormat picture;
    picture.setName("p");
    QTextCursor(&document).insertImage(picture);
    // The picture now stands first: "\uFFFCplain bold red".
    QTextCursor cursor = select(document, 0, 15);
    // Selection 0..15 spans the picture and all of "plain bold red" but not "two"; true asks for
    // upper case.
    ChangeCase(cursor, true);
    EXPECT_EQ(document.toPlainText(),
              QString(QChar::ObjectReplacementCharacter) + "PLAIN BOLD RED\ntwo");
    EXPECT_TRUE(document.begin().begin().fragment().charFormat().isImageFormat());
    // Every offset is one more than in fill because the picture now stands at 0: "BOLD" is 7..11
    // and "RED" is 12..15.
    EXPECT_EQ(ReadSelectionFormat(select(document, 7, 11)).bold, std::optional<bool>(true));
    EXPECT_EQ(ReadSelectionFormat(select(document, 12, 15)).colour, QColor(255, 0, 0));
    // The cursor passed in is left selecting the changed text.
    EXPECT_EQ(cursor.selectedText(), QString(QChar::ObjectReplacementCharacter) + "PLAIN BOLD RED");
    // One step of undo takes it all back.
    document.undo();
    EXPECT_EQ(document.toPlainText(),
              QString(QChar::ObjectReplacementCharacter) + "plain bold red\ntwo");

    // A letter that grows in upper case keeps the selection over the whole text.
    QTextDocument german;
    QTextCursor(&german).insertText("straße ok");
    QTextCursor word = select(german, 0, 6);
    // "straße" is 6 characters but "STRASSE" is 7, so the selection has to grow by one to keep
    // covering the word.
    ChangeCase(word, true);
    EXPECT_EQ(german.toPlainText(), "STRASSE ok");
    EXPECT_EQ(word.selectedText(), "STRASSE");
    ChangeCase(word, false);
    // Lower case does not bring the ß back; the word stays seven letters.
    EXPECT_EQ(german.toPlainText(), "strasse ok");
}

TEST(ClipboardFormats, ACopyOffersRichTextHtmlAndPlainTextThatReadBackTheSame) {
    QTextDocument document;
    fill(document);
    // Positions 6..14 take "bold red": the bold word, the plain space and the red word, stopping
    // before the paragraph break.
    const std::unique_ptr<QMimeData> data(SelectionMimeData(select(document, 6, 14)));
    // The rich-text entry is checked by its content with LooksLikeRtf, not just by being present.
    EXPECT_TRUE(LooksLikeRtf(data->data("text/rtf")));
    EXPECT_TRUE(data->hasHtml());
    EXPECT_EQ(data->text(), "bold red");
    // The plain text is the words, never the rich-text source.
    EXPECT_FALSE(data->text().contains("\\rtf"));

    QTextDocument other;
    QTextCursor paste(&other);
    // The round trip must rebuild the formats in a fresh document: "bold" at 0..4 and "red" at
    // 5..8.
    PasteInto(paste, *data);
    EXPECT_EQ(other.toPlainText(), "bold red");
    EXPECT_EQ(ReadSelectionFormat(select(other, 0, 4)).bold, std::optional<bool>(true));
    EXPECT_EQ(ReadSelectionFormat(select(other, 5, 8)).colour, QColor(255, 0, 0));
}

TEST(ClipboardFormats, APasteTakesRichTextThenHtmlThenAPictureThenText) {
    const QByteArray rtf = "{\\rtf1\\ansi {\\b bold}}";
    // Builds a heap QMimeData and lets the given callable fill it, so each case declares its
    // formats inline.
    const auto mime = [](auto setUp) {
        auto data = std::make_unique<QMimeData>();
        setUp(*data);
        return data;
    };
    const struct {
        std::unique_ptr<QMimeData> data;
        PasteKind kind;
        const char* text;
    } cases[] = {
        {mime([&](QMimeData& d) {
             d.setData("text/rtf", rtf);
             d.setHtml("<i>html</i>");
             d.setText("text");
         }),
         PasteKind::RichText, "bold"},
        // LibreOffice names it text/richtext too.
        {mime([&](QMimeData& d) { d.setData("text/richtext", rtf); }), PasteKind::RichText, "bold"},
        {mime([&](QMimeData& d) {
             d.setHtml("<i>html</i>");
             d.setText("text");
         }),
         PasteKind::Html, "html"},
        {mime([&](QMimeData& d) {
             QImage picture(4, 3, QImage::Format_RGB32);
             picture.fill(Qt::green);
             d.setImageData(picture);
             d.setText("text");
         }),
         PasteKind::Picture, "\uFFFC"},
        {mime([&](QMimeData& d) { d.setText("text"); }), PasteKind::PlainText, "text"},
        // Plain text that is rich-text source is read as rich text.
        {mime([&](QMimeData& d) { d.setText(QString::fromLatin1(rtf)); }), PasteKind::RichText,
         "bold"},
        // Something that only claims to be rich text is not.
        {mime([&](QMimeData& d) {
             // A text/rtf entry whose content fails the check is ignored, so plain text wins even
             // though it ranks lower.
             d.setData("text/rtf", "not rich text");
             d.setText("text");
         }),
         PasteKind::PlainText, "text"},
        {mime([](QMimeData&) {}), PasteKind::Nothing, ""},
    };
    for (const auto& c : cases) {
        // The choice is made from the MIME data alone; PasteInto must then put the matching text
        // into an empty document.
        EXPECT_EQ(ChoosePaste(*c.data), c.kind) << c.text;
        QTextDocument document;
        QTextCursor cursor(&document);
        PasteInto(cursor, *c.data);
        // The picture case expects one object replacement character, the empty case an empty
        // document.
        EXPECT_EQ(document.toPlainText(), QString::fromUtf8(c.text));
    }
}

TEST(ClipboardFormats, PastedPicturesKeepTheirPicturesUnderNamesOfTheirOwn) {
    QImage green(6, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    QTextDocument source;
    // The picture is registered as an image resource under the same name its image format uses, so
    // the copy has pixels to carry.
    source.addResource(QTextDocument::ImageResource, QUrl("notara-picture:1"), green);
    QTextImageFormat picture;
    picture.setName("notara-picture:1");
    QTextCursor(&source).insertImage(picture);
    const std::unique_ptr<QMimeData> data(SelectionMimeData(select(source, 0, 1)));

    QTextDocument target;
    QTextCursor cursor(&target);
    PasteInto(cursor, *data);
    // The same data is pasted twice; the two pictures must get different resource names, so the
    // second paste cannot replace the first one's image.
    PasteInto(cursor, *data);
    QStringList names;
    // Walks the first block's fragments and collects one name per character, so a fragment holding
    // both pictures still counts as two.
    for (auto it = target.begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        for (int i = 0; i < fragment.length(); ++i) {
            ASSERT_TRUE(fragment.charFormat().isImageFormat());
            names << fragment.charFormat().toImageFormat().name();
        }
    }
    ASSERT_EQ(names.size(), 2);
    EXPECT_NE(names[0], names[1]);
    for (const QString& name : names) {
        // The reader keeps a picture's file bytes; a document draws those as well.
        const QVariant resource = target.resource(QTextDocument::ImageResource, QUrl(name));
        // The resource may be stored as encoded file bytes or as a QImage; either way it becomes
        // an image whose first pixel must be green.
        const QImage shown = resource.typeId() == QMetaType::QByteArray
                                 ? QImage::fromData(resource.toByteArray())
                                 : qvariant_cast<QImage>(resource);
        ASSERT_FALSE(shown.isNull()) << name.toStdString();
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::green));
    }
}

// Saves the image in the given format through a QBuffer into memory, giving the bytes a picture
// file of that type would hold.
QByteArray encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

TEST(InsertDocument, PicturesAreKeptAsJpegOrPngAtMostAPageWide) {
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::red);
    QImage wide(1200, 300, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    // magic holds the expected leading bytes of the stored picture, size the size it is shown at.
    const struct {
        QByteArray file;
        const char* magic;
        QSizeF size;
    } cases[] = {
        {encoded(small, "JPG"), "\xFF\xD8\xFF", {40, 30}},
        {encoded(small, "BMP"), "\x89PNG", {40, 30}},
        {encoded(wide, "PNG"), "\x89PNG", {576, 144}},
    };
    // The BMP case must come out with the same leading bytes as the PNG case, so it is converted;
    // the 1200×300 image is scaled to width 576, and 300 × 576/1200 = 144 keeps its proportions.
    for (const auto& c : cases) {
        const auto picture = PictureFromFile(c.file);
        ASSERT_TRUE(picture.has_value());
        EXPECT_TRUE(picture->bytes.startsWith(c.magic));
        EXPECT_EQ(picture->size, c.size);
    }
    // Typing after an inserted picture goes on in the text's font.
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat serif;
    serif.setFontFamilies({"DejaVu Serif"});
    cursor.insertText("grip ", serif);
    // After the insertion the cursor's format is an image format that still names the serif
    // family, so text typed next keeps the font.
    InsertPictureBytes(cursor, *PictureFromFile(cases[0].file));
    EXPECT_EQ(cursor.charFormat().fontFamilies().toStringList().value(0), "DejaVu Serif");
    EXPECT_TRUE(cursor.charFormat().isImageFormat());
    // A JPEG file goes in byte for byte.
    EXPECT_EQ(PictureFromFile(cases[0].file)->bytes, cases[0].file);
    // Bytes that decode as no image give an empty optional.
    EXPECT_FALSE(PictureFromFile("not a picture").has_value());
}

TEST(DecodeText, TextFilesReadInTheirEncoding) {
    const QString text = QStringLiteral("Schw\u00FCnge \u2013 grip");
    // A little-endian byte-order mark followed by the string's own UTF-16 code units copied as raw
    // bytes.
    const QByteArray utf16le =
        QByteArray("\xFF\xFE") +
        QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Built by hand: the big-endian mark, then each code unit with its high byte first.
    QByteArray utf16be = "\xFE\xFF";
    for (const QChar c : text)
        utf16be += char(c.unicode() >> 8), utf16be += char(c.unicode() & 0xFF);
    const struct {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {text.toUtf8(), text},
        {"\xEF\xBB\xBF" + text.toUtf8(), text},
        {utf16le, text},
        {utf16be, text},
        // Not UTF-8: Windows-1252.
        {"Schw\xFCnge \x96 grip", text},
    };
    // Unmarked UTF-8, marked UTF-8, both UTF-16 orders and a Windows-1252 byte string must all
    // give the same text; a failure prints the input in hex.
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.expected) << c.bytes.toHex().toStdString();
}

} // namespace
