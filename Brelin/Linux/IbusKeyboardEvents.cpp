#include "Brelin/Linux/IbusKeyboardEvents.h"

#include "Brelin/Linux/IbusKeys.h"
#include "BrelinEngine/Unicode.h"

#include <ibus.h>

namespace brelin {

namespace {

constexpr std::uint64_t privateSource = 1;

void forwardPressAndRelease(IBusEngine* engine, std::uint32_t keyval, std::uint32_t state) {
    ibus_engine_forward_key_event(engine, keyval, 0, state);
    ibus_engine_forward_key_event(engine, keyval, 0, state | IbusKeys::releaseState);
}

void commit(IBusEngine* engine, const std::string& text) {
    if (!text.empty())
        ibus_engine_commit_text(engine, ibus_text_new_from_string(text.c_str()));
}

constexpr EventFlags commandFlags = eventFlags::control | eventFlags::option | eventFlags::command;

bool isBackspace(const KeyboardEvent& event) {
    return event.keyCode == keyCodes::deleteBackward;
}

bool isSelectionStep(const KeyboardEvent& event) {
    return event.keyCode == keyCodes::leftArrow;
}

// Text a key types that a client inserts as it is: not a control character such as Return or Tab,
// which the client must see as the key itself.
bool typesText(const KeyboardEvent& event) {
    return !event.unicodeString.empty() && event.unicodeString[0] >= 0x20 && event.unicodeString[0] != 0x7F;
}

} // namespace

IbusKeyboardEvents::IbusKeyboardEvents(std::function<bool()> isReachable)
    : isReachable_(std::move(isReachable)) {
    IbusEngine::setHost(this);
}

IbusKeyboardEvents::~IbusKeyboardEvents() {
    IbusEngine::setHost(nullptr);
}

std::optional<TapPort> IbusKeyboardEvents::createTap(EventMask mask, TapCallback callback) {
    if (hasTap_ || !isReachable_())
        return std::nullopt;
    hasTap_ = true;
    mask_ = mask;
    callback_ = std::move(callback);
    return TapPort{1};
}

void IbusKeyboardEvents::enableTap(TapPort, bool enabled) {
    isEnabled_ = enabled && hasTap_;
}

std::optional<EventSource> IbusKeyboardEvents::createPrivateEventSource() {
    return EventSource{privateSource};
}

std::optional<KeyboardEvent> IbusKeyboardEvents::createKeyboardEvent(std::optional<EventSource> source,
                                                                     std::uint16_t keyCode, bool keyDown) {
    KeyboardEvent event;
    event.type = keyDown ? EventType::keyDown : EventType::keyUp;
    event.keyCode = keyCode;
    event.sourceIdentifier = source ? source->identifier : 0;
    return event;
}

void IbusKeyboardEvents::postEvent(TapProxy proxy, const KeyboardEvent& event) {
    // Only the key being handled can carry posted events; the key-ups are implied by the key-downs.
    if (proxy.value == keySerial_ && event.type == EventType::keyDown)
        posted_.push_back(event);
}

std::optional<KeyboardEvent> IbusKeyboardEvents::runTap(EventType type, const KeyboardEvent& event) {
    if (!isEnabled_ || (mask_ & eventMaskBit(type)) == 0)
        return event;
    posted_.clear();
    return callback_(TapProxy{++keySerial_}, type, event);
}

bool IbusKeyboardEvents::processKeyEvent(IBusEngine* engine, std::uint32_t keyval, std::uint32_t keycode,
                                         std::uint32_t state) {
    if (IbusEngine::isSecureField(engine))
        return false;
    TranslatedKey key = IbusKeys::translate(keyval, state);
    if (key.kind != TranslatedKey::Kind::passUntouched && (state & IbusKeys::releaseState) == 0)
        checkPassedBackspace(engine);
    switch (key.kind) {
    case TranslatedKey::Kind::passUntouched:
        return false;
    case TranslatedKey::Kind::modifier:
        runTap(EventType::flagsChanged, key.event);
        return false;
    case TranslatedKey::Kind::keyDown:
        break;
    }
    std::optional<KeyboardEvent> passed = runTap(EventType::keyDown, key.event);
    Key handled{engine, keyval, keycode, state};
    if (IbusEngine::supportsSurroundingText(engine)) {
        bool consumed = carryOutInPlace(handled, passed);
        if (!consumed && isBackspace(key.event))
            rememberPassedBackspace(engine);
        return consumed;
    }
    if (posted_.empty())
        return !passed.has_value();
    carryOutAsKeys(handled, passed);
    return true;
}

bool IbusKeyboardEvents::carryOutInPlace(const Key& key, const std::optional<KeyboardEvent>& passed) {
    // Deleting around the caret needs no selection first: the count already covers the character the
    // selection step would have taken. Text that follows text goes out as one commit: each message
    // to the client is a round through the daemon.
    int deletions = 0;
    std::string text;
    auto flushDeletions = [&] {
        if (deletions > 0)
            ibus_engine_delete_surrounding_text(key.engine, -deletions, static_cast<guint>(deletions));
        deletions = 0;
    };
    auto flushText = [&] {
        commit(key.engine, text);
        text.clear();
    };
    for (const KeyboardEvent& event : posted_) {
        if (isBackspace(event)) {
            flushText();
            ++deletions;
        } else if (!isSelectionStep(event)) {
            flushDeletions();
            text += unicode::fromUtf16(event.unicodeString);
        }
    }
    flushDeletions();
    bool posted = !posted_.empty();
    posted_.clear();
    // A key that types text is committed too, so that nothing the client does on its own comes
    // between this engine's edits: GTK 4 applies keys it is told to pass later than commits that
    // follow them.
    bool commitsKey = passed && (passed->flags & commandFlags) == 0 && typesText(*passed);
    if (commitsKey)
        text += unicode::fromUtf16(passed->unicodeString);
    flushText();
    if (!passed || commitsKey)
        return true;
    if (!posted)
        return false;
    ibus_engine_forward_key_event(key.engine, key.keyval, key.keycode, key.state);
    return true;
}

// Every piece goes out as a key the client queues behind the ones before it.
void IbusKeyboardEvents::carryOutAsKeys(const Key& key, const std::optional<KeyboardEvent>& passed) {
    for (const KeyboardEvent& event : posted_) {
        if (isBackspace(event)) {
            forwardPressAndRelease(key.engine, IbusKeys::backSpaceKeyval, 0);
        } else if (isSelectionStep(event)) {
            forwardPressAndRelease(key.engine, IbusKeys::leftKeyval, IbusKeys::shiftState);
        } else {
            for (char32_t scalar : unicode::scalars(unicode::fromUtf16(event.unicodeString)))
                forwardPressAndRelease(key.engine, IbusKeys::keyvalForScalar(scalar), 0);
        }
    }
    posted_.clear();
    if (passed)
        ibus_engine_forward_key_event(key.engine, key.keyval, key.keycode, key.state);
}

void IbusKeyboardEvents::mouseDown(EventType type) {
    passedBackspace_.reset();
    KeyboardEvent click;
    click.type = type;
    runTap(type, click);
}

void IbusKeyboardEvents::dropWord() {
    mouseDown(EventType::leftMouseDown);
}

void IbusKeyboardEvents::caretMayHaveMoved(IBusEngine*) {
    dropWord();
}

// Only a client that reports the text around the caret can show what its BackSpace did.
void IbusKeyboardEvents::rememberPassedBackspace(IBusEngine* engine) {
    if (std::optional<SurroundingText> before = IbusEngine::surroundingText(engine))
        passedBackspace_ = PassedBackspace{engine, std::move(*before)};
}

// The first reset after a passed BackSpace may be the client's own; the next key tells.
void IbusKeyboardEvents::engineReset(IBusEngine* engine) {
    if (passedBackspace_ && passedBackspace_->engine == engine && !passedBackspace_->clientReset) {
        passedBackspace_->clientReset = true;
        return;
    }
    dropWord();
}

// Also catches a caret moved without a reset after the BackSpace, as Qt fields do on a click.
void IbusKeyboardEvents::checkPassedBackspace(IBusEngine* engine) {
    if (!passedBackspace_)
        return;
    std::optional<SurroundingText> now = IbusEngine::surroundingText(engine);
    if (passedBackspace_->engine == engine && now && passedBackspace_->before.lostCharacterBeforeCaret(*now))
        passedBackspace_.reset();
    else
        dropWord();
}

void IbusKeyboardEvents::focusedClient(IBusEngine* engine, const std::string& client) {
    focused_ = engine;
    if (onFocusedClient)
        onFocusedClient(client);
}

void IbusKeyboardEvents::engineFocusOut(IBusEngine* engine) {
    if (focused_ != engine)
        return;
    focused_ = nullptr;
    if (onFocusedClient)
        onFocusedClient("");
}

void IbusKeyboardEvents::propertyActivated(IBusEngine* engine, const std::string& name, std::uint32_t) {
    if (onPropertyActivated)
        onPropertyActivated(engine, name);
}

void IbusKeyboardEvents::engineDestroyed(IBusEngine* engine) {
    if (focused_ == engine)
        focused_ = nullptr;
    if (passedBackspace_ && passedBackspace_->engine == engine)
        passedBackspace_.reset();
}

} // namespace brelin
