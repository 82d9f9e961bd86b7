#pragma once

#include "Brelin/Platform/KeyboardEvents.h"

#include <deque>
#include <functional>
#include <vector>

namespace brelin {

// The session's event stream: events from the keyboard and mouse pass the installed taps in order of
// installation and then reach the application in front; events a tap posts enter the stream at once,
// pass the taps themselves, and reach the application before the event during which they were posted.
class SimulatedKeyboardEvents final : public KeyboardEvents {
public:
    // Where events go after the taps: the application in front.
    using Receiver = std::function<void(const KeyboardEvent&)>;

    // What one event did in the taps, kept for inspection.
    struct Passage {
        KeyboardEvent event;
        std::optional<KeyboardEvent> result; // no value: a tap dropped it
        bool wasPosted = false;
        bool operator==(const Passage&) const = default;
    };

    SimulatedKeyboardEvents(std::function<bool()> isTrusted, Receiver receiver);

    std::optional<TapPort> createTap(EventMask mask, TapCallback callback) override;
    void enableTap(TapPort port, bool enabled) override;
    std::optional<EventSource> createPrivateEventSource() override;
    std::optional<KeyboardEvent> createKeyboardEvent(std::optional<EventSource> source, std::uint16_t keyCode,
                                                     bool keyDown) override;
    void postEvent(TapProxy proxy, const KeyboardEvent& event) override;

    // The system's side.
    // An event from the hardware.
    void deliver(const KeyboardEvent& event);
    // The system switches every tap off and tells each with `notice` (one of the two disable notices).
    void disableTaps(EventType notice);
    // The next `count` events asked of createKeyboardEvent cannot be created.
    void failEventCreations(int count) { failingCreations_ = count; }

    std::size_t tapCount() const { return taps_.size(); }
    bool isTapEnabled(TapPort port) const;
    EventMask tapMask(TapPort port) const;
    std::size_t privateSourceCount() const { return sourceCount_; }
    const std::vector<Passage>& passages() const { return passages_; }
    void clearPassages() { passages_.clear(); }

private:
    struct Tap {
        TapPort port;
        EventMask mask;
        TapCallback callback;
        bool isEnabled = false;
    };

    std::optional<KeyboardEvent> runThroughTaps(const KeyboardEvent& event, bool wasPosted);
    void drainPosted();
    Tap* find(TapPort port);
    const Tap* find(TapPort port) const;

    std::function<bool()> isTrusted_;
    Receiver receiver_;
    std::vector<Tap> taps_;
    std::deque<KeyboardEvent> posted_;
    std::vector<Passage> passages_;
    std::uint64_t sourceCount_ = 0;
    int failingCreations_ = 0;
    int deliveryDepth_ = 0;
};

} // namespace brelin
