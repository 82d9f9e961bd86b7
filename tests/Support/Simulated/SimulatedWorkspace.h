#pragma once

#include "Brelin/Platform/Workspace.h"
#include "BrelinShared/MainQueue.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brelin {

// The workspace of the simulated desktop: which application is in front, and activation
// notifications delivered on the main queue.
class SimulatedWorkspace final : public Workspace {
public:
    SimulatedWorkspace(MainQueue& mainQueue, ProcessIdentifier ownProcess);

    std::optional<RunningApplication> frontmostApplication() override { return frontmost_; }
    Subscription observeActivations(ActivationHandler handler) override;
    ProcessIdentifier ownProcessIdentifier() override { return ownProcess_; }

    // The desktop's side.
    // Brings the application in front and posts the activation notification (no value: nothing is in
    // front, and nothing is posted).
    void setFrontmost(std::optional<RunningApplication> application);
    // Posts an activation notification whose user information holds no application.
    void postActivationWithoutApplication();
    std::size_t observerCount() const;

private:
    void post(const std::optional<RunningApplication>& application);

    MainQueue& mainQueue_;
    ProcessIdentifier ownProcess_;
    std::optional<RunningApplication> frontmost_;
    std::map<std::uint64_t, std::shared_ptr<ActivationHandler>> observers_;
    std::uint64_t nextObserver_ = 0;
};

} // namespace brelin
