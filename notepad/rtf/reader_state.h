#pragma once

#include "notepad/rtf/control_words.h"

#include <QString>
#include <QTextFormat>
#include <QTextListFormat>
#include <QTextOption>
#include <optional>
#include <vector>

// What the reader knows inside one group of rich text: where its text goes, how its
// characters and paragraphs look. Every group starts as a copy of the one around it.
namespace Rtf {

inline constexpr int kDefaultHalfPoints = 24;
// Tab stops a paragraph holds at most; more are dropped, so a hostile file cannot make
// every group copy a long list.
inline constexpr size_t kMaxTabStops = 64;

// Where a group's text goes.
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

struct TabStop {
    int position = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
};

// Old-style (\pn) paragraph numbering.
enum class OldList { None, Bullet, Number, Continue };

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

struct State {
    Dest dest = Dest::Text;
    CharState chr;
    ParaState para;
    int unicodeSkip = 1;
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

// The words of kind Character and Paragraph; on is false for a toggle turned off ("\b0").
void ApplyCharacterWord(CharState& chr, Word word, bool on, int param);
void ApplyParagraphWord(ParaState& para, Word word, bool on, int param);

// \pn starts a paragraph's old-style number; the words inside its group shape it.
void StartOldList(ParaState& para);
void ApplyOldListWord(ParaState& para, Word word, int param);

} // namespace Rtf
