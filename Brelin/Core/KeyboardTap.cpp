#include "Brelin/Core/KeyboardTap.h"

#include "BrelinEngine/Unicode.h"

#include <cassert>

namespace brelin {

namespace {

// The key whose events carry the synthesized text.
constexpr std::uint16_t textCarrierKeyCode = 0;
constexpr EventFlags commandKeys = eventFlags::control | eventFlags::option | eventFlags::command;
// The Unicode text of a key event is read into a buffer of this many UTF-16 code units.
constexpr std::size_t typedTextCapacity = 4;

// The length of the piece of text that starts at `start`: at most `KeyboardTap::textPieceLength`
// units, and one less rather than end between the two halves of a surrogate pair, which the receiving
// application would show as two broken characters.
std::size_t pieceLength(std::u16string_view text, std::size_t start) {
    std::size_t length = std::min(KeyboardTap::textPieceLength, text.size() - start);
    char16_t last = text[start + length - 1];
    bool endsInsidePair = last >= 0xD800 && last <= 0xDBFF && start + length < text.size();
    return endsInsidePair ? length - 1 : length;
}

} // namespace

EventMask KeyboardTap::eventMask() {
    EventMask mask = 0;
    for (EventType type : observedEvents)
        mask |= eventMaskBit(type);
    return mask;
}

const std::array<std::string_view, 16>& KeyboardTap::browserBundlePrefixes() {
    static const std::array<std::string_view, 16> prefixes{
        "com.google.Chrome",
        "org.chromium.Chromium",
        "com.microsoft.edgemac",
        "com.brave.Browser",
        "company.thebrowser.Browser",
        "com.operasoftware.Opera",
        "com.vivaldi.Vivaldi",
        "com.coccoc.Coccoc",
        // The same browsers on Linux, by desktop-file id.
        "google-chrome",
        "chromium",
        "microsoft-edge",
        "com.microsoft.Edge",
        "brave-browser",
        "vivaldi",
        "opera",
        "coccoc",
    };
    return prefixes;
}

bool KeyboardTap::isBrowser(std::string_view bundleIdentifier) {
    for (std::string_view prefix : browserBundlePrefixes())
        if (bundleIdentifier.starts_with(prefix))
            return true;
    return false;
}

KeyboardTap::KeyboardTap(Preferences preferences, Platform platform)
    : preferences_(std::move(preferences)), platform_(platform),
      eventSource_(platform.keyboardEvents.createPrivateEventSource()), processor_(Configuration::standard()),
      typesVietnamese_(preferences_.typesVietnamese()),
      restoresKeysOnEscape_(preferences_.restoresKeysOnEscape()),
      encodingPolicy_(preferences_.encodingPolicy()), modeSwitchChord_(preferences_.modeSwitchChord()),
      methodSwitchChord_(preferences_.methodSwitchChord()), focusedTextFont_(platform.accessibility) {
    useConfiguration(preferences_.configuration());
    processor_.setConfiguration(configuration_);
}

std::shared_ptr<KeyboardTap> KeyboardTap::create(Preferences preferences, Platform platform) {
    std::shared_ptr<KeyboardTap> tap(new KeyboardTap(std::move(preferences), platform));
    tap->observe();
    return tap;
}

void KeyboardTap::observe() {
    std::weak_ptr<KeyboardTap> weak = weak_from_this();
    changeObserver_ = preferences_.observeChanges([weak] {
        if (auto tap = weak.lock())
            tap->reloadPreferences();
    });
    activationObserver_ = platform_.workspace.observeActivations([weak](const auto&) {
        if (auto tap = weak.lock()) {
            assert(tap->platform_.mainQueue.isMainThread());
            tap->processor_.reset();
        }
    });
}

bool KeyboardTap::start() {
    if (machPort_)
        return true;
    // The callback does not keep the tap alive; once the tap is gone events pass unchanged.
    std::weak_ptr<KeyboardTap> weak = weak_from_this();
    auto callback = [weak](TapProxy proxy, EventType type,
                           const KeyboardEvent& event) -> std::optional<KeyboardEvent> {
        auto tap = weak.lock();
        if (!tap)
            return event;
        return tap->handle(proxy, type, event);
    };
    std::optional<TapPort> port = platform_.keyboardEvents.createTap(eventMask(), std::move(callback));
    if (!port)
        return false;
    platform_.keyboardEvents.enableTap(*port, true);
    machPort_ = port;
    return true;
}

std::optional<KeyboardEvent> KeyboardTap::handle(TapProxy proxy, EventType type, const KeyboardEvent& event) {
    assert(platform_.mainQueue.isMainThread());
    switch (type) {
    case EventType::tapDisabledByTimeout:
    case EventType::tapDisabledByUserInput:
        if (machPort_)
            platform_.keyboardEvents.enableTap(*machPort_, true);
        return event;
    case EventType::keyDown: {
        if (event.sourceUserData == ownEventMarker)
            return event;
        modeSwitchChord_.interrupt();
        methodSwitchChord_.interrupt();
        bool passes = perform(action(event), proxy);
        return passes ? std::optional(event) : std::nullopt;
    }
    case EventType::flagsChanged:
        handleModifierChange(event);
        return event;
    default:
        modeSwitchChord_.interrupt();
        methodSwitchChord_.interrupt();
        processor_.reset();
        return event;
    }
}

void KeyboardTap::handleModifierChange(const KeyboardEvent& event) {
    ChordModifiers held = heldModifiers(event.flags);
    // The mode chord does not reset the engine here: the write comes back through reloadPreferences.
    if (modeSwitchChord_.modifiersChanged(held)) {
        preferences_.setTypesVietnamese(!preferences_.typesVietnamese());
        if (onModeSwitchedByChord)
            onModeSwitchedByChord(preferences_.typesVietnamese());
    }
    if (methodSwitchChord_.modifiersChanged(held)) {
        processor_.reset();
        preferences_.setMethod(preferences_.method() == InputMethod::telex ? InputMethod::vni
                                                                           : InputMethod::telex);
        if (onMethodSwitchedByChord)
            onMethodSwitchedByChord(preferences_.method());
    }
}

KeystrokeAction KeyboardTap::action(const KeyboardEvent& event) {
    if (!typesVietnamese_)
        return KeystrokeAction::passThrough();
    if (event.flags & commandKeys) {
        processor_.reset();
        return KeystrokeAction::passThrough();
    }
    if (event.keyCode == keyCodes::escape && restoresKeysOnEscape_) {
        KeystrokeAction restored = processor_.restoreTypedKeys();
        if (restored.asReplace() != nullptr)
            return restored;
    }
    if (event.keyCode == keyCodes::deleteBackward)
        return processor_.deleteBackward(deletionStyle());
    std::optional<std::string> character = typedCharacter(event);
    if (!character) {
        processor_.reset();
        return KeystrokeAction::passThrough();
    }
    if (!processor_.isComposing() && unicode::isLetter(std::string_view(*character))) {
        processor_.useEncoding(encodingAtCursor());
        processor_.setConfiguration(configurationForProcessor());
    }
    return processor_.type(*character);
}

bool KeyboardTap::perform(const KeystrokeAction& action, TapProxy proxy) {
    const KeystrokeAction::Replace* replace = action.asReplace();
    if (replace == nullptr)
        return true;
    for (const KeyStroke& stroke : action.keyStrokes(deletionStyle())) {
        if (std::holds_alternative<KeyStroke::Backspace>(stroke.value)) {
            post(proxy, keyCodes::deleteBackward, eventFlags::none, u"");
        } else if (std::holds_alternative<KeyStroke::SelectPreviousCharacter>(stroke.value)) {
            post(proxy, keyCodes::leftArrow, eventFlags::shift, u"");
        } else {
            std::u16string text = unicode::toUtf16(std::get<KeyStroke::Text>(stroke.value).text);
            for (std::size_t start = 0, length = 0; start < text.size(); start += length) {
                length = pieceLength(text, start);
                post(proxy, textCarrierKeyCode, eventFlags::none, text.substr(start, length));
            }
        }
    }
    return replace->passesKeyThrough;
}

// One key-down and its key-up, both marked as the tap's own; an event that cannot be made is skipped.
void KeyboardTap::post(TapProxy proxy, std::uint16_t keyCode, EventFlags flags, const std::u16string& text) {
    for (bool keyDown : {true, false}) {
        std::optional<KeyboardEvent> event =
            platform_.keyboardEvents.createKeyboardEvent(eventSource_, keyCode, keyDown);
        if (!event)
            continue;
        event->flags = flags;
        if (!text.empty())
            event->unicodeString = text;
        event->sourceUserData = ownEventMarker;
        platform_.keyboardEvents.postEvent(proxy, *event);
    }
}

void KeyboardTap::reloadPreferences() {
    assert(platform_.mainQueue.isMainThread());
    // Cheap when no list changed: the configuration read shares its lists with the one held.
    if (Configuration configuration = preferences_.configuration(); !(configuration == *configuration_)) {
        useConfiguration(std::move(configuration));
        processor_.setConfiguration(configurationForProcessor());
    }
    bool typesVietnamese = preferences_.typesVietnamese();
    if (typesVietnamese != typesVietnamese_) {
        typesVietnamese_ = typesVietnamese;
        processor_.reset();
    }
    restoresKeysOnEscape_ = preferences_.restoresKeysOnEscape();
    encodingPolicy_ = preferences_.encodingPolicy();
    if (ChordModifiers chord = preferences_.modeSwitchChord(); chord != modeSwitchChord_.chord)
        modeSwitchChord_ = ModifierChord(chord);
    if (ChordModifiers chord = preferences_.methodSwitchChord(); chord != methodSwitchChord_.chord)
        methodSwitchChord_ = ModifierChord(chord);
}

void KeyboardTap::useConfiguration(Configuration configuration) {
    configuration_ = std::make_shared<const Configuration>(std::move(configuration));
    Configuration relaxed = *configuration_;
    relaxed.checksSpelling = false;
    relaxedConfiguration_ = std::make_shared<const Configuration>(std::move(relaxed));
}

const std::shared_ptr<const Configuration>& KeyboardTap::configurationForProcessor() const {
    return relaxesSpellingCheckInOwnWindow && isOwnWindowFrontmost() ? relaxedConfiguration_ : configuration_;
}

OutputEncoding KeyboardTap::encodingAtCursor() {
    std::optional<RunningApplication> front = platform_.workspace.frontmostApplication();
    if (!front || front->processIdentifier == platform_.workspace.ownProcessIdentifier())
        return OutputEncoding::unicode;
    if (!front->bundleIdentifier)
        return encodingPolicy_.defaultEncoding;
    const std::string& id = *front->bundleIdentifier;
    std::vector<std::string> names;
    if (encodingPolicy_.readsFont(id) && !isBrowser(id))
        names = focusedTextFont_.namesBeforeCursor();
    return encodingPolicy_.encoding(id, names);
}

DeletionStyle KeyboardTap::deletionStyle() {
    std::optional<RunningApplication> front = platform_.workspace.frontmostApplication();
    if (front && front->bundleIdentifier && isBrowser(*front->bundleIdentifier))
        return DeletionStyle::selectThenBackspace;
    return DeletionStyle::backspace;
}

bool KeyboardTap::isOwnWindowFrontmost() const {
    std::optional<RunningApplication> front = platform_.workspace.frontmostApplication();
    return front && front->processIdentifier == platform_.workspace.ownProcessIdentifier();
}

ChordModifiers KeyboardTap::heldModifiers(EventFlags flags) {
    ChordModifiers held;
    if (flags & eventFlags::control)
        held = held | ChordModifiers::control;
    if (flags & eventFlags::shift)
        held = held | ChordModifiers::shift;
    if (flags & eventFlags::option)
        held = held | ChordModifiers::option;
    if (flags & eventFlags::command)
        held = held | ChordModifiers::command;
    return held;
}

std::optional<std::string> KeyboardTap::typedCharacter(const KeyboardEvent& event) {
    std::u16string_view units(event.unicodeString);
    std::string text = unicode::fromUtf16(units.substr(0, std::min(units.size(), typedTextCapacity)));
    if (!unicode::isSingleGrapheme(text))
        return std::nullopt;
    return text;
}

} // namespace brelin
