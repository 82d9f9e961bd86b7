#pragma once

#include "Brelin/Platform/Subscription.h"
#include "BrelinShared/MainQueue.h"
#include "BrelinShared/Preferences.h"

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brelin {

// The settings as the settings window and onboarding edit them. Every property is published: a set
// stores the value, tells the views when it changed, and writes it through to the preferences; a
// change made anywhere else comes back through the preferences' change notification.
class SettingsModel : public std::enable_shared_from_this<SettingsModel> {
public:
    static std::shared_ptr<SettingsModel> create(Preferences preferences, MainQueue& mainQueue);

    // `handler` runs after every change of a published property, for as long as the subscription lives.
    [[nodiscard]] Subscription observe(std::function<void()> handler);

    InputMethod method() const { return method_; }
    void setMethod(InputMethod value);
    bool checksSpelling() const { return checksSpelling_; }
    void setChecksSpelling(bool value);
    bool usesModernTonePlacement() const { return usesModernTonePlacement_; }
    void setUsesModernTonePlacement(bool value);
    bool expandsShortcuts() const { return expandsShortcuts_; }
    void setExpandsShortcuts(bool value);
    bool restoresKeysOnEscape() const { return restoresKeysOnEscape_; }
    void setRestoresKeysOnEscape(bool value);
    // Choosing a chord the other switch uses switches the other one off.
    ChordModifiers modeSwitchChord() const { return modeSwitchChord_; }
    void setModeSwitchChord(ChordModifiers value);
    ChordModifiers methodSwitchChord() const { return methodSwitchChord_; }
    void setMethodSwitchChord(ChordModifiers value);
    bool remembersModePerApplication() const { return remembersModePerApplication_; }
    void setRemembersModePerApplication(bool value);
    bool prefersEnglishInDeveloperTools() const { return prefersEnglishInDeveloperTools_; }
    void setPrefersEnglishInDeveloperTools(bool value);
    bool convertsStandaloneW() const { return convertsStandaloneW_; }
    void setConvertsStandaloneW(bool value);
    bool strokesOnlyAdjacentD() const { return strokesOnlyAdjacentD_; }
    void setStrokesOnlyAdjacentD(bool value);
    bool cancelsMarkOnRepeat() const { return cancelsMarkOnRepeat_; }
    void setCancelsMarkOnRepeat(bool value);
    bool bracketsTypeHornedVowels() const { return bracketsTypeHornedVowels_; }
    void setBracketsTypeHornedVowels(bool value);
    bool capitalizesSentences() const { return capitalizesSentences_; }
    void setCapitalizesSentences(bool value);
    bool showsModeSwitchNotice() const { return showsModeSwitchNotice_; }
    void setShowsModeSwitchNotice(bool value);
    const std::vector<DictionaryWord>& keptWords() const { return keptWords_; }
    void setKeptWords(std::vector<DictionaryWord> value);
    const std::vector<DictionaryWord>& literalWords() const { return literalWords_; }
    void setLiteralWords(std::vector<DictionaryWord> value);
    const std::vector<Shortcut>& shortcuts() const { return shortcuts_; }
    void setShortcuts(std::vector<Shortcut> value);
    OutputEncoding defaultEncoding() const { return defaultEncoding_; }
    void setDefaultEncoding(OutputEncoding value);
    bool detectsEncodingFromFont() const { return detectsEncodingFromFont_; }
    void setDetectsEncodingFromFont(bool value);
    const std::map<std::string, EncodingChoice>& encodingChoices() const { return encodingChoices_; }
    void setEncodingChoices(std::map<std::string, EncodingChoice> value);
    const std::map<std::string, EditingChoice>& editingChoices() const { return editingChoices_; }
    void setEditingChoices(std::map<std::string, EditingChoice> value);

    // Copies the preferences into the model, skipping values that are already equal.
    void reload();
    // Drops blank rows from the shortcuts, the kept words and the literal words; a list without blank
    // rows is not written.
    void removeBlankShortcuts();
    int filledShortcutCount() const;
    // Merges the shortcuts of a shortcut file's text into the list (dropping blank rows); the number
    // read from the text, 0 leaving everything as it was; or why the store refused the merged list,
    // which leaves everything as it was too.
    std::expected<int, DefaultsWriteError> importShortcuts(std::string_view text);
    // `automatic` removes the application's entry.
    void setEncodingChoice(EncodingChoice choice, const std::string& bundleIdentifier);
    void setEditingChoice(EditingChoice choice, const std::string& bundleIdentifier);

    const Preferences& preferences() const { return preferences_; }

private:
    SettingsModel(Preferences preferences, MainQueue& mainQueue);

    void load();
    // Stores the value, announces a change, then writes it through (also when it was equal).
    template <typename T> void remember(T& field, T value);
    template <typename T, typename Write> void assign(T& field, T value, Write write);
    void announce();

    Preferences preferences_;
    [[maybe_unused]] MainQueue& mainQueue_; // checked in debug builds only
    DefaultsDatabase::Observation changeObserver_;
    bool isReloading_ = false;
    std::map<std::uint64_t, std::shared_ptr<std::function<void()>>> observers_;
    std::uint64_t nextObserver_ = 0;

    InputMethod method_ = InputMethod::telex;
    bool checksSpelling_ = false;
    bool usesModernTonePlacement_ = false;
    bool expandsShortcuts_ = false;
    bool restoresKeysOnEscape_ = false;
    ChordModifiers modeSwitchChord_;
    ChordModifiers methodSwitchChord_;
    bool remembersModePerApplication_ = false;
    bool prefersEnglishInDeveloperTools_ = false;
    bool convertsStandaloneW_ = false;
    bool strokesOnlyAdjacentD_ = false;
    bool cancelsMarkOnRepeat_ = false;
    bool bracketsTypeHornedVowels_ = false;
    bool capitalizesSentences_ = false;
    bool showsModeSwitchNotice_ = false;
    std::vector<DictionaryWord> keptWords_;
    std::vector<DictionaryWord> literalWords_;
    std::vector<Shortcut> shortcuts_;
    OutputEncoding defaultEncoding_ = OutputEncoding::unicode;
    bool detectsEncodingFromFont_ = false;
    std::map<std::string, EncodingChoice> encodingChoices_;
    std::map<std::string, EditingChoice> editingChoices_;
    // The stored lists as last compared with the model's: a reload compares a list again only when
    // the store holds a new one, so that a change of mode costs nothing however long they are.
    std::shared_ptr<const void> seenKeptWords_, seenLiteralWords_, seenShortcuts_;
};

} // namespace brelin
