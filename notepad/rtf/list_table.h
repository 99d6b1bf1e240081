#pragma once

#include "notepad/rtf/control_words.h"

#include <QString>
#include <map>
#include <vector>

namespace Rtf {

// A list level beyond the ninth is never shown.
inline constexpr size_t kMaxListLevels = 9;

struct ListLevel {
    int nfc = 0;
    // \leveltext: its length, then the label with the level numbers as characters 0 to 8.
    QString text;
};

// The file's list table (\listtable) and list override table (\listoverridetable): the
// levels of each list, and which list each override number (\ls) stands for.
class ListTables {
public:
    void listWord(Word word, int param);
    void overrideWord(Word word, int param);
    // Text of the level being read (\leveltext).
    void levelText(const QString& text);

    // The levels of the list an override number stands for; null when the file names none.
    const std::vector<ListLevel>* levelsOf(int listOverride) const;

private:
    std::map<int, std::vector<ListLevel>> lists_;
    std::vector<ListLevel> levels_;
    std::map<int, int> overrides_;
    int overrideListId_ = 0;
};

} // namespace Rtf
