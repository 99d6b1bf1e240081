/*
 * Turns a QTextDocument into rich text bytes. Writer first walks every block to number the fonts,
 * colours and lists it will need. It then renders each block's paragraph controls and each
 * fragment's character controls into a body. Only after that does it emit the header with the
 * font, colour and list tables, so every \f, \cf, \highlight and \ls index used in the body has
 * its table entry. Lengths become twips through twips() and font sizes become half-points.
 */
#include "notepad/rtf_writer.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Twips per document pixel (the document lays out at 96 dots per inch).
constexpr double kTwipsPerPixel = 15.0;

// Rounds to the nearest twip: 10 pixels give 150, and half a pixel gives 8 (7.5 rounded away from
// zero).
int twips(double pixels) {
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel));
}

class Writer {
public:
    explicit Writer(const QTextDocument& document) : document_(document) {}

    QByteArray write();

private:
    int fontIndex(const QString& family);
    int colorIndex(const QColor& color);
    int listIndex(const QTextList* list);
    void collect();
    void writeText(QByteArray& out, const QString& text) const;
    void writeBlock(QByteArray& out, const QTextBlock& block);
    void writeFragment(QByteArray& out, const QTextFragment& fragment);
    void writePicture(QByteArray& out, const QTextImageFormat& format) const;
    void writeListTable(QByteArray& out) const;

    const QTextDocument& document_;
    QString defaultFamily_;
    double defaultPointSize_ = 12;
    // Font names in table order; fontIndexes_ maps each name back to its position, which is its \f
    // number.
    QStringList fonts_;
    std::unordered_map<QString, int> fontIndexes_;
    std::vector<QColor> colors_;
    std::unordered_map<QRgb, int> colorIndexes_;
    // Lists in first-seen order; a list's position plus one is its \ls and \listid number.
    std::vector<const QTextList*> lists_;
    std::unordered_map<const QTextList*, int> listIndexes_;
};

// Zero-based, so the first family registered gets \f0; try_emplace inserts only a new name, and a
// repeated name gets back its first index.
int Writer::fontIndex(const QString& family) {
    const auto [found, added] = fontIndexes_.try_emplace(family, static_cast<int>(fonts_.size()));
    if (added)
        fonts_ << family;
    return found->second;
}

// One-based because the colour table opens with an empty entry for the automatic colour, so the
// first colour seen is \cf1; colours with the same RGB value share one entry.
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

// Only the first of a format's families is used; an empty result means the format names none and
// callers fall back.
QString familyOf(const QTextCharFormat& format) {
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.front();
}

// Registers in document order: each block's list, then each fragment's family and any explicitly
// set foreground or background colour.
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

void Writer::writeText(QByteArray& out, const QString& text) const {
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'\\':
            out += "\\\\";
            break;
        case u'{':
            out += "\\{";
            break;
        case u'}':
            out += "\\}";
            break;
        case u'\t':
            out += "\\tab ";
            break;
        case QChar::LineSeparator:
        case u'\n':
            out += "\\line ";
            break;
        case 0x00A0:
            out += "\\~";
            break;
        case 0x00AD:
            out += "\\-";
            break;
        case QChar::ObjectReplacementCharacter:
            break;
        default:
            if (unit >= 0x20 && unit < 0x7F)
                out += static_cast<char>(unit);
            else if (unit >= 0x80)
                out += "\\u" + QByteArray::number(static_cast<int16_t>(unit)) + '?';
            break;
        }
    }
}

// Looks the picture up among the document's image resources by the format's name. Byte resources
// keep their bytes when they start with a JPEG or PNG signature. Image and pixmap resources, and
// bytes of any other kind, are re-encoded as PNG. Nothing is written when no image can be made.
void Writer::writePicture(QByteArray& out, const QTextImageFormat& format) const {
    const QVariant resource = document_.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QByteArray data;
    QImage image;
    if (resource.userType() == QMetaType::QByteArray) {
        data = resource.toByteArray();
        image = QImage::fromData(data);
    } else if (resource.userType() == QMetaType::QImage) {
        image = resource.value<QImage>();
    } else if (resource.userType() == QMetaType::QPixmap) {
        image = resource.value<QPixmap>().toImage();
    }
    if (image.isNull())
        return;
    const char* blip = "\\pngblip";
    if (data.startsWith("\xFF\xD8\xFF")) {
        blip = "\\jpegblip";
    } else if (!data.startsWith("\x89PNG")) {
        data.clear();
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // The shown size comes from the format when it is set, else from the image: a 200-pixel-wide
    // image with no width set gets \picwgoal3000, while \picw holds the image's own pixel width.
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    out += "{\\pict" + QByteArray(blip) + "\\picw" + QByteArray::number(image.width()) + "\\pich" +
           QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(width)) +
           "\\pichgoal" + QByteArray::number(twips(height)) + "\n";
    const QByteArray hex = data.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
    out += "}";
}

// Each fragment becomes its own group, so its font and style controls end with it. A link wraps
// that group in a HYPERLINK field that quotes the target, which is why double quotes in the target
// become %22 first.
void Writer::writeFragment(QByteArray& out, const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
    if (link) {
        QString href = format.anchorHref();
        href.replace(u'"', QStringLiteral("%22"));
        out += "{\\field{\\*\\fldinst HYPERLINK \"";
        writeText(out, href);
        out += "\"}{\\fldrslt ";
    }
    const QString family = familyOf(format);
    out += "{\\f" + QByteArray::number(fontIndex(family.isEmpty() ? defaultFamily_ : family));
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : defaultPointSize_;
    // \fs counts half-points: 10.5 points give 21 and 12 points give 24.
    out += "\\fs" + QByteArray::number(static_cast<int>(std::lround(points * 2)));
    if (format.fontWeight() >= QFont::DemiBold)
        out += "\\b";
    if (format.fontItalic())
        out += "\\i";
    if (format.fontUnderline())
        out += "\\ul";
    if (format.fontStrikeOut())
        out += "\\strike";
    // Colours are written only when the format sets them, so other text keeps the reader's
    // automatic colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        out += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        out += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out += "\\sub";
    // The space ends the last control word so the text that follows is not read as part of it.
    out += ' ';
    if (format.isImageFormat())
        writePicture(out, format.toImageFormat());
    else
        writeText(out, fragment.text());
    out += '}';
    if (link)
        out += "}}";
}

// \pard stops the previous paragraph's controls from carrying over. Alignment is tested right,
// then centre, then justify, and anything else, including no horizontal flag, is written as left.
void Writer::writeBlock(QByteArray& out, const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    out += "\\pard";
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignRight)
        out += "\\qr";
    else if (alignment & Qt::AlignHCenter)
        out += "\\qc";
    else if (alignment & Qt::AlignJustify)
        out += "\\qj";
    else
        out += "\\ql";
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out += "\\pagebb";
    if (format.topMargin() > 0)
        out += "\\sb" + QByteArray::number(twips(format.topMargin()));
    if (format.bottomMargin() > 0)
        out += "\\sa" + QByteArray::number(twips(format.bottomMargin()));
    if (format.rightMargin() > 0)
        out += "\\ri" + QByteArray::number(twips(format.rightMargin()));
    const QTextList* list = block.textList();
    if (list) {
        // The list's indent picks the level: indent 1 is level 0 and indent 3 is level 2, and
        // values outside 1 to 9 are pinned to level 0 or 8. The text sits at 720 twips times
        // (level + 1), for example \li1440 at level 1, with the label hanging 360 twips to its
        // left; an empty label falls back to a bullet.
        const int level = std::clamp(list->format().indent() - 1, 0, 8);
        out += "\\fi-360\\li" + QByteArray::number(720 * (level + 1)) + "\\ls" +
               QByteArray::number(listIndex(list)) + "\\ilvl" + QByteArray::number(level) +
               " {\\listtext ";
        const QString label = list->itemText(block);
        writeText(out, label.isEmpty() ? QString(QChar(0x2022)) : label);
        out += "\\tab}";
    } else {
        if (format.leftMargin() > 0)
            out += "\\li" + QByteArray::number(twips(format.leftMargin()));
        if (format.textIndent() != 0)
            out += "\\fi" + QByteArray::number(twips(format.textIndent()));
        // A laid out line counts its tab stops from where its first line starts; rich
        // text counts them from the page's text edge.
        const double lineStart = format.leftMargin() + format.textIndent();
        for (const QTextOption::Tab& tab : format.tabPositions()) {
            if (tab.type == QTextOption::RightTab)
                out += "\\tqr";
            else if (tab.type == QTextOption::CenterTab)
                out += "\\tqc";
            else if (tab.type == QTextOption::DelimiterTab)
                out += "\\tqdec";
            out += "\\tx" + QByteArray::number(twips(tab.position + lineStart));
        }
        out += ' ';
    }
    for (auto it = block.begin(); !it.atEnd(); ++it)
        writeFragment(out, it.fragment());
    // A break-after policy ends the paragraph with \page instead of \par.
    out += format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter ? "\\page\n" : "\\par\n";
}

// Every style not named here, the bullet styles among them, gives 23, which writeListTable treats
// as a bullet level.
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

// Writes nine levels for each collected list, then an override table that maps each \ls number
// one-to-one onto the list with the same id. Nothing is written when no block is in a list.
void Writer::writeListTable(QByteArray& out) const {
    if (lists_.empty())
        return;
    out += "{\\*\\listtable\n";
    for (size_t i = 0; i < lists_.size(); ++i) {
        const QTextListFormat::Style style = lists_[i]->format().style();
        const int nfc = levelNfc(style);
        out += "{\\list\\listtemplateid" + QByteArray::number(static_cast<int>(i) + 1) +
               "\\listsimple0";
        for (int level = 0; level < 9; ++level) {
            out += "{\\listlevel\\levelnfc" + QByteArray::number(nfc) + "\\levelnfcn" +
                   QByteArray::number(nfc) + "\\leveljc0\\levelfollow0\\levelstartat1";
            // A bullet level's text is one character: circle and square styles pick their own
            // glyph, and any other style takes a plain bullet.
            if (nfc == 23) {
                const int bullet = style == QTextListFormat::ListCircle   ? 0x25E6
                                   : style == QTextListFormat::ListSquare ? 0x25AA
                                                                          : 0x2022;
                out +=
                    "{\\leveltext\\'01\\u" + QByteArray::number(bullet) + " ?;}{\\levelnumbers;}";
            } else {
                // A numbered level's text is two characters, the placeholder for this level's
                // number and a dot; \levelnumbers points at offset 1, where the placeholder sits.
                // Level 2 writes \'02\'02.
                out += "{\\leveltext\\'02\\'0" + QByteArray::number(level) +
                       ".;}{\\levelnumbers\\'01;}";
            }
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

// The default family is registered first so that it is \f0, which \deff0 names, and collect() runs
// before rendering so the tables follow document order. A default font sized in pixels has no
// point size, so 12 points stays.
QByteArray Writer::write() {
    const QFont defaultFont = document_.defaultFont();
    defaultFamily_ = defaultFont.family();
    if (defaultFont.pointSizeF() > 0)
        defaultPointSize_ = defaultFont.pointSizeF();
    fontIndex(defaultFamily_);
    collect();

    QByteArray body;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next())
        writeBlock(body, block);

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        // A semicolon ends a font name in the table; a name cannot carry one.
        writeText(out, QString(fonts_.at(i)).replace(u';', u','));
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QColor& color : colors_) {
        out += "\\red" + QByteArray::number(color.red()) + "\\green" +
               QByteArray::number(color.green()) + "\\blue" + QByteArray::number(color.blue()) +
               ';';
    }
    out += "}\n";
    writeListTable(out);
    out += "\\viewkind4\n";
    out += body;
    out += "}\n";
    return out;
}

} // namespace

// Each call builds a fresh Writer, so tables never carry over between documents.
QByteArray WriteRtf(const QTextDocument& document) {
    return Writer(document).write();
}
