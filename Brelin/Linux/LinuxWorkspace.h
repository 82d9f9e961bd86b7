#pragma once

#include "Brelin/Linux/AccessibleFront.h"
#include "Brelin/Linux/X11FocusedWindow.h"
#include "Brelin/Platform/Workspace.h"
#include "BrelinShared/MainQueue.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace brelin {

// The application in front, named by its desktop-file id (`org.gnome.TextEditor`, `google-chrome`):
// from the window in front on X11 (its GTK application id, its WM_CLASS, its process), else from the
// name the focused IBus client gives, else — for a Wayland client, which X11 does not see and whose
// IBus client is the compositor — from the process of the accessible that holds the keyboard focus.
// This program's own windows count as its own process. Observers hear when another application comes
// in front: on X11 as the window manager names another active window, as the input focus moves
// between IBus clients, and as the accessibility bus reports a new focus.
class LinuxWorkspace final : public Workspace {
public:
    // `ownWindowHasFocus` tells whether one of this program's windows has the keyboard focus;
    // `focusedProcess` the process of the accessible that has it, where the accessibility bus knows one.
    LinuxWorkspace(MainQueue& mainQueue, std::function<bool()> ownWindowHasFocus,
                   std::function<std::optional<int>()> focusedProcess = {});

    std::optional<RunningApplication> frontmostApplication() override;
    Subscription observeActivations(ActivationHandler handler) override;
    ProcessIdentifier ownProcessIdentifier() override;

    // The input focus moved to the IBus client named `client` ("" when none has it): tells the
    // observers when that makes another application the one in front.
    void focusedClientChanged(const std::string& client);
    // The accessibility bus reported a new focus: its application is the one in front when neither X11
    // nor IBus names one. The desktop's shell, whose menus and panels take the focus on the way to an
    // application, is passed over.
    void accessibleFocusChanged();

    // The program name inside an IBus client name ("gtk3-im:gedit" gives "gedit"); none without one.
    static std::optional<std::string> programOfClient(const std::string& client);
    // The desktop-file id for what a window says of itself, as far as one can be found.
    static std::optional<std::string> desktopFileId(const X11WindowFacts& facts);

private:
    std::optional<RunningApplication> frontmost();
    RunningApplication ownApplication();
    // Looks again at what is in front and tells the observers when it is another application.
    void frontMayHaveChanged();

    MainQueue& mainQueue_;
    std::function<bool()> ownWindowHasFocus_;
    std::function<std::optional<int>()> focusedProcess_;
    X11FocusedWindow x11_;
    std::string focusedClient_;
    std::optional<RunningApplication> lastFront_;
    // The application of the last accessible focus outside the desktop's shell.
    AccessibleFront accessibleFront_;
    bool hasLooked_ = false;
    std::map<std::uint64_t, ActivationHandler> observers_;
    std::uint64_t nextObserver_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace brelin
