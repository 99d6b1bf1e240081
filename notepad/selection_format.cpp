/*
 * Finds which character and paragraph attributes a cursor's selection has in common. Common
 * records one attribute across the values it sees and empties it at the first disagreement.
 * CharCommon bundles those for the character attributes and turns them into SelectionFormat's
 * optionals. ReadSelectionFormat feeds it either the caret's format or each text fragment that
 * overlaps the selection.
 */
#include "notepad/selection_format.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// Takes the first value seen, and forgets it at the first different one.
template <typename T> class Common {
public:
    // Once a differing value has emptied value_, the check on value_ keeps it empty: seeing 1, 2,
    // 1 leaves nothing.
    void see(const T& value) {
        if (!seen_) {
            value_ = value;
            seen_ = true;
        } else if (value_ && *value_ != value) {
            value_.reset();
        }
    }
    // Seeing nothing also gives no value, so an attribute never fed reports as mixed.
    std::optional<T> value() const { return seen_ ? value_ : std::nullopt; }

private:
    bool seen_ = false;
    std::optional<T> value_;
};

struct CharCommon {
    Common<QString> family;
    Common<double> pointSize;
    Common<bool> bold, italic, underline, strikeOut;
    Common<QRgb> colour;
    Common<bool> automatic;

    // Unset family and size are resolved against the document's default font, so a fragment that
    // sets neither matches one that names the default's. Automatic-colour fragments feed 0 into
    // colour; automatic decides how that is read.
    void see(const QTextCharFormat& format, const QFont& base) {
        const QStringList families = format.fontFamilies().toStringList();
        family.see(families.isEmpty() ? base.family() : families.front());
        const double size = format.fontPointSize();
        pointSize.see(size > 0 ? size : base.pointSizeF());
        bold.see(format.fontWeight() > QFont::Medium);
        italic.see(format.fontItalic());
        underline.see(format.fontUnderline());
        strikeOut.see(format.fontStrikeOut());
        const bool hasColour = format.hasProperty(QTextFormat::ForegroundBrush);
        automatic.see(!hasColour);
        colour.see(hasColour ? format.foreground().color().rgb() : 0);
    }

    void fill(SelectionFormat& result) const {
        result.family = family.value();
        result.pointSize = pointSize.value();
        result.bold = bold.value();
        result.italic = italic.value();
        result.underline = underline.value();
        result.strikeOut = strikeOut.value();
        // A colour is reported only when every fragment is automatic (an invalid QColor) or every
        // fragment is explicit with one RGB value; a mix of automatic and explicit gives none.
        if (const auto isAutomatic = automatic.value()) {
            if (*isAutomatic)
                result.colour = QColor();
            else if (const auto rgb = colour.value())
                result.colour = QColor(*rgb);
        }
    }
};

bool isObject(const QTextFragment& fragment) {
    return fragment.charFormat().isImageFormat() ||
           fragment.charFormat().objectType() != QTextFormat::NoObject;
}

} // namespace

SelectionFormat ReadSelectionFormat(const QTextCursor& cursor) {
    SelectionFormat result;
    const QFont base = cursor.document()->defaultFont();
    CharCommon chars;
    Common<int> alignment;
    Common<bool> bullet;
    if (!cursor.hasSelection()) {
        chars.see(cursor.charFormat(), base);
        alignment.see(int(cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
        bullet.see(cursor.currentList() != nullptr);
    } else {
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        const QTextDocument& document = *cursor.document();
        // Walks from the block holding the start through the last block that begins before the
        // end, so a block starting exactly at the end is left out. Fragments wholly outside the
        // selection are skipped, and so are objects, so a selection of pictures alone leaves every
        // character attribute empty.
        for (QTextBlock block = document.findBlock(start);
             block.isValid() && block.position() < end; block = block.next()) {
            alignment.see(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
            bullet.see(block.textList() != nullptr);
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int from = fragment.position();
                if (from + fragment.length() <= start || from >= end || isObject(fragment))
                    continue;
                chars.see(fragment.charFormat(), base);
            }
        }
    }
    chars.fill(result);
    if (const auto value = alignment.value())
        result.alignment = Qt::Alignment(*value == 0 ? int(Qt::AlignLeft) : *value);
    result.bullet = bullet.value();
    return result;
}
