/*
 * Reads and writes three per-application maps in the Preferences, keyed by bundle identifier, and
 * names their values for the menus. Reading goes through one template that treats a missing entry
 * as automatic. Writing fetches the whole map, changes one entry and stores the map back, so the
 * choices of other applications survive. Only the mode overload also touches the current typing
 * mode.
 */
#include "Brelin/Core/ApplicationChoices.h"

#include <map>

namespace brelin::ApplicationChoices {

namespace {

template <typename Choice>
Choice storedIn(const std::map<std::string, Choice>& choices, const std::string& bundleIdentifier) {
    // Looks up without inserting, so reading a choice never adds an entry. The template works only
    // for types with an automatic enumerator.
    auto found = choices.find(bundleIdentifier);
    return found == choices.end() ? Choice::automatic : found->second;
}

} // namespace

std::string_view title(ModeChoice choice) {
    switch (choice) {
    case ModeChoice::vietnamese:
        return "Luôn gõ tiếng Việt";
    case ModeChoice::english:
        return "Luôn gõ tiếng Anh";
    // Leaves the switch for the shared return, which also covers a value outside the enumeration.
    // Without a default label, a compiler can warn when a new enumerator has no title.
    case ModeChoice::automatic:
        break;
    }
    return "Tự động";
}

std::string_view title(EncodingChoice choice) {
    switch (choice) {
    case EncodingChoice::unicode:
        return "Unicode";
    case EncodingChoice::vniWindows:
        return "VNI Windows";
    case EncodingChoice::automatic:
        break;
    }
    return "Tự động";
}

std::string_view title(EditingChoice choice) {
    switch (choice) {
    case EditingChoice::inPlace:
        return "Sửa tại chỗ";
    case EditingChoice::preedit:
        return "Gạch chân";
    case EditingChoice::automatic:
        break;
    }
    return "Tự động";
}

template <> ModeChoice stored(const Preferences& preferences, const std::string& bundleIdentifier) {
    return storedIn(preferences.modeChoices(), bundleIdentifier);
}

template <> EncodingChoice stored(const Preferences& preferences, const std::string& bundleIdentifier) {
    return storedIn(preferences.encodingChoices(), bundleIdentifier);
}

template <> EditingChoice stored(const Preferences& preferences, const std::string& bundleIdentifier) {
    return storedIn(preferences.editingChoices(), bundleIdentifier);
}

void choose(Preferences& preferences, const ApplicationModeChoice& choice) {
    auto choices = preferences.modeChoices();
    // Choosing automatic stores an entry as well, which stored() reads the same as no entry.
    choices[choice.bundleIdentifier] = choice.choice;
    preferences.setModeChoices(choices);
    // The map is saved first, so whatever reacts to the mode change already finds the new choice.
    // Choosing english while Vietnamese is on writes false; when the mode already matches, or the
    // choice is automatic, the current mode is left alone.
    if (choice.choice == ModeChoice::vietnamese && !preferences.typesVietnamese())
        preferences.setTypesVietnamese(true);
    else if (choice.choice == ModeChoice::english && preferences.typesVietnamese())
        preferences.setTypesVietnamese(false);
}

void choose(Preferences& preferences, const ApplicationEncodingChoice& choice) {
    auto choices = preferences.encodingChoices();
    choices[choice.bundleIdentifier] = choice.choice;
    preferences.setEncodingChoices(choices);
}

void choose(Preferences& preferences, const ApplicationEditingChoice& choice) {
    auto choices = preferences.editingChoices();
    choices[choice.bundleIdentifier] = choice.choice;
    preferences.setEditingChoices(choices);
}

} // namespace brelin::ApplicationChoices
