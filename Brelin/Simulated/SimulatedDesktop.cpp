/*
 * Turns the user's actions into events and applies what the taps let through to the text field of
 * the application in front. The action methods build a KeyboardEvent and hand it to
 * keyboardEvents_, which runs the taps and calls back receive with each event that survives. After
 * delivery, settle runs the main queue, so work queued by the taps takes effect before the action
 * returns. Which application is in front is kept as a process identifier in frontmost_ and looked
 * up anew for each event.
 */
#include "Brelin/Simulated/SimulatedDesktop.h"

#include "Brelin/Simulated/UsKeyboardLayout.h"
#include "BrelinEngine/Unicode.h"

namespace brelin {

// The callbacks hold `this` and look up the application or the permission at each call, so later
// changes count at once; the object must stay at its address. The own application is registered
// here but is not in front until activate is called.
SimulatedDesktop::SimulatedDesktop(std::string ownBundleIdentifier)
    : accessibility_(
          [this](std::optional<ProcessIdentifier> pid) { return pid ? application(*pid) : frontmost(); }),
      keyboardEvents_([this] { return accessibility_.isProcessTrusted(); },
                      [this](const KeyboardEvent& event) { receive(event); }),
      workspace_(mainQueue_, ownProcessIdentifier) {
    auto own = std::make_unique<SimulatedApplication>();
    own->info = {ownProcessIdentifier, std::move(ownBundleIdentifier), "Brelin"};
    applications_.emplace(ownProcessIdentifier, std::move(own));
}

Platform SimulatedDesktop::platform() {
    return Platform{mainQueue_,  keyboardEvents_, accessibility_, workspace_, bundle_,  statusBar_,
                    pasteboard_, systemAlert_,    dialogs_,       loginItem_, windows_, noticePanel_};
}

SimulatedApplication& SimulatedDesktop::launch(std::optional<std::string> bundleIdentifier,
                                               std::optional<std::string> localizedName, FontFace font) {
    // Identifiers count up from 100, so the first launch gets 100 and the next 101, and none meets
    // the own process's 1.
    ProcessIdentifier pid = nextProcess_++;
    auto application = std::make_unique<SimulatedApplication>(
        SimulatedApplication{{pid, std::move(bundleIdentifier), std::move(localizedName)},
                             SimulatedTextField(std::move(font)),
                             FocusAccess::answers});
    // The map owns the application and no method erases one, so the reference stays valid for the
    // desktop's lifetime.
    return *applications_.emplace(pid, std::move(application)).first->second;
}

void SimulatedDesktop::activate(SimulatedApplication& application) {
    // Set before the queue runs, so that handlers of the activation notification already find the
    // new application through frontmost().
    frontmost_ = application.info.processIdentifier;
    workspace_.setFrontmost(application.info);
    settle();
}

void SimulatedDesktop::clearFrontmost() {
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

void SimulatedDesktop::press(std::uint16_t keyCode, EventFlags flags, std::string_view text) {
    // The first delivery keeps the event's default type; only the second sets keyUp. The queue
    // runs after both, so work queued during the key-down sees the key already released.
    KeyboardEvent event;
    event.keyCode = keyCode;
    event.flags = flags | heldModifiers_;
    event.unicodeString = unicode::toUtf16(text);
    keyboardEvents_.deliver(event);
    event.type = EventType::keyUp;
    keyboardEvents_.deliver(event);
    settle();
}

void SimulatedDesktop::type(std::string_view keys) {
    for (std::string_view character : unicode::graphemes(keys)) {
        UsKey key = usKey(character);
        // Shift goes along as a flag of this press only: heldModifiers_ stays as it is and no
        // flags-changed event is sent.
        press(key.keyCode, key.needsShift ? eventFlags::shift : eventFlags::none, character);
    }
}

void SimulatedDesktop::pressDelete() {
    press(keyCodes::deleteBackward, eventFlags::none, "\x08");
}

void SimulatedDesktop::pressEscape() {
    press(keyCodes::escape, eventFlags::none, "\x1b");
}

void SimulatedDesktop::pressLeftArrow(EventFlags flags) {
    press(keyCodes::leftArrow, flags | eventFlags::function, "\xEF\x9C\x82"); // U+F702
}

void SimulatedDesktop::holdModifiers(EventFlags held) {
    KeyboardEvent event;
    event.type = EventType::flagsChanged;
    // Needs the old and the new modifiers, so it must come before heldModifiers_ is overwritten.
    event.keyCode = modifierKeyCode(heldModifiers_, held);
    event.flags = held;
    heldModifiers_ = held;
    keyboardEvents_.deliver(event);
    settle();
}

void SimulatedDesktop::click(EventType button, std::optional<std::size_t> caret) {
    KeyboardEvent event;
    event.type = button;
    event.flags = heldModifiers_;
    // The caret travels beside the event, past the taps, to receive. Delivery is synchronous, so
    // it can be reset right after and cannot affect a later click.
    clickCaret_ = caret;
    keyboardEvents_.deliver(event);
    clickCaret_.reset();
    settle();
}

void SimulatedDesktop::advance(std::chrono::milliseconds duration) {
    mainQueue_.advance(duration);
}

void SimulatedDesktop::settle() {
    mainQueue_.runPending();
}

void SimulatedDesktop::receive(const KeyboardEvent& event) {
    SimulatedApplication* front = frontmost();
    // Only noFocusedElement stops input. An application that times out for Accessibility still
    // takes keys and clicks.
    if (front == nullptr || front->access == FocusAccess::noFocusedElement)
        return;
    switch (event.type) {
    case EventType::keyDown:
        receiveKeyDown(front->field, event);
        break;
    case EventType::leftMouseDown:
    case EventType::rightMouseDown:
    case EventType::otherMouseDown:
        front->field.placeCaret(clickCaret_.value_or(front->field.characterCount()));
        break;
    default:
        break;
    }
}

void SimulatedDesktop::receiveKeyDown(SimulatedTextField& field, const KeyboardEvent& event) {
    // These keys are matched by code before the modifier check and the text, so the characters
    // they carry are never inserted.
    switch (event.keyCode) {
    case keyCodes::deleteBackward:
        field.deleteBackward();
        return;
    case keyCodes::leftArrow:
        if (event.flags & eventFlags::shift)
            field.extendSelectionLeft();
        else
            field.moveLeft();
        return;
    case keyCodes::rightArrow:
        field.moveRight();
        return;
    case keyCodes::escape:
        return;
    default:
        break;
    }
    // Keys with Command or Control are shortcuts of the application, not text.
    if (event.flags & (eventFlags::command | eventFlags::control))
        return;
    std::string text;
    // Drops control characters, U+007F and the function-key range U+F700 to U+F8FF; "a\n" inserts
    // just "a".
    for (char32_t scalar : unicode::scalars(unicode::fromUtf16(event.unicodeString)))
        if (scalar >= 0x20 && scalar != 0x7F && !(scalar >= 0xF700 && scalar <= 0xF8FF))
            unicode::appendScalar(text, scalar);
    // Inserting empty text would still delete the selection, so a key without printable text must
    // not reach insert.
    if (!text.empty())
        field.insert(text);
}

} // namespace brelin
