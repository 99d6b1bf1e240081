#pragma once

#include "notepad/rtf/control_words.h"

#include <QColor>
#include <vector>

namespace Rtf {

// The file's colour table (\colortbl). Only the first table counts: the writer's table
// stands for what it writes, whatever kept bytes follow it.
class ColorTable {
public:
    // A \colortbl starts; true for the first, the only one read.
    bool begin();
    void word(Word word, int param);
    // ';' ends an entry; one without colour words is the automatic colour.
    void separator();
    // The colour at an index; invalid for index 0, automatic entries and any other.
    QColor at(int index) const;

private:
    std::vector<QColor> colors_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool set_ = false;
    bool read_ = false;
};

} // namespace Rtf
