// What the document cannot show survives a save: read, write, read again, and the
// file's own bytes for it are in the written file, where they stood.
#include "notepad/rtf/kept.h"
#include "notepad/rtf/reader.h"
#include "notepad/rtf/writer.h"
#include "test_support.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace {

// One round-trip case: the RTF read first, the visible text both reads must give, how many image
// characters each document must hold, and byte strings that must appear in the written file in the
// listed order. The name labels the generated test.
struct KeptCase {
    const char* name;
    QByteArray rtf;
    // Parts of the file that must come back byte for byte, in this order.
    QList<QByteArray> kept;
    QString text;
    // Defaults to zero, so a case without pictures can leave it out of its braces.
    int pictures = 0;
};

// gtest finds this overload by argument-dependent lookup and prints only the case name, so a
// failure message names the case instead of dumping its RTF bytes.
void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << c.name;
}

// Counts image characters, not fragments: a fragment's length is added, so every image character
// is counted even where several of them share one fragment.
int pictures(const QTextDocument& document) {
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            count += it.fragment().charFormat().isImageFormat() ? it.fragment().length() : 0;
    }
    return count;
}

// Where each part stands in the written file, after the part before it; -1 from the first
// part missing there on.
std::vector<qsizetype> positions(const QByteArray& written, const QList<QByteArray>& parts) {
    // Each entry is the index of the part, or -1 when it is missing.
    std::vector<qsizetype> found;
    qsizetype from = 0;
    for (const QByteArray& part : parts) {
        // Once `from` is -1, every later part is reported as -1 without searching, so one missing
        // part also fails all parts after it.
        const qsizetype at = from < 0 ? -1 : written.indexOf(part, from);
        found.push_back(at);
        // The next search starts just past the end of this match. Repeated parts, as in
        // HiddenTextInGroupsOfItsOwn, therefore need separate occurrences. For example, parts "\v
        // a}{" twice must be found at two different places, the second at least the part's length
        // after the first.
        from = at < 0 ? -1 : at + part.size();
    }
    return found;
}

// The fixture is empty: it only binds KeptCase as the parameter type of the tests below.
class RtfKeptGroup : public ::testing::TestWithParam<KeptCase> {};

// Reads the case, writes it, and reads the written bytes back. Both documents are checked, and the
// single written buffer is where kept parts are searched and what a second write is compared
// against.
TEST_P(RtfKeptGroup, ComesBackByteForByteWhereItStood) {
    const KeptCase& c = GetParam();
    QTextDocument first;
    ReadRtf(c.rtf, first);
    const QByteArray written = WriteRtf(first);
    QTextDocument second;
    ReadRtf(written, second);

    // Visible text must be the same before and after the trip: shown text is not lost, and kept
    // bytes do not turn into shown text.
    EXPECT_EQ(VisibleText(first).toStdString(), c.text.toStdString());
    EXPECT_EQ(VisibleText(second).toStdString(), c.text.toStdString());
    // The objects standing for what is kept stay as many as they were.
    EXPECT_EQ(second.toPlainText().toStdString(), first.toPlainText().toStdString());
    // Comparing picture counts on both reads shows a picture was neither dropped nor doubled by
    // the write.
    EXPECT_EQ(pictures(first), c.pictures);
    EXPECT_EQ(pictures(second), c.pictures);
    const std::vector<qsizetype> found = positions(written, c.kept);
    // Each part gets its own expectation, so every missing or out-of-order part is reported with
    // the whole written file.
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_GE(found[i], 0) << c.kept[i].toStdString() << "\nnot in order in\n"
                               << written.toStdString();
    // The second write must match the first byte for byte, so reading a written file and saving it
    // again changes nothing.
    EXPECT_EQ(WriteRtf(second), written) << "a second save writes the same file";
}

// Reused as input and as an expected kept part. The line break inside it is part of the bytes that
// must come back unchanged, and its goal size is what the placeholder test below checks.
const QByteArray kWmf = "{\\pict\\wmetafile8\\picw2000\\pich1000\\picwgoal1500\\pichgoal750\n"
                        "0100090000037800000002001c00000000000400000003010800\n}";
// Carries a nested {\*\picprop} group, so the kept bytes include groups inside the picture group.
const QByteArray kEmf =
    "{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\emfblip\\picwgoal300\\pichgoal300 "
    "0100000020}";

// Each case's name becomes its test name through the lambda, so names must be distinct and made of
// letters and digits. Parts such as "a}" demand a closing brace right after the text in the
// written file, which fixes where a kept group stands relative to the text around it.
INSTANTIATE_TEST_SUITE_P(
    Groups, RtfKeptGroup,
    ::testing::Values(
        KeptCase{"Metafile", "{\\rtf1 a" + kWmf + "b\\par}", {"a}", kWmf, "b}"}, u"ab"_qs, 1},
        KeptCase{"EnhancedMetafile", "{\\rtf1 " + kEmf + "\\par}", {kEmf}, u""_qs, 1},
        KeptCase{"DeviceIndependentBitmap",
                 "{\\rtf1{\\pict\\dibitmap0\\picw2\\pich2\\bin4 \x01{\\}}\\par}",
                 {"{\\pict\\dibitmap0\\picw2\\pich2\\bin4 \x01{\\}}"},
                 u""_qs,
                 1},
        KeptCase{"PictureWithAlternative",
                 "{\\rtf1 x{\\*\\shppict" + kEmf + "}{\\nonshppict" + kWmf + "}y\\par}",
                 {"{\\*\\shppict" + kEmf + "}", "{\\nonshppict" + kWmf + "}"},
                 u"xy"_qs,
                 1},
        KeptCase{
            "ObjectShowsItsResult",
            "{\\rtf1{\\object\\objemb{\\*\\objclass Sheet}{\\*\\objdata 0102}{\\result " + kWmf +
                "}}\\par}",
            {"{\\object\\objemb{\\*\\objclass Sheet}{\\*\\objdata 0102}{\\result " + kWmf + "}}"},
            u""_qs,
            1},
        KeptCase{"Footnote",
                 "{\\rtf1 Swing{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Tempo "
                 "3:1.}, then\\par}",
                 {"Swing}", "\\chftn}", "{\\footnote\\pard\\plain{\\super\\chftn} Tempo 3:1.}",
                  ", then}"},
                 u"Swing1, then"_qs},
        KeptCase{"UnknownDestination",
                 "{\\rtf1 a{\\*\\xyz keep {\\b this} \\'e9\\u233?}b\\par}",
                 {"{\\*\\xyz keep {\\b this} \\'e9\\u233?}"},
                 u"ab"_qs},
        KeptCase{
            "DestinationAfterText", "{\\rtf1 a{b\\*\\xyz c}d\\par}", {"{\\*\\xyz c}"}, u"abd"_qs},
        KeptCase{
            "MarkBeforeTextMakesNoDestination", "{\\rtf1 a{\\*b\\xyz c}d\\par}", {}, u"abcd"_qs},
        KeptCase{"AnnotationAndBookmarks",
                 "{\\rtf1 {\\*\\bkmkstart grip}Grip{\\*\\bkmkend grip}{\\*\\atnid JS}\\chatn "
                 "{\\*\\annotation{\\*\\atnauthor J}\\pard Check.}\\par}",
                 {"{\\*\\bkmkstart grip}", "Grip}", "{\\*\\bkmkend grip}", "{\\*\\atnid JS}",
                  "\\chatn ", "{\\*\\annotation{\\*\\atnauthor J}\\pard Check.}"},
                 u"Grip"_qs},
        KeptCase{"FieldKeepsItsInstruction",
                 "{\\rtf1 Page {\\field\\fldlock{\\*\\fldinst { PAGE \\\\* ROMAN }}{\\fldrslt "
                 "{\\b IV}}} of 9\\par}",
                 {"Page }", "{\\field\\fldlock{\\*\\fldinst { PAGE \\\\* ROMAN }}{\\fldrslt ",
                  "IV}}}", " of 9}"},
                 u"Page IV of 9"_qs},
        KeptCase{"NestedFields",
                 "{\\rtf1{\\field{\\*\\fldinst IF 1 = 1}{\\fldrslt a{\\field{\\*\\fldinst "
                 "DATE}{\\fldrslt b}}c}}\\par}",
                 {"{\\field{\\*\\fldinst IF 1 = 1}{\\fldrslt ", "a}",
                  "{\\field{\\*\\fldinst DATE}{\\fldrslt ", "b}}}", "c}}}"},
                 u"abc"_qs},
        KeptCase{"InstructionDeeperInTheField",
                 "{\\rtf1{\\field{{\\*\\fldinst PAGE} 4}}{\\*\\fldinst x}\\par}",
                 {"{\\*\\fldinst x}"},
                 u" 4"_qs},
        KeptCase{"FieldOpeningSetsTextState",
                 "{\\rtf1{\\field\\uc0\\v\\b{\\*\\fldinst X}{\\fldrslt \\v0\\b0 a\\u233 b}}\\par}",
                 {"{\\field\\uc0\\v\\b{\\*\\fldinst X}{\\fldrslt "},
                 u"a\u00E9b"_qs},
        KeptCase{"FieldWithoutResult",
                 "{\\rtf1 a{\\field{\\*\\fldinst TOC \\\\o}}b\\par}",
                 {"{\\field{\\*\\fldinst TOC \\\\o}}"},
                 u"ab"_qs},
        KeptCase{"FieldWithoutResultThatEndsAParagraph",
                 "{\\rtf1 a{\\field{\\*\\fldinst TOC}\\par}b\\par}",
                 {},
                 u"a\nb"_qs},
        KeptCase{"ShapeWithALabel",
                 "{\\rtf1 a{\\shp{\\listtext 1.}{\\pict\\wmetafile8 01}}b\\par}",
                 {"{\\pict\\wmetafile8 01}"},
                 u"1.ab"_qs,
                 1},
        KeptCase{"HiddenTextInGroupsOfItsOwn",
                 "{\\rtf1 {\\v a}{\\v a}{{\\v b}\\v c}d\\par}",
                 {"\\v a}{", "\\v a}{", "\\v b}{", "\\v c}{"},
                 u"d"_qs},
        KeptCase{"InstructionOutsideAField",
                 "{\\rtf1 a{\\*\\fldinst PAGE}b\\par}",
                 {"{\\*\\fldinst PAGE}"},
                 u"ab"_qs},
        KeptCase{"HeaderGroups",
                 "{\\rtf1\\ansi{\\fonttbl{\\f0 A;}}{\\stylesheet{\\s0 Normal;}{\\cs1 Note;}}"
                 "{\\info{\\title Drill}{\\author Coach}}{\\*\\generator Other 1.0;}\\pard x\\par}",
                 {"{\\stylesheet{\\s0 Normal;}{\\cs1 Note;}}{\\info{\\title Drill}{\\author "
                  "Coach}}{\\*\\generator Other 1.0;}",
                  "\\viewkind4", "x}"},
                 u"x"_qs},
        KeptCase{"GroupsAfterTheLastParagraph",
                 "{\\rtf1 x\\par}{\\*\\themedata 0102}{\\*\\datastore 03}}",
                 {"x}", "{\\*\\themedata 0102}{\\*\\datastore 03}"},
                 u"x"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

// kWmf's goal size, 1500 by 750, divided by 15 gives the 100 by 50 the format must have.
TEST(RtfKept, PicturesNotShownArePlaceholdersOfTheirSize) {
    QTextDocument document;
    ReadRtf("{\\rtf1 " + kWmf + "\\par}", document);
    const QTextFragment fragment = document.begin().begin().fragment();
    ASSERT_TRUE(fragment.charFormat().isImageFormat());
    const QTextImageFormat format = fragment.charFormat().toImageFormat();
    EXPECT_DOUBLE_EQ(format.width(), 100);
    EXPECT_DOUBLE_EQ(format.height(), 50);
    // The image is looked up under the format's name, the resource the document draws for this
    // character.
    const QImage shown =
        document.resource(QTextDocument::ImageResource, format.name()).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(100, 50));
    // The placeholder is not saved as a PNG picture in place of the metafile's own bytes.
    EXPECT_FALSE(WriteRtf(document).contains("\\pngblip"));
}

// Hidden text under \v and a deleted run under \deleted must both be left out of what is shown but
// kept in the written file, together with the revision table.
TEST(RtfKept, HiddenAndDeletedTextIsKeptButNotShown) {
    const QByteArray rtf = "{\\rtf1{\\revtbl{Unknown;}{Coach;}}Grip {\\v firm }and "
                           "{\\deleted\\revauthdel1\\revdttmdel12345 tight }relaxed"
                           "{\\v\\b  wrists}\\par}";
    QTextDocument first;
    ReadRtf(rtf, first);
    const QByteArray written = WriteRtf(first);
    QTextDocument second;
    ReadRtf(written, second);
    for (const QTextDocument* document : {&first, &second}) {
        EXPECT_EQ(VisibleText(*document).toStdString(), "Grip and relaxed");
        // "firm" is not among the document's plain characters, yet VisibleText with true still
        // returns it.
        EXPECT_FALSE(document->toPlainText().contains(u"firm"));
        EXPECT_EQ(VisibleText(*document, true).toStdString(), "Grip firm and tight relaxed wrists");
    }
    EXPECT_TRUE(written.contains("{\\revtbl{Unknown;}{Coach;}}"));
    EXPECT_TRUE(written.contains("\\v firm }"));
    EXPECT_TRUE(written.contains("\\deleted\\revauthdel1\\revdttmdel12345 tight }"));
    // The source wrote \v before \b, but the check expects \b then \v. This group is therefore
    // written from its formatting rather than copied, and the second space, the one after the
    // delimiter, stays as text.
    EXPECT_TRUE(written.contains("\\b\\v  wrists}"));
}

// A field whose result runs over paragraphs is written once, and each paragraph keeps its
// own formatting whether the field ends in it or at its end.
TEST(RtfKept, FieldOverParagraphsIsWrittenOnce) {
    QTextDocument first;
    ReadRtf("{\\rtf1\\qc{\\field{\\*\\fldinst TOC \\\\o}{\\fldrslt One\\par\\pard\\qr Two}}\\qr "
            "After\\par\\pard\\qj Next\\par}",
            first);
    const QByteArray written = WriteRtf(first);
    // The result spans two blocks, yet the instruction must appear exactly once in the written
    // file.
    EXPECT_EQ(written.count("\\fldinst TOC"), 1);
    QTextDocument second;
    ReadRtf(written, second);
    // \par inside the result ends the first paragraph after "One"; "Two" and "After" share the
    // second.
    EXPECT_EQ(VisibleText(second).toStdString(), "One\nTwoAfter\nNext");
    QStringList alignments;
    for (QTextBlock block = second.begin(); block.isValid(); block = block.next())
        alignments << QString::number(int(block.blockFormat().alignment()));
    // Qt alignment flags as integers: 4 is AlignHCenter, 2 AlignRight, 8 AlignJustify. These match
    // \qc, then \qr (set both inside the result and after the field), then \qj.
    EXPECT_EQ(alignments.join(u' ').toStdString(), "4 2 8");
}

// Text typed into the document takes the formatting of what stands before it: it must
// not become part of a kept group, nor an automatic footnote mark.
TEST(RtfKept, TypedTextNextToKeptPartsIsWrittenAsText) {
    QTextDocument document;
    ReadRtf("{\\rtf1 a{\\*\\xyz k}{\\super\\chftn}{\\footnote n}\\par}", document);
    QTextCursor cursor(&document);
    // Position 2 lies after "a" and the object standing for {\*\xyz k}, so "T" is typed with that
    // object's formatting.
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
    cursor.insertText(QStringLiteral("T"));
    // Steps over the automatic footnote mark, which reads back as "1", and types "2" right after
    // it.
    cursor.movePosition(QTextCursor::NextCharacter);
    cursor.insertText(QStringLiteral("2"));
    const QByteArray written = WriteRtf(document);
    EXPECT_EQ(written.count("{\\*\\xyz k}"), 1);
    EXPECT_EQ(written.count("{\\footnote n}"), 1);
    // No \chftn is written, yet RtfText still gives "1" before "2", so the mark is written out as
    // its digit.
    EXPECT_FALSE(written.contains("\\chftn"));
    EXPECT_EQ(RtfText(written).toStdString(), "aT12");
}

} // namespace
