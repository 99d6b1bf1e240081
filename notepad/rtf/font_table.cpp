/*
 * Builds the font table from \f entries. Each font number opens an entry, charset and code page
 * words set its code page, and name text accumulates until a ';' or the next font number commits
 * it. Entries are kept by number.
 */
#include "notepad/rtf/font_table.h"

#include "notepad/rtf/code_page.h"

namespace Rtf {

void FontTable::begin() {
    entry_ = -1;
    name_.clear();
}

bool FontTable::word(Word word, int param) {
    switch (word) {
    case Word::FontNumber:
        commit();
        entry_ = param;
        name_.clear();
        // newFont_ is false for a number already seen, so a repeated entry does not change the
        // first one's code page. commit likewise keeps the first name.
        newFont_ = fonts_.try_emplace(entry_).second;
        return true;
    case Word::FontCharset:
        if (entry_ >= 0 && newFont_)
            fonts_[entry_].codePage = CodePageOfCharset(param);
        return true;
    case Word::FontCodePage:
        if (entry_ >= 0 && newFont_)
            fonts_[entry_].codePage = param;
        return true;
    case Word::Unicode:
    case Word::UnicodeSkip:
        // The Unicode words answer false; every other word answers true.
        return false;
    default:
        return true;
    }
}

void FontTable::text(const QString& text) {
    name_ += text;
    if (text.contains(u';'))
        commit();
}

void FontTable::commit() {
    if (entry_ >= 0 && !name_.isEmpty()) {
        QString name = name_;
        // Text after the first semicolon is dropped, and a name that is empty after trimming is
        // not stored.
        const auto semicolon = name.indexOf(u';');
        if (semicolon >= 0)
            name.truncate(semicolon);
        name = name.trimmed();
        if (!name.isEmpty() && fonts_[entry_].name.isEmpty())
            fonts_[entry_].name = name;
    }
    name_.clear();
}

const Font* FontTable::find(int number) const {
    const auto found = fonts_.find(number);
    return found == fonts_.end() ? nullptr : &found->second;
}

} // namespace Rtf
