#include "notepad/rtf/kept.h"
#include "notepad/rtf/reader_p.h"

#include <algorithm>

namespace Rtf {

namespace {

// Deeper groups than this are read as skipped text: no real document comes close,
// and it bounds the memory a hostile file can make the state stack take.
constexpr size_t kMaxDepth = 4096;

} // namespace

void Reader::groupStart(qsizetype offset) {
    skipCount_ = 0;
    if (stack_.size() >= kMaxDepth) {
        ++overflowDepth_;
        return;
    }
    if (stack_.empty()) {
        stack_.push_back(State{});
    } else {
        State copy = state();
        if (copy.dest == Dest::FontTable)
            fonts_.commit();
        copy.keep = Keep::None;
        stack_.push_back(copy);
    }
    state().serial = ++groupSerial_;
    state().offset = offset;
    state().producedBefore = produced_;
    ignorable_ = false;
}

void Reader::groupEnd(qsizetype end) {
    skipCount_ = 0;
    ignorable_ = false;
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (stack_.empty())
        return;
    if (stack_.size() == 1) {
        documentEnd();
        return;
    }
    const State popped = stack_.back();
    stack_.pop_back();
    switch (popped.dest) {
    case Dest::FontTable:
        if (state().dest == Dest::FontTable)
            fonts_.commit();
        break;
    case Dest::Picture:
        if (state().dest != Dest::Picture)
            finishPicture();
        break;
    case Dest::FieldInst:
        if (state().dest != Dest::FieldInst && popped.field >= 0)
            openField(popped.field, end);
        break;
    case Dest::Text:
        if (popped.field >= 0 && popped.field != state().field)
            endField(popped, end);
        break;
    case Dest::OldList:
    case Dest::NumberBefore:
    case Dest::NumberAfter:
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
    endKept(popped, end);
}

// The outer group ends: groups after the last paragraph stay at the end rather than make
// one of their own.
void Reader::documentEnd() {
    const bool trailing =
        label_.isEmpty() && std::all_of(runs_.begin(), runs_.end(), [](const Run& run) {
            return run.kind == RunKind::Kept && run.object.hasProperty(RtfKept::Raw) &&
                   !run.object.hasProperty(RtfKept::Group);
        });
    if (trailing) {
        for (const Run& run : runs_)
            trailer_ += RtfKept::FromProperty(run.object.property(RtfKept::Raw));
        runs_.clear();
    } else {
        endParagraph(false);
    }
    stack_.pop_back();
    ended_ = true;
}

// The group's bytes up to end, led by a brace where they start inside the group.
QByteArray Reader::rawBytes(qsizetype from, bool brace, qsizetype end) const {
    return (brace ? QByteArray("{") : QByteArray()) + data_.mid(from, end - from);
}

// A group is kept from its brace when nothing stands in the document from it yet;
// otherwise from its destination on, what came before being in the document already.
std::pair<qsizetype, bool> Reader::rawStart(const State& s, qsizetype offset,
                                            bool ignorable) const {
    if (produced_ == s.producedBefore)
        return {s.offset, false};
    return {ignorable ? ignorableOffset_ : offset, true};
}

void Reader::keep(State& s, Keep how, qsizetype offset, bool ignorable) {
    if (s.dest != Dest::Text || s.keep != Keep::None || stack_.size() < 2 || offset < 0)
        return;
    s.keep = how;
    std::tie(s.rawFrom, s.rawBrace) = rawStart(s, offset, ignorable);
    s.runsBefore = runs_.size();
    s.paragraphsBefore = paragraphs_;
    s.textsBefore = texts_;
    s.labelsBefore = labels_;
    mergeFloor_ = runs_.size();
}

// A group the file does not close is not kept: its bytes would swallow what follows.
void Reader::endKept(const State& popped, qsizetype end) {
    if (popped.keep == Keep::None || end < 0)
        return;
    if (popped.keep == Keep::Whole) {
        const QByteArray raw = rawBytes(popped.rawFrom, popped.rawBrace, end);
        if (stack_.size() == 1 && !bodyStarted_)
            header_ += raw;
        else
            addKept(raw);
        return;
    }
    mergeFloor_ = runs_.size();
    if (paragraphs_ != popped.paragraphsBefore || texts_ != popped.textsBefore ||
        labels_ != popped.labelsBefore)
        return;
    if (runs_.size() == popped.runsBefore) {
        addKept(rawBytes(popped.rawFrom, popped.rawBrace, end));
        return;
    }
    keepShown(popped, end);
}

// A group that showed pictures or objects alone. A group around this one takes its
// objects over; so its bytes are read at the end, for the groups objects still show.
void Reader::keepShown(const State& popped, qsizetype end) {
    groups_.push_back({popped.rawFrom, popped.rawBrace, end});
    const int group = static_cast<int>(groups_.size());
    // The group stands as the pictures it shows, led by an object that carries its hidden
    // state if it has one: what else it holds, it holds itself, and may hold otherwise when
    // read again elsewhere. Fields inside it are in its bytes too.
    const State& outer = state();
    std::vector<Run> shown;
    const auto pictures =
        std::count_if(runs_.begin() + static_cast<qsizetype>(popped.runsBefore), runs_.end(),
                      [](const Run& run) { return run.kind == RunKind::Picture; });
    if (pictures == 0 || outer.chr.hidden || outer.chr.deleted)
        shown.push_back(Run{RunKind::Kept, {}, charFormat(outer), keptFormat(outer)});
    for (size_t i = popped.runsBefore; i < runs_.size(); ++i) {
        if (runs_[i].kind == RunKind::Picture)
            shown.push_back(std::move(runs_[i]));
    }
    runs_.resize(popped.runsBefore);
    for (Run& run : shown) {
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
    groupsUsed_.resize(groups_.size() + 1);
    if (format.hasProperty(RtfKept::Group))
        groupsUsed_[format.intProperty(RtfKept::Group)] = true;
    const QString fields = format.stringProperty(RtfKept::Fields);
    if (fields == usedFields_)
        return;
    usedFields_ = fields;
    for (const QStringView number : QStringView(fields).split(u' ', Qt::SkipEmptyParts))
        groupsUsed_[number.toInt()] = true;
}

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

} // namespace Rtf
