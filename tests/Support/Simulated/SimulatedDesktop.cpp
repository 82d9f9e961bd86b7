/*
 * Turns a user's actions into calls on the simulated services. Keys go through `key` to the
 * application in front, which is looked up by process identifier in `applications_`; activation,
 * clicks and modifier changes share that state. Activation, key presses, modifier changes and
 * clicks end in `settle`, so work they queue has run before a test looks at the result.
 */
#include "tests/Support/Simulated/SimulatedDesktop.h"

#include "BrelinEngine/Unicode.h"
#include "tests/Support/Simulated/UsKeyboardLayout.h"

namespace brelin {

// The two callbacks read the desktop's current state when called, so changes to the input source
// or the front application need no forwarding. They capture `this`, which is why the desktop must
// stay at one address.
SimulatedDesktop::SimulatedDesktop(std::string ownBundleIdentifier)
    : inputFramework_([this] { return inputSources_.state().isListed; }),
      focusedTextFont_([this] { return frontmost(); }), workspace_(mainQueue_, ownProcessIdentifier) {
    auto own = std::make_unique<SimulatedApplication>();
    own->info = {ownProcessIdentifier, std::move(ownBundleIdentifier), "Brelin"};
    own->client = SimulatedClient::qt();
    // Registered but not activated: at first nothing is in front. Launched programs count up from
    // 100, so they don't collide with this identifier of 1.
    applications_.emplace(ownProcessIdentifier, std::move(own));
}

Platform SimulatedDesktop::platform() {
    return Platform(TypingServices{mainQueue_, inputFramework_, focusedTextFont_, workspace_, inputSources_},
                    ShellServices{bundle_, statusBar_, noticePanel_, windows_, dialogs_, systemAlert_,
                                  pasteboard_, loginItem_, installedApplications_});
}

SimulatedApplication& SimulatedDesktop::launch(std::optional<std::string> bundleIdentifier,
                                               std::optional<std::string> localizedName, FontFace font,
                                               SimulatedClient client) {
    ProcessIdentifier pid = nextProcess_++;
    auto application = std::make_unique<SimulatedApplication>(
        SimulatedApplication{{pid, std::move(bundleIdentifier), std::move(localizedName)},
                             SimulatedTextField(std::move(font)),
                             FocusAccess::answers,
                             std::move(client)});
    // The map owns the application through a pointer, so the returned reference stays valid as
    // more are launched. Launching doesn't bring it to the front.
    return *applications_.emplace(pid, std::move(application)).first->second;
}

void SimulatedDesktop::activate(SimulatedApplication& application) {
    // Activating the application already in front sends no focus-out, but still sends a focus-in.
    if (SimulatedApplication* front = frontmost(); front != nullptr && front != &application)
        inputFramework_.focusOut(*front);
    // Set before the focus-in, so that anything asking for the front application meanwhile gets
    // the new one.
    frontmost_ = application.info.processIdentifier;
    workspace_.setFrontmost(application.info);
    inputFramework_.focusIn(application);
    settle();
}

void SimulatedDesktop::clearFrontmost() {
    if (SimulatedApplication* front = frontmost())
        inputFramework_.focusOut(*front);
    frontmost_.reset();
    workspace_.setFrontmost(std::nullopt);
    settle();
}

SimulatedApplication* SimulatedDesktop::frontmost() {
    return frontmost_ ? application(*frontmost_) : nullptr;
}

SimulatedApplication* SimulatedDesktop::application(ProcessIdentifier pid) {
    auto found = applications_.find(pid);
    return found == applications_.end() ? nullptr : found->second.get();
}

void SimulatedDesktop::key(const KeyPress& key) {
    SimulatedApplication* front = frontmost();
    // Without a focused element the key is dropped and the framework never hears of it.
    if (front != nullptr && front->access != FocusAccess::noFocusedElement)
        inputFramework_.key(*front, key);
}

void SimulatedDesktop::press(std::uint32_t keysym, ChordModifiers modifiers, std::string_view text) {
    pressKey(keysym, modifiers, text);
    inputFramework_.flush();
}

// Keys typed in one go: a client that holds back a key it handles itself applies it only after the
// edits of the next key.
void SimulatedDesktop::pressKey(std::uint32_t keysym, ChordModifiers modifiers, std::string_view text) {
    KeyPress down;
    down.keysym = keysym;
    down.text = std::string(text);
    down.modifiers = modifiers | heldModifiers_;
    key(down);
    // The release repeats the press's keysym, text and modifiers; only the flag differs.
    KeyPress up = down;
    up.isRelease = true;
    key(up);
    settle();
}

void SimulatedDesktop::type(std::string_view keys) {
    for (std::string_view character : unicode::graphemes(keys)) {
        UsKey key = usKey(character);
        // The text stays the typed character while Shift goes in the modifiers: "A" is sent with
        // Shift and the text "A". No separate Shift key event is made.
        pressKey(key.keysym, key.needsShift ? ChordModifiers::shift : ChordModifiers{}, character);
    }
    // Flushing once after the last key, not after each, keeps the overlap between keys: for "ab",
    // a held-back "a" is still pending when "b" arrives.
    inputFramework_.flush();
}

void SimulatedDesktop::pressDelete() {
    press(keysyms::backSpace, {}, "\x08");
}

void SimulatedDesktop::pressEscape() {
    press(keysyms::escape, {}, "\x1b");
}

void SimulatedDesktop::pressLeftArrow(ChordModifiers modifiers) {
    press(keysyms::left, modifiers, "");
}

void SimulatedDesktop::holdModifiers(ChordModifiers held) {
    for (const ModifierKey& modifierKey : modifierKeys()) {
        // A modifier already in the wanted state produces no event, so asking for the same set
        // twice sends nothing.
        if (held.contains(modifierKey.modifier) == heldModifiers_.contains(modifierKey.modifier))
            continue;
        // The event carries the modifiers from before the change, as X11 reports them: pressing
        // Shift with nothing held carries none, and releasing it carries Shift. `heldModifiers_`
        // is updated only after this copy is taken.
        KeyPress change = KeyPress::named(modifierKey.keysym, heldModifiers_);
        change.isRelease = heldModifiers_.contains(modifierKey.modifier);
        heldModifiers_ =
            change.isRelease ? heldModifiers_ - modifierKey.modifier : heldModifiers_ | modifierKey.modifier;
        key(change);
    }
    settle();
}

// The pointer goes down: the framework hears of it, the field commits what is being composed and moves
// its caret, and a client that does so resets the input method.
void SimulatedDesktop::click(PointerButton button, std::optional<std::size_t> caret) {
    inputFramework_.pointerPressed(button);
    if (SimulatedApplication* front = frontmost();
        front != nullptr && front->access != FocusAccess::noFocusedElement) {
        front->field.commitPreedit();
        // The count is taken after the commit, so the default caret lands behind the text just
        // committed.
        front->field.placeCaret(caret.value_or(front->field.characterCount()));
        if (front->client.resetsOnClick)
            inputFramework_.reset(*front);
    }
    settle();
}

void SimulatedDesktop::advance(std::chrono::milliseconds duration) {
    mainQueue_.advance(duration);
}

void SimulatedDesktop::settle() {
    mainQueue_.runPending();
}

} // namespace brelin
