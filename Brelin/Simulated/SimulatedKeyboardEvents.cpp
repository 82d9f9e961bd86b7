/*
 * Runs each event through the enabled taps and gives the survivors to the receiver. Events that a
 * tap posts wait in posted_ and are drained before the event being handled is received.
 * deliveryDepth_ tells postEvent whether such a drain is already due. Each run through the taps is
 * logged in passages_.
 */
#include "Brelin/Simulated/SimulatedKeyboardEvents.h"

namespace brelin {

SimulatedKeyboardEvents::SimulatedKeyboardEvents(std::function<bool()> isTrusted, Receiver receiver)
    : isTrusted_(std::move(isTrusted)), receiver_(std::move(receiver)) {
}

// The permission is checked only here, not when events pass. A new tap starts disabled and sees
// nothing until enableTap. Taps are not removed, so size plus one gives unique ports from 1.
std::optional<TapPort> SimulatedKeyboardEvents::createTap(EventMask mask, TapCallback callback) {
    if (!isTrusted_())
        return std::nullopt;
    TapPort port{taps_.size() + 1};
    taps_.push_back({port, mask, std::move(callback), false});
    return port;
}

void SimulatedKeyboardEvents::enableTap(TapPort port, bool enabled) {
    if (Tap* tap = find(port))
        tap->isEnabled = enabled;
}

std::optional<EventSource> SimulatedKeyboardEvents::createPrivateEventSource() {
    // Identifiers start at 1, because createKeyboardEvent uses 0 for an event without a source.
    return EventSource{++sourceCount_};
}

std::optional<KeyboardEvent> SimulatedKeyboardEvents::createKeyboardEvent(std::optional<EventSource> source,
                                                                          std::uint16_t keyCode,
                                                                          bool keyDown) {
    if (failingCreations_ > 0) {
        --failingCreations_;
        return std::nullopt;
    }
    KeyboardEvent event;
    event.type = keyDown ? EventType::keyDown : EventType::keyUp;
    event.keyCode = keyCode;
    event.sourceIdentifier = source ? source->identifier : 0;
    return event;
}

void SimulatedKeyboardEvents::postEvent(TapProxy, const KeyboardEvent& event) {
    posted_.push_back(event);
    // During a tap callback the depth is above 0 and the event only queues; the running deliver or
    // drainPosted picks it up. Otherwise it is sent through at once.
    if (deliveryDepth_ == 0)
        drainPosted();
}

void SimulatedKeyboardEvents::deliver(const KeyboardEvent& event) {
    ++deliveryDepth_;
    std::optional<KeyboardEvent> result = runThroughTaps(event, false);
    // Must come before receiver_: if a tap posts X while handling K and passes K on, the
    // application gets X and then K.
    drainPosted();
    --deliveryDepth_;
    if (result)
        receiver_(*result);
}

void SimulatedKeyboardEvents::drainPosted() {
    ++deliveryDepth_;
    // A tap may post more while this loop runs; those events join the end of the queue. The loop
    // ends only once the taps stop posting, so a tap must not answer each of its own events with
    // another.
    while (!posted_.empty()) {
        KeyboardEvent event = posted_.front();
        posted_.pop_front();
        if (std::optional<KeyboardEvent> result = runThroughTaps(event, true))
            receiver_(*result);
    }
    --deliveryDepth_;
}

std::optional<KeyboardEvent> SimulatedKeyboardEvents::runThroughTaps(const KeyboardEvent& event,
                                                                     bool wasPosted) {
    std::optional<KeyboardEvent> current = event;
    for (std::size_t i = 0; i < taps_.size() && current; ++i) {
        // The mask is tested against the current type, which an earlier tap may have changed. A
        // dropped event ends the loop, so later taps do not see it.
        if (!taps_[i].isEnabled || (taps_[i].mask & eventMaskBit(current->type)) == 0)
            continue;
        TapCallback callback = taps_[i].callback; // the callback may install another tap
        current = callback(TapProxy{taps_[i].port.identifier}, current->type, *current);
    }
    passages_.push_back({event, current, wasPosted});
    return current;
}

void SimulatedKeyboardEvents::disableTaps(EventType notice) {
    for (std::size_t i = 0; i < taps_.size(); ++i) {
        // Disabled before the callback, so that a tap which enables itself again in answer to the
        // notice stays enabled. The mask and the callback's result play no part.
        taps_[i].isEnabled = false;
        KeyboardEvent event;
        event.type = notice;
        TapCallback callback = taps_[i].callback;
        callback(TapProxy{taps_[i].port.identifier}, notice, event);
    }
}

bool SimulatedKeyboardEvents::isTapEnabled(TapPort port) const {
    const Tap* tap = find(port);
    return tap != nullptr && tap->isEnabled;
}

EventMask SimulatedKeyboardEvents::tapMask(TapPort port) const {
    const Tap* tap = find(port);
    return tap == nullptr ? 0 : tap->mask;
}

SimulatedKeyboardEvents::Tap* SimulatedKeyboardEvents::find(TapPort port) {
    for (Tap& tap : taps_)
        if (tap.port == port)
            return &tap;
    return nullptr;
}

const SimulatedKeyboardEvents::Tap* SimulatedKeyboardEvents::find(TapPort port) const {
    for (const Tap& tap : taps_)
        if (tap.port == port)
            return &tap;
    return nullptr;
}

} // namespace brelin
