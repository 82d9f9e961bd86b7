/*
 * Registers the engine options on a command and turns what was parsed into a Preferences object
 * and a clock. The callbacks set by addTo write into this object, so addTo must run before parsing
 * and the object must stay where it is until parsing ends. A setting left empty keeps its stored
 * value in preferences(), while the shortcuts and words given are added to the stored lists.
 */
#include "Brelin/Cli/EngineOptions.h"

#include "BrelinShared/Uuid.h"

#include <ctime>
#include <filesystem>

namespace brelin::cli {

namespace {

// A pair of flags that set one setting on or off; the last one given wins.
void addSwitch(CLI::App& command, std::optional<bool>& target, const std::string& on, const std::string& off,
               const std::string& help) {
    // The optional is held by reference and written only when the flag appears, so "not given"
    // stays distinct from "off".
    command.add_flag_callback(
        on, [&target] { target = true; }, help);
    command.add_flag_callback(off, [&target] { target = false; });
}

std::optional<Instant> parseLocalTime(const std::string& text) {
    std::tm local{};
    // strptime returns the first character it did not read, so trailing text is refused: a time
    // written T10:30:15 stops at ":15". The seconds stay zero from the initialisation.
    const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M", &local);
    if (end == nullptr || *end != '\0')
        return std::nullopt;
    // -1 lets mktime work out whether summer time applies on that day; the zero from the
    // initialisation would mean standard time and could shift a summer time by an hour.
    local.tm_isdst = -1;
    std::time_t seconds = std::mktime(&local);
    if (seconds == -1)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

} // namespace

void EngineOptions::addTo(CLI::App& command) {
    command
        .add_option_function<std::string>(
            "--method", [this](const std::string& m) { method = fromRawValue<InputMethod>(m); },
            "Typing method: telex or vni")
        ->check(CLI::IsMember({"telex", "vni"}));
    addSwitch(command, checksSpelling, "--spelling", "--no-spelling",
              "Words that are not Vietnamese keep the keys as typed (--no-spelling: off)");
    addSwitch(command, usesModernTonePlacement, "--modern", "--old-placement",
              "Tone on the second vowel of oa, oe, uy: hoà, thuỷ (--old-placement: hòa, thủy)");
    addSwitch(command, convertsStandaloneW, "--standalone-w", "--no-standalone-w",
              "In Telex a w with no vowel becomes ư (--no-standalone-w: off)");
    addSwitch(command, strokesOnlyAdjacentD, "--adjacent-d", "--any-d",
              "In Telex only dd typed together becomes đ (--any-d: dangd also gives đang)");
    addSwitch(command, cancelsMarkOnRepeat, "--cancel-on-repeat", "--no-cancel-on-repeat",
              "Repeating a mark or tone key takes it back: ass gives as (--no-cancel-on-repeat: off)");
    addSwitch(command, bracketsTypeHornedVowels, "--brackets", "--no-brackets",
              "In Telex [ ] { } type ơ ư Ơ Ư");
    addSwitch(command, capitalizesSentences, "--capitalize", "--no-capitalize",
              "Capitalise the first letter of a sentence");
    // Each --shortcut takes one value; without allow_extra_args(false) a list option would also
    // swallow the plain arguments that follow it.
    command.add_option("--shortcut", shortcuts, "A text shortcut KEY=EXPANSION (repeatable)")
        ->allow_extra_args(false)
        ->check([](const std::string& pair) {
            return pair.find('=') == std::string::npos ? std::string("expected KEY=EXPANSION")
                                                       : std::string();
        });
    command.add_option("--kept", keptWords, "A word kept Vietnamese although the spelling check refuses it")
        ->allow_extra_args(false);
    command.add_option("--literal", literalWords, "A word that always comes out as the keys typed")
        ->allow_extra_args(false);
    // The check runs before the callback, so the dereference is reached only with one of the two
    // listed names.
    command
        .add_option_function<std::string>(
            "--encoding", [this](const std::string& e) { encoding = *fromRawValue<OutputEncoding>(e); },
            "Output encoding: unicode or vniWindows")
        ->check(CLI::IsMember({"unicode", "vniWindows"}));
    command
        .add_option_function<std::string>(
            "--now", [this](const std::string& t) { now = parseLocalTime(t); },
            "Fix the clock for shortcut variables (local time YYYY-MM-DDTHH:MM)")
        ->check([](const std::string& t) {
            return parseLocalTime(t) ? std::string() : std::string("expected a local time YYYY-MM-DDTHH:MM");
        });
}

Preferences EngineOptions::preferences() const {
    auto memory = std::make_shared<DefaultsDatabase>(std::filesystem::path());
    Preferences preferences(memory);
    DefaultsDatabase::Changes stored;
    // The stored values go in first, so that the setters below override them.
    for (auto& [key, value] : Preferences::shared().defaults()->storedValues())
        stored.emplace_back(key, std::move(value));
    (void)memory->apply(std::move(stored));
    if (method)
        preferences.setMethod(*method);
    auto set = [&](const std::optional<bool>& option, void (Preferences::*setter)(bool)) {
        // Tests presence, not the value: --no-spelling holds false and still calls the setter.
        if (option)
            (preferences.*setter)(*option);
    };
    set(checksSpelling, &Preferences::setChecksSpelling);
    set(usesModernTonePlacement, &Preferences::setUsesModernTonePlacement);
    set(convertsStandaloneW, &Preferences::setConvertsStandaloneW);
    set(strokesOnlyAdjacentD, &Preferences::setStrokesOnlyAdjacentD);
    set(cancelsMarkOnRepeat, &Preferences::setCancelsMarkOnRepeat);
    set(bracketsTypeHornedVowels, &Preferences::setBracketsTypeHornedVowels);
    set(capitalizesSentences, &Preferences::setCapitalizesSentences);
    if (!shortcuts.empty()) {
        std::vector<Shortcut> list = preferences.shortcuts();
        for (const std::string& pair : shortcuts) {
            // Splits at the first "=", so k=a=b gives the key k and the expansion a=b. The
            // option's check has already refused a pair without one.
            std::size_t equals = pair.find('=');
            list.push_back({Uuid::random(), pair.substr(0, equals), pair.substr(equals + 1)});
        }
        (void)preferences.setShortcuts(list);
        // A shortcut given on the command line turns expansion on even when the stored setting has
        // it off.
        preferences.setExpandsShortcuts(true);
    }
    // Takes the stored words by value and returns them with the new ones appended, each under a
    // fresh identifier, so the stored words are kept.
    auto add = [](std::vector<DictionaryWord> words, const std::vector<std::string>& texts) {
        for (const std::string& text : texts)
            words.push_back({Uuid::random(), text});
        return words;
    };
    if (!keptWords.empty())
        preferences.setKeptWords(add(preferences.keptWords(), keptWords));
    if (!literalWords.empty())
        preferences.setLiteralWords(add(preferences.literalWords(), literalWords));
    return preferences;
}

Clock EngineOptions::clock() const {
    if (!now)
        return systemClock();
    // Copied so that the returned clock does not depend on this object's lifetime; each call gives
    // the same instant.
    Instant fixed = *now;
    return [fixed] { return fixed; };
}

} // namespace brelin::cli
