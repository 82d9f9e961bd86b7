#pragma once

#include "Brelin/Platform/Platform.h"
#include "tests/Support/ManualMainQueue.h"
#include "tests/Support/Simulated/SimulatedApplication.h"
#include "tests/Support/Simulated/SimulatedBundle.h"
#include "tests/Support/Simulated/SimulatedDialogs.h"
#include "tests/Support/Simulated/SimulatedFocusedTextFont.h"
#include "tests/Support/Simulated/SimulatedInputFramework.h"
#include "tests/Support/Simulated/SimulatedInputSources.h"
#include "tests/Support/Simulated/SimulatedInstalledApplications.h"
#include "tests/Support/Simulated/SimulatedLoginItem.h"
#include "tests/Support/Simulated/SimulatedNoticePanel.h"
#include "tests/Support/Simulated/SimulatedPasteboard.h"
#include "tests/Support/Simulated/SimulatedStatusBar.h"
#include "tests/Support/Simulated/SimulatedSystemAlert.h"
#include "tests/Support/Simulated/SimulatedWindows.h"
#include "tests/Support/Simulated/SimulatedWorkspace.h"

#include <chrono>
#include <map>
#include <memory>

namespace brelin {

// A whole desktop in one process, deterministic and driven by hand: running applications with a
// focused text field each and a client kind of their own, an input framework that hands the keys
// typed in the application in front to Brelin while Brelin is an input source, a pointer, and a main
// queue whose clock moves only when told to. After every action of the user the main queue runs what
// became due, as the main loop would.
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
                                 FontFace font = FontFace::named("Helvetica"),
                                 SimulatedClient client = SimulatedClient::gtk3());
    SimulatedApplication& ownApplication() { return *applications_.at(ownProcessIdentifier); }
    // Brings the application in front: its field takes the focus, and the activation notification
    // follows on the main queue.
    void activate(SimulatedApplication& application);
    // Nothing is in front (no notification).
    void clearFrontmost();
    SimulatedApplication* frontmost();
    SimulatedApplication* application(ProcessIdentifier pid);

    // --- input sources ---------------------------------------------------------------------------
    // The user adds Brelin to the input sources and picks it, or takes it out again.
    void addBrelinAsInputSource() {
        inputSources_.setState({true, true, true});
        settle();
    }
    void removeBrelinAsInputSource() {
        inputSources_.setState({true, false, false});
        settle();
    }

    // --- keyboard and mouse ----------------------------------------------------------------------
    // One key: its press, then its release, with the modifiers held and `modifiers` added.
    void press(std::uint32_t keysym, ChordModifiers modifiers, std::string_view text);
    // Each character with its key on a US keyboard (Shift for upper case and shifted symbols).
    void type(std::string_view keys);
    void pressDelete();
    void pressEscape();
    void pressLeftArrow(ChordModifiers modifiers = {});
    // The held modifiers change to exactly `held`, one modifier key at a time.
    void holdModifiers(ChordModifiers held);
    void releaseModifiers() { holdModifiers({}); }
    // A button goes down in the focused field; the caret moves to `caret` (the end when none).
    void click(PointerButton button = PointerButton::left, std::optional<std::size_t> caret = std::nullopt);

    // --- time ------------------------------------------------------------------------------------
    void advance(std::chrono::milliseconds duration);

    // --- services --------------------------------------------------------------------------------
    ManualMainQueue& mainQueue() { return mainQueue_; }
    SimulatedInputFramework& inputFramework() { return inputFramework_; }
    SimulatedFocusedTextFont& focusedTextFont() { return focusedTextFont_; }
    SimulatedInputSources& inputSources() { return inputSources_; }
    SimulatedWorkspace& workspace() { return workspace_; }
    SimulatedInstalledApplications& installedApplications() { return installedApplications_; }
    SimulatedBundle& bundle() { return bundle_; }
    SimulatedStatusBar& statusBar() { return statusBar_; }
    SimulatedPasteboard& pasteboard() { return pasteboard_; }
    SimulatedSystemAlert& systemAlert() { return systemAlert_; }
    SimulatedDialogs& dialogs() { return dialogs_; }
    SimulatedLoginItem& loginItem() { return loginItem_; }
    SimulatedWindows& windows() { return windows_; }
    SimulatedNoticePanel& noticePanel() { return noticePanel_; }

private:
    void key(const KeyPress& key);
    void pressKey(std::uint32_t keysym, ChordModifiers modifiers, std::string_view text);
    void settle();

    ManualMainQueue mainQueue_;
    std::map<ProcessIdentifier, std::unique_ptr<SimulatedApplication>> applications_;
    std::optional<ProcessIdentifier> frontmost_;
    ProcessIdentifier nextProcess_ = 100;
    ChordModifiers heldModifiers_;

    SimulatedInputSources inputSources_{mainQueue_};
    SimulatedInputFramework inputFramework_;
    SimulatedFocusedTextFont focusedTextFont_;
    SimulatedWorkspace workspace_;
    SimulatedInstalledApplications installedApplications_;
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
