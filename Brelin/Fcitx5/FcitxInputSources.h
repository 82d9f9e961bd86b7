#pragma once

#include "Brelin/Platform/InputSources.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace fcitx {
class Instance;
}

namespace brelin {

// Brelin among the user's input methods under fcitx5: listed when it is in the current input-method
// group, current when it is the input method of the focused field. The framework answers by
// definition, since this runs inside it.
class FcitxInputSources final : public InputSources {
public:
    FcitxInputSources(fcitx::Instance& instance, std::string inputMethod);

    InputSourceFramework framework() const override { return InputSourceFramework::fcitx5; }
    InputSourceState state() override;
    Subscription observe(std::function<void()> handler) override;
    bool addBrelin() override;
    void openSettings() override;

    // The group or the input method in use changed.
    void changed();

private:
    fcitx::Instance& instance_;
    std::string inputMethod_;
    std::map<std::uint64_t, std::function<void()>> observers_;
    std::uint64_t nextObserver_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace brelin
