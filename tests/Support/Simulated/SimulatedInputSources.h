#pragma once

#include "Brelin/Platform/InputSources.h"
#include "BrelinShared/MainQueue.h"

#include <map>
#include <memory>

namespace brelin {

// The user's input sources on the simulated desktop: the user adds Brelin (or not) by hand;
// observers hear of it on the main queue.
class SimulatedInputSources final : public InputSources {
public:
    explicit SimulatedInputSources(MainQueue& mainQueue) : mainQueue_(mainQueue) {}

    InputSourceFramework framework() const override { return framework_; }
    InputSourceState state() override { return state_; }
    Subscription observe(std::function<void()> handler) override;
    // The user finishes in the settings, as on a desktop that lets no program add a source.
    bool addBrelin() override {
        ++addRequests_;
        return false;
    }
    void openSettings() override { ++settingsOpened_; }

    // The user's side.
    void setState(InputSourceState state);
    void setFramework(InputSourceFramework framework) { framework_ = framework; }
    int addRequests() const { return addRequests_; }
    int settingsOpened() const { return settingsOpened_; }

private:
    MainQueue& mainQueue_;
    InputSourceState state_{true, false, false};
    InputSourceFramework framework_ = InputSourceFramework::ibus;
    std::map<std::uint64_t, std::shared_ptr<std::function<void()>>> observers_;
    std::uint64_t nextObserver_ = 0;
    int addRequests_ = 0;
    int settingsOpened_ = 0;
};

} // namespace brelin
