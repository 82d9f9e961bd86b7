#pragma once

#include "Brelin/Linux/AccessibleFront.h"
#include "Brelin/Platform/Workspace.h"
#include "BrelinShared/MainQueue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace brelin {

// The application in front as fcitx5 knows it: the program of the input context that has the focus
// ("gedit", "soffice.bin"), named by that program. A Wayland client's input context comes through
// the compositor, which does not tell its program: for such a field the application is that of the
// accessible holding the keyboard focus, named by its desktop file as in Brelin's program. Observers
// hear when another application comes in front.
class FcitxWorkspace final : public Workspace {
public:
    // `focusedProcess` is the process of the accessible that has the keyboard focus, where the
    // accessibility bus knows one.
    FcitxWorkspace(MainQueue& mainQueue, std::function<std::optional<int>()> focusedProcess = {});

    std::optional<RunningApplication> frontmostApplication() override;
    Subscription observeActivations(ActivationHandler handler) override;
    ProcessIdentifier ownProcessIdentifier() override;

    // An input context of `program` took the focus ("" when fcitx5 was not told its program).
    // Leaving every field for none is no change of application: the next focus tells.
    void focusedProgramChanged(const std::string& program);
    // The accessibility bus reported a new focus. The desktop's shell, whose panels take the focus
    // on the way to an application, is passed over.
    void accessibleFocusChanged();

private:
    // Tells the observers when another application is in front now.
    void frontMayHaveChanged();

    MainQueue& mainQueue_;
    std::function<std::optional<int>()> focusedProcess_;
    std::string program_;
    AccessibleFront accessibleFront_;
    std::optional<RunningApplication> lastFront_;
    std::map<std::uint64_t, ActivationHandler> observers_;
    std::uint64_t nextObserver_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace brelin
