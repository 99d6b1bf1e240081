/*
 * Builds the lists and overrides from the file's tables as their control words arrive, then
 * resolves an \ls number through the override map to its list's levels.
 */
#include "notepad/rtf/list_table.h"

namespace Rtf {

void ListTables::listWord(Word word, int param) {
    switch (word) {
    case Word::List:
        // Each \list starts a fresh set of levels, and \listid stores a copy of them under its id.
        levels_.clear();
        return;
    case Word::ListLevelEntry:
        // Beyond the ninth level nothing is added, so later level words fall on the ninth.
        if (levels_.size() < kMaxListLevels)
            levels_.emplace_back();
        return;
    case Word::LevelNfc:
        if (!levels_.empty())
            levels_.back().nfc = param;
        return;
    case Word::ListId:
        // try_emplace keeps the first definition of a repeated id.
        lists_.try_emplace(param, levels_);
        return;
    default:
        return;
    }
}

void ListTables::overrideWord(Word word, int param) {
    switch (word) {
    case Word::ListOverrideEntry:
        // The id is reset for each entry, so an override with no \listid maps to list 0.
        overrideListId_ = 0;
        return;
    case Word::ListId:
        overrideListId_ = param;
        return;
    case Word::ListOverride:
        overrides_.try_emplace(param, overrideListId_);
        return;
    default:
        return;
    }
}

void ListTables::levelText(const QString& text) {
    if (!levels_.empty())
        levels_.back().text += text;
}

const std::vector<ListLevel>* ListTables::levelsOf(int listOverride) const {
    const auto override = overrides_.find(listOverride);
    if (override == overrides_.end())
        return nullptr;
    const auto list = lists_.find(override->second);
    return list == lists_.end() ? nullptr : &list->second;
}

} // namespace Rtf
