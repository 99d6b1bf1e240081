/*
 * Turns the character, paragraph and old-style list control words into changes to a group's
 * CharState and ParaState, clamping each numeric parameter before storing it. The reader passes in
 * the innermost group's state, so a change lasts until that group ends or until \plain or \pard
 * resets the whole struct to its defaults. Tab stops take two words: a tab type word sets
 * nextTabType, and the next position word records a stop of that type and resets the type to left.
 */
#include "notepad/rtf/reader_state.h"

#include <algorithm>

namespace Rtf {

namespace {

// Indents and spaces beyond 22 inches are no real document's.
constexpr int kMaxTwips = 31680;

// Returns the shift only when on, so "\super0" or "\sub0" clears any vertical shift, not just the
// one it names.
QTextCharFormat::VerticalAlignment verticalOf(bool on, QTextCharFormat::VerticalAlignment shift) {
    return on ? shift : QTextCharFormat::AlignNormal;
}

} // namespace

void ApplyCharacterWord(CharState& chr, Word word, bool on, int param) {
    switch (word) {
    case Word::Plain:
        chr = CharState{};
        return;
    case Word::FontNumber:
        chr.font = param;
        return;
    case Word::FontSize:
        // A zero or negative size falls back to the default of 24 half-points, and larger sizes
        // are capped at 3276 half-points, so \fs5000 gives 1638 points.
        chr.halfPoints = param > 0 ? std::min(param, 3276) : kDefaultHalfPoints;
        return;
    case Word::Bold:
        chr.bold = on;
        return;
    case Word::Italic:
        chr.italic = on;
        return;
    case Word::Underline:
        chr.underline = on;
        return;
    case Word::UnderlineNone:
        chr.underline = false;
        return;
    case Word::Strike:
        chr.strike = on;
        return;
    // Colors are stored as color table indices; charFormat resolves them through colors_ when a
    // run is formatted.
    case Word::ColorFore:
        chr.foreground = param;
        return;
    // Both words set the same background index, so whichever comes last wins.
    case Word::Highlight:
    case Word::ColorBack:
        chr.background = param;
        return;
    case Word::Super:
        chr.vertical = verticalOf(on, QTextCharFormat::AlignSuperScript);
        return;
    case Word::Sub:
        chr.vertical = verticalOf(on, QTextCharFormat::AlignSubScript);
        return;
    case Word::NoSuperSub:
        chr.vertical = QTextCharFormat::AlignNormal;
        return;
    case Word::Hidden:
        chr.hidden = on;
        return;
    case Word::Deleted:
        chr.deleted = on;
        return;
    // Author and time are kept as raw numbers so that keptFormat can write them back after
    // \deleted.
    case Word::DeletedBy:
        chr.deletedBy = param;
        return;
    case Word::DeletedAt:
        chr.deletedAt = param;
        return;
    default:
        return;
    }
}

void ApplyParagraphWord(ParaState& para, Word word, bool on, int param) {
    switch (word) {
    // Resets everything, including the tab stops and list membership, to ParaState's defaults.
    case Word::Pard:
        para = ParaState{};
        return;
    case Word::AlignLeft:
        para.alignment = Qt::AlignLeft;
        return;
    case Word::AlignRight:
        para.alignment = Qt::AlignRight;
        return;
    case Word::AlignCenter:
        para.alignment = Qt::AlignHCenter;
        return;
    case Word::AlignJustify:
        para.alignment = Qt::AlignJustify;
        return;
    case Word::LeftIndent:
        // Indents may be negative, for a hanging first line, but stay within ±31680 twips; spaces
        // before and after cannot go below zero.
        para.leftIndent = std::clamp(param, -kMaxTwips, kMaxTwips);
        return;
    case Word::FirstIndent:
        para.firstIndent = std::clamp(param, -kMaxTwips, kMaxTwips);
        return;
    case Word::RightIndent:
        para.rightIndent = std::clamp(param, -kMaxTwips, kMaxTwips);
        return;
    case Word::SpaceBefore:
        para.spaceBefore = std::clamp(param, 0, kMaxTwips);
        return;
    case Word::SpaceAfter:
        para.spaceAfter = std::clamp(param, 0, kMaxTwips);
        return;
    case Word::TabRight:
        para.nextTabType = QTextOption::RightTab;
        return;
    case Word::TabCenter:
        para.nextTabType = QTextOption::CenterTab;
        return;
    case Word::TabDecimal:
        para.nextTabType = QTextOption::DelimiterTab;
        return;
    case Word::TabStopPosition:
        // Once kMaxTabStops stops are held, further positions are dropped but still reset
        // nextTabType, so a type word never carries over to a later stop.
        if (para.tabs.size() < kMaxTabStops)
            para.tabs.push_back({std::clamp(param, 0, kMaxTwips), para.nextTabType});
        para.nextTabType = QTextOption::LeftTab;
        return;
    case Word::ListOverride:
        // Choosing an override resets the level to 0, so \ilvl must follow \ls for its level to
        // hold.
        para.listOverride = param;
        para.listLevel = 0;
        return;
    case Word::ListLevelNumber:
        // Clamped to 0–8; listItem uses the level to index the list's levels and to form its key.
        para.listLevel = std::clamp(param, 0, 8);
        return;
    case Word::PageBreakBefore:
        para.pageBreakBefore = on;
        return;
    default:
        return;
    }
}

// Each \pn starts as a decimal list at level 0 with no text before or after, so nothing from an
// earlier paragraph's \pn carries over.
void StartOldList(ParaState& para) {
    para.oldList = OldList::Number;
    para.oldStyle = QTextListFormat::ListDecimal;
    para.oldLevel = 0;
    para.numberPrefix.clear();
    para.numberSuffix.clear();
}

void ApplyOldListWord(ParaState& para, Word word, int param) {
    switch (word) {
    // A bullet changes only the kind and style; the level stays as \pn or \pnlvl set it.
    case Word::PnBullet:
        para.oldList = OldList::Bullet;
        para.oldStyle = QTextListFormat::ListDisc;
        return;
    case Word::PnBody:
        para.oldList = OldList::Number;
        return;
    case Word::PnContinue:
        para.oldList = OldList::Continue;
        return;
    case Word::PnLevel:
        para.oldList = OldList::Number;
        // \pnlvl counts from 1; it is clamped to 1–9 and stored zero-based, so \pnlvl3 gives
        // oldLevel 2 and \pnlvl0 gives 0.
        para.oldLevel = std::clamp(param, 1, 9) - 1;
        return;
    case Word::PnDecimal:
        para.oldStyle = QTextListFormat::ListDecimal;
        return;
    case Word::PnUpperLetter:
        para.oldStyle = QTextListFormat::ListUpperAlpha;
        return;
    case Word::PnLowerLetter:
        para.oldStyle = QTextListFormat::ListLowerAlpha;
        return;
    case Word::PnUpperRoman:
        para.oldStyle = QTextListFormat::ListUpperRoman;
        return;
    case Word::PnLowerRoman:
        para.oldStyle = QTextListFormat::ListLowerRoman;
        return;
    default:
        return;
    }
}

} // namespace Rtf
