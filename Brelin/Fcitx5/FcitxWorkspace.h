#pragma once

#include "Brelin/Platform/Workspace.h"
#include "BrelinShared/MainQueue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace brelin {

// The application in front as fcitx5 knows it: the program of the input context that has the focus
// ("gedit", "soffice.bin"), named by that program. Observers hear when the focus moves to another
// program.
class FcitxWorkspace final : public Workspace {
public:
    explicit FcitxWorkspace(MainQueue& mainQueue);

    std::optional<RunningApplication> frontmostApplication() override;
    Subscription observeActivations(ActivationHandler handler) override;
    ProcessIdentifier ownProcessIdentifier() override;

    // The focus moved to an input context of `program` ("" when none has it, or its program is not known).
    void focusedProgramChanged(const std::string& program);

private:
    MainQueue& mainQueue_;
    std::string program_;
    std::map<std::uint64_t, ActivationHandler> observers_;
    std::uint64_t nextObserver_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace brelin
