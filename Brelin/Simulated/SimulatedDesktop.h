#pragma once

#include "Brelin/Platform/Platform.h"
#include "Brelin/Simulated/SimulatedAccessibility.h"
#include "Brelin/Simulated/SimulatedApplication.h"
#include "Brelin/Simulated/SimulatedBundle.h"
#include "Brelin/Simulated/SimulatedDialogs.h"
#include "Brelin/Simulated/SimulatedKeyboardEvents.h"
#include "Brelin/Simulated/SimulatedLoginItem.h"
#include "Brelin/Simulated/SimulatedNoticePanel.h"
#include "Brelin/Simulated/SimulatedPasteboard.h"
#include "Brelin/Simulated/SimulatedStatusBar.h"
#include "Brelin/Simulated/SimulatedSystemAlert.h"
#include "Brelin/Simulated/SimulatedWindows.h"
#include "Brelin/Simulated/SimulatedWorkspace.h"
#include "BrelinShared/ManualMainQueue.h"

#include <chrono>
#include <map>
#include <memory>

namespace brelin {

// A whole desktop in one process, deterministic and driven by hand: running applications with a
// focused text field each, a keyboard and mouse whose events pass the installed taps like the
// system's, the Accessibility permission, and a main queue whose clock moves only when told to.
// After every action of the user the main queue runs what became due, as the run loop would.
class SimulatedDesktop {
public:
    // This program's own process; its windows' text fields are an application like the others.
    static constexpr ProcessIdentifier ownProcessIdentifier = 1;

    explicit SimulatedDesktop(std::string ownBundleIdentifier = "app.brelin.Brelin");
    SimulatedDesktop(const SimulatedDesktop&) = delete;
    SimulatedDesktop& operator=(const SimulatedDesktop&) = delete;

    Platform platform();

    // --- applications ----------------------------------------------------------------------------
    SimulatedApplication& launch(std::optional<std::string> bundleIdentifier,
                                 std::optional<std::string> localizedName = std::nullopt,
                                 FontFace font = FontFace::named("Helvetica"));
    SimulatedApplication& ownApplication() { return *applications_.at(ownProcessIdentifier); }
    // Brings the application in front; the activation notification follows on the main queue.
    void activate(SimulatedApplication& application);
    // Nothing is in front (no notification).
    void clearFrontmost();
    SimulatedApplication* frontmost();
    SimulatedApplication* application(ProcessIdentifier pid);

    // --- Accessibility permission ----------------------------------------------------------------
    void grantAccessibility() { accessibility_.setTrusted(true); }
    void withholdAccessibility() { accessibility_.setTrusted(false); }

    // --- keyboard and mouse ----------------------------------------------------------------------
    // One key: its key-down with the text it types, then its key-up. Held modifiers are added to
    // `flags`.
    void press(std::uint16_t keyCode, EventFlags flags, std::string_view text);
    // Each character with its key on a US keyboard (Shift for upper case and shifted symbols).
    void type(std::string_view keys);
    void pressDelete();
    void pressEscape();
    void pressLeftArrow(EventFlags flags = eventFlags::none);
    // The held modifiers change to exactly `held` (one flags-changed event).
    void holdModifiers(EventFlags held);
    void releaseModifiers() { holdModifiers(eventFlags::none); }
    // A mouse button goes down in the focused field; the caret moves to `caret` (the end when none).
    void click(EventType button = EventType::leftMouseDown, std::optional<std::size_t> caret = std::nullopt);

    // --- time ------------------------------------------------------------------------------------
    void advance(std::chrono::milliseconds duration);

    // --- services --------------------------------------------------------------------------------
    ManualMainQueue& mainQueue() { return mainQueue_; }
    SimulatedKeyboardEvents& keyboardEvents() { return keyboardEvents_; }
    SimulatedAccessibility& accessibility() { return accessibility_; }
    SimulatedWorkspace& workspace() { return workspace_; }
    SimulatedBundle& bundle() { return bundle_; }
    SimulatedStatusBar& statusBar() { return statusBar_; }
    SimulatedPasteboard& pasteboard() { return pasteboard_; }
    SimulatedSystemAlert& systemAlert() { return systemAlert_; }
    SimulatedDialogs& dialogs() { return dialogs_; }
    SimulatedLoginItem& loginItem() { return loginItem_; }
    SimulatedWindows& windows() { return windows_; }
    SimulatedNoticePanel& noticePanel() { return noticePanel_; }

private:
    void receive(const KeyboardEvent& event);
    void receiveKeyDown(SimulatedTextField& field, const KeyboardEvent& event);
    void settle();

    ManualMainQueue mainQueue_;
    std::map<ProcessIdentifier, std::unique_ptr<SimulatedApplication>> applications_;
    std::optional<ProcessIdentifier> frontmost_;
    ProcessIdentifier nextProcess_ = 100;
    EventFlags heldModifiers_ = eventFlags::none;
    std::optional<std::size_t> clickCaret_;

    SimulatedAccessibility accessibility_;
    SimulatedKeyboardEvents keyboardEvents_;
    SimulatedWorkspace workspace_;
    SimulatedBundle bundle_;
    SimulatedStatusBar statusBar_;
    SimulatedPasteboard pasteboard_;
    SimulatedSystemAlert systemAlert_;
    SimulatedDialogs dialogs_;
    SimulatedLoginItem loginItem_;
    SimulatedWindows windows_;
    SimulatedNoticePanel noticePanel_{mainQueue_};
};

} // namespace brelin
