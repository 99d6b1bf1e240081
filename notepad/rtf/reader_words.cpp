/*
 * Dispatches each control word by its kind. Destination words switch the group's destination,
 * words inside the file's tables, pictures and \pn groups go to their own parsers, and the
 * remaining words change the group state, end paragraphs, add symbols or keep marks. While
 * skipCount_ is above zero, every word, destination or not, counts as one skipped fallback unit
 * and does nothing else. The \* flag lasts for a single word: every word and byte clears it, and
 * only destinationWord reads it.
 */
#include "notepad/rtf/reader_p.h"

#include <algorithm>
#include <utility>

namespace Rtf {

void Reader::controlWord(std::string_view name, bool hasParam, int param, qsizetype offset) {
    if (stack_.empty() || overflowDepth_ > 0)
        return;
    const ControlWord entry = LookUpWord(name);
    // Taken before any early return, so even a skipped word ends the \* that came before it.
    const bool wasIgnorable = std::exchange(ignorable_, false);
    State& s = state();
    if (s.dest == Dest::Skip)
        return;
    if (skipCount_ > 0) {
        --skipCount_;
        return;
    }
    if (entry.kind == WordKind::Destination) {
        destinationWord(entry.word, offset, wasIgnorable);
        return;
    }
    // Table words are tried before kinds, so a word inside the color table, say, counts as part of
    // a color; the font table may decline a word, which then falls through to the switch below.
    if (tableWord(entry.word, param))
        return;
    // A toggle without a parameter is on: \b turns bold on, \b0 turns it off, and \b5 turns it on.
    const bool on = !hasParam || param != 0;
    switch (entry.kind) {
    case WordKind::Document:
        documentWord(entry.word, param);
        return;
    case WordKind::Break:
        // Only the document's text has paragraphs; not a field's instruction, say.
        if (s.dest != Dest::Text && s.dest != Dest::ListLabel)
            return;
        // \sect and \row end a paragraph only when it holds runs, so no empty paragraph is added
        // at a section or row end; a page break word ends one with a page break after.
        if (runs_.empty() && (entry.word == Word::Sect || entry.word == Word::Row))
            return;
        endParagraph(entry.word == Word::Page);
        return;
    case WordKind::Symbol:
        appendText(QString(QChar(entry.character)));
        return;
    case WordKind::Mark:
        markWord(entry, name, hasParam, param);
        return;
    case WordKind::Character:
        ApplyCharacterWord(s.chr, entry.word, on, param);
        return;
    case WordKind::Paragraph:
        ApplyParagraphWord(s.para, entry.word, on, param);
        return;
    case WordKind::Destination:
    case WordKind::Table:
        return;
    }
}

// The document's tables belong to its text: inside a picture, say, they are none. A
// table does not redefine what one before it defined: the writer's tables stand for
// what it writes, whatever kept bytes follow them.
void Reader::destinationWord(Word word, qsizetype offset, bool ignorable) {
    State& s = state();
    const bool inText = s.dest == Dest::Text;
    switch (word) {
    case Word::Unknown:
        // An unknown destination is kept whole and skipped only after \*; without it, the group's
        // text stays in the current destination.
        if (ignorable) {
            keep(s, Keep::Whole, offset, true);
            s.dest = Dest::Skip;
        }
        return;
    case Word::SkipDestination:
        keep(s, Keep::Whole, offset, ignorable);
        s.dest = Dest::Skip;
        return;
    case Word::ShownDestination:
        keep(s, Keep::Shown, offset, ignorable);
        return;
    case Word::FontTable:
        s.dest = inText ? Dest::FontTable : Dest::Skip;
        fonts_.begin();
        return;
    case Word::ColorTable: {
        // Only the first color table is read; any later one is skipped.
        const bool first = colors_.begin();
        s.dest = inText && first ? Dest::ColorTable : Dest::Skip;
        return;
    }
    case Word::ListTable:
        s.dest = inText ? Dest::ListTable : Dest::Skip;
        return;
    case Word::ListOverrideTable:
        s.dest = inText ? Dest::ListOverrideTable : Dest::Skip;
        return;
    case Word::LevelText:
        // Level text is read only inside the list table.
        s.dest = s.dest == Dest::ListTable ? Dest::LevelText : Dest::Skip;
        return;
    case Word::Field:
    case Word::FieldInst:
        fieldWord(word, offset, ignorable);
        return;
    case Word::Pict:
        // In text, a picture's group is kept as Shown and starts a fresh Picture; elsewhere the
        // group is skipped.
        if (inText) {
            keep(s, Keep::Shown, offset, ignorable);
            picture_ = Picture{};
        }
        s.dest = inText ? Dest::Picture : Dest::Skip;
        return;
    case Word::ListText:
    case Word::PnText:
        s.dest = inText ? Dest::ListLabel : Dest::Skip;
        return;
    case Word::NumberBefore:
    case Word::NumberAfter:
        // These are read only directly inside a \pn group.
        if (s.dest != Dest::OldList)
            s.dest = Dest::Skip;
        else
            s.dest = word == Word::NumberBefore ? Dest::NumberBefore : Dest::NumberAfter;
        return;
    case Word::Pn:
        if (inText)
            StartOldList(s.para);
        s.dest = inText ? Dest::OldList : Dest::Skip;
        return;
    default:
        // \fldrslt and destinations of document text: their text is the document's.
        return;
    }
}

// Inside the file's tables and pictures a word means what it means there, or nothing.
bool Reader::tableWord(Word word, int param) {
    State& s = state();
    switch (s.dest) {
    case Dest::FontTable:
        return fonts_.word(word, param);
    case Dest::ColorTable:
        colors_.word(word, param);
        return true;
    case Dest::ListTable:
        lists_.listWord(word, param);
        return true;
    case Dest::ListOverrideTable:
        lists_.overrideWord(word, param);
        return true;
    case Dest::OldList:
        ApplyOldListWord(s.para, word, param);
        return true;
    case Dest::Picture:
        picture_.word(word, param);
        return true;
    default:
        return false;
    }
}

// The document's code page and default font are set at its top only.
void Reader::documentWord(Word word, int param) {
    State& s = state();
    // Only the outermost group counts as the document's top.
    const bool top = stack_.size() == 1;
    switch (word) {
    case Word::Ansi:
    case Word::Mac:
    case Word::Pc:
    case Word::Pca:
        if (top)
            ansiCodePage_ = word == Word::Ansi  ? CodePage::Ansi
                            : word == Word::Mac ? 10000
                            : word == Word::Pc  ? 437
                                                : 850;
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
        // The count is set even when the unit is out of range, so the fallback that follows is
        // dropped either way.
        skipCount_ = s.unicodeSkip;
        return;
    }
    default:
        return;
    }
}

void Reader::markWord(const ControlWord& word, std::string_view name, bool hasParam, int param) {
    // footnoteMark_ is on only while the number is appended, so charFormat tags just that text;
    // the first mark shows 1.
    if (word.word == Word::FootnoteMark) {
        footnoteMark_ = true;
        appendText(QString::number(++footnotes_));
        footnoteMark_ = false;
    } else if (state().dest == Dest::Text) {
        // A mark of what the document does not show (a page number, a date) stays as it is.
        addKept('\\' + QByteArray(name.data(), static_cast<qsizetype>(name.size())) +
                (hasParam ? QByteArray::number(param) : QByteArray()) + ' ');
    }
}

} // namespace Rtf
