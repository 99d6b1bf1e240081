#include "notepad/rtf/kept.h"
#include "notepad/rtf/list_labels.h"
#include "notepad/rtf/reader_p.h"

#include <QTextBlockFormat>
#include <QTextImageFormat>
#include <QTextList>
#include <algorithm>
#include <cmath>

namespace Rtf {

namespace {

// Qt spends time on every item of a list whenever one is added, so a list takes this
// many items at most; later ones show the label the file gives them.
constexpr int kMaxListItems = 1000;

// The formatting a paragraph and its label take from the text: no field, no mark.
QTextCharFormat paragraphFormat(QTextCharFormat format) {
    format.clearProperty(RtfKept::Fields);
    format.clearProperty(RtfKept::FootnoteMark);
    return format;
}

// Rich text measures tab stops from the page's text edge, and a hanging indent is a tab
// stop of its own; a laid out line counts them from where its first line starts.
QList<QTextOption::Tab> tabPositions(std::vector<TabStop> stops, int left, int first) {
    if (first < 0 && left > 0)
        stops.push_back({left, QTextOption::LeftTab});
    std::sort(stops.begin(), stops.end(),
              [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
    QList<QTextOption::Tab> tabs;
    for (const TabStop& stop : stops) {
        const double position = (stop.position - left - first) / 15.0;
        if (position <= 0 || (!tabs.isEmpty() && tabs.back().position == position))
            continue;
        tabs << QTextOption::Tab(position, stop.type,
                                 stop.type == QTextOption::DelimiterTab ? QChar(u'.') : QChar());
    }
    return tabs;
}

QTextBlockFormat blockFormat(const ParaState& para, bool pageBreakAfter, bool inList) {
    QTextBlockFormat block;
    block.setAlignment(para.alignment);
    if (para.pageBreakBefore)
        block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (pageBreakAfter)
        block.setPageBreakPolicy(block.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysAfter);
    block.setTopMargin(para.spaceBefore / 15.0);
    block.setBottomMargin(para.spaceAfter / 15.0);
    block.setRightMargin(std::max(0, para.rightIndent) / 15.0);
    if (!inList) {
        const int left = std::max(0, para.leftIndent);
        block.setLeftMargin(left / 15.0);
        block.setTextIndent(para.firstIndent / 15.0);
        block.setTabPositions(tabPositions(para.tabs, left, para.firstIndent));
    }
    return block;
}

} // namespace

void Reader::endParagraph(bool pageBreakAfter) {
    const ParaState& para = state().para;
    // The label the file wrote is dropped where the list shows its own.
    bool dropLabel = false;
    const std::optional<ListItem> item = listItem(para, dropLabel);
    const QTextBlockFormat block = blockFormat(para, pageBreakAfter, item.has_value());
    if (!dropLabel && !label_.isEmpty()) {
        // Shown as text, a symbol-font bullet needs its Unicode character to be seen.
        for (const auto& [symbol, unicode] :
             {std::pair{0xF0B7, 0x2022}, {0xF0A7, 0x25AA}, {0xF0D8, 0x27A2}, {0xF0FC, 0x2713}})
            label_.replace(QChar(symbol), QChar(unicode));
        const QTextCharFormat format = runs_.empty() ? charFormat(state()) : runs_.front().format;
        runs_.insert(runs_.begin(), Run{RunKind::Text, label_, paragraphFormat(format), {}});
    }
    label_.clear();
    ++paragraphs_;
    ++produced_;
    bodyStarted_ = true;

    for (const Run& run : runs_)
        useGroups(run.kind == RunKind::Text ? run.format : run.object);
    const QTextCharFormat blockChar =
        paragraphFormat(runs_.empty() ? charFormat(state()) : runs_.front().format);
    builder_.addParagraph(block, blockChar, runs_, item);
    runs_.clear();
    mergeFloor_ = 0;
}

// The list a paragraph belongs to, if the document says which.
std::optional<ListItem> Reader::listItem(const ParaState& para, bool& dropLabel) {
    std::optional<ListItem> item;
    if (para.listOverride > 0) {
        const std::vector<ListLevel>* levels = lists_.levelsOf(para.listOverride);
        if (!levels)
            return {};
        dropLabel = true;
        const auto nfcOf = [levels](int level) {
            return level < static_cast<int>(levels->size()) ? (*levels)[level].nfc : 0;
        };
        const ListLevel entry = para.listLevel < static_cast<int>(levels->size())
                                    ? (*levels)[para.listLevel]
                                    : ListLevel{};
        if (entry.nfc == 255)
            return {};
        const qint64 override = para.listOverride;
        item = ListItem{};
        item->key = override * 16 + para.listLevel;
        item->style = StyleOfNfc(entry.nfc, entry.text);
        item->level = para.listLevel;
        LabelAffixes(
            entry.text, item->level,
            [&](int higher) {
                const QTextList* parent = builder_.list(override * 16 + higher);
                return parent ? NumberText(parent->count(), StyleOfNfc(nfcOf(higher), {}))
                              : QString();
            },
            item->prefix, item->suffix);
        // A higher level item starts the numbering of the levels below it afresh.
        builder_.restartLists(item->key, override * 16 + 16);
    } else if (para.oldList == OldList::Bullet || para.oldList == OldList::Number) {
        dropLabel = true;
        item = ListItem{-1000 - (static_cast<qint64>(para.oldStyle) * -16 + para.oldLevel),
                        para.oldStyle, para.oldLevel, para.numberPrefix, para.numberSuffix};
    } else {
        dropLabel = para.oldList == OldList::Continue;
        return {};
    }
    if (const QTextList* existing = builder_.list(item->key);
        existing && existing->count() >= kMaxListItems) {
        dropLabel = false;
        return {};
    }
    return item;
}

void Reader::finishPicture() {
    const Picture picture = std::exchange(picture_, Picture{});
    if (picture.empty())
        return;
    ++produced_;
    bodyStarted_ = true;
    markFieldResult(state().field);
    if (state().chr.hidden || state().chr.deleted) {
        // Its bytes come with the group's end.
        runs_.push_back(Run{RunKind::Kept, {}, charFormat(state()), keptFormat(state())});
        return;
    }
    const PictureLayout layout = LayOutPicture(picture);
    // The encoded bytes are kept so that saving writes the picture unchanged.
    const QString name = layout.drawn
                             ? builder_.addPicture(picture.data)
                             : builder_.placeholder(static_cast<int>(std::lround(layout.width)),
                                                    static_cast<int>(std::lround(layout.height)));
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(layout.width);
    format.setHeight(layout.height);
    if (!state().fields.isEmpty())
        format.setProperty(RtfKept::Fields, state().fields);
    runs_.push_back(Run{RunKind::Picture, {}, charFormat(state()), format});
}

} // namespace Rtf
