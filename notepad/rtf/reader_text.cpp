#include "notepad/rtf/kept.h"
#include "notepad/rtf/reader_p.h"

namespace Rtf {

bool Reader::skipFallback() {
    if (skipCount_ > 0) {
        --skipCount_;
        return true;
    }
    return false;
}

int Reader::currentCodePage() {
    const State& s = state();
    int font = s.chr.font >= 0 ? s.chr.font : defaultFont_;
    // Inside the font table the font comes from fonts_.entry() instead of the character state; a
    // font whose code page is 0 falls back to ansiCodePage_.
    if (s.dest == Dest::FontTable)
        font = fonts_.entry();
    if (const Font* found = fonts_.find(font); found && found->codePage != 0)
        return found->codePage;
    return ansiCodePage_;
}

void Reader::textByte(char byte) {
    // \* marks only the control word right after it as a destination.
    ignorable_ = false;
    // Nothing is taken before the first group or while overflowDepth_ is above zero.
    if (stack_.empty() || overflowDepth_ > 0)
        return;
    const Dest dest = state().dest;
    if (dest == Dest::Skip)
        return;
    if (dest == Dest::Picture) {
        picture_.textByte(byte);
        return;
    }
    if (trailExpected_) {
        // The second byte of a double-byte character is not a character of its own.
        trailExpected_ = false;
        // A trail byte whose lead was a skipped fallback byte is dropped along with it.
        if (droppingTrail_)
            droppingTrail_ = false;
        else
            pending_.append(byte);
        return;
    }
    const int codePage = currentCodePage();
    const bool lead = IsLeadByte(codePage, static_cast<unsigned char>(byte));
    if (skipCount_ > 0) {
        --skipCount_;
        trailExpected_ = droppingTrail_ = lead;
        return;
    }
    // In the color table only ';' matters, ending one entry; the color values themselves come from
    // words.
    if (dest == Dest::ColorTable) {
        if (byte == ';')
            colors_.separator();
        return;
    }
    // A change of code page flushes the pending bytes first, so each batch decodes in a single
    // code page: bytes under two fonts with different code pages become two decodes.
    if (!pending_.isEmpty() && codePage != pendingCodePage_)
        flushBytes();
    pendingCodePage_ = codePage;
    pending_.append(byte);
    trailExpected_ = lead;
}

void Reader::hexByte(unsigned char byte) {
    if (!stack_.empty() && overflowDepth_ == 0 && state().dest == Dest::Picture)
        picture_.data.append(static_cast<char>(byte));
    else
        textByte(static_cast<char>(byte));
}

void Reader::flushBytes() {
    // Clearing the flags means that a lead byte left without its trail at a flush does not swallow
    // the next byte.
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
    case Dest::Text:
        if (s.chr.hidden || s.chr.deleted)
            addHidden(text);
        else
            addRun(text);
        return;
    // Text from \pntxtb and \pntxta becomes the old-style number's prefix and suffix; like list
    // labels, it counts toward produced_ and labels_.
    case Dest::NumberBefore:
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
        fonts_.text(text);
        return;
    case Dest::LevelText:
        lists_.levelText(text);
        return;
    case Dest::FieldInst:
        // Instruction text is kept only when the group belongs to a field, that is, when field is
        // 0 or more.
        if (s.field >= 0)
            fields_[s.field].instruction += text;
        return;
    default:
        return;
    }
}

// An unset font (-1) uses the document's default font. Only properties that differ from plain are
// set, so equal states give equal formats and addRun can merge them; a color index that colors_
// cannot resolve leaves the color unset.
QTextCharFormat Reader::charFormat(const State& s) const {
    QTextCharFormat format;
    const int font = s.chr.font >= 0 ? s.chr.font : defaultFont_;
    if (const Font* found = fonts_.find(font); found && !found->name.isEmpty())
        format.setFontFamilies({found->name});
    format.setFontPointSize(s.chr.halfPoints / 2.0);
    if (s.chr.bold)
        format.setFontWeight(QFont::Bold);
    if (s.chr.italic)
        format.setFontItalic(true);
    if (s.chr.underline)
        format.setFontUnderline(true);
    if (s.chr.strike)
        format.setFontStrikeOut(true);
    if (const QColor color = colors_.at(s.chr.foreground); color.isValid())
        format.setForeground(color);
    if (const QColor color = colors_.at(s.chr.background); color.isValid())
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
        // The deletion is stored as the control words themselves, for example \deleted\revauthdel2
        // for author 2, so writing it back repeats them.
        QByteArray words = "\\deleted";
        if (s.chr.deletedBy)
            words += "\\revauthdel" + QByteArray::number(*s.chr.deletedBy);
        if (s.chr.deletedAt)
            words += "\\revdttmdel" + QByteArray::number(*s.chr.deletedAt);
        format.setProperty(RtfKept::Deletion, RtfKept::ToProperty(words));
    }
    return format;
}

void Reader::addRun(const QString& text) {
    ++texts_;
    ++produced_;
    bodyStarted_ = true;
    markFieldResult(state().field);
    QTextCharFormat format = charFormat(state());
    // A run merges into the last one only above mergeFloor_, which endParagraph resets to 0, and
    // only when the formats match exactly.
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
    // Hidden text merges only into a kept run that already has text, comes from the same group
    // (serial) and has an equal object, so the text of two hidden groups stays in two objects.
    if (runs_.size() > mergeFloor_ && runs_.back().kind == RunKind::Kept &&
        !runs_.back().text.isEmpty() && runs_.back().group == state().serial &&
        runs_.back().object == object) {
        runs_.back().text += text;
        return;
    }
    runs_.push_back(Run{RunKind::Kept, text, charFormat(state()), object, state().serial});
}

void Reader::addKept(const QByteArray& raw) {
    ++produced_;
    bodyStarted_ = true;
    markFieldResult(state().field);
    QTextCharFormat object = keptFormat(state());
    // The raw bytes travel in the object's Raw property and are written back as they came; the run
    // itself holds no text.
    object.setProperty(RtfKept::Raw, RtfKept::ToProperty(raw));
    runs_.push_back(Run{RunKind::Kept, {}, charFormat(state()), object});
}

} // namespace Rtf
