/*
 * Round-trip tests for the writer. Each test builds or reads a document, writes it with WriteRtf
 * and reads the bytes back with ReadRtf. describe flattens every paragraph and fragment format
 * into text lines, so a failed comparison shows the first attribute that changed. The picture
 * tests check that bytes and the blip kind come back as they went in, even when the bytes are cut
 * short.
 */
#include "notepad/rtf/reader.h"
#include "notepad/rtf/writer.h"
#include "test_support.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// Everything the writer promises to keep, one character and one paragraph at a time.
QStringList describe(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        const QTextList* list = block.textList();
        QStringList tabs;
        // Each tab is shown as position/type, so the type is compared as its enum number.
        for (const QTextOption::Tab& tab : b.tabPositions())
            tabs << QStringLiteral("%1/%2").arg(tab.position).arg(int(tab.type));
        // Alignment is masked to its horizontal bits, so any vertical flags cannot cause a false
        // difference.
        lines << QStringLiteral("block align=%1 break=%2 list=%3 label=%4 space=%5,%6 "
                                "indent=%7,%8,%9 tabs=%10")
                     .arg(int(b.alignment() & Qt::AlignHorizontal_Mask))
                     .arg(int(b.pageBreakPolicy()))
                     .arg(list ? int(list->format().style()) : 0)
                     .arg(list ? list->itemText(block) : QString())
                     .arg(b.topMargin())
                     .arg(b.bottomMargin())
                     .arg(b.leftMargin())
                     .arg(b.textIndent())
                     .arg(b.rightMargin())
                     .arg(tabs.join(u' '));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QString what = it.fragment().text();
            // An image fragment's text is only an object character. The picture is described
            // instead by its set size and the colour of its top-left pixel, decoded from the named
            // resource. For pngBytes this gives ff0ac81e, which is colour (10,200,30) with full
            // alpha.
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                const QImage picture = QImage::fromData(
                    document.resource(QTextDocument::ImageResource, image.name()).toByteArray());
                what = QStringLiteral("picture %1x%2 pixel=%3")
                           .arg(image.width())
                           .arg(image.height())
                           .arg(picture.pixel(0, 0), 0, 16);
            }
            // Colours are shown only when the brush is set, so an unset colour and an explicit
            // black stay different.
            lines << QStringLiteral("  [%1] %2 %3pt b%4 i%5 u%6 s%7 fg%8 bg%9 va%10 href=%11")
                         .arg(what, f.fontFamilies().toStringList().value(0))
                         .arg(f.fontPointSize())
                         .arg(f.fontWeight() == QFont::Bold)
                         .arg(f.fontItalic())
                         .arg(f.fontUnderline())
                         .arg(f.fontStrikeOut())
                         .arg(f.hasProperty(QTextFormat::ForegroundBrush)
                                  ? f.foreground().color().name()
                                  : QString())
                         .arg(f.hasProperty(QTextFormat::BackgroundBrush)
                                  ? f.background().color().name()
                                  : QString())
                         .arg(int(f.verticalAlignment()))
                         .arg(f.anchorHref());
        }
    }
    return lines;
}

// A small picture whose one colour makes its decoded pixel easy to check.
QByteArray pngBytes() {
    return EncodedImage(QSize(3, 2), QColor(10, 200, 30), "PNG");
}

TEST(RtfWriter, DocumentWithEveryFormatReadsBackTheSame) {
    QTextDocument original;
    QTextCursor cursor(&original);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("DejaVu Serif")});
    plain.setFontPointSize(11);
    // Braces, backslash, no-break space and tab are characters the writer must escape or map to
    // control words.
    cursor.insertText(QStringLiteral("Plain {braces} \\ back\u00A0slash\ttab"), plain);

    QTextCharFormat rich = plain;
    rich.setFontFamilies({QStringLiteral("DejaVu Sans Mono")});
    rich.setFontPointSize(17);
    rich.setFontWeight(QFont::Bold);
    rich.setFontItalic(true);
    rich.setFontUnderline(true);
    rich.setFontStrikeOut(true);
    rich.setForeground(QColor(200, 0, 0));
    rich.setBackground(QColor(255, 255, 0));
    // é is in Latin-1, € is outside it, 中 is CJK, and 😀 lies beyond the BMP as a surrogate pair.
    // U+2028 is a line break within the paragraph.
    cursor.insertText(QStringLiteral(" \u00E9\u20AC\u4E2D\U0001F600\u2028next line"), rich);

    QTextCharFormat raised = plain;
    raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    cursor.insertText(QStringLiteral("2"), raised);

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // A page break after the paragraph must also survive the round trip.
    centred.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    cursor.insertBlock(centred);
    QTextCharFormat link = plain;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/x?a=1"));
    cursor.insertText(QStringLiteral("a link"), link);

    // Two paragraphs that differ only in alignment, each with top, bottom and right spacing.
    for (Qt::Alignment alignment : {Qt::AlignRight, Qt::AlignJustify}) {
        QTextBlockFormat block;
        block.setAlignment(alignment);
        block.setTopMargin(8);
        block.setBottomMargin(4);
        block.setRightMargin(20);
        cursor.insertBlock(block);
        cursor.insertText(QStringLiteral("aligned"), plain);
    }

    QTextBlockFormat hanging;
    hanging.setLeftMargin(40);
    // A negative first-line indent under a left margin makes a hanging indent, as for the "1."
    // label in the text.
    hanging.setTextIndent(-20);
    // One tab of each type; the delimiter tab also carries its '.' character.
    hanging.setTabPositions({QTextOption::Tab(20, QTextOption::LeftTab),
                             QTextOption::Tab(150, QTextOption::RightTab),
                             QTextOption::Tab(200, QTextOption::CenterTab),
                             QTextOption::Tab(260, QTextOption::DelimiterTab, u'.')});
    cursor.insertBlock(hanging);
    cursor.insertText(QStringLiteral("1.\tTempo\t3:1\tmid\t1.25"), plain);

    // The resource is stored under "pic" before the image format names it, so the picture has
    // bytes to write.
    original.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), pngBytes());
    QTextImageFormat picture;
    picture.setName(QStringLiteral("pic"));
    picture.setWidth(120);
    picture.setHeight(80);
    cursor.insertImage(picture);

    // A new plain paragraph starts each list. insertBlock() with no arguments keeps the current
    // format, so "second" stays in the same list.
    for (auto style : {QTextListFormat::ListDisc, QTextListFormat::ListDecimal}) {
        cursor.insertBlock(QTextBlockFormat());
        QTextListFormat listFormat;
        listFormat.setStyle(style);
        cursor.createList(listFormat);
        cursor.insertText(QStringLiteral("first"), plain);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("second"), plain);
    }
    // A plain paragraph ends the last list.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("end"), plain);

    const QByteArray rtf = WriteRtf(original);
    // Every byte must be below 0x80, so any non-ASCII character has to be written as an escape.
    for (const char byte : rtf)
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << "written rich text is plain ASCII";
    EXPECT_TRUE(rtf.contains("\\uc1"));
    EXPECT_TRUE(rtf.contains("\\u8364?"));
    EXPECT_TRUE(rtf.contains("\\pngblip"));

    QTextDocument copy;
    ReadRtf(rtf, copy);
    // Joined strings give one readable diff instead of a list comparison.
    EXPECT_EQ(describe(copy).join(u'\n').toStdString(),
              describe(original).join(u'\n').toStdString());
    // Written a second time, the document gives the same file.
    EXPECT_EQ(WriteRtf(copy), rtf);
}

// Each list gets its own format, so every list restarts at a. The first insertBlock leaves an
// empty first paragraph, which is why the expected text starts with "\n". The prefix and suffix
// wrap the letter: "(" + a + ")" gives "(a)", and the empty pair gives a bare "a".
TEST(RtfWriter, ListLabelsKeepWhatSurroundsTheirNumber) {
    QTextDocument original;
    QTextCursor cursor(&original);
    const std::pair<const char*, const char*> affixes[] = {{"(", ")"}, {"2.", "."}, {"", ""}};
    for (const auto& [prefix, suffix] : affixes) {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListLowerAlpha);
        format.setNumberPrefix(QString::fromLatin1(prefix));
        format.setNumberSuffix(QString::fromLatin1(suffix));
        cursor.insertBlock(QTextBlockFormat());
        cursor.createList(format);
        cursor.insertText(QStringLiteral("item"));
    }
    QTextDocument copy;
    ReadRtf(WriteRtf(original), copy);
    EXPECT_EQ(VisibleText(copy).toStdString(), "\n(a) item\n2.a. item\na item");
}

// A picture's bytes go back as they are, also those no decoder can read to the end.
TEST(RtfWriter, PictureCutOffByTheFileEndIsWrittenBack) {
    // Dropping the last 20 bytes leaves a PNG whose end is missing.
    const QByteArray png = EncodedImage(QSize(40, 30), Qt::red, "PNG");
    const QByteArray cut = png.left(png.size() - 20);
    QTextDocument document;
    // The file itself also ends inside the picture group, with no closing braces.
    ReadRtf("{\\rtf1{\\pict\\pngblip\\picwgoal600\\pichgoal450 " + cut.toHex(), document);
    QTextDocument again;
    ReadRtf(WriteRtf(document), again);
    // The picture is expected as the first fragment of the first paragraph.
    const QTextFragment picture = again.begin().begin().fragment();
    ASSERT_TRUE(picture.charFormat().isImageFormat());
    const QString name = picture.charFormat().toImageFormat().name();
    EXPECT_EQ(again.resource(QTextDocument::ImageResource, name).toByteArray(), cut);
}

TEST(RtfWriter, JpegPicturesStayJpeg) {
    const QByteArray jpeg = EncodedImage(QSize(8, 8), Qt::red, "JPG");

    QTextDocument document;
    // \picwgoal300 and \pichgoal150 give the picture's intended size in twips.
    ReadRtf("{\\rtf1{\\pict\\jpegblip\\picwgoal300\\pichgoal150 " + jpeg.toHex() + "}\\par}",
            document);
    const QByteArray rtf = WriteRtf(document);
    EXPECT_TRUE(rtf.contains("\\jpegblip"));
    // The goal sizes are written back unchanged.
    EXPECT_TRUE(rtf.contains("\\picwgoal300\\pichgoal150"));
    // The first 32 bytes of the JPEG appear in hex, so the data was written as it came rather than
    // encoded anew.
    EXPECT_TRUE(rtf.contains(jpeg.toHex().left(64)));
}

} // namespace
