/*
 * Serializes a QTextDocument as RTF. write() numbers fonts, colours and lists, writes the body
 * into a buffer of its own, and then builds the output in this order: header words, font, colour
 * and list tables, kept header bytes, the body, and kept trailer bytes. Each block becomes its
 * \pard words, an optional \listtext label, one brace group per fragment holding its character
 * words, and \par or \page. openFields_ tracks kept fields across fragments and paragraphs: each
 * is opened from its stored opening bytes and closed with "}}", so a field can span paragraphs. A
 * kept group's bytes are written once, at the first object that shows the group.
 */
#include "notepad/rtf/writer.h"

#include "notepad/rtf/kept.h"
#include "notepad/rtf/writer_encoding.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QUrl>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

class Writer {
public:
    explicit Writer(const QTextDocument& document) : document_(document) {}

    QByteArray write();

private:
    int fontIndex(const QString& family);
    int colorIndex(const QColor& color);
    int listIndex(const QTextList* list);
    void collect();
    QByteArray paragraphWords(const QTextBlock& block);
    QByteArray characterWords(const QTextCharFormat& format);
    void writeBlock(QByteArray& out, const QTextBlock& block);
    void writeFragment(QByteArray& out, const QTextBlock& block, const QTextFragment& fragment);
    void writeContent(QByteArray& out, const QTextFragment& fragment);
    size_t sharedFields(const QString& fields);
    void moveToFields(QByteArray& out, const QTextBlock& block, const QString& fields);
    void closeFields(QByteArray& out, size_t keep, const QTextBlock& block);
    void writeListTable(QByteArray& out) const;

    const QTextDocument& document_;
    QString defaultFamily_;
    // Used when a character format names no size; write() replaces it with the default font's size
    // when that size is positive.
    double defaultPointSize_ = 12;
    QStringList fonts_;
    // Maps a family to its \f number, which is its position in fonts_.
    std::unordered_map<QString, int> fontIndexes_;
    std::vector<QColor> colors_;
    // Colours are keyed by RGB value. Numbers start at 1 because the first, empty entry of
    // \colortbl is colour 0.
    std::unordered_map<QRgb, int> colorIndexes_;
    std::vector<const QTextList*> lists_;
    // Lists are numbered from 1 in first-use order; the same number serves as both \listid and
    // \ls.
    std::unordered_map<const QTextList*, int> listIndexes_;

    // The kept fields open around what is written, outermost first, and how many of them
    // were open when the paragraph began.
    std::vector<int> openFields_;
    size_t fieldsAtParagraph_ = 0;
    // The last Fields string sharedFields parsed, and fields_ holds those of its group numbers
    // that groups_ has.
    QString fieldsProperty_;
    std::vector<int> fields_;
    // Kept group bytes by number, read from the root frame's group table.
    std::unordered_map<int, QByteArray> groups_;
    // Kept groups written so far.
    std::unordered_set<int> writtenGroups_;
    // How many footnote marks have been written as \chftn so far.
    int footnoteMarks_ = 0;
};

// Returns the family's number and appends the family to the table the first time it is seen;
// families A, B, A get 0, 1, 0.
int Writer::fontIndex(const QString& family) {
    const auto [found, added] = fontIndexes_.try_emplace(family, static_cast<int>(fonts_.size()));
    if (added)
        fonts_ << family;
    return found->second;
}

int Writer::colorIndex(const QColor& color) {
    const auto [found, added] =
        colorIndexes_.try_emplace(color.rgb(), static_cast<int>(colors_.size()) + 1);
    if (added)
        colors_.push_back(color);
    return found->second;
}

int Writer::listIndex(const QTextList* list) {
    const auto [found, added] = listIndexes_.try_emplace(list, static_cast<int>(lists_.size()) + 1);
    if (added)
        lists_.push_back(list);
    return found->second;
}

// The first of the format's font families, or empty when it names none.
QString familyOf(const QTextCharFormat& format) {
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.front();
}

// Numbers lists, and the fonts and colours that fragment formats name, in document order before
// the body is written. A fragment without a family adds no font here.
void Writer::collect() {
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        if (block.textList())
            listIndex(block.textList());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (const QString family = familyOf(format); !family.isEmpty())
                fontIndex(family);
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                colorIndex(format.foreground().color());
            if (format.hasProperty(QTextFormat::BackgroundBrush))
                colorIndex(format.background().color());
        }
    }
}

// Font and size are always written, the font falling back to the document's default family. This
// way a fragment's group never takes them from the state around it.
QByteArray Writer::characterWords(const QTextCharFormat& format) {
    const QString family = familyOf(format);
    QByteArray words =
        "\\f" + QByteArray::number(fontIndex(family.isEmpty() ? defaultFamily_ : family));
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : defaultPointSize_;
    // \fs counts half points: 10.5 pt gives \fs21.
    words += "\\fs" + QByteArray::number(static_cast<int>(std::lround(points * 2)));
    // Any weight from DemiBold up counts as bold.
    if (format.fontWeight() >= QFont::DemiBold)
        words += "\\b";
    if (format.fontItalic())
        words += "\\i";
    if (format.fontUnderline())
        words += "\\ul";
    if (format.fontStrikeOut())
        words += "\\strike";
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        words += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        words += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        words += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        words += "\\sub";
    // Hidden and deletion marks are written only for kept objects, which carry them as properties.
    if (format.objectType() == RtfKept::ObjectType) {
        if (format.boolProperty(RtfKept::Hidden))
            words += "\\v";
        words += RtfKept::FromProperty(format.property(RtfKept::Deletion));
    }
    return words;
}

// Fields a paragraph ends in stay open only if its next paragraph goes on in them.
void Writer::closeFields(QByteArray& out, size_t keep, const QTextBlock& block) {
    // Nothing is closed when every open field is to be kept.
    if (keep >= openFields_.size())
        return;
    // Each "}}" ends a field's \fldrslt group and the field group itself. With open [4, 7] and
    // keep 1, field 7 closes and field 4 stays open.
    for (; openFields_.size() > keep; openFields_.pop_back())
        out += "}}";
    // Closing a field that began in an earlier paragraph would take this paragraph's
    // formatting with it.
    if (keep < fieldsAtParagraph_) {
        out += paragraphWords(block) + ' ';
        fieldsAtParagraph_ = keep;
    }
}

// How many of the open fields are the first of these; fields whose opening the
// document no longer has are left out.
size_t Writer::sharedFields(const QString& fields) {
    // Parsing is skipped when the property matches the previous call's, as it does for consecutive
    // fragments inside one field.
    if (fields != fieldsProperty_) {
        fieldsProperty_ = fields;
        fields_.clear();
        for (const QStringView number : QStringView(fields).split(u' ', Qt::SkipEmptyParts)) {
            if (groups_.contains(number.toInt()))
                fields_.push_back(number.toInt());
        }
    }
    size_t same = 0;
    // Counts the leading fields that the open list and the fragment's list share.
    while (same < openFields_.size() && same < fields_.size() && openFields_[same] == fields_[same])
        ++same;
    return same;
}

// Closes the open fields the fragment is not in, then opens the ones it adds. With open [3, 5] and
// fields "3 8", field 5 closes and field 8 opens.
void Writer::moveToFields(QByteArray& out, const QTextBlock& block, const QString& fields) {
    const size_t same = sharedFields(fields);
    closeFields(out, same, block);
    // Each newly entered field is written as its stored opening bytes, up to the end of its
    // instruction, followed by an open \fldrslt group.
    for (size_t i = same; i < fields_.size(); ++i) {
        out += groups_.at(fields_[i]) + "{\\fldrslt ";
        openFields_.push_back(fields_[i]);
    }
}

// Text typed beside a kept object or picture takes its properties too; only objects
// stand for kept bytes.
bool keptObject(const QTextCharFormat& format) {
    return (format.hasProperty(RtfKept::Raw) || format.hasProperty(RtfKept::Group)) &&
           (format.objectType() == RtfKept::ObjectType || format.isImageFormat());
}

// Picks what stands for a fragment's content, the first match winning: kept group bytes, kept raw
// bytes, a kept object's hidden text, a picture, a footnote mark, or else the text.
void Writer::writeContent(QByteArray& out, const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    // A group number the table does not hold falls through to the object's raw bytes, its hidden
    // text or its picture.
    const auto group = keptObject(format) && format.hasProperty(RtfKept::Group)
                           ? groups_.find(format.intProperty(RtfKept::Group))
                           : groups_.end();
    if (group != groups_.end()) {
        out += group->second;
    } else if (keptObject(format) && format.hasProperty(RtfKept::Raw)) {
        out += RtfKept::FromProperty(format.property(RtfKept::Raw));
    } else if (format.objectType() == RtfKept::ObjectType) {
        // A kept object without kept bytes writes the hidden or deleted text it stands for;
        // writeFragment has already put \v or the deletion words in front of it.
        AppendRtfText(out, format.stringProperty(RtfKept::Text));
    } else if (format.isImageFormat()) {
        AppendRtfPicture(out, document_, format.toImageFormat());
    } else if (format.boolProperty(RtfKept::FootnoteMark) &&
               fragment.text() == QString::number(footnoteMarks_ + 1)) {
        // Reached only when the fragment's text is the next number in order: the first mark must
        // read "1", and a mark edited to another number is written as plain text.
        out += "\\chftn";
        ++footnoteMarks_;
    } else {
        AppendRtfText(out, fragment.text());
    }
}

void Writer::writeFragment(QByteArray& out, const QTextBlock& block,
                           const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    // Entering or leaving kept fields comes first, so the fragment and any link around it land
    // inside the right field result.
    moveToFields(out, block, format.stringProperty(RtfKept::Fields));
    // The first object a group showed stands for all of them.
    if (keptObject(format) && format.hasProperty(RtfKept::Group) &&
        !writtenGroups_.insert(format.intProperty(RtfKept::Group)).second)
        return;
    const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
    // A hyperlink is written as a HYPERLINK field around the fragment. A double quote in the
    // address becomes %22 so it cannot end the quoted target.
    if (link) {
        QString href = format.anchorHref();
        href.replace(u'"', QStringLiteral("%22"));
        out += "{\\field{\\*\\fldinst HYPERLINK \"";
        AppendRtfText(out, href);
        out += "\"}{\\fldrslt ";
    }
    // Each kept object goes back as a group of its own, as it was read. A field's own
    // opening bytes may have set up any text state for its result.
    const QByteArray words =
        (openFields_.empty() ? QByteArray() : QByteArray("\\plain\\uc1")) + characterWords(format);
    // A kept object without a group stands for one kept group per character. Fragments join
    // neighbouring characters of equal format, so a fragment of three such objects gives three
    // groups; anything else gives one.
    const bool eachObject =
        format.objectType() == RtfKept::ObjectType && !format.hasProperty(RtfKept::Group);
    for (int i = 0; i < (eachObject ? fragment.length() : 1); ++i) {
        out += '{' + words + ' ';
        writeContent(out, fragment);
        out += '}';
    }
    if (link)
        out += "}}";
}

// Builds the \pard words that reset and then set the paragraph's alignment, page break, spacing
// and indents. A list paragraph returns early with a fixed hanging indent and no tab stops.
QByteArray Writer::paragraphWords(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    QByteArray words = "\\pard";
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignRight)
        words += "\\qr";
    else if (alignment & Qt::AlignHCenter)
        words += "\\qc";
    else if (alignment & Qt::AlignJustify)
        words += "\\qj";
    else
        words += "\\ql";
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        words += "\\pagebb";
    // Margins are in document pixels and Twips makes 15 twips of each, so a top margin of 8 px
    // gives \sb120.
    if (format.topMargin() > 0)
        words += "\\sb" + QByteArray::number(Twips(format.topMargin()));
    if (format.bottomMargin() > 0)
        words += "\\sa" + QByteArray::number(Twips(format.bottomMargin()));
    if (format.rightMargin() > 0)
        words += "\\ri" + QByteArray::number(Twips(format.rightMargin()));
    if (const QTextList* list = block.textList()) {
        // List indent 1 is level 0, and levels are clamped to the nine a list table defines. Level
        // 2 gets \li2160, with the label hanging 360 twips to its left.
        const int level = std::clamp(list->format().indent() - 1, 0, 8);
        return words + "\\fi-360\\li" + QByteArray::number(720 * (level + 1)) + "\\ls" +
               QByteArray::number(listIndex(list)) + "\\ilvl" + QByteArray::number(level);
    }
    if (format.leftMargin() > 0)
        words += "\\li" + QByteArray::number(Twips(format.leftMargin()));
    if (format.textIndent() != 0)
        words += "\\fi" + QByteArray::number(Twips(format.textIndent()));
    // A laid out line counts its tab stops from where its first line starts; rich
    // text counts them from the page's text edge.
    const double lineStart = format.leftMargin() + format.textIndent();
    for (const QTextOption::Tab& tab : format.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            words += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            words += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            words += "\\tqdec";
        // Example: a left margin of 48 px, a text indent of -24 px and a tab 24 px past the line
        // start give \tx720, which is 48 px from the edge.
        words += "\\tx" + QByteArray::number(Twips(tab.position + lineStart));
    }
    return words;
}

void Writer::writeBlock(QByteArray& out, const QTextBlock& block) {
    // Fields open at this point were opened in earlier paragraphs; closing any of them makes
    // closeFields restate this paragraph's words.
    fieldsAtParagraph_ = openFields_.size();
    out += paragraphWords(block);
    if (const QTextList* list = block.textList()) {
        out += " {\\listtext ";
        const QString label = list->itemText(block);
        // An empty item label is written as a bullet character.
        AppendRtfText(out, label.isEmpty() ? QString(QChar(0x2022)) : label);
        out += "\\tab}";
    } else {
        out += ' ';
    }
    for (auto it = block.begin(); !it.atEnd(); ++it)
        writeFragment(out, block, it.fragment());
    // Fields go on across the paragraph mark as far as the next paragraph begins in them.
    const QTextBlock next = block.next();
    // A field that the last fragment ends in stays open only when the next paragraph's first
    // fragment names it too. An empty next paragraph, or the end of the document, closes every
    // field.
    closeFields(
        out,
        sharedFields(next.isValid() && !next.begin().atEnd()
                         ? next.begin().fragment().charFormat().stringProperty(RtfKept::Fields)
                         : QString()),
        block);
    const bool pageBreak =
        block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
    // The paragraph mark stays inside any fields still open, which is how a field spans
    // paragraphs.
    out += pageBreak ? "\\page\n" : "\\par\n";
}

// The \levelnfc number for a list style. Styles without numbers get 23, which writeListTable
// writes with a bullet level text.
int levelNfc(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

// Two lowercase hex digits for a \' escape, so 5 gives "05". labelText keeps every length written
// here at 201 or below, so two digits suffice.
QByteArray hexByte(qsizetype value) {
    return QByteArray::number(value, 16).rightJustified(2, '0');
}

// What surrounds a list number in its level's text, which counts characters in a byte and
// takes the characters below 9 as level numbers.
QString labelText(QString text) {
    // Dropping control characters keeps the prefix and suffix from being read as level
    // placeholders. The 100-character cap keeps the length byte at most 100 + 1 + 100 = 201.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
    return text.left(100);
}

// Writes one list definition per used list, with nine levels that differ only in indent and in the
// placeholder's level number. It then writes one override per list, mapping \ls n to \listid n.
void Writer::writeListTable(QByteArray& out) const {
    if (lists_.empty())
        return;
    out += "{\\*\\listtable\n";
    for (size_t i = 0; i < lists_.size(); ++i) {
        const QTextListFormat::Style style = lists_[i]->format().style();
        const int nfc = levelNfc(style);
        const QString prefix = labelText(lists_[i]->format().numberPrefix());
        // A list that names no suffix shows a full stop.
        const QTextListFormat format = lists_[i]->format();
        const QString suffix =
            labelText(format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                        : QStringLiteral("."));
        out += "{\\list\\listtemplateid" + QByteArray::number(static_cast<int>(i) + 1) +
               "\\listsimple0";
        for (int level = 0; level < 9; ++level) {
            out += "{\\listlevel\\levelnfc" + QByteArray::number(nfc) + "\\levelnfcn" +
                   QByteArray::number(nfc) + "\\leveljc0\\levelfollow0\\levelstartat1";
            if (nfc == 23) {
                const int bullet = style == QTextListFormat::ListCircle   ? 0x25E6
                                   : style == QTextListFormat::ListSquare ? 0x25AA
                                                                          : 0x2022;
                out +=
                    "{\\leveltext\\'01\\u" + QByteArray::number(bullet) + " ?;}{\\levelnumbers;}";
            } else {
                // Example for level 1 with prefix "(" and suffix ")": \'03(\'01) and \levelnumbers
                // \'02, since the placeholder is the second character.
                out += "{\\leveltext\\'" + hexByte(prefix.size() + 1 + suffix.size());
                AppendRtfText(out, prefix);
                out += "\\'" + hexByte(level);
                AppendRtfText(out, suffix);
                out += ";}{\\levelnumbers\\'" + hexByte(prefix.size() + 1) + ";}";
            }
            // Each level is indented 720 twips more than the one above it, matching
            // paragraphWords.
            out += "\\fi-360\\li" + QByteArray::number(720 * (level + 1)) + "}\n";
        }
        out += "\\listid" + QByteArray::number(static_cast<int>(i) + 1) + "}\n";
    }
    out += "}\n{\\*\\listoverridetable\n";
    for (size_t i = 0; i < lists_.size(); ++i) {
        const QByteArray number = QByteArray::number(static_cast<int>(i) + 1);
        out += "{\\listoverride\\listid" + number + "\\listoverridecount0\\ls" + number + "}\n";
    }
    out += "}\n";
}

QByteArray Writer::write() {
    const QFont defaultFont = document_.defaultFont();
    defaultFamily_ = defaultFont.family();
    if (defaultFont.pointSizeF() > 0)
        defaultPointSize_ = defaultFont.pointSizeF();
    // The default family is added first, so it is font 0, the font \deff0 names.
    fontIndex(defaultFamily_);
    // Kept group bytes by number, for writeContent and moveToFields to look up.
    groups_ =
        RtfKept::GroupsOf(document_.rootFrame()->frameFormat().stringProperty(RtfKept::Groups));
    collect();

    // The body is written before the header because writing it can still add fonts, colours and
    // lists to the tables.
    QByteArray body;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next())
        writeBlock(body, block);

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        // A semicolon ends a font name in the table; a name cannot carry one.
        AppendRtfText(out, QString(fonts_.at(i)).replace(u';', u','));
        out += ";}";
    }
    // The empty first entry is colour 0, which is why colorIndex numbers start at 1.
    out += "}\n{\\colortbl;";
    for (const QColor& color : colors_) {
        out += "\\red" + QByteArray::number(color.red()) + "\\green" +
               QByteArray::number(color.green()) + "\\blue" + QByteArray::number(color.blue()) +
               ';';
    }
    out += "}\n";
    writeListTable(out);
    // Kept header groups go after the tables and before the body; kept trailing groups go just
    // before the final brace.
    const QVariant header = document_.rootFrame()->frameFormat().property(RtfKept::Header);
    if (header.isValid())
        out += RtfKept::FromProperty(header) + '\n';
    out += "\\viewkind4\n";
    out += body;
    const QVariant trailer = document_.rootFrame()->frameFormat().property(RtfKept::Trailer);
    if (trailer.isValid())
        out += RtfKept::FromProperty(trailer) + '\n';
    out += "}\n";
    return out;
}

} // namespace

// Each call uses a fresh Writer, so no tables carry over from one document to the next.
QByteArray WriteRtf(const QTextDocument& document) {
    return Writer(document).write();
}
