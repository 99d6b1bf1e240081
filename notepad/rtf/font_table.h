#pragma once

#include "notepad/rtf/control_words.h"

#include <QString>
#include <map>

namespace Rtf {

struct Font {
    QString name;
    // 0: the document's code page.
    int codePage = 0;
};

// The file's font table (\fonttbl): names and code pages by font number. The first
// entry of a number holds; a later one of the same number changes nothing.
class FontTable {
public:
    // A \fonttbl starts: no entry is open.
    void begin();
    // A word inside the table; false for the words the table leaves to the text's rules.
    bool word(Word word, int param);
    // Text of the open entry: its name, ended by ';'.
    void text(const QString& text);
    // The open entry's name is complete.
    void commit();

    // The number of the entry being read (-1: none).
    int entry() const { return entry_; }
    const Font* find(int number) const;

private:
    std::map<int, Font> fonts_;
    int entry_ = -1;
    bool newFont_ = false;
    QString name_;
};

} // namespace Rtf
