#pragma once

#include "Brelin/Core/ClientEditor.h"
#include "Brelin/Core/PassedBackspace.h"
#include "Brelin/Platform/TypingServices.h"
#include "BrelinEngine/KeystrokeProcessor.h"
#include "BrelinEngine/ModifierChord.h"
#include "BrelinShared/Preferences.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brelin {

// The typing rules between an input framework and the typing engine: hands every key the focused
// client receives to the keystroke processor and carries its answer into that client, in the
// editing style the client allows. Beside that it watches the switch chords, ends the word whenever
// the caret may have moved, picks the output encoding for the application in front at the start of
// every word, leaves password fields alone, and switches the spelling check off in this program's own
// window when the settings window asks for it. Everything runs on the main thread.
class KeyboardTap : public InputHandler, public std::enable_shared_from_this<KeyboardTap> {
public:
    // Browsers whose address bar completes what is typed, so that a plain backspace sent to it would
    // delete the completion instead of the letter; matched as prefixes of the bundle identifier (or,
    // on Linux, of the desktop-file id).
    static const std::array<std::string_view, 16>& browserBundlePrefixes();
    static bool isBrowser(std::string_view bundleIdentifier);

    // Builds the tap and registers for settings changes and application activations; it receives
    // no key before `start`. `clock` gives the time that shortcuts' date and time variables show.
    static std::shared_ptr<KeyboardTap> create(Preferences preferences, TypingServices services,
                                               Clock clock = systemClock());
    ~KeyboardTap() override;
    KeyboardTap(const KeyboardTap&) = delete;
    KeyboardTap& operator=(const KeyboardTap&) = delete;

    // Asks the input framework for every key from now on. Safe to call again.
    void start();
    bool isInstalled() const { return isInstalled_; }

    // Told the new mode after the mode chord switched it.
    std::function<void(bool)> onModeSwitchedByChord;
    // Told the new method after the method chord switched it.
    std::function<void(InputMethod)> onMethodSwitchedByChord;
    // Set by the settings window: words begun in this program's own window skip the spelling check.
    bool relaxesSpellingCheckInOwnWindow = false;

    bool handleKey(InputContext& context, const KeyPress& key) override;
    void focusIn(InputContext& context) override;
    void focusOut(InputContext& context) override;
    void clientReset(InputContext& context) override;
    void fieldChanged(InputContext& context) override;
    void contextGone(InputContext& context) override;
    void pointerPressed(PointerButton button) override;

    const KeystrokeProcessor& processor() const { return processor_; }
    EditingStyle editingStyle() const { return editor_.style(); }

private:
    KeyboardTap(Preferences preferences, TypingServices services, Clock clock);

    void observe();
    std::optional<EditingStyle> fixedEditingStyle();
    bool passInEnglish(InputContext& context, const ClientFacts& facts, const KeyPress& key);
    void useEditingStyle(InputContext& context, const KeyPress& key, EditingStyle style);
    KeystrokeAction action(const KeyPress& key);
    void handleModifierChange(ChordModifiers held);
    // The caret may have moved or the text changed behind the engine's back: the word ends. What the
    // client shows as being composed goes in now, or is left to the client that takes it itself.
    void endWord();
    void dropWord();
    // Before a key: the word a passed BackSpace reopened stays open only if the client shows it may.
    void checkPassedBackspace(InputContext& context, const ClientFacts& facts,
                              const std::optional<SurroundingText>& report);
    void rememberPassedBackspace(InputContext& context, const ClientFacts& facts,
                                 const std::optional<SurroundingText>& report);
    void reloadPreferences();
    void useConfiguration(Configuration configuration);
    // The configuration for a word begun now: the relaxed one in this program's own window.
    const std::shared_ptr<const Configuration>& configurationForProcessor() const;
    OutputEncoding encodingAtCursor();
    DeletionStyle deletionStyle();
    bool isOwnWindowFrontmost() const;
    // The application in front, asked of the workspace once per key however many rules ask.
    const std::optional<RunningApplication>& frontmostApplication() const;
    static std::optional<std::string_view> typedCharacter(const KeyPress& key);

    Preferences preferences_;
    TypingServices services_;
    // The configuration last read, and the same without the spelling check; both built once per
    // change of the settings and shared with the processor.
    std::shared_ptr<const Configuration> configuration_;
    std::shared_ptr<const Configuration> relaxedConfiguration_;
    KeystrokeProcessor processor_;
    ClientEditor editor_;
    // The focused client, while one has the focus.
    InputContext* context_ = nullptr;
    std::optional<PassedBackspace> passedBackspace_;
    bool typesVietnamese_;
    bool restoresKeysOnEscape_;
    EncodingPolicy encodingPolicy_;
    ModifierChord modeSwitchChord_;
    ModifierChord methodSwitchChord_;
    std::map<std::string, EditingChoice> editingChoices_;
    bool isInstalled_ = false;
    bool isHandlingKey_ = false;
    mutable std::optional<std::optional<RunningApplication>> frontForKey_;
    DefaultsDatabase::Observation changeObserver_;
    Subscription activationObserver_;
};

} // namespace brelin
