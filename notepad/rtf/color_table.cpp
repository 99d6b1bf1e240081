/*
 * Collects colour table entries word by word. Each ';' appends one colour, and colours are looked
 * up by index.
 */
#include "notepad/rtf/color_table.h"

#include <algorithm>
#include <utility>

namespace Rtf {

bool ColorTable::begin() {
    // std::exchange returns the old flag, so only the first call answers true.
    return !std::exchange(read_, true);
}

void ColorTable::word(Word word, int param) {
    switch (word) {
    case Word::Red:
        red_ = std::clamp(param, 0, 255);
        set_ = true;
        return;
    case Word::Green:
        green_ = std::clamp(param, 0, 255);
        set_ = true;
        return;
    case Word::Blue:
        blue_ = std::clamp(param, 0, 255);
        set_ = true;
        return;
    default:
        return;
    }
}

void ColorTable::separator() {
    colors_.push_back(set_ ? QColor(red_, green_, blue_) : QColor());
    set_ = false;
    red_ = green_ = blue_ = 0;
}

QColor ColorTable::at(int index) const {
    // Index 0, negative indices and indices past the end give an invalid QColor.
    return index > 0 && index < static_cast<int>(colors_.size()) ? colors_[index] : QColor();
}

} // namespace Rtf
