#pragma once

#include "Brelin/Platform/Subscription.h"

#include <functional>

namespace brelin {

// Whether Brelin may type: the input framework answers and serves it, and it is one of the user's
// input sources.
struct InputSourceState {
    bool isFrameworkReachable = false;
    bool isListed = false;
    // Brelin is the input source in use now.
    bool isCurrent = false;

    bool allowsTyping() const { return isFrameworkReachable && isListed; }
    bool operator==(const InputSourceState&) const = default;
};

// The input framework that keeps the sources, as the user knows it by name.
enum class InputSourceFramework { ibus, fcitx5 };

// The user's input sources, where the desktop keeps them.
class InputSources {
public:
    virtual ~InputSources() = default;

    virtual InputSourceFramework framework() const = 0;
    virtual InputSourceState state() = 0;
    // `handler` runs on the main queue whenever the state may have changed.
    [[nodiscard]] virtual Subscription observe(std::function<void()> handler) = 0;
    // Adds Brelin to the input sources and makes it the current one, as far as the desktop lets a
    // program do that; false when the user has to finish it in the desktop's settings.
    virtual bool addBrelin() = 0;
    // Opens the desktop's settings of input sources.
    virtual void openSettings() = 0;
};

} // namespace brelin
