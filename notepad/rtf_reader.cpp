/*
 * Parses RTF bytes into a QTextDocument in one pass. run() scans the bytes itself and keeps a
 * stack of State, one per open group, each copied from its parent so that a closing brace restores
 * formatting and destination. Text bytes are buffered, decoded by code page, and routed by
 * destination into Runs of text, pictures and kept objects. endParagraph turns each paragraph's
 * runs into a block and adds it to a QTextList when the file numbers it. Groups, fields and marks
 * the document cannot show are kept as their own bytes: on objects, or on the root frame as
 * header, trailer and a numbered group table, for the writer to give back.
 */
#include "notepad/rtf_reader.h"

#include "notepad/code_page.h"
#include "notepad/rtf_kept.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Deeper groups than this are read as skipped text: no real document comes close,
// and it bounds the memory a hostile file can make the state stack take.
constexpr size_t kMaxDepth = 4096;
// 24 half points: text with no \fs is 12 pt.
constexpr int kDefaultHalfPoints = 24;
// Pictures are shown at most as large as the printable part of a letter page with
// the usual margins: a file may declare any size, but not make the document that large.
constexpr double kMaxPictureWidth = (12240 - 2 * 1800) / 15.0;
// At 15 twips a pixel these come to 8640 / 15 = 576 pixels wide and 12960 / 15 = 864 high.
constexpr double kMaxPictureHeight = (15840 - 2 * 1440) / 15.0;
// Pixels of placeholder pictures drawn at their own size; beyond them all placeholders
// share one small picture, scaled when drawn.
constexpr qint64 kPlaceholderPixels = 4'000'000;
// Qt spends time on every item of a list whenever one is added, so a list takes this
// many items at most; later ones show the label the file gives them.
constexpr int kMaxListItems = 1000;
// A list level beyond the ninth is never shown.
constexpr size_t kMaxListLevels = 9;
// Fields kept around a text at most; deeper ones show their result only.
constexpr int kMaxKeptFields = 16;

// What the current group's text and words feed. Text is the document and Skip drops everything.
// The table destinations fill the reader's font, colour and list tables. LevelText takes a list
// level's label, FieldInst a field's instruction, ListLabel the paragraph's \listtext label, and
// Picture the picture bytes. OldList, NumberBefore and NumberAfter take a \pn numbering.
enum class Dest {
    Text,
    Skip,
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    LevelText,
    FieldInst,
    ListLabel,
    Picture,
    OldList,
    NumberBefore,
    NumberAfter,
};

// Character formatting of a group. font -1 means the \deff font. Colour 0 means no colour, because
// charFormat takes only indexes from 1.
struct CharState {
    int font = -1;
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0;
    int background = 0;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    bool hidden = false;
    bool deleted = false;
    std::optional<int> deletedBy;
    std::optional<int> deletedAt;
};

// Tab stops a paragraph holds at most; more are dropped, so a hostile file cannot make
// every group copy a long list.
constexpr size_t kMaxTabStops = 64;

// A position in twips from the page's text edge, as the file gives it.
struct TabStop {
    int position = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
};

// Old-style (\pn) paragraph numbering.
enum class OldList { None, Bullet, Number, Continue };

// Paragraph formatting in twips, copied into each group like CharState and reset by \pard.
// listOverride 0 means no \ls list.
struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0;
    int firstIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    std::vector<TabStop> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    int listOverride = 0;
    int listLevel = 0;
    OldList oldList = OldList::None;
    QTextListFormat::Style oldStyle = QTextListFormat::ListDecimal;
    int oldLevel = 0;
    QString numberPrefix;
    QString numberSuffix;
    bool pageBreakBefore = false;
};

// How a group the document does not show is given back: Whole, as its own bytes where
// it stood; Shown, as its bytes in place of the pictures and objects it showed.
enum class Keep { None, Whole, Shown };

// One entry of the reader's stack per open group, copied from the parent when the group opens.
struct State {
    Dest dest = Dest::Text;
    CharState chr;
    ParaState para;
    int unicodeSkip = 1;
    // Index into fields_ of the innermost field this group is in, or -1 outside any field. Because
    // child groups inherit it, a field's result knows its field.
    int field = -1;
    QString href;
    // The kept fields around the group's text (RtfKept::Fields) and how many they are.
    QString fields;
    int fieldDepth = 0;
    // Which group this is, where it starts in the file, and how much the document had been
    // given by then.
    qint64 serial = 0;
    qsizetype offset = 0;
    qint64 producedBefore = 0;
    Keep keep = Keep::None;
    // Where the bytes the group is kept as start, and whether a brace must lead them.
    qsizetype rawFrom = -1;
    bool rawBrace = false;
    // For a group kept as Shown: how many runs, paragraphs, pieces of shown text and of
    // labels there were when it began; it is given back whole only if it added objects
    // alone.
    size_t runsBefore = 0;
    qint64 paragraphsBefore = 0;
    qint64 textsBefore = 0;
    qint64 labelsBefore = 0;
};

// codePage 0 means the font names none, and text in it decodes with the document's code page.
struct Font {
    QString name;
    int codePage = 0;
};

// nfc is the \levelnfc number; 255 leaves the paragraph out of any list (endParagraph).
struct ListLevel {
    int nfc = 0;
    // \leveltext: its length, then the label with the level numbers as characters 0 to 8.
    QString text;
};

enum class RunKind { Text, Picture, Kept };

// One piece of the paragraph being read; endParagraph inserts the pieces in order.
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

enum class PictureKind { Unknown, Png, Jpeg, Other };

// The picture being read from a \pict group. Width and height are pixels, goals are twips and
// scales are percent, all as the file gives them. nibble holds a first hex digit until its second
// arrives (-1: none).
struct Picture {
    PictureKind kind = PictureKind::Unknown;
    int width = 0;
    int height = 0;
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    QByteArray data;
    int nibble = -1;
};

// The control words the reader acts on; any other name is Unknown.
enum class Word {
    Unknown,
    // destinations
    Rtf,
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    LevelText,
    Field,
    FieldInst,
    FieldResult,
    Pict,
    ListText,
    PnText,
    Pn,
    NumberBefore,
    NumberAfter,
    SkipDestination,
    KeepDestination,
    ShownDestination,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    Bin,
    // characters
    Par,
    Sect,
    Line,
    Tab,
    Page,
    Cell,
    Row,
    Emdash,
    Endash,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote,
    EmSpace,
    EnSpace,
    QmSpace,
    FootnoteMark,
    KeptSymbol,
    // character formatting
    Plain,
    FontNumber,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    ColorFore,
    Highlight,
    ColorBack,
    Super,
    Sub,
    NoSuperSub,
    Hidden,
    Deleted,
    DeletedBy,
    DeletedAt,
    // paragraph formatting
    Pard,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    LeftIndent,
    FirstIndent,
    RightIndent,
    SpaceBefore,
    SpaceAfter,
    TabStopPosition,
    TabRight,
    TabCenter,
    TabDecimal,
    ListOverride,
    ListLevelNumber,
    PageBreakBefore,
    // tables
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    List,
    ListLevelEntry,
    LevelNfc,
    ListId,
    ListOverrideEntry,
    // old lists
    PnBullet,
    PnBody,
    PnContinue,
    PnLevel,
    PnDecimal,
    PnUpperLetter,
    PnLowerLetter,
    PnUpperRoman,
    PnLowerRoman,
    // pictures
    PngBlip,
    JpegBlip,
    OtherPicture,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
};

// Built once, on first use. The keys view string literals, so looking up a name that views the
// data makes no copy. Several names share one Word: every kind of underline reads as plain
// underline.
const std::unordered_map<std::string_view, Word>& words() {
    static const std::unordered_map<std::string_view, Word> table = [] {
        std::unordered_map<std::string_view, Word> t{
            {"rtf", Word::Rtf},
            {"fonttbl", Word::FontTable},
            {"colortbl", Word::ColorTable},
            {"listtable", Word::ListTable},
            {"listoverridetable", Word::ListOverrideTable},
            {"leveltext", Word::LevelText},
            {"field", Word::Field},
            {"fldinst", Word::FieldInst},
            {"fldrslt", Word::FieldResult},
            {"pict", Word::Pict},
            {"listtext", Word::ListText},
            {"pntext", Word::PnText},
            {"pn", Word::Pn},
            {"ansi", Word::Ansi},
            {"mac", Word::Mac},
            {"pc", Word::Pc},
            {"pca", Word::Pca},
            {"ansicpg", Word::AnsiCodePage},
            {"deff", Word::DefaultFont},
            {"uc", Word::UnicodeSkip},
            {"u", Word::Unicode},
            {"bin", Word::Bin},
            {"par", Word::Par},
            {"sect", Word::Sect},
            {"line", Word::Line},
            {"tab", Word::Tab},
            {"page", Word::Page},
            {"cell", Word::Cell},
            {"nestcell", Word::Cell},
            {"row", Word::Row},
            {"nestrow", Word::Row},
            {"emdash", Word::Emdash},
            {"endash", Word::Endash},
            {"bullet", Word::Bullet},
            {"lquote", Word::LQuote},
            {"rquote", Word::RQuote},
            {"ldblquote", Word::LDblQuote},
            {"rdblquote", Word::RDblQuote},
            {"emspace", Word::EmSpace},
            {"enspace", Word::EnSpace},
            {"qmspace", Word::QmSpace},
            {"plain", Word::Plain},
            {"f", Word::FontNumber},
            {"fs", Word::FontSize},
            {"b", Word::Bold},
            {"i", Word::Italic},
            {"ul", Word::Underline},
            {"uld", Word::Underline},
            {"uldash", Word::Underline},
            {"uldashd", Word::Underline},
            {"uldashdd", Word::Underline},
            {"uldb", Word::Underline},
            {"ulhwave", Word::Underline},
            {"ulldash", Word::Underline},
            {"ulth", Word::Underline},
            {"ulthd", Word::Underline},
            {"ulthdash", Word::Underline},
            {"ulw", Word::Underline},
            {"ulhair", Word::Underline},
            {"ulthldash", Word::Underline},
            {"ulthdashd", Word::Underline},
            {"ulthdashdd", Word::Underline},
            {"ululdbwave", Word::Underline},
            {"ulwave", Word::Underline},
            {"ulnone", Word::UnderlineNone},
            {"strike", Word::Strike},
            {"striked", Word::Strike},
            {"cf", Word::ColorFore},
            {"highlight", Word::Highlight},
            {"cb", Word::ColorBack},
            {"chcbpat", Word::ColorBack},
            {"super", Word::Super},
            {"sub", Word::Sub},
            {"nosupersub", Word::NoSuperSub},
            {"v", Word::Hidden},
            {"deleted", Word::Deleted},
            {"revauthdel", Word::DeletedBy},
            {"revdttmdel", Word::DeletedAt},
            {"pard", Word::Pard},
            {"ql", Word::AlignLeft},
            {"qr", Word::AlignRight},
            {"qc", Word::AlignCenter},
            {"qj", Word::AlignJustify},
            {"li", Word::LeftIndent},
            {"fi", Word::FirstIndent},
            {"ri", Word::RightIndent},
            {"sb", Word::SpaceBefore},
            {"sa", Word::SpaceAfter},
            {"tx", Word::TabStopPosition},
            {"tqr", Word::TabRight},
            {"tqc", Word::TabCenter},
            {"tqdec", Word::TabDecimal},
            {"ls", Word::ListOverride},
            {"ilvl", Word::ListLevelNumber},
            {"pagebb", Word::PageBreakBefore},
            {"fcharset", Word::FontCharset},
            {"cpg", Word::FontCodePage},
            {"red", Word::Red},
            {"green", Word::Green},
            {"blue", Word::Blue},
            {"list", Word::List},
            {"listlevel", Word::ListLevelEntry},
            {"levelnfc", Word::LevelNfc},
            {"levelnfcn", Word::LevelNfc},
            {"listid", Word::ListId},
            {"listoverride", Word::ListOverrideEntry},
            {"pnlvlblt", Word::PnBullet},
            {"pnlvlbody", Word::PnBody},
            {"pnlvlcont", Word::PnContinue},
            {"pnlvl", Word::PnLevel},
            {"pndec", Word::PnDecimal},
            {"pnucltr", Word::PnUpperLetter},
            {"pnlcltr", Word::PnLowerLetter},
            {"pnucrm", Word::PnUpperRoman},
            {"pnlcrm", Word::PnLowerRoman},
            {"pngblip", Word::PngBlip},
            {"jpegblip", Word::JpegBlip},
            {"emfblip", Word::OtherPicture},
            {"wmetafile", Word::OtherPicture},
            {"dibitmap", Word::OtherPicture},
            {"wbitmap", Word::OtherPicture},
            {"macpict", Word::OtherPicture},
            {"pmmetafile", Word::OtherPicture},
            {"picw", Word::PicW},
            {"pich", Word::PicH},
            {"picwgoal", Word::PicWGoal},
            {"pichgoal", Word::PicHGoal},
            {"picscalex", Word::PicScaleX},
            {"picscaley", Word::PicScaleY},
            // Destinations whose content is not document text.
            {"info", Word::SkipDestination},
            {"stylesheet", Word::SkipDestination},
            {"header", Word::SkipDestination},
            {"headerl", Word::SkipDestination},
            {"headerr", Word::SkipDestination},
            {"headerf", Word::SkipDestination},
            {"footer", Word::SkipDestination},
            {"footerl", Word::SkipDestination},
            {"footerr", Word::SkipDestination},
            {"footerf", Word::SkipDestination},
            {"footnote", Word::SkipDestination},
            {"annotation", Word::SkipDestination},
            {"nonshppict", Word::SkipDestination},
            {"shpinst", Word::SkipDestination},
            {"pnseclvl", Word::SkipDestination},
            {"pntxta", Word::NumberAfter},
            {"pntxtb", Word::NumberBefore},
            {"chftn", Word::FootnoteMark},
            // Marks of things the document does not show: kept where they stand.
            {"chatn", Word::KeptSymbol},
            {"chpgn", Word::KeptSymbol},
            {"chdate", Word::KeptSymbol},
            {"chtime", Word::KeptSymbol},
            {"chdpl", Word::KeptSymbol},
            {"chdpa", Word::KeptSymbol},
            {"sectnum", Word::KeptSymbol},
            {"xe", Word::SkipDestination},
            {"tc", Word::SkipDestination},
            {"txe", Word::SkipDestination},
            {"rxe", Word::SkipDestination},
            {"revtbl", Word::SkipDestination},
            {"rsidtbl", Word::SkipDestination},
            {"template", Word::SkipDestination},
            {"ftnsep", Word::SkipDestination},
            {"ftnsepc", Word::SkipDestination},
            {"ftncn", Word::SkipDestination},
            {"aftnsep", Word::SkipDestination},
            {"aftnsepc", Word::SkipDestination},
            {"aftncn", Word::SkipDestination},
            {"objdata", Word::SkipDestination},
            {"objclass", Word::SkipDestination},
            {"nonesttables", Word::SkipDestination},
            {"bkmkstart", Word::SkipDestination},
            {"bkmkend", Word::SkipDestination},
            {"pgdsctbl", Word::SkipDestination},
            {"filetbl", Word::SkipDestination},
            {"xmlnstbl", Word::SkipDestination},
            {"listpicture", Word::SkipDestination},
            {"levelnumbers", Word::SkipDestination},
            {"do", Word::SkipDestination},
            {"userprops", Word::SkipDestination},
            {"datafield", Word::SkipDestination},
            // Destinations whose pictures are shown and whose bytes are written back.
            {"shppict", Word::ShownDestination},
            {"object", Word::ShownDestination},
            {"shp", Word::ShownDestination},
            {"shpgrp", Word::ShownDestination},
            // Destinations that hold document text (also when marked ignorable).
            {"shprslt", Word::KeepDestination},
            {"ud", Word::KeepDestination},
            {"upr", Word::KeepDestination},
            {"result", Word::KeepDestination},
            {"nesttableprops", Word::KeepDestination},
        };
        return t;
    }();
    return table;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Callers check isHexDigit first; only the three digit ranges give a value from 0 to 15.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Maps a \levelnfc number to a Qt list style, and any number not listed is decimal. For 23, the
// bullet shape is chosen from the characters of the level text.
QTextListFormat::Style styleOfNfc(int nfc, const QString& levelText) {
    switch (nfc) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
        if (levelText.contains(QChar(0x25E6)) || levelText.contains(u'o'))
            return QTextListFormat::ListCircle;
        if (levelText.contains(QChar(0x25AA)) || levelText.contains(QChar(0x25A0)) ||
            levelText.contains(QChar(0xF0A7)))
            return QTextListFormat::ListSquare;
        return QTextListFormat::ListDisc;
    default:
        return QTextListFormat::ListDecimal;
    }
}

// A list item number as a label of the given style shows it ("3", "c", "iii").
QString numberText(int number, QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha: {
        QString text;
        // Letters count without a zero: 1 gives a, 26 gives z, 27 gives aa and 28 gives ab. 0 and
        // below give an empty label.
        for (int n = number; n > 0; n = (n - 1) / 26)
            text.prepend(QChar(u'a' + (n - 1) % 26));
        return style == QTextListFormat::ListUpperAlpha ? text.toUpper() : text;
    }
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman: {
        static const std::pair<int, const char*> numerals[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
        QString text;
        // Roman numerals are clamped to 1..3999; 14 gives "x" and then "iv", so "xiv".
        int n = std::clamp(number, 1, 3999);
        for (const auto& [value, numeral] : numerals) {
            for (; n >= value; n -= value)
                text += QLatin1String(numeral);
        }
        return style == QTextListFormat::ListUpperRoman ? text.toUpper() : text;
    }
    default:
        return QString::number(number);
    }
}

// The text around the level's own number in a \leveltext label ("(" and ")" for "(1)");
// the numbers of the levels above it, which a label such as "2.1." shows, are part of
// the prefix and come from higherNumber.
void labelAffixes(const QString& levelText, int level,
                  const std::function<QString(int)>& higherNumber, QString& prefix,
                  QString& suffix) {
    if (levelText.isEmpty())
        return;
    // The first character is the label's length, capped at what the text holds. Example for level
    // 1, text of length 4 holding placeholder 0, ".", placeholder 1, ".": the level-0 number, say
    // "2", and "." form the prefix "2.", and the last "." is the suffix.
    const int length = std::min<int>(levelText.at(0).unicode(), levelText.size() - 1);
    const QString label = levelText.mid(1, length);
    QString text;
    bool own = false;
    // Placeholders of deeper levels are dropped. If the level's own placeholder never appears,
    // prefix and suffix are left as they came.
    for (const QChar c : label) {
        const int placeholder = c.unicode();
        if (placeholder > 8) {
            (own ? suffix : text) += c;
        } else if (placeholder == level) {
            own = true;
            prefix = text;
        } else if (placeholder < level) {
            (own ? suffix : text) += higherNumber(placeholder);
        }
    }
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

// The target of a HYPERLINK field instruction: its address, "#anchor" for a \l switch.
QString hyperlinkTarget(const QString& instruction) {
    QStringList tokens;
    const QString text = instruction.trimmed();
    // Tokens are split on spaces, a quoted string being one token without its quotes; an unclosed
    // quote runs to the end.
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i).isSpace()) {
            ++i;
        } else if (text.at(i) == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            const qsizetype stop = close < 0 ? text.size() : close;
            tokens << text.mid(i + 1, stop - i - 1);
            i = stop + 1;
        } else {
            qsizetype stop = i;
            while (stop < text.size() && !text.at(stop).isSpace())
                ++stop;
            tokens << text.mid(i, stop - i);
            i = stop;
        }
    }
    // Example: HYPERLINK \l "top" gives "#top". The arguments of \o and \t are skipped, and the
    // first other token that is not a switch is the target.
    if (tokens.isEmpty() || tokens.front().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return {};
    QString target;
    QString anchor;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const QString& token = tokens.at(i);
        if (token == u"\\l" && i + 1 < tokens.size())
            anchor = tokens.at(++i);
        else if ((token == u"\\o" || token == u"\\t") && i + 1 < tokens.size())
            ++i;
        else if (!token.startsWith(u'\\') && target.isEmpty())
            target = token;
    }
    // Doubled backslashes in the address become single ones.
    target.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return anchor.isEmpty() ? target : target + u'#' + anchor;
}

// The character of a SYMBOL field ("SYMBOL 74 \\f Wingdings"), shown when the field
// brings no result of its own.
QString symbolOf(const QString& instruction) {
    const QStringList parts = instruction.simplified().split(u' ');
    if (parts.size() < 2 || parts.front().compare(u"SYMBOL", Qt::CaseInsensitive) != 0)
        return {};
    bool ok = false;
    // Base 0 also accepts 0x-prefixed codes, and "SYMBOL 74" gives "J". Codes below 0x20, above
    // 0xFFFF or in the surrogate range give nothing.
    const int code = parts.at(1).toInt(&ok, 0);
    return ok && code >= 0x20 && code <= 0xFFFF && !QChar::isSurrogate(code)
               ? QString(QChar(static_cast<char16_t>(code)))
               : QString();
}

// Holds the data and the document by reference; ReadRtf makes one Reader per call and runs it
// once.
class Reader {
public:
    Reader(const QByteArray& data, QTextDocument& document)
        : data_(data), document_(document), cursor_(&document) {}

    void run();

private:
    // Valid only while a group is open, that is, while stack_ is not empty.
    State& state() { return stack_.back(); }

    void groupStart(qsizetype offset);
    void groupEnd(qsizetype end);
    void controlWord(std::string_view name, bool hasParam, int param, qsizetype offset = -1);
    void destination(Dest dest);
    void textByte(char byte);
    void hexByte(unsigned char byte);
    void appendText(const QString& text);
    void flushBytes();
    int currentCodePage();
    bool skipFallback();

    void endParagraph(bool pageBreakAfter);
    QTextCharFormat charFormat(const State& s) const;
    QTextCharFormat keptFormat(const State& s) const;
    void addRun(const QString& text);
    void addHidden(const QString& text);
    void addKept(const QByteArray& raw);
    void markFieldResult(int field);
    void keep(State& s, Keep how, qsizetype offset, bool ignorable);
    void endKept(const State& popped, qsizetype end);
    void openField(int index, qsizetype end);
    void endField(const State& popped, qsizetype end);
    QByteArray rawBytes(qsizetype from, bool brace, qsizetype end) const;
    void useGroups(const QTextCharFormat& format);
    QString groupTable() const;
    std::pair<qsizetype, bool> rawStart(const State& s, qsizetype offset, bool ignorable) const;
    void finishPicture();
    QString newPicture(const QVariant& picture);
    QString placeholder(int width, int height);
    void commitFont();

    const QByteArray& data_;
    QTextDocument& document_;
    QTextCursor cursor_;
    std::vector<State> stack_;
    // Groups opened past kMaxDepth get no state; the same number of closing braces is swallowed
    // later.
    size_t overflowDepth_ = 0;
    // Set when the outermost group closes, which stops the reading.
    bool ended_ = false;
    // Numbers groups in the order they open; a group's serial ties fields and hidden runs to it.
    qint64 groupSerial_ = 0;
    // Set by \* and cleared by what follows it, such as the next word, text byte or brace.
    // ignorableOffset_ is where that \* began, so a kept group can start there.
    bool ignorable_ = false;
    qsizetype ignorableOffset_ = 0;
    int skipCount_ = 0;

    // Text bytes not yet decoded, all in pendingCodePage_, so a run of bytes decodes in one call.
    QByteArray pending_;
    int pendingCodePage_ = 0;
    // trailExpected_: the last byte was a lead byte, so the next byte is its trail.
    // droppingTrail_: that lead was a skipped fallback, so its trail is dropped too.
    bool trailExpected_ = false;
    bool droppingTrail_ = false;

    int ansiCodePage_ = CodePage::Ansi;
    int defaultFont_ = -1;
    std::map<int, Font> fonts_;
    // The font table entry being read (-1: none), whether its number is being defined for the
    // first time, and its name so far.
    int fontEntry_ = -1;
    bool newFont_ = false;
    QString fontName_;
    std::vector<QColor> colors_;
    // The colour being read. An entry whose ";" comes with colorSet_ false becomes an invalid
    // colour, which charFormat treats as none.
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;
    bool colorTableRead_ = false;

    // The levels of each \listid; listLevels_ is the list being read.
    std::map<int, std::vector<ListLevel>> lists_;
    std::vector<ListLevel> listLevels_;
    // Maps an \ls number to its \listid; overrideListId_ is the \listid of the override being
    // read.
    std::map<int, int> overrides_;
    int overrideListId_ = 0;

    // A field met in the text. Fields are only appended, so the indexes held in State::field and
    // in parent stay valid.
    struct Field {
        QString instruction;
        bool hasResult = false;
        int parent = -1;
        // Where the field's bytes start (-1: nowhere to keep them from), whether a brace
        // must lead them, and how much the document had been given by then.
        qsizetype from = -1;
        bool brace = false;
        qint64 producedBefore = 0;
        // The group the field opens; its instruction must be a group right inside it for
        // the bytes up to the instruction's end to leave the field alone open.
        qint64 group = 0;
    };
    std::vector<Field> fields_;
    Picture picture_;
    // Names pictures added to the document, counting from 1.
    int pictureCount_ = 0;
    // Placeholder pictures by size ({0, 0}: the shared small one).
    std::map<std::pair<int, int>, QString> placeholders_;
    qint64 placeholderPixels_ = 0;
    int footnotes_ = 0;
    // Set only while the number of a \chftn passes through appendText, so that charFormat marks
    // it.
    bool footnoteMark_ = false;

    // Runs, paragraphs and labels given so far; paragraphs, pieces of shown text and of
    // labels.
    qint64 produced_ = 0;
    qint64 paragraphs_ = 0;
    qint64 texts_ = 0;
    qint64 labels_ = 0;
    // Runs before this one are never merged into: they belong to a kept group.
    size_t mergeFloor_ = 0;
    // Becomes true with the first paragraph, text, picture or kept object; until then, kept groups
    // at the top go to header_.
    bool bodyStarted_ = false;
    QByteArray header_;
    QByteArray trailer_;
    // Numbered groups (RtfKept::Groups): where their bytes are, and those objects show.
    struct Span {
        qsizetype from = 0;
        bool brace = false;
        qsizetype end = 0;
    };
    // A group's number is its position in groups_ plus one. groupsUsed_ marks, by number, the
    // groups a run in the document refers to, and usedFields_ is the last Fields string counted.
    std::vector<Span> groups_;
    std::vector<bool> groupsUsed_;
    QString usedFields_;

    std::vector<Run> runs_;
    // The \listtext or \pntext label of the paragraph being read.
    QString label_;
    // The document starts with one empty block, which the first paragraph takes instead of
    // inserting a new one.
    bool firstBlock_ = true;
    // Lists by override number and level (old-style lists by style and level).
    std::map<qint64, QTextList*> textLists_;
};

void Reader::run() {
    // The document is cleared first, so nothing it held before stays.
    document_.clear();
    // Reading is never undone step by step; the steps would only take memory.
    const bool undo = document_.isUndoRedoEnabled();
    document_.setUndoRedoEnabled(false);
    cursor_ = QTextCursor(&document_);
    cursor_.beginEditBlock();
    const char* const begin = data_.constData();
    const char* p = begin;
    const char* const end = p + data_.size();
    // A top-level closing brace that comes before this backslash does not end the document (see
    // below).
    const char* const lastBackslash = [&] {
        const qsizetype last = data_.lastIndexOf('\\');
        return last < 0 ? nullptr : p + last;
    }();
    while (p < end && !ended_) {
        const char c = *p;
        if (c == '{') {
            flushBytes();
            groupStart(p - begin);
            ++p;
        } else if (c == '}') {
            flushBytes();
            ++p;
            // Some writers close the outer group early and go on with the document;
            // the document ends at a last brace that only blanks follow.
            if (stack_.size() == 1 && overflowDepth_ == 0 && lastBackslash && p <= lastBackslash)
                continue;
            // Any other closing brace ends its group, with end just past the brace. Example: in
            // "{\rtf1 a}\par b}" the first brace stands before the last backslash and is passed
            // over; the second, with nothing after it, closes the document.
            groupEnd(p - begin);
        } else if (c == '\\') {
            ++p;
            if (p == end)
                break;
            const char n = *p;
            if (isLetter(n)) {
                const char* start = p;
                while (p < end && isLetter(*p))
                    ++p;
                // Names over 32 letters are cut to 32 and then match no table entry; all their
                // letters are still consumed.
                const std::string_view name(start, std::min<size_t>(p - start, 32));
                bool hasParam = false;
                bool negative = false;
                long long value = 0;
                if (p < end && *p == '-' && p + 1 < end && isDigit(p[1])) {
                    negative = true;
                    ++p;
                }
                while (p < end && isDigit(*p)) {
                    hasParam = true;
                    // The value saturates at 2^31, so a negative overlong number gives INT_MIN and
                    // a positive one INT_MAX after the clamp below.
                    value = std::min<long long>(value * 10 + (*p - '0'), 1LL << 31);
                    ++p;
                }
                if (p < end && *p == ' ')
                    ++p;
                if (negative)
                    value = -value;
                const int param = static_cast<int>(std::clamp<long long>(
                    value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
                // Pending text is decoded before the word can change the font, code page or
                // destination the text depends on.
                flushBytes();
                // \bin is handled here rather than in controlWord because it moves the read
                // position. Its bytes go to the picture in a picture destination and are passed
                // over anywhere else.
                if (name == "bin") {
                    // Raw bytes follow; they may hold braces and backslashes.
                    const auto count = static_cast<size_t>(std::max(0, param));
                    const auto length = std::min<size_t>(count, static_cast<size_t>(end - p));
                    if (!stack_.empty() && state().dest == Dest::Picture)
                        picture_.data.append(p, static_cast<qsizetype>(length));
                    p += length;
                    ignorable_ = false;
                    continue;
                }
                // The offset is that of the word's backslash, where a kept group may start.
                controlWord(name, hasParam, param, start - 1 - begin);
            } else if (n == '\'') {
                ++p;
                // A quote without two hex digits is dropped, and what follows is read as text.
                if (p + 1 < end && isHexDigit(p[0]) && isHexDigit(p[1])) {
                    hexByte(static_cast<unsigned char>(hexValue(p[0]) * 16 + hexValue(p[1])));
                    p += 2;
                }
            } else {
                ++p;
                // A backslash before a line end leaves a pending \* in force.
                if (n != '*' && n != '\r' && n != '\n')
                    ignorable_ = false;
                switch (n) {
                case '\\':
                case '{':
                case '}':
                    textByte(n);
                    break;
                case '*':
                    ignorable_ = true;
                    // The \* began two bytes back: its backslash, then the star.
                    ignorableOffset_ = p - 2 - begin;
                    break;
                case '\r':
                case '\n':
                    flushBytes();
                    // A backslash before a line end is a paragraph mark.
                    controlWord("par", false, 0);
                    break;
                case '~':
                    flushBytes();
                    if (!skipFallback())
                        appendText(QString(QChar(0x00A0)));
                    break;
                case '-':
                    flushBytes();
                    if (!skipFallback())
                        appendText(QString(QChar(0x00AD)));
                    break;
                case '_':
                    flushBytes();
                    if (!skipFallback())
                        appendText(QString(QChar(0x2011)));
                    break;
                case '\t':
                    flushBytes();
                    controlWord("tab", false, 0);
                    break;
                default:
                    break;
                }
            }
        } else if (c == '\r' || c == '\n') {
            // Raw line ends are not text.
            ++p;
        } else {
            textByte(c);
            ++p;
        }
    }
    flushBytes();
    // Closing with end -1 keeps nothing of unfinished groups beyond what they already gave the
    // document. The last call closes the outermost group and writes its paragraph.
    if (!ended_ && !stack_.empty()) {
        // Missing closing braces: keep what the open groups show.
        while (stack_.size() > 1)
            groupEnd(-1);
        groupEnd(-1);
    }
    // Kept header and trailer bytes and the table of used groups go on the root frame's format,
    // for the writer to read.
    const QString groups = groupTable();
    if (!header_.isEmpty() || !trailer_.isEmpty() || !groups.isEmpty()) {
        QTextFrameFormat root = document_.rootFrame()->frameFormat();
        if (!header_.isEmpty())
            root.setProperty(RtfKept::Header, RtfKept::ToProperty(header_));
        if (!trailer_.isEmpty())
            root.setProperty(RtfKept::Trailer, RtfKept::ToProperty(trailer_));
        if (!groups.isEmpty())
            root.setProperty(RtfKept::Groups, groups);
        document_.rootFrame()->setFrameFormat(root);
    }
    cursor_.endEditBlock();
    // Undo goes back to how the caller had it.
    document_.setUndoRedoEnabled(undo);
}

void Reader::groupStart(qsizetype offset) {
    skipCount_ = 0;
    // Past the depth limit no state is pushed, and the group's content is ignored until its
    // matching brace.
    if (stack_.size() >= kMaxDepth) {
        ++overflowDepth_;
        return;
    }
    if (stack_.empty()) {
        stack_.push_back(State{});
    } else {
        State copy = state();
        // A group inside the font table starts a new entry, so the name read so far is committed
        // first.
        if (copy.dest == Dest::FontTable)
            commitFont();
        // Keeping is decided per group: a child is not kept just because its parent is.
        copy.keep = Keep::None;
        stack_.push_back(copy);
    }
    state().serial = ++groupSerial_;
    state().offset = offset;
    // producedBefore lets rawStart and Shown groups tell whether this group gave the document
    // anything.
    state().producedBefore = produced_;
    ignorable_ = false;
}

// The group's bytes up to end, led by a brace where they start inside the group.
QByteArray Reader::rawBytes(qsizetype from, bool brace, qsizetype end) const {
    // end is just past the group's closing brace, so the bytes include it.
    return (brace ? QByteArray("{") : QByteArray()) + data_.mid(from, end - from);
}

// A group is kept from its brace when nothing stands in the document from it yet;
// otherwise from its destination on, what came before being in the document already.
std::pair<qsizetype, bool> Reader::rawStart(const State& s, qsizetype offset,
                                            bool ignorable) const {
    // Example: in "{\b x\*\bkmkstart a}" the "x" is in the document already, so the kept bytes are
    // "{" followed by "\*\bkmkstart a}".
    if (produced_ == s.producedBefore)
        return {s.offset, false};
    return {ignorable ? ignorableOffset_ : offset, true};
}

void Reader::keep(State& s, Keep how, qsizetype offset, bool ignorable) {
    // Only a group in the document's text is kept, only once, never the outermost group, and only
    // with a known offset. Words that run() makes up itself, such as \par for a line end, have no
    // offset.
    if (s.dest != Dest::Text || s.keep != Keep::None || stack_.size() < 2 || offset < 0)
        return;
    s.keep = how;
    std::tie(s.rawFrom, s.rawBrace) = rawStart(s, offset, ignorable);
    s.runsBefore = runs_.size();
    s.paragraphsBefore = paragraphs_;
    s.textsBefore = texts_;
    s.labelsBefore = labels_;
    // Runs added inside the group must not merge into the runs before it.
    mergeFloor_ = runs_.size();
}

// A group the file does not close is not kept: its bytes would swallow what follows.
void Reader::endKept(const State& popped, qsizetype end) {
    if (popped.keep == Keep::None || end < 0)
        return;
    if (popped.keep == Keep::Whole) {
        const QByteArray raw = rawBytes(popped.rawFrom, popped.rawBrace, end);
        // A whole group that is a direct child of the outermost group, met before any content,
        // goes to the header; the writer puts it back before \viewkind4.
        if (stack_.size() == 1 && !bodyStarted_)
            header_ += raw;
        else
            addKept(raw);
        return;
    }
    mergeFloor_ = runs_.size();
    // A Shown group that gave paragraphs, text or labels is already in the document, and it is not
    // kept.
    if (paragraphs_ != popped.paragraphsBefore || texts_ != popped.textsBefore ||
        labels_ != popped.labelsBefore)
        return;
    // A Shown group that added no runs is kept whole, as a single object.
    if (runs_.size() == popped.runsBefore) {
        addKept(rawBytes(popped.rawFrom, popped.rawBrace, end));
        return;
    }
    // A group around this one takes its objects over; so its bytes are read at the end,
    // for the groups objects still show.
    groups_.push_back({popped.rawFrom, popped.rawBrace, end});
    // Group numbers start at 1.
    const int group = static_cast<int>(groups_.size());
    // The group stands as the pictures it shows, led by an object that carries its hidden
    // state if it has one: what else it holds, it holds itself, and may hold otherwise when
    // read again elsewhere. Fields inside it are in its bytes too.
    const State& outer = state();
    std::vector<Run> shown;
    const auto pictures =
        std::count_if(runs_.begin() + static_cast<qsizetype>(popped.runsBefore), runs_.end(),
                      [](const Run& run) { return run.kind == RunKind::Picture; });
    // Only the pictures stay as runs; any other runs the group added are dropped, because their
    // bytes are inside the group's bytes.
    if (pictures == 0 || outer.chr.hidden || outer.chr.deleted)
        shown.push_back(Run{RunKind::Kept, {}, charFormat(outer), keptFormat(outer)});
    for (size_t i = popped.runsBefore; i < runs_.size(); ++i) {
        if (runs_[i].kind == RunKind::Picture)
            shown.push_back(std::move(runs_[i]));
    }
    runs_.resize(popped.runsBefore);
    for (Run& run : shown) {
        // Each run carries the group number and the outer group's fields, so the writer writes the
        // bytes once and inside the right fields.
        run.object.setProperty(RtfKept::Group, group);
        if (outer.fields.isEmpty())
            run.object.clearProperty(RtfKept::Fields);
        else
            run.object.setProperty(RtfKept::Fields, outer.fields);
        runs_.push_back(std::move(run));
    }
    mergeFloor_ = runs_.size();
}

void Reader::useGroups(const QTextCharFormat& format) {
    // Group numbers start at 1, so the vector needs one more slot than there are groups.
    groupsUsed_.resize(groups_.size() + 1);
    if (format.hasProperty(RtfKept::Group))
        groupsUsed_[format.intProperty(RtfKept::Group)] = true;
    const QString fields = format.stringProperty(RtfKept::Fields);
    // Consecutive runs usually share one Fields string, so it is parsed only when it changes.
    if (fields == usedFields_)
        return;
    usedFields_ = fields;
    for (const QStringView number : QStringView(fields).split(u' ', Qt::SkipEmptyParts))
        groupsUsed_[number.toInt()] = true;
}

// Lists, in number order, only the groups that a run in the document refers to. A group whose
// objects an outer group took over is left out.
QString Reader::groupTable() const {
    QString table;
    for (size_t group = 1; group < groupsUsed_.size(); ++group) {
        if (!groupsUsed_[group])
            continue;
        const Span& span = groups_[group - 1];
        table +=
            RtfKept::GroupEntry(static_cast<int>(group), rawBytes(span.from, span.brace, span.end));
    }
    return table;
}

// Marks the field and each enclosing field as having a result. It stops at a field already marked,
// because that field's ancestors were marked along with it.
void Reader::markFieldResult(int field) {
    for (; field >= 0 && !fields_[field].hasResult; field = fields_[field].parent)
        fields_[field].hasResult = true;
}

// A field whose instruction the document does not follow keeps its bytes up to the
// instruction's end around its result, so that the field is written back whole.
void Reader::openField(int index, qsizetype end) {
    State& s = state();
    const Field& field = fields_[index];
    s.href = hyperlinkTarget(field.instruction);
    // The field is kept only when it has given the document nothing yet, its instruction group
    // sits right inside the \field group, and fewer than 16 fields are kept around this text. A
    // hyperlink becomes an anchor instead.
    if (!s.href.isEmpty() || end < 0 || field.from < 0 || produced_ != field.producedBefore ||
        s.serial != field.group || s.fieldDepth >= kMaxKeptFields)
        return;
    groups_.push_back({field.from, field.brace, end});
    // The field's number goes last in the group's Fields, outermost first: text in field 2 that
    // opens field 5 gets "2 5".
    s.fields +=
        (s.fields.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(groups_.size());
    ++s.fieldDepth;
}

// A field without a result: a symbol is shown in its field, anything else kept whole if
// it gave the document nothing else either.
void Reader::endField(const State& popped, qsizetype end) {
    const Field& field = fields_[popped.field];
    if (field.hasResult)
        return;
    if (const QString symbol = symbolOf(field.instruction); !symbol.isEmpty()) {
        // The symbol takes the field's own Fields, so it is written back inside that field.
        const QString outer = std::exchange(state().fields, popped.fields);
        appendText(symbol);
        state().fields = outer;
    } else if (end >= 0 && field.from >= 0 && produced_ == field.producedBefore) {
        // Otherwise the field is kept as its bytes, if nothing else of it reached the document.
        addKept(rawBytes(field.from, field.brace, end));
    }
}

void Reader::groupEnd(qsizetype end) {
    skipCount_ = 0;
    ignorable_ = false;
    // A brace that matches a group past the depth limit only lowers the count.
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (stack_.empty())
        return;
    // The outermost group's end writes the last paragraph, unless only raw kept objects remain,
    // and it stops the reading.
    if (stack_.size() == 1) {
        // Groups after the last paragraph stay at the end rather than make one of their own.
        const bool trailing =
            label_.isEmpty() && std::all_of(runs_.begin(), runs_.end(), [](const Run& run) {
                return run.kind == RunKind::Kept && run.object.hasProperty(RtfKept::Raw) &&
                       !run.object.hasProperty(RtfKept::Group);
            });
        if (trailing) {
            // Those objects' kept bytes go to the trailer, which the writer puts after the body.
            for (const Run& run : runs_)
                trailer_ += RtfKept::FromProperty(run.object.property(RtfKept::Raw));
            runs_.clear();
        } else {
            endParagraph(false);
        }
        stack_.pop_back();
        ended_ = true;
        return;
    }
    const State popped = stack_.back();
    stack_.pop_back();
    switch (popped.dest) {
    case Dest::FontTable:
        // A group nested in a font entry ends that entry.
        if (state().dest == Dest::FontTable)
            commitFont();
        break;
    case Dest::Picture:
        // Groups nested in \pict do not finish the picture; only the group that holds \pict does.
        if (state().dest != Dest::Picture)
            finishPicture();
        break;
    case Dest::FieldInst:
        // Leaving the instruction group opens the field for its result.
        if (state().dest != Dest::FieldInst && popped.field >= 0)
            openField(popped.field, end);
        break;
    case Dest::Text:
        // Only the group that holds \field ends it, which is how it differs from its parent's
        // field.
        if (popped.field >= 0 && popped.field != state().field)
            endField(popped, end);
        break;
    case Dest::OldList:
    case Dest::NumberBefore:
    case Dest::NumberAfter:
        // A \pn group's numbering applies to the paragraph around it, so its numbering fields, and
        // only those, are copied out to the parent.
        if (state().dest != popped.dest) {
            ParaState& para = state().para;
            para.oldList = popped.para.oldList;
            para.oldStyle = popped.para.oldStyle;
            para.oldLevel = popped.para.oldLevel;
            para.numberPrefix = popped.para.numberPrefix;
            para.numberSuffix = popped.para.numberSuffix;
        }
        break;
    default:
        break;
    }
    // Keeping comes after the destination's work, so a picture finished above is among the runs a
    // Shown group collects.
    endKept(popped, end);
}

bool Reader::skipFallback() {
    if (skipCount_ > 0) {
        --skipCount_;
        return true;
    }
    return false;
}

void Reader::destination(Dest dest) {
    state().dest = dest;
}

// Handles one control word in three passes. Destination words come first. Next come words that
// mean something only in the current table, \pn or picture destination. Last come document,
// character and paragraph words.
void Reader::controlWord(std::string_view name, bool hasParam, int param, qsizetype offset) {
    if (stack_.empty() || overflowDepth_ > 0)
        return;
    const auto found = words().find(name);
    const Word word = found == words().end() ? Word::Unknown : found->second;
    // \* applies to this word only.
    const bool wasIgnorable = ignorable_;
    ignorable_ = false;
    State& s = state();
    if (s.dest == Dest::Skip)
        return;
    if (skipCount_ > 0) {
        --skipCount_;
        return;
    }
    // \b and \b1 switch formatting on, \b0 switches it off.
    const bool on = !hasParam || param != 0;

    switch (word) {
    case Word::Unknown:
        // An unknown word marked with \* starts a destination that is skipped, and kept whole
        // where keep() allows. An unknown word without \* is ignored, and its group's text is
        // still read.
        if (wasIgnorable) {
            keep(s, Keep::Whole, offset, true);
            destination(Dest::Skip);
        }
        return;
    case Word::SkipDestination:
        // Known destinations without document text are kept whole, with \* or without.
        keep(s, Keep::Whole, offset, wasIgnorable);
        destination(Dest::Skip);
        return;
    case Word::KeepDestination:
        // These destinations hold document text, which is read as text even after \*.
        return;
    case Word::ShownDestination:
        // The group's content is read as usual, so its pictures show; endKept decides what is
        // kept.
        keep(s, Keep::Shown, offset, wasIgnorable);
        return;
    // The document's tables belong to its text: inside a picture, say, they are none. A
    // table does not redefine what one before it defined: the writer's tables stand for
    // what it writes, whatever kept bytes follow them.
    case Word::FontTable:
        destination(s.dest == Dest::Text ? Dest::FontTable : Dest::Skip);
        fontEntry_ = -1;
        fontName_.clear();
        return;
    case Word::ColorTable:
        destination(s.dest == Dest::Text && !colorTableRead_ ? Dest::ColorTable : Dest::Skip);
        colorTableRead_ = true;
        return;
    case Word::ListTable:
        destination(s.dest == Dest::Text ? Dest::ListTable : Dest::Skip);
        return;
    case Word::ListOverrideTable:
        destination(s.dest == Dest::Text ? Dest::ListOverrideTable : Dest::Skip);
        return;
    case Word::LevelText:
        if (s.dest == Dest::ListTable)
            destination(Dest::LevelText);
        else
            destination(Dest::Skip);
        return;
    case Word::Field: {
        // The field records what keeping its bytes needs: the group that holds \field, how much
        // the document had been given, and where its bytes start.
        Field field;
        field.parent = s.field;
        field.producedBefore = produced_;
        field.group = s.serial;
        if (s.dest == Dest::Text && stack_.size() >= 2 && offset >= 0)
            std::tie(field.from, field.brace) = rawStart(s, offset, wasIgnorable);
        // The group and its children now belong to this field.
        s.field = static_cast<int>(fields_.size());
        fields_.push_back(field);
        return;
    }
    case Word::FieldInst:
        // An instruction outside any field is kept whole and skipped where keep() allows it;
        // otherwise its text reaches no field and is dropped.
        if (s.dest == Dest::Text && s.field < 0)
            keep(s, Keep::Whole, offset, wasIgnorable);
        destination(s.keep == Keep::Whole ? Dest::Skip : Dest::FieldInst);
        return;
    case Word::FieldResult:
        // The result is read as text in the field's group.
        return;
    case Word::Pict:
        // Pictures show only in document text; inside any other destination they are skipped.
        if (s.dest == Dest::Text) {
            keep(s, Keep::Shown, offset, wasIgnorable);
            destination(Dest::Picture);
            picture_ = Picture{};
        } else {
            destination(Dest::Skip);
        }
        return;
    case Word::ListText:
    case Word::PnText:
        destination(s.dest == Dest::Text ? Dest::ListLabel : Dest::Skip);
        return;
    case Word::NumberBefore:
    case Word::NumberAfter:
        // \pntxtb and \pntxta count only inside \pn.
        if (s.dest == Dest::OldList)
            destination(word == Word::NumberBefore ? Dest::NumberBefore : Dest::NumberAfter);
        else
            destination(Dest::Skip);
        return;
    case Word::Pn:
        // \pn starts a fresh numbering: decimal, level 0, no prefix or suffix. The words inside
        // the group refine it.
        if (s.dest == Dest::Text) {
            destination(Dest::OldList);
            s.para.oldList = OldList::Number;
            s.para.oldStyle = QTextListFormat::ListDecimal;
            s.para.oldLevel = 0;
            s.para.numberPrefix.clear();
            s.para.numberSuffix.clear();
        } else {
            destination(Dest::Skip);
        }
        return;
    default:
        break;
    }

    switch (s.dest) {
    case Dest::FontTable:
        switch (word) {
        case Word::FontNumber:
            // \f starts an entry. For a number already defined, a later entry sets no code page,
            // and sets a name only if the first entry gave none.
            commitFont();
            fontEntry_ = param;
            fontName_.clear();
            newFont_ = fonts_.try_emplace(fontEntry_).second;
            return;
        case Word::FontCharset:
            if (fontEntry_ >= 0 && newFont_)
                fonts_[fontEntry_].codePage = CodePageOfCharset(param);
            return;
        case Word::FontCodePage:
            if (fontEntry_ >= 0 && newFont_)
                fonts_[fontEntry_].codePage = param;
            return;
        case Word::Unicode:
            break;
        case Word::UnicodeSkip:
            break;
        default:
            return;
        }
        break;
    case Dest::ColorTable:
        switch (word) {
        case Word::Red:
            // Each component is clamped to 0..255.
            red_ = std::clamp(param, 0, 255);
            colorSet_ = true;
            return;
        case Word::Green:
            green_ = std::clamp(param, 0, 255);
            colorSet_ = true;
            return;
        case Word::Blue:
            blue_ = std::clamp(param, 0, 255);
            colorSet_ = true;
            return;
        default:
            return;
        }
    case Dest::ListTable:
        switch (word) {
        case Word::List:
            // Each \list collects up to nine levels, and \listid stores a copy of them under its
            // id; the first definition of an id wins.
            listLevels_.clear();
            return;
        case Word::ListLevelEntry:
            if (listLevels_.size() < kMaxListLevels)
                listLevels_.emplace_back();
            return;
        case Word::LevelNfc:
            if (!listLevels_.empty())
                listLevels_.back().nfc = param;
            return;
        case Word::ListId:
            lists_.try_emplace(param, listLevels_);
            return;
        default:
            return;
        }
    case Dest::ListOverrideTable:
        switch (word) {
        case Word::ListOverrideEntry:
            // An override maps its \ls number to the \listid named before it; the first mapping of
            // a number wins.
            overrideListId_ = 0;
            return;
        case Word::ListId:
            overrideListId_ = param;
            return;
        case Word::ListOverride:
            overrides_.try_emplace(param, overrideListId_);
            return;
        default:
            return;
        }
    case Dest::OldList:
        switch (word) {
        case Word::PnBullet:
            s.para.oldList = OldList::Bullet;
            s.para.oldStyle = QTextListFormat::ListDisc;
            return;
        case Word::PnBody:
            s.para.oldList = OldList::Number;
            return;
        case Word::PnContinue:
            s.para.oldList = OldList::Continue;
            return;
        case Word::PnLevel:
            s.para.oldList = OldList::Number;
            // \pnlvlN gives level N - 1, with N clamped to 1..9.
            s.para.oldLevel = std::clamp(param, 1, 9) - 1;
            return;
        case Word::PnDecimal:
            s.para.oldStyle = QTextListFormat::ListDecimal;
            return;
        case Word::PnUpperLetter:
            s.para.oldStyle = QTextListFormat::ListUpperAlpha;
            return;
        case Word::PnLowerLetter:
            s.para.oldStyle = QTextListFormat::ListLowerAlpha;
            return;
        case Word::PnUpperRoman:
            s.para.oldStyle = QTextListFormat::ListUpperRoman;
            return;
        case Word::PnLowerRoman:
            s.para.oldStyle = QTextListFormat::ListLowerRoman;
            return;
        default:
            return;
        }
    case Dest::Picture:
        switch (word) {
        case Word::PngBlip:
            picture_.kind = PictureKind::Png;
            return;
        case Word::JpegBlip:
            picture_.kind = PictureKind::Jpeg;
            return;
        case Word::OtherPicture:
            picture_.kind = PictureKind::Other;
            return;
        case Word::PicW:
            picture_.width = param;
            return;
        case Word::PicH:
            picture_.height = param;
            return;
        case Word::PicWGoal:
            picture_.goalWidth = param;
            return;
        case Word::PicHGoal:
            picture_.goalHeight = param;
            return;
        case Word::PicScaleX:
            picture_.scaleX = param;
            return;
        case Word::PicScaleY:
            picture_.scaleY = param;
            return;
        default:
            return;
        }
    default:
        break;
    }

    // The document's code page and default font are set at its top only.
    const bool top = stack_.size() == 1;
    switch (word) {
    case Word::Ansi:
        if (top)
            ansiCodePage_ = CodePage::Ansi;
        return;
    case Word::Mac:
        if (top)
            ansiCodePage_ = 10000;
        return;
    case Word::Pc:
        if (top)
            ansiCodePage_ = 437;
        return;
    case Word::Pca:
        if (top)
            ansiCodePage_ = 850;
        return;
    case Word::AnsiCodePage:
        if (top && param > 0)
            ansiCodePage_ = param;
        return;
    case Word::DefaultFont:
        if (top)
            defaultFont_ = param;
        return;
    case Word::UnicodeSkip:
        s.unicodeSkip = std::clamp(param, 0, 16);
        return;
    case Word::Unicode: {
        const int unit = param < 0 ? param + 65536 : param;
        if (unit >= 0 && unit <= 0xFFFF)
            appendText(QString(QChar(static_cast<char16_t>(unit))));
        // Skipping starts after the character, and a brace ends it (groupStart, groupEnd).
        skipCount_ = s.unicodeSkip;
        return;
    }
    case Word::Par:
    case Word::Sect:
    case Word::Row:
    case Word::Cell:
    case Word::Page:
        // Only the document's text has paragraphs; not a field's instruction, say.
        if (s.dest != Dest::Text && s.dest != Dest::ListLabel)
            return;
        // Table cells and rows become paragraphs. A \sect or \row with nothing read since the last
        // paragraph makes no empty paragraph.
        if (runs_.empty() && (word == Word::Sect || word == Word::Row))
            return;
        endParagraph(word == Word::Page);
        return;
    case Word::Line:
        appendText(QString(QChar(QChar::LineSeparator)));
        return;
    case Word::Tab:
        appendText(QStringLiteral("\t"));
        return;
    case Word::Emdash:
        appendText(QString(QChar(0x2014)));
        return;
    case Word::Endash:
        appendText(QString(QChar(0x2013)));
        return;
    case Word::Bullet:
        appendText(QString(QChar(0x2022)));
        return;
    case Word::LQuote:
        appendText(QString(QChar(0x2018)));
        return;
    case Word::RQuote:
        appendText(QString(QChar(0x2019)));
        return;
    case Word::LDblQuote:
        appendText(QString(QChar(0x201C)));
        return;
    case Word::RDblQuote:
        appendText(QString(QChar(0x201D)));
        return;
    case Word::EmSpace:
        appendText(QString(QChar(0x2003)));
        return;
    case Word::EnSpace:
        appendText(QString(QChar(0x2002)));
        return;
    case Word::QmSpace:
        appendText(QString(QChar(0x2005)));
        return;
    case Word::FootnoteMark:
        footnoteMark_ = true;
        // The mark shows the next footnote number: 1 for the first \chftn, 2 for the next.
        appendText(QString::number(++footnotes_));
        footnoteMark_ = false;
        return;
    case Word::KeptSymbol:
        // The word is rebuilt from its name and parameter with a delimiting space, and kept as an
        // object.
        if (s.dest == Dest::Text)
            addKept('\\' + QByteArray(name.data(), static_cast<qsizetype>(name.size())) +
                    (hasParam ? QByteArray::number(param) : QByteArray()) + ' ');
        return;
    case Word::Plain:
        // \plain goes back to the defaults, including the \deff font and 12 pt.
        s.chr = CharState{};
        return;
    case Word::FontNumber:
        s.chr.font = param;
        return;
    case Word::FontSize:
        // Sizes of zero or less fall back to 12 pt; larger sizes stop at 3276 half points, which
        // is 1638 pt.
        s.chr.halfPoints = param > 0 ? std::min(param, 3276) : kDefaultHalfPoints;
        return;
    case Word::Bold:
        s.chr.bold = on;
        return;
    case Word::Italic:
        s.chr.italic = on;
        return;
    case Word::Underline:
        s.chr.underline = on;
        return;
    case Word::UnderlineNone:
        s.chr.underline = false;
        return;
    case Word::Strike:
        s.chr.strike = on;
        return;
    case Word::ColorFore:
        s.chr.foreground = param;
        return;
    case Word::Highlight:
    case Word::ColorBack:
        s.chr.background = param;
        return;
    case Word::Super:
        s.chr.vertical = on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
        return;
    case Word::Sub:
        s.chr.vertical = on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
        return;
    case Word::NoSuperSub:
        s.chr.vertical = QTextCharFormat::AlignNormal;
        return;
    case Word::Hidden:
        s.chr.hidden = on;
        return;
    case Word::Deleted:
        s.chr.deleted = on;
        return;
    case Word::DeletedBy:
        s.chr.deletedBy = param;
        return;
    case Word::DeletedAt:
        s.chr.deletedAt = param;
        return;
    case Word::Pard:
        s.para = ParaState{};
        return;
    case Word::AlignLeft:
        s.para.alignment = Qt::AlignLeft;
        return;
    case Word::AlignRight:
        s.para.alignment = Qt::AlignRight;
        return;
    case Word::AlignCenter:
        s.para.alignment = Qt::AlignHCenter;
        return;
    case Word::AlignJustify:
        s.para.alignment = Qt::AlignJustify;
        return;
    case Word::LeftIndent:
        // Indents are held within 31680 twips either way, which is 2112 pixels.
        s.para.leftIndent = std::clamp(param, -31680, 31680);
        return;
    case Word::FirstIndent:
        s.para.firstIndent = std::clamp(param, -31680, 31680);
        return;
    case Word::RightIndent:
        s.para.rightIndent = std::clamp(param, -31680, 31680);
        return;
    case Word::SpaceBefore:
        // Spacing cannot be negative.
        s.para.spaceBefore = std::clamp(param, 0, 31680);
        return;
    case Word::SpaceAfter:
        s.para.spaceAfter = std::clamp(param, 0, 31680);
        return;
    case Word::TabRight:
        s.para.nextTabType = QTextOption::RightTab;
        return;
    case Word::TabCenter:
        s.para.nextTabType = QTextOption::CenterTab;
        return;
    case Word::TabDecimal:
        s.para.nextTabType = QTextOption::DelimiterTab;
        return;
    case Word::TabStopPosition:
        // A tab kind applies to the next \tx only. Stops beyond 64 are dropped, but they still
        // reset the kind.
        if (s.para.tabs.size() < kMaxTabStops)
            s.para.tabs.push_back({std::clamp(param, 0, 31680), s.para.nextTabType});
        s.para.nextTabType = QTextOption::LeftTab;
        return;
    case Word::ListOverride:
        // \ls resets the level, so "\ls2\ilvl1" gives level 1 but "\ilvl1\ls2" gives level 0.
        s.para.listOverride = param;
        s.para.listLevel = 0;
        return;
    case Word::ListLevelNumber:
        s.para.listLevel = std::clamp(param, 0, 8);
        return;
    case Word::PageBreakBefore:
        s.para.pageBreakBefore = on;
        return;
    default:
        return;
    }
}

// Inside the font table, the entry being defined picks the code page, so a font's name decodes in
// its own charset. Elsewhere the current font picks it, or the \deff font when there is none. A
// font with no code page uses the document's.
int Reader::currentCodePage() {
    const State& s = state();
    int font = s.chr.font >= 0 ? s.chr.font : defaultFont_;
    if (s.dest == Dest::FontTable)
        font = fontEntry_;
    const auto found = fonts_.find(font);
    if (found != fonts_.end() && found->second.codePage != 0)
        return found->second.codePage;
    return ansiCodePage_;
}

void Reader::textByte(char byte) {
    // \* marks only the control word right after it as a destination.
    ignorable_ = false;
    if (stack_.empty() || overflowDepth_ > 0)
        return;
    const Dest dest = state().dest;
    if (dest == Dest::Skip)
        return;
    // Picture data comes as pairs of hex digits; any other byte is ignored.
    if (dest == Dest::Picture) {
        if (isHexDigit(byte)) {
            const int value = hexValue(byte);
            if (picture_.nibble < 0) {
                picture_.nibble = value;
            } else {
                picture_.data.append(static_cast<char>(picture_.nibble * 16 + value));
                picture_.nibble = -1;
            }
        }
        return;
    }
    if (trailExpected_) {
        // The second byte of a double-byte character is not a character of its own.
        trailExpected_ = false;
        if (droppingTrail_)
            droppingTrail_ = false;
        else
            pending_.append(byte);
        return;
    }
    const int codePage = currentCodePage();
    const bool lead = IsLeadByte(codePage, static_cast<unsigned char>(byte));
    // A skipped fallback byte that is a lead byte takes its trail with it.
    if (skipCount_ > 0) {
        --skipCount_;
        trailExpected_ = droppingTrail_ = lead;
        return;
    }
    // In the colour table only ";" matters, ending an entry; an entry whose components were never
    // given becomes an invalid colour.
    if (dest == Dest::ColorTable) {
        if (byte == ';') {
            colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
            colorSet_ = false;
            red_ = green_ = blue_ = 0;
        }
        return;
    }
    // Bytes of different code pages are decoded separately, each with its own code page.
    if (!pending_.isEmpty() && codePage != pendingCodePage_)
        flushBytes();
    pendingCodePage_ = codePage;
    pending_.append(byte);
    trailExpected_ = lead;
}

// In a picture, \'hh is itself a data byte. Elsewhere it is a text byte, decoded with the others,
// and it can be a lead or trail byte.
void Reader::hexByte(unsigned char byte) {
    if (!stack_.empty() && overflowDepth_ == 0 && state().dest == Dest::Picture)
        picture_.data.append(static_cast<char>(byte));
    else
        textByte(static_cast<char>(byte));
}

void Reader::flushBytes() {
    // A lead byte cut off by a word or brace loses its pair, and its trail is then read as a
    // character of its own.
    trailExpected_ = droppingTrail_ = false;
    if (pending_.isEmpty())
        return;
    const QByteArray bytes = pending_;
    pending_.clear();
    appendText(DecodeCodePage(bytes, pendingCodePage_));
}

void Reader::appendText(const QString& text) {
    if (stack_.empty() || text.isEmpty())
        return;
    State& s = state();
    switch (s.dest) {
    // Hidden or deleted text becomes a kept object; any other text becomes a run.
    case Dest::Text:
        if (s.chr.hidden || s.chr.deleted)
            addHidden(text);
        else
            addRun(text);
        return;
    case Dest::NumberBefore:
        // Label text counts as produced, so a Shown group that held it is left shown rather than
        // kept.
        ++produced_;
        ++labels_;
        s.para.numberPrefix += text;
        return;
    case Dest::NumberAfter:
        ++produced_;
        ++labels_;
        s.para.numberSuffix += text;
        return;
    case Dest::ListLabel:
        ++produced_;
        ++labels_;
        label_ += text;
        return;
    case Dest::FontTable:
        fontName_ += text;
        // A ";" ends a font name.
        if (text.contains(u';'))
            commitFont();
        return;
    case Dest::LevelText:
        if (!listLevels_.empty())
            listLevels_.back().text += text;
        return;
    case Dest::FieldInst:
        if (s.field >= 0)
            fields_[s.field].instruction += text;
        return;
    default:
        return;
    }
}

// The text up to ";", trimmed, names the entry unless the entry already has a name. The collected
// text is cleared either way.
void Reader::commitFont() {
    if (fontEntry_ >= 0 && !fontName_.isEmpty()) {
        QString name = fontName_;
        const auto semicolon = name.indexOf(u';');
        if (semicolon >= 0)
            name.truncate(semicolon);
        name = name.trimmed();
        if (!name.isEmpty() && fonts_[fontEntry_].name.isEmpty())
            fonts_[fontEntry_].name = name;
    }
    fontName_.clear();
}

QTextCharFormat Reader::charFormat(const State& s) const {
    QTextCharFormat format;
    const int font = s.chr.font >= 0 ? s.chr.font : defaultFont_;
    const auto found = fonts_.find(font);
    if (found != fonts_.end() && !found->second.name.isEmpty())
        format.setFontFamilies({found->second.name});
    // Half points become points: 24 gives 12.
    format.setFontPointSize(s.chr.halfPoints / 2.0);
    if (s.chr.bold)
        format.setFontWeight(QFont::Bold);
    if (s.chr.italic)
        format.setFontItalic(true);
    if (s.chr.underline)
        format.setFontUnderline(true);
    if (s.chr.strike)
        format.setFontStrikeOut(true);
    // Index 0 and indexes past the table mean no colour.
    const auto colorAt = [this](int index) {
        return index > 0 && index < static_cast<int>(colors_.size()) ? colors_[index] : QColor();
    };
    if (const QColor color = colorAt(s.chr.foreground); color.isValid())
        format.setForeground(color);
    if (const QColor color = colorAt(s.chr.background); color.isValid())
        format.setBackground(color);
    if (s.chr.vertical != QTextCharFormat::AlignNormal)
        format.setVerticalAlignment(s.chr.vertical);
    if (!s.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(s.href);
    }
    if (!s.fields.isEmpty())
        format.setProperty(RtfKept::Fields, s.fields);
    if (footnoteMark_)
        format.setProperty(RtfKept::FootnoteMark, true);
    return format;
}

// An object that shows nothing, with the formatting it is written back in.
QTextCharFormat Reader::keptFormat(const State& s) const {
    QTextCharFormat format = charFormat(s);
    format.setObjectType(RtfKept::ObjectType);
    if (s.chr.hidden)
        format.setProperty(RtfKept::Hidden, true);
    if (s.chr.deleted) {
        // A deletion is stored as the words to write back, e.g. "\deleted\revauthdel2" when only
        // an author was given.
        QByteArray words = "\\deleted";
        if (s.chr.deletedBy)
            words += "\\revauthdel" + QByteArray::number(*s.chr.deletedBy);
        if (s.chr.deletedAt)
            words += "\\revdttmdel" + QByteArray::number(*s.chr.deletedAt);
        format.setProperty(RtfKept::Deletion, RtfKept::ToProperty(words));
    }
    return format;
}

// The formatting a paragraph and its label take from the text: no field, no mark.
QTextCharFormat paragraphFormat(QTextCharFormat format) {
    format.clearProperty(RtfKept::Fields);
    format.clearProperty(RtfKept::FootnoteMark);
    return format;
}

// Characters that are not text in a document: control codes other than the tab, and
// the marks the document itself uses for paragraphs, frames and pictures.
bool isTextCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x20 || u == u'\t') && u != 0x7F && u != QChar::ParagraphSeparator &&
           u != QChar::ObjectReplacementCharacter && u != 0xFDD0 && u != 0xFDD1;
}

// Text extends the last run when that run is text of the same format and lies above mergeFloor_;
// otherwise it starts a new run. Either way it marks the fields it is in as having a result.
void Reader::addRun(const QString& text) {
    ++texts_;
    ++produced_;
    bodyStarted_ = true;
    markFieldResult(state().field);
    QTextCharFormat format = charFormat(state());
    if (runs_.size() > mergeFloor_ && runs_.back().kind == RunKind::Text &&
        runs_.back().format == format) {
        runs_.back().text += text;
        return;
    }
    runs_.push_back(Run{RunKind::Text, text, format, {}});
}

// Hidden and deleted text is not shown: an object stands for what a group holds of it,
// which is written back as a group of its own.
void Reader::addHidden(const QString& text) {
    ++produced_;
    bodyStarted_ = true;
    markFieldResult(state().field);
    const QTextCharFormat object = keptFormat(state());
    // Hidden text joins the last run only when that run is from the same group, has the same
    // object format and holds text. Objects of kept bytes hold no text, so they are never joined.
    if (runs_.size() > mergeFloor_ && runs_.back().kind == RunKind::Kept &&
        !runs_.back().text.isEmpty() && runs_.back().group == state().serial &&
        runs_.back().object == object) {
        runs_.back().text += text;
        return;
    }
    runs_.push_back(Run{RunKind::Kept, text, charFormat(state()), object, state().serial});
}

// Kept bytes always become an object of their own.
void Reader::addKept(const QByteArray& raw) {
    ++produced_;
    bodyStarted_ = true;
    markFieldResult(state().field);
    QTextCharFormat object = keptFormat(state());
    object.setProperty(RtfKept::Raw, RtfKept::ToProperty(raw));
    runs_.push_back(Run{RunKind::Kept, {}, charFormat(state()), object});
}

// A grey box with a border and both diagonals, drawn in place of a picture that is not shown.
QImage placeholderPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter painter(&image);
    painter.setPen(QColor(0x90, 0x90, 0x90));
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.drawLine(0, 0, width - 1, height - 1);
    painter.drawLine(0, height - 1, width - 1, 0);
    return image;
}

// Adds the picture as a document resource under a new numbered name and returns that name.
QString Reader::newPicture(const QVariant& picture) {
    const QString name = QStringLiteral("notara-picture:%1").arg(++pictureCount_);
    document_.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    return name;
}

// Placeholders of one size share one picture; once the budget is spent, every further
// size shares one small picture that the document scales.
QString Reader::placeholder(int width, int height) {
    const qint64 pixels = qint64(width) * height;
    // Example: a first 2000 by 1000 placeholder spends 2,000,000 of the 4,000,000 pixels. A 3000
    // by 1000 one after it would exceed the budget, so it gets the shared 32 by 32 picture.
    const bool own = placeholderPixels_ + pixels <= kPlaceholderPixels;
    QString& name = placeholders_[own ? std::pair{width, height} : std::pair{0, 0}];
    if (name.isEmpty()) {
        name = newPicture(own ? placeholderPicture(width, height) : placeholderPicture(32, 32));
        placeholderPixels_ += own ? pixels : 0;
    }
    return name;
}

// The size of a PNG or JPEG picture, read from its header alone; an empty size when
// the data is not such a picture.
QSize encodedPictureSize(const QByteArray& data, const char* format) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.canRead() ? reader.size() : QSize();
}

void Reader::finishPicture() {
    Picture picture = std::move(picture_);
    picture_ = Picture{};
    // A \pict with neither a known kind nor any data adds nothing.
    if (picture.kind == PictureKind::Unknown && picture.data.isEmpty())
        return;
    ++produced_;
    bodyStarted_ = true;
    markFieldResult(state().field);
    if (state().chr.hidden || state().chr.deleted) {
        // Its bytes come with the group's end.
        runs_.push_back(Run{RunKind::Kept, {}, charFormat(state()), keptFormat(state())});
        return;
    }
    QSize natural;
    // Only PNG and JPEG are measured; any other kind is never decoded and shows as a placeholder.
    if (picture.kind == PictureKind::Png || picture.kind == PictureKind::Jpeg)
        natural =
            encodedPictureSize(picture.data, picture.kind == PictureKind::Png ? "PNG" : "JPG");
    // A picture too large to show would only take memory each time it is drawn.
    const bool shown = !natural.isEmpty() && qint64(natural.width()) * natural.height() <=
                                                 qint64(kMaxPictureWidth * kMaxPictureHeight) * 16;

    // The shown limit above is 576 × 864 × 16 = 7,962,624 pixels. Each side is the goal in twips
    // divided by 15, else the measured size, else \picw or \pich. A side of zero or less, or above
    // 100000, becomes 64. A positive \picscale percent, capped at 100000, then applies.
    const auto side = [](int goal, int scale, int natural, int declared) {
        double pixels = goal > 0 ? goal / 15.0 : natural > 0 ? natural : declared;
        if (pixels <= 0 || pixels > 100000)
            pixels = 64;
        return scale > 0 ? pixels * std::min(scale, 100000) / 100.0 : pixels;
    };
    double width = side(picture.goalWidth, picture.scaleX, natural.width(), picture.width);
    double height = side(picture.goalHeight, picture.scaleY, natural.height(), picture.height);
    // Both sides shrink by one factor to fit 576 by 864: 1152 by 300 halves to 576 by 150. Nothing
    // is enlarged, and each side ends up at least 1 pixel.
    const double fit = std::min({1.0, kMaxPictureWidth / width, kMaxPictureHeight / height});
    width = std::clamp(width * fit, 1.0, kMaxPictureWidth);
    height = std::clamp(height * fit, 1.0, kMaxPictureHeight);

    // The encoded bytes are kept so that saving writes the picture unchanged.
    const QString name = shown ? newPicture(picture.data)
                               : placeholder(static_cast<int>(std::lround(width)),
                                             static_cast<int>(std::lround(height)));
    // The picture takes the group's fields, so the writer places it inside them.
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    if (!state().fields.isEmpty())
        format.setProperty(RtfKept::Fields, state().fields);
    runs_.push_back(Run{RunKind::Picture, {}, charFormat(state()), format});
}

// Rich text measures tab stops from the page's text edge, and a hanging indent is a tab
// stop of its own; a laid out line counts them from where its first line starts.
QList<QTextOption::Tab> tabPositions(std::vector<TabStop> stops, int left, int first) {
    // Example: \li720\fi-360\tx1440 adds a stop at 720. Both stops are measured from 360 twips,
    // where the first line starts, giving 24 and 72 pixels.
    if (first < 0 && left > 0)
        stops.push_back({left, QTextOption::LeftTab});
    std::sort(stops.begin(), stops.end(),
              [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
    QList<QTextOption::Tab> tabs;
    for (const TabStop& stop : stops) {
        const double position = (stop.position - left - first) / 15.0;
        // Stops at or before the line start are dropped, and so are repeats.
        if (position <= 0 || (!tabs.isEmpty() && tabs.back().position == position))
            continue;
        tabs << QTextOption::Tab(position, stop.type,
                                 stop.type == QTextOption::DelimiterTab ? QChar(u'.') : QChar());
    }
    return tabs;
}

// Turns the collected runs and label into one block: the block format comes from the group's
// ParaState, then list membership is settled, then the runs are inserted in order. It clears runs_
// and label_ for the next paragraph.
void Reader::endParagraph(bool pageBreakAfter) {
    const ParaState& para = state().para;
    QTextBlockFormat block;
    block.setAlignment(para.alignment);
    if (para.pageBreakBefore)
        block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (pageBreakAfter)
        block.setPageBreakPolicy(block.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysAfter);

    // The list this paragraph belongs to, if the document says which.
    bool inList = false;
    bool dropLabel = false;
    qint64 listKey = 0;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int level = 0;
    QString prefix;
    QString suffix;
    // Via \ls, the override names a \listid whose levels give the style and label. A matched list
    // drops the file's \listtext label; a level with nfc 255 then leaves the paragraph out of any
    // list.
    if (para.listOverride > 0) {
        const auto override = overrides_.find(para.listOverride);
        const auto list =
            override == overrides_.end() ? lists_.end() : lists_.find(override->second);
        if (list != lists_.end()) {
            dropLabel = true;
            const auto& levels = list->second;
            const ListLevel entry = para.listLevel < static_cast<int>(levels.size())
                                        ? levels[para.listLevel]
                                        : ListLevel{};
            if (entry.nfc != 255) {
                inList = true;
                style = styleOfNfc(entry.nfc, entry.text);
                level = para.listLevel;
                const qint64 override = para.listOverride;
                // Example: \ls2\ilvl1 gives the key 2 * 16 + 1 = 33.
                listKey = override * 16 + level;
                labelAffixes(
                    entry.text, level,
                    [&](int higher) {
                        // A higher level's number in this label is the item count of that level's
                        // list so far, shown in that level's style.
                        const auto parent = textLists_.find(override * 16 + higher);
                        return parent == textLists_.end()
                                   ? QString()
                                   : numberText(parent->second->count(),
                                                styleOfNfc(higher < static_cast<int>(levels.size())
                                                               ? levels[higher].nfc
                                                               : 0,
                                                           {}));
                    },
                    prefix, suffix);
                // A higher level item starts the numbering of the levels below it afresh.
                textLists_.erase(textLists_.upper_bound(listKey),
                                 textLists_.lower_bound(override * 16 + 16));
            }
        }
    } else if (para.oldList == OldList::Bullet || para.oldList == OldList::Number) {
        inList = true;
        dropLabel = true;
        style = para.oldStyle;
        level = para.oldLevel;
        prefix = para.numberPrefix;
        suffix = para.numberSuffix;
        // Old-style lists are keyed by style and level alone, so \pn paragraphs of one style and
        // level join one list.
        listKey = -1000 - (static_cast<qint64>(style) * -16 + level);
    } else {
        // A \pnlvlcont paragraph drops its label and joins no list.
        dropLabel = para.oldList == OldList::Continue;
    }
    if (inList) {
        const auto existing = textLists_.find(listKey);
        // A list with 1000 items takes no more; the paragraph keeps the file's label as text.
        if (existing != textLists_.end() && existing->second->count() >= kMaxListItems)
            inList = dropLabel = false;
    }

    // Twips become pixels at 15 each, so \sb240 is 16 pixels.
    block.setTopMargin(para.spaceBefore / 15.0);
    block.setBottomMargin(para.spaceAfter / 15.0);
    block.setRightMargin(std::max(0, para.rightIndent) / 15.0);
    // List paragraphs take their indent from the list, so the file's left and first-line indents
    // and its tabs are not set.
    if (!inList) {
        const int left = std::max(0, para.leftIndent);
        block.setLeftMargin(left / 15.0);
        block.setTextIndent(para.firstIndent / 15.0);
        block.setTabPositions(tabPositions(para.tabs, left, para.firstIndent));
    }
    if (!dropLabel && !label_.isEmpty()) {
        // Shown as text, a symbol-font bullet needs its Unicode character to be seen.
        for (const auto& [symbol, unicode] :
             {std::pair{0xF0B7, 0x2022}, {0xF0A7, 0x25AA}, {0xF0D8, 0x27A2}, {0xF0FC, 0x2713}})
            label_.replace(QChar(symbol), QChar(unicode));
        // The label takes the first run's format, or the group's when there are no runs, without
        // fields or a footnote mark.
        const QTextCharFormat format = runs_.empty() ? charFormat(state()) : runs_.front().format;
        runs_.insert(runs_.begin(), Run{RunKind::Text, label_, paragraphFormat(format), {}});
    }
    label_.clear();
    ++paragraphs_;
    ++produced_;
    bodyStarted_ = true;

    if (firstBlock_) {
        cursor_.setBlockFormat(block);
        firstBlock_ = false;
    } else {
        cursor_.insertBlock(block);
    }
    // The paragraph mark carries the first run's formatting, without fields or a footnote mark.
    cursor_.setBlockCharFormat(
        paragraphFormat(runs_.empty() ? charFormat(state()) : runs_.front().format));
    for (Run& run : runs_) {
        // Characters the document uses as marks are removed, and lone surrogate halves replaced,
        // before the runs are inserted.
        run.text.removeIf([](QChar c) { return !isTextCharacter(c); });
        mendSurrogates(run.text);
        // Only runs that reach the document mark their groups as used.
        useGroups(run.kind == RunKind::Text ? run.format : run.object);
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
                // Hidden text goes on its object as the Text property, for the writer to write
                // back.
                run.object.setProperty(RtfKept::Text, run.text);
            }
            // Each kept run inserted is one object replacement character carrying the object
            // format.
            cursor_.insertText(QString(QChar(QChar::ObjectReplacementCharacter)), run.object);
            break;
        }
    }
    runs_.clear();
    // The next paragraph's runs may merge from its first run.
    mergeFloor_ = 0;

    if (inList) {
        const auto existing = textLists_.find(listKey);
        if (existing != textLists_.end()) {
            existing->second->add(cursor_.block());
        } else {
            QTextListFormat format;
            format.setStyle(style);
            format.setIndent(level + 1);
            // Prefix and suffix apply only to the numbered styles, whose Qt enum values lie at or
            // below ListDecimal.
            if (style <= QTextListFormat::ListDecimal) {
                format.setNumberPrefix(prefix);
                format.setNumberSuffix(suffix);
            }
            // createList makes the current block the new list's first item.
            textLists_[listKey] = cursor_.createList(format);
        }
    }
}

} // namespace

// True when the data begins with "{\rtf", after an optional leading three-byte mark and any
// whitespace.
bool LooksLikeRtf(const QByteArray& data) {
    qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < data.size() && QChar::isSpace(static_cast<unsigned char>(data[start])))
        ++start;
    return data.mid(start, 5) == "{\\rtf";
}

// The kept-object handler is registered before reading, so the objects inserted are laid out with
// no size.
void ReadRtf(const QByteArray& rtf, QTextDocument& document) {
    RtfKept::ShowKeptObjects(document);
    Reader(rtf, document).run();
}
