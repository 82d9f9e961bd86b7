#include "Brelin/Core/SettingsModel.h"

#include <algorithm>

namespace brelin {

namespace {

// Removes the blank entries; true when there were any.
template <typename T> bool removeBlanks(std::vector<T>& list) {
    return std::erase_if(list, [](const T& entry) { return entry.isBlank(); }) > 0;
}

} // namespace

void SettingsModel::removeBlankShortcuts() {
    if (auto shortcuts = preferences_.shortcuts(); removeBlanks(shortcuts))
        preferences_.setShortcuts(shortcuts);
    if (auto words = preferences_.keptWords(); removeBlanks(words))
        preferences_.setKeptWords(words);
    if (auto words = preferences_.literalWords(); removeBlanks(words))
        preferences_.setLiteralWords(words);
}

} // namespace brelin
