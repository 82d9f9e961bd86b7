#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace brelin {

// The kinds of input event a tap can see, numbered as the window server numbers them.
enum class EventType : std::uint32_t {
    leftMouseDown = 1,
    rightMouseDown = 3,
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    otherMouseDown = 25,
    // Notices, not events: the system switched the tap off.
    tapDisabledByTimeout = 0xFFFFFFFE,
    tapDisabledByUserInput = 0xFFFFFFFF,
};

using EventMask = std::uint64_t;
using EventFlags = std::uint64_t;

constexpr EventMask eventMaskBit(EventType type) {
    auto bit = static_cast<std::uint32_t>(type);
    return bit < 64 ? EventMask{1} << bit : 0;
}

namespace eventFlags {
inline constexpr EventFlags none = 0;
inline constexpr EventFlags capsLock = 0x10000;
inline constexpr EventFlags shift = 0x20000;
inline constexpr EventFlags control = 0x40000;
inline constexpr EventFlags option = 0x80000;
inline constexpr EventFlags command = 0x100000;
inline constexpr EventFlags function = 0x800000;
} // namespace eventFlags

// Virtual key codes of the standard (ANSI) keyboard layout.
namespace keyCodes {
inline constexpr std::uint16_t a = 0;
inline constexpr std::uint16_t returnKey = 36;
inline constexpr std::uint16_t tab = 48;
inline constexpr std::uint16_t space = 49;
inline constexpr std::uint16_t deleteBackward = 51;
inline constexpr std::uint16_t escape = 53;
inline constexpr std::uint16_t command = 55;
inline constexpr std::uint16_t shift = 56;
inline constexpr std::uint16_t option = 58;
inline constexpr std::uint16_t control = 59;
inline constexpr std::uint16_t leftArrow = 123;
inline constexpr std::uint16_t rightArrow = 124;
} // namespace keyCodes

// One input event as a tap sees it. Mouse events carry only their type and flags.
struct KeyboardEvent {
    EventType type = EventType::keyDown;
    std::uint16_t keyCode = 0;
    EventFlags flags = eventFlags::none;
    // The text the key types, in UTF-16 code units as the event carries it.
    std::u16string unicodeString;
    // The integer field an event's source may set to recognise its own events later.
    std::int64_t sourceUserData = 0;
    // The source that created the event; 0 for events from the hardware.
    std::uint64_t sourceIdentifier = 0;

    bool operator==(const KeyboardEvent&) const = default;
};

// Identifies the point in the event stream at which a tap callback runs; events posted through it
// enter the stream there.
struct TapProxy {
    std::uint64_t value = 0;
    bool operator==(const TapProxy&) const = default;
};

// A source of synthesized events with a state of its own, so that they do not mix with the user's
// modifier state.
struct EventSource {
    std::uint64_t identifier = 0;
    bool operator==(const EventSource&) const = default;
};

// An installed tap. It stays installed for the life of the process.
struct TapPort {
    std::uint64_t identifier = 0;
    bool operator==(const TapPort&) const = default;
};

// The keyboard event services of the user's session: an active tap at session level that sees
// events before the applications do and may drop them, and synthesized keyboard events.
class KeyboardEvents {
public:
    // Gives the event to pass on (normally the one it was handed) or no value to drop it.
    using TapCallback =
        std::function<std::optional<KeyboardEvent>(TapProxy, EventType, const KeyboardEvent&)>;

    virtual ~KeyboardEvents() = default;

    // Installs an active tap at the head of the session's stream for the event types in `mask`, with
    // its callback on the main run loop, not yet enabled. No value when the system refuses (the
    // process lacks the Accessibility permission).
    virtual std::optional<TapPort> createTap(EventMask mask, TapCallback callback) = 0;
    virtual void enableTap(TapPort port, bool enabled) = 0;

    // A source with a private state; no value when none can be made.
    virtual std::optional<EventSource> createPrivateEventSource() = 0;
    // A key-down or key-up event of `keyCode` from `source` (the hardware's when none), with no flags
    // and no text. No value when it cannot be created.
    virtual std::optional<KeyboardEvent> createKeyboardEvent(std::optional<EventSource> source,
                                                             std::uint16_t keyCode, bool keyDown) = 0;
    // Inserts the event into the stream at the tap point `proxy`.
    virtual void postEvent(TapProxy proxy, const KeyboardEvent& event) = 0;
};

} // namespace brelin
