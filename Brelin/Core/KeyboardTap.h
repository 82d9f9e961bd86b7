#pragma once

#include "Brelin/Core/FocusedTextFont.h"
#include "Brelin/Platform/Platform.h"
#include "BrelinEngine/KeystrokeProcessor.h"
#include "BrelinEngine/ModifierChord.h"
#include "BrelinShared/Preferences.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brelin {

// Stands between the session's keyboard event stream and the typing engine: hands every key press to
// the keystroke processor, posts the edit it answers with as synthesized key events, and passes or
// swallows the key. It also watches the switch chords, resets the engine whenever the caret may have
// moved, and picks the output encoding for the application in front at the start of every word.
// Everything runs on the main thread.
class KeyboardTap : public std::enable_shared_from_this<KeyboardTap> {
public:
    // Written into every event the tap synthesizes, so that it knows them when they come back.
    static constexpr std::int64_t ownEventMarker = 0x4272656C696E5450; // "BrelinTP"

    // The event types the tap asks for, in this order.
    static constexpr std::array<EventType, 5> observedEvents{
        EventType::keyDown, EventType::flagsChanged, EventType::leftMouseDown, EventType::rightMouseDown,
        EventType::otherMouseDown};
    static EventMask eventMask();

    // Browsers whose address bar completes what is typed, so that a plain backspace would delete the
    // completion instead of the letter; matched as prefixes of the bundle identifier (or, on Linux,
    // of the desktop-file id).
    static const std::array<std::string_view, 16>& browserBundlePrefixes();
    static bool isBrowser(std::string_view bundleIdentifier);

    // Text goes out in pieces of at most this many UTF-16 code units per event.
    static constexpr std::size_t textPieceLength = 20;

    // Builds the tap and registers for settings changes and application activations; installs nothing.
    static std::shared_ptr<KeyboardTap> create(Preferences preferences, Platform platform);

    // Installs and enables the tap unless it is installed already; false when the system refuses one
    // (normally: no Accessibility permission).
    bool start();
    bool isInstalled() const { return machPort_.has_value(); }

    // Told the new mode after the mode chord switched it.
    std::function<void(bool)> onModeSwitchedByChord;
    // Told the new method after the method chord switched it.
    std::function<void(InputMethod)> onMethodSwitchedByChord;
    // Set by the settings window: words begun in this program's own window skip the spelling check.
    bool relaxesSpellingCheckInOwnWindow = false;

    // What the tap's callback runs for each event: the event to pass on, or no value to drop it.
    std::optional<KeyboardEvent> handle(TapProxy proxy, EventType type, const KeyboardEvent& event);

    const KeystrokeProcessor& processor() const { return processor_; }

private:
    KeyboardTap(Preferences preferences, Platform platform);

    void observe();
    KeystrokeAction action(const KeyboardEvent& event);
    bool perform(const KeystrokeAction& action, TapProxy proxy);
    void post(TapProxy proxy, std::uint16_t keyCode, EventFlags flags, const std::u16string& text);
    void handleModifierChange(const KeyboardEvent& event);
    void reloadPreferences();
    void useConfiguration(Configuration configuration);
    // The configuration for a word begun now: the relaxed one in this program's own window.
    const std::shared_ptr<const Configuration>& configurationForProcessor() const;
    OutputEncoding encodingAtCursor();
    DeletionStyle deletionStyle();
    bool isOwnWindowFrontmost() const;
    static ChordModifiers heldModifiers(EventFlags flags);
    static std::optional<std::string> typedCharacter(const KeyboardEvent& event);

    Preferences preferences_;
    Platform platform_;
    std::optional<EventSource> eventSource_;
    // The configuration last read, and the same without the spelling check; both built once per
    // change of the settings and shared with the processor.
    std::shared_ptr<const Configuration> configuration_;
    std::shared_ptr<const Configuration> relaxedConfiguration_;
    KeystrokeProcessor processor_;
    bool typesVietnamese_;
    bool restoresKeysOnEscape_;
    EncodingPolicy encodingPolicy_;
    ModifierChord modeSwitchChord_;
    ModifierChord methodSwitchChord_;
    std::optional<TapPort> machPort_;
    DefaultsDatabase::Observation changeObserver_;
    Subscription activationObserver_;
    FocusedTextFont focusedTextFont_;
};

} // namespace brelin
