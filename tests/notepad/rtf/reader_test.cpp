/*
 * Checks the RTF reader against small inputs. One parameterized table maps snippets to the text
 * RtfText returns. A second table feeds each code page's bytes so that a run of text ends in
 * several different ways. Single tests read into a fresh QTextDocument and inspect block and
 * character formats, list labels, image formats and image resources, so no state passes between
 * tests.
 */
#include "test_support.h"

#include "notepad/rtf/reader.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// An RTF snippet paired with the text RtfText must return for it; the name becomes the test name.
struct TextCase {
    const char* name;
    QByteArray rtf;
    QString text;
};

// Prints only the name, so failures do not dump raw RTF bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class RtfReaderText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfReaderText, ReadsTheText) {
    // Converting to std::string lets gtest print both texts readably when they differ.
    EXPECT_EQ(RtfText(GetParam().rtf).toStdString(), GetParam().text.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfReaderText,
    ::testing::Values(
        TextCase{"Paragraphs", "{\\rtf1 One\\par Two\\par}", u"One\nTwo"_qs},
        TextCase{"DelimiterSpaceEaten", "{\\rtf1\\b  two spaces\\b0\\par}", u" two spaces"_qs},
        TextCase{"DelimiterOtherKept", "{\\rtf1 a\\tab-b\\par}", u"a\t-b"_qs},
        TextCase{"EscapedSymbols", "{\\rtf1 \\{x\\} \\\\ a\\~b\\par}", u"{x} \\ a\u00A0b"_qs},
        TextCase{"UnicodeSkipsOneFallback", "{\\rtf1 \\u233?t\\u233?\\par}", u"\u00E9t\u00E9"_qs},
        TextCase{"UcTwoSkipsHexFallbacks", "{\\rtf1\\uc2 \\u8364\\'80\\'80 euro\\par}",
                 u"\u20AC euro"_qs},
        TextCase{"UcZero", "{\\rtf1\\uc0 \\u8364 x\\par}", u"\u20ACx"_qs},
        TextCase{"UcIsGroupScoped", "{\\rtf1 {\\uc3 \\u233 abcd}\\u233 xy\\par}",
                 u"\u00E9d\u00E9y"_qs},
        TextCase{"NegativeUnicode", "{\\rtf1 \\u-3913 ?\\par}", u"\uF0B7"_qs},
        TextCase{"SurrogatePair", "{\\rtf1 \\u-10179 ?\\u-8704 ?\\par}", u"\U0001F600"_qs},
        TextCase{"LoneSurrogateMended", "{\\rtf1 \\u-10179 ?x\\par}", u"\uFFFDx"_qs},
        TextCase{"HexInAnsiCodePage", "{\\rtf1\\ansi\\ansicpg1251 \\'c4\\'e0\\par}",
                 u"\u0414\u0430"_qs},
        TextCase{"HexDefaults1252", "{\\rtf1 \\'80\\'e9\\par}", u"\u20AC\u00E9"_qs},
        TextCase{"HeldCharacterBeforeUnmappedByte", "{\\rtf1\\ansicpg1255 \\'e0\\'ca\\'e1\\par}",
                 u"\u05D0\uFFFD\u05D1"_qs},
        TextCase{"ControlCharactersDropped", "{\\rtf1 a\\'01\\'0d\\u10?b\\u65532?c\\par}",
                 u"abc"_qs},
        TextCase{"UnknownCodePageAs1252", "{\\rtf1\\ansicpg987654 \\'80\\par}", u"\u20AC"_qs},
        TextCase{"FontCharsetWinsOverAnsiCpg",
                 "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 A;}{\\f1\\fcharset161 G;}}"
                 "\\f1\\'e1\\f0\\'e1\\par}",
                 u"\u03B1\u00E1"_qs},
        TextCase{"DoubleBytePage",
                 "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0\\'82\\'a0\\'93\\'fa\\par}",
                 u"\u3042\u65E5"_qs},
        TextCase{"DoubleByteFallbackSkippedWhole",
                 "{\\rtf1{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0\\u20013\\'d6\\'d0x\\par}",
                 u"\u4E2Dx"_qs},
        TextCase{"SymbolFontPrivateUse",
                 "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0\\'b7\\par}", u"\uF0B7"_qs},
        TextCase{"SkippedDestinations",
                 "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\header H}"
                 "{\\*\\unknown U}{\\footnote F}Body\\par}",
                 u"Body"_qs},
        TextCase{"BinInSkippedGroup", "{\\rtf1{\\*\\blob\\bin4 }{\\}}After\\par}", u"After"_qs},
        TextCase{
            "ParagraphMarkInInstructionIsNoParagraph",
            "{\\rtf1 a{\\field{\\*\\fldinst FORM x\\par\\sect\\cell\\page y}{\\fldrslt 1}}b\\par}",
            u"a1b"_qs},
        TextCase{"TablesInsidePicturesAreNoTables",
                 "{\\rtf1{\\fonttbl{\\f0\\fcharset0 "
                 "A;}}\\f0{\\pict\\wmetafile8{\\fonttbl{\\f0\\fcharset2 "
                 "S;}}01}abc\\par}",
                 u"abc"_qs},
        TextCase{
            "FirstDefinitionOfAFontStands",
            "{\\rtf1{\\fonttbl{\\f0\\fcharset0 A;}}{\\fonttbl{\\f0\\fcharset2 S;}}\\f0 abc\\par}",
            u"abc"_qs},
        TextCase{"DocumentCodePageOnlyAtTheTop", "{\\rtf1\\ansicpg1251{\\ansicpg1253 }\\'c4\\par}",
                 u"\u0414"_qs},
        TextCase{"FieldKeepsResult", "{\\rtf1{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} end\\par}",
                 u"7 end"_qs},
        TextCase{"NonShpPictSkipped",
                 "{\\rtf1{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict text}X\\par}", u"X"_qs},
        TextCase{"LineAndPage", "{\\rtf1 a\\line b\\page c\\par}", u"a\nb\nc"_qs},
        TextCase{"TableCellByCell", "{\\rtf1\\trowd\\cellx100\\cellx200 A\\cell B\\cell\\row\\par}",
                 u"A\nB\n"_qs},
        TextCase{"TextAfterEndIgnored", "{\\rtf1 In\\par}Out", u"In"_qs},
        TextCase{"MissingClosingBraces", "{\\rtf1 {\\b Bold", u"Bold"_qs},
        TextCase{"HugeNumbersClamped", "{\\rtf1\\fs99999999999999999999 \\uc99999999999 x\\par}",
                 u"x"_qs},
        TextCase{"OldListLabelNotDoubled",
                 "{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}A\\par"
                 "{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}B\\par}",
                 u"1. A\n2. B"_qs},
        TextCase{"UnknownListKeepsFallback", "{\\rtf1{\\listtext 3)\\tab}\\ls9 C\\par}",
                 u"3)\tC"_qs},
        TextCase{"SymbolBulletInFallbackLabel",
                 "{\\rtf1{\\fonttbl{\\f2\\fcharset2 Symbol;}}{\\pntext\\f2\\'B7\\tab}"
                 "{\\*\\pn\\pnlvlblt}\\pard Item\\par}",
                 u"\u2022\tItem"_qs},
        TextCase{"ControlCharacterInLabel", "{\\rtf1{\\listtext 3\\'00)}x\\par}", u"3)x"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

// header stands between \ansi and the text and selects a code page or a font. bytes is the escaped
// form of one character, and character is what it must read as.
struct CodePageCase {
    const char* name;
    QByteArray header;
    QByteArray bytes;
    QString character;
};

void PrintTo(const CodePageCase& c, std::ostream* out) {
    *out << c.name;
}

class RtfReaderCodePage : public ::testing::TestWithParam<CodePageCase> {};

// Some decoders hold a character back until they know no combining mark follows: the
// last character of every run of text must still come out, wherever the run ends.
TEST_P(RtfReaderCodePage, EveryRunKeepsItsLastCharacter) {
    const CodePageCase& c = GetParam();
    const QByteArray b = c.bytes;
    const QString t = c.character;
    // First the bytes alone, so the run ends only at the outer closing brace.
    EXPECT_EQ(RtfText("{\\rtf1\\ansi" + c.header + " " + b + "}").toStdString(), t.toStdString());
    // Then the run ends at each kind of boundary: \par, the opening and closing of a group, \tab
    // and the final \par. The expected text repeats the character at each place, and the first two
    // copies form one run.
    EXPECT_EQ(RtfText("{\\rtf1\\ansi" + c.header + " " + b + b + "\\par " + b + "{\\b " + b + "}" +
                      b + "\\tab " + b + "\\par}")
                  .toStdString(),
              (t + t + u'\n' + t + t + t + u'\t' + t).toStdString());
}

// Cases with two escapes select code pages in which one character takes two bytes. The last three
// cases select the page through a font's \fcharset rather than \ansicpg.
INSTANTIATE_TEST_SUITE_P(
    EveryCodePage, RtfReaderCodePage,
    ::testing::Values(
        CodePageCase{"Cp437", "\\ansicpg437", "\\'82", u"\u00E9"_qs},
        CodePageCase{"Cp850", "\\ansicpg850", "\\'82", u"\u00E9"_qs},
        CodePageCase{"Cp874", "\\ansicpg874", "\\'a1", u"\u0E01"_qs},
        CodePageCase{"Cp932", "\\ansicpg932", "\\'82\\'a0", u"\u3042"_qs},
        CodePageCase{"Cp936", "\\ansicpg936", "\\'d6\\'d0", u"\u4E2D"_qs},
        CodePageCase{"Cp949", "\\ansicpg949", "\\'b0\\'a1", u"\uAC00"_qs},
        CodePageCase{"Cp950", "\\ansicpg950", "\\'a4\\'a4", u"\u4E2D"_qs},
        CodePageCase{"Johab", "\\ansicpg1361", "\\'88\\'61", u"\uAC00"_qs},
        CodePageCase{"Cp1250", "\\ansicpg1250", "\\'9a", u"\u0161"_qs},
        CodePageCase{"Cp1251", "\\ansicpg1251", "\\'c4", u"\u0414"_qs},
        CodePageCase{"Cp1252", "\\ansicpg1252", "\\'80", u"\u20AC"_qs},
        CodePageCase{"Cp1253", "\\ansicpg1253", "\\'e1", u"\u03B1"_qs},
        CodePageCase{"Cp1254", "\\ansicpg1254", "\\'f0", u"\u011F"_qs},
        CodePageCase{"Cp1255", "\\ansicpg1255", "\\'e0", u"\u05D0"_qs},
        CodePageCase{"Cp1256", "\\ansicpg1256", "\\'c7", u"\u0627"_qs},
        CodePageCase{"Cp1257", "\\ansicpg1257", "\\'e0", u"\u0105"_qs},
        CodePageCase{"Cp1258", "\\ansicpg1258", "\\'e0", u"\u00E0"_qs},
        CodePageCase{"MacRoman", "\\ansicpg10000", "\\'8e", u"\u00E9"_qs},
        CodePageCase{"MacJapanese", "\\ansicpg10001", "\\'82\\'a0", u"\u3042"_qs},
        CodePageCase{"MacChineseTraditional", "\\ansicpg10002", "\\'a4\\'a4", u"\u4E2D"_qs},
        CodePageCase{"MacKorean", "\\ansicpg10003", "\\'b0\\'a1", u"\uAC00"_qs},
        CodePageCase{"MacChineseSimplified", "\\ansicpg10008", "\\'d6\\'d0", u"\u4E2D"_qs},
        CodePageCase{"Utf8", "\\ansicpg65001", "\\'c3\\'a9", u"\u00E9"_qs},
        CodePageCase{"Symbol", "{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0", "\\'b7", u"\uF0B7"_qs},
        CodePageCase{"Cp1255Charset", "{\\fonttbl{\\f0\\fcharset177 Hebrew;}}\\f0", "\\'e0",
                     u"\u05D0"_qs},
        CodePageCase{"Cp1258Charset", "{\\fonttbl{\\f0\\fcharset163 Viet;}}\\f0", "\\'e0",
                     u"\u00E0"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

// In each \leveltext, \'00 and \'01 stand for the numbers of levels 0 and 1. List 2 therefore
// labels its first level "1)" and its second, with \levelnfc4, "1.a.". List 1's \levelnfc23 level
// is expected to read as a disc. \ls1 and \ls2 reach the lists through the override table.
const QByteArray kListTables =
    "{\\*\\listtable"
    "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid1}"
    "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00);}}"
    "{\\listlevel\\levelnfc4{\\leveltext\\'04\\'00.\\'01.;}}\\listid2}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}";

// Every paragraph has both a \listtext fallback label and a list reference. The block text must
// hold only the words, with the label coming from the QTextList, so the fallback is not added as
// text as well.
TEST(RtfReader, ListItemsHaveExactlyOneLabel) {
    QTextDocument document;
    ReadRtf("{\\rtf1" + kListTables +
                "{\\listtext\\'b7\\tab}\\pard\\ls1 Dot\\par"
                "{\\listtext 1)\\tab}\\pard\\ls2 One\\par"
                "{\\listtext 1.a.\\tab}\\pard\\ls2\\ilvl1 Sub\\par"
                "{\\listtext 2)\\tab}\\pard\\ls2 Two\\par"
                "{\\listtext 2.a.\\tab}\\pard\\ls2\\ilvl1 Sub again\\par"
                "\\pard Plain\\par}",
            document);
    ASSERT_EQ(document.blockCount(), 6);
    QStringList texts;
    QStringList labels;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        texts << block.text();
        // Blocks outside any list contribute "-", which keeps labels in step with blocks.
        labels << (block.textList() ? block.textList()->itemText(block) : QStringLiteral("-"));
    }
    EXPECT_EQ(texts, QStringList({"Dot", "One", "Sub", "Two", "Sub again", "Plain"}));
    EXPECT_EQ(document.begin().textList()->format().style(), QTextListFormat::ListDisc);
    // The bullet item's label is skipped and only its style is checked. "2.a." shows the level-1
    // count starting again after the level-0 item "Two".
    EXPECT_EQ(labels.mid(1), QStringList({"1)", "1.a.", "2)", "2.a.", "-"}));
}

// Formatting set in a group ends with it: "b" and "d" carry all of the group's settings, "c"
// inside \plain drops them, and "e" after the group is back in the outer state.
TEST(RtfReader, NestedGroupsRestoreFormatting) {
    QTextDocument document;
    ReadRtf("{\\rtf1\\deff0{\\fonttbl{\\f0 Serif A;}{\\f1 Sans "
            "B;}}{\\colortbl;\\red255\\green0\\blue0;}"
            "\\f0\\fs20 a{\\b\\i\\f1\\fs40\\cf1\\ul\\strike b{\\plain c}d}e\\par}",
            document);
    struct Expect {
        QChar c;
        bool bold;
        QString family;
        double points;
        bool red;
        bool underline;
    };
    // \fs counts half points, so \fs20 expects 10 and \fs40 expects 20. \plain gives 12 points and
    // font 0 from \deff0, not the outer \fs20.
    const Expect expected[] = {{u'a', false, "Serif A", 10, false, false},
                               {u'b', true, "Sans B", 20, true, true},
                               {u'c', false, "Serif A", 12, false, false},
                               {u'd', true, "Sans B", 20, true, true},
                               {u'e', false, "Serif A", 10, false, false}};
    QTextCursor cursor(&document);
    for (const Expect& e : expected) {
        // After the move, the cursor's format is that of the character just passed, which the
        // characterAt check confirms.
        cursor.movePosition(QTextCursor::NextCharacter);
        const QTextCharFormat format = cursor.charFormat();
        SCOPED_TRACE(QString(e.c).toStdString());
        EXPECT_EQ(document.characterAt(cursor.position() - 1), e.c);
        EXPECT_EQ(format.fontWeight() == QFont::Bold, e.bold);
        // Italic is compared with the bold column and strike-out with the underline column, since
        // the group sets each pair together.
        EXPECT_EQ(format.fontItalic(), e.bold);
        EXPECT_EQ(format.fontFamilies().toStringList().value(0), e.family);
        EXPECT_EQ(format.fontPointSize(), e.points);
        EXPECT_EQ(format.foreground().color() == QColor(255, 0, 0), e.red);
        EXPECT_EQ(format.fontUnderline(), e.underline);
        EXPECT_EQ(format.fontStrikeOut(), e.underline);
    }
}

TEST(RtfReader, AlignmentAndHyperlink) {
    QTextDocument document;
    ReadRtf(
        "{\\rtf1\\qc C\\par\\pard\\qr R\\par\\pard\\qj J\\par\\pard "
        "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/a\"}{\\fldrslt Link}} after\\par}",
        document);
    QTextBlock block = document.begin();
    EXPECT_EQ(block.blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ((block = block.next()).blockFormat().alignment(), Qt::AlignRight);
    EXPECT_EQ((block = block.next()).blockFormat().alignment(), Qt::AlignJustify);
    block = block.next();
    // The link is the first fragment of the fourth block, the field result.
    const QTextFragment link = block.begin().fragment();
    EXPECT_EQ(link.text(), "Link");
    EXPECT_EQ(link.charFormat().anchorHref(), "https://example.org/a");
    // The fragment after the field, " after", must carry no anchor: the link ends with the field
    // result.
    EXPECT_FALSE((++block.begin()).fragment().charFormat().isAnchor());
}

TEST(RtfReader, ParagraphSpacingIndentsAndTabStops) {
    QTextDocument document;
    ReadRtf("{\\rtf1\\sb240\\sa120\\ri300\\tx2268 Date:\\tab ____\\par"
            "\\pard\\fi-284\\li568\\tqr\\tx4000\\tqdec\\tx5000 1.\\tab Drill\\tab 9\\par"
            "\\pard Plain\\par}",
            document);
    ASSERT_EQ(document.blockCount(), 3);
    const QTextBlockFormat first = document.begin().blockFormat();
    // Values are the file's numbers divided by 15: \sb240 gives 16, \sa120 gives 8 and \ri300
    // gives 20.
    EXPECT_DOUBLE_EQ(first.topMargin(), 16);
    EXPECT_DOUBLE_EQ(first.bottomMargin(), 8);
    EXPECT_DOUBLE_EQ(first.rightMargin(), 20);
    ASSERT_EQ(first.tabPositions().size(), 1);
    EXPECT_DOUBLE_EQ(first.tabPositions()[0].position, 2268 / 15.0);

    // Stops count from the page edge in the file and from the first line's start on
    // screen; the hanging indent is the first stop.
    const QTextBlockFormat hanging = document.begin().next().blockFormat();
    EXPECT_DOUBLE_EQ(hanging.leftMargin(), 568 / 15.0);
    EXPECT_DOUBLE_EQ(hanging.textIndent(), -284 / 15.0);
    const QList<QTextOption::Tab> tabs = hanging.tabPositions();
    ASSERT_EQ(tabs.size(), 3);
    // The first line starts at 568 - 284 = 284, and body lines at 568, so the first stop is 284
    // past the first line's start.
    EXPECT_DOUBLE_EQ(tabs[0].position, 284 / 15.0);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    // The right stop at \tx4000 moves left by the first line's start, giving (4000 - 284) / 15.
    EXPECT_DOUBLE_EQ(tabs[1].position, (4000 - 284) / 15.0);
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
    // \tqdec is read as a DelimiterTab; its position is not checked.
    EXPECT_EQ(tabs[2].type, QTextOption::DelimiterTab);

    // \pard starts the next paragraph without any of it.
    const QTextBlockFormat plain = document.lastBlock().blockFormat();
    EXPECT_EQ(plain.topMargin(), 0);
    EXPECT_EQ(plain.rightMargin(), 0);
    EXPECT_TRUE(plain.tabPositions().isEmpty());
}

// Builds a \pict group with a fixed \picw4\pich2, the given goal size, and the data written as hex
// text.
QByteArray pictureGroup(const char* kind, const QByteArray& data, int goalW, int goalH) {
    return QByteArray("{\\pict\\") + kind + "\\picw4\\pich2\\picwgoal" + QByteArray::number(goalW) +
           "\\pichgoal" + QByteArray::number(goalH) + " " + data.toHex() + "}";
}

TEST(RtfReader, PicturesAtGoalSizeAndPlaceholders) {
    // A 4 by 2 PNG whose encoded bytes the document must store unchanged.
    const QByteArray png = EncodedImage(QSize(4, 2), Qt::blue, "PNG");

    QTextDocument document;
    ReadRtf("{\\rtf1 a" + pictureGroup("pngblip", png, 1500, 750) +
                pictureGroup("wmetafile8", "0102", 300, 300) +
                pictureGroup("jpegblip", "not a jpeg", 150, 150) + "b\\par}",
            document);
    QList<QTextImageFormat> pictures;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat())
            pictures << it.fragment().charFormat().toImageFormat();
    }
    ASSERT_EQ(pictures.size(), 3);
    // Goal 1500 by 750 divided by 15 gives 100 by 50.
    EXPECT_DOUBLE_EQ(pictures[0].width(), 100);
    EXPECT_DOUBLE_EQ(pictures[0].height(), 50);
    const QVariant stored = document.resource(QTextDocument::ImageResource, pictures[0].name());
    // The PNG resource holds the original encoded bytes, not a decoded image.
    EXPECT_EQ(stored.toByteArray(), png);
    // A metafile and a broken JPEG become a visible placeholder of their size.
    for (int i : {1, 2}) {
        const QImage shown =
            document.resource(QTextDocument::ImageResource, pictures[i].name()).value<QImage>();
        EXPECT_FALSE(shown.isNull());
        // The placeholder's pixel width equals the format width truncated to an int.
        EXPECT_EQ(shown.width(), static_cast<int>(pictures[i].width()));
    }
    // Each picture is one object replacement character, so removing them leaves only the text
    // around the pictures.
    EXPECT_EQ(document.toPlainText().remove(QChar::ObjectReplacementCharacter), "ab");
}

// Returns the labels joined by spaces, with "-" for each block outside a list.
std::string listLabels(const QTextDocument& document) {
    QStringList labels;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        labels << (block.textList() ? block.textList()->itemText(block) : QStringLiteral("-"));
    return labels.join(u' ').toStdString();
}

// The same number goes into \listid, the override and \ls: the largest 32-bit int, one past it and
// far past it. Whatever the reader makes of these, the paragraphs must still find their list.
TEST(RtfReader, ListNumbersAtTheEndsOfTheirRange) {
    for (const QByteArray number : {"2147483647", "2147483648", "99999999999"}) {
        SCOPED_TRACE(number.toStdString());
        QTextDocument document;
        ReadRtf("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
                "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}}\\listid" +
                    number + "}}{\\*\\listoverridetable{\\listoverride\\listid" + number + "\\ls" +
                    number + "}}\\ls" + number + " a\\par\\ls" + number + "\\ilvl1 b\\par\\ls" +
                    number + " c\\par}",
                document);
        // Level 1 uses \levelnfc4 with ")", so "b" shows "a)", and "c" returns to level 0 as its
        // second item.
        EXPECT_EQ(listLabels(document), "1. a) 2.");
    }
}

// Building a list costs Qt time for every item already in it, so a list stops growing
// at some length; later items show the label the file gives them.
TEST(RtfReader, VeryLongListKeepsEveryLabel) {
    QByteArray rtf =
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
        "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
    constexpr int kItems = 3000;
    for (int i = 1; i <= kItems; ++i)
        rtf += "{\\listtext " + QByteArray::number(i) + ".\\tab}\\ls1 x\\par";
    QTextDocument document;
    ReadRtf(rtf + "}", document);
    // VisibleText includes labels, so each line reads "i. x" whether its label comes from the list
    // or from \listtext. simplified turns the tab after each label into a single space.
    const QStringList lines = VisibleText(document).split(u'\n');
    ASSERT_EQ(lines.size(), kItems);
    for (int i = 1; i <= kItems; ++i)
        ASSERT_EQ(lines[i - 1].simplified(), QStringLiteral("%1. x").arg(i)) << i;
    // The first block must still belong to a QTextList, so not every label is written as plain
    // text.
    EXPECT_TRUE(document.begin().textList());
}

// A picture that says it is larger than a page is shown at page size, and what stands
// for a picture that cannot be shown is never larger than what is shown.
TEST(RtfReader, PicturesFitThePage) {
    QTextDocument document;
    ReadRtf("{\\rtf1{\\pict\\wmetafile8\\picwgoal60000\\pichgoal30000 0102}"
            "{\\pict\\emfblip\\picw99999999\\pich99999999 01}"
            "{\\pict\\wmetafile8\\picwgoal150\\pichgoal300\\picscalex99999\\picscaley99999 01}"
            "\\par}",
            document);
    int pictures = 0;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        if (!it.fragment().charFormat().isImageFormat())
            continue;
        ++pictures;
        const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
        // Bounds the test checks, 1 to 576 wide and 1 to 864 high. They apply to a goal of 60000
        // by 30000, to a huge \picw/\pich, and to a scale of 99999.
        EXPECT_GE(format.width(), 1);
        EXPECT_GE(format.height(), 1);
        EXPECT_LE(format.width(), 576.0);
        EXPECT_LE(format.height(), 864.0);
        const QImage shown =
            document.resource(QTextDocument::ImageResource, format.name()).value<QImage>();
        // Multiplying in qint64 keeps the pixel count from overflowing int; the shown image may
        // not have more pixels than the format's area.
        EXPECT_LE(qint64(shown.width()) * shown.height(), qint64(format.width() * format.height()));
    }
    EXPECT_EQ(pictures, 3);
}

// Hostile and broken input: each must read without crashing or hanging.
TEST(RtfReader, SurvivesBrokenInput) {
    const QByteArray nasty[] = {
        "",
        "{",
        "}",
        "}}}}{\\rtf1",
        "{\\rtf1\\",
        "{\\rtf1\\'",
        "{\\rtf1\\'4",
        "{\\rtf1\\u",
        "{\\rtf1\\u-",
        "{\\rtf1\\bin999999999 ab",
        "{\\rtf1\\bin-5 ab}",
        "{\\rtf1{\\pict\\pngblip\\bin3 {}",
        "{\\rtf1{\\pict\\pngblip\\picwgoal-99999\\pichgoal2147483647 89504e47}}",
        "{\\rtf1{\\pict\\picscalex0\\picscaley-100 zz}}",
        "{\\rtf1\\ls2147483647\\ilvl-9 x\\par}",
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'ff\\'09;}}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\ls1\\ilvl0 x\\par}",
        "{\\rtf1{\\fonttbl{\\f-1\\fcharset128 x;}}\\f-1\\'82}",
        "{\\rtf1{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt}}{\\field{\\*\\fldinst SYMBOL 0}}}",
        "{\\rtf1{\\fldinst {\\fldinst x}}\\pntext}",
        QByteArray(100000, '{'),
        QByteArray(100000, '}'),
        "{\\rtf1 " + QByteArray(5000, '\\') + "}",
        QByteArray("{\\rtf1 \0\0\0 x}", 13),
        "{\\rtf1\\uc1\\u65\\u66\\u67" + QByteArray(60, 'a') + "\\" + QByteArray(200, 'z') + "}",
    };
    for (const QByteArray& input : nasty) {
        SCOPED_TRACE(input.left(60).toStdString());
        QTextDocument document;
        ReadRtf(input, document);
        // Reaching this check means reading finished; a document always has at least one block,
        // even after an empty or broken read.
        EXPECT_GE(document.blockCount(), 1);
    }
}

TEST(RtfReader, RecognisesRichText) {
    EXPECT_TRUE(LooksLikeRtf("{\\rtf1 x}"));
    // A UTF-8 byte order mark and white space before {\rtf are accepted. Text before it, or a
    // prefix cut short of {\rtf, is rejected.
    EXPECT_TRUE(LooksLikeRtf("\xEF\xBB\xBF \r\n{\\rtf1 x}"));
    EXPECT_FALSE(LooksLikeRtf("plain {\\rtf1"));
    EXPECT_FALSE(LooksLikeRtf("{\\rt"));
}

} // namespace
