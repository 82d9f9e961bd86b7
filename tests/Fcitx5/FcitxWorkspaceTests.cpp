// Which application fcitx5's fields belong to: the program fcitx5 names, else — for a field that comes
// through a Wayland compositor, which names none — the application of the accessible with the focus.
#include "Brelin/Fcitx5/FcitxWorkspace.h"
#include "tests/Support/ManualMainQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace brelin {
namespace {

// This test program stands for the application whose accessible has the focus: no desktop file
// names it, so it is named by its program.
std::string thisProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").filename().string();
}

TEST(FcitxWorkspace, NamesTheProgramFcitx5GivesElseTheApplicationOfTheAccessibleFocus) {
    ManualMainQueue queue;
    std::optional<int> accessibleProcess;
    FcitxWorkspace workspace(queue, [&] { return accessibleProcess; });
    std::vector<std::optional<std::string>> activated;
    Subscription subscription =
        workspace.observeActivations([&](const std::optional<RunningApplication>& front) {
            activated.push_back(front ? front->bundleIdentifier : std::nullopt);
        });

    workspace.focusedProgramChanged("gedit");
    accessibleProcess = static_cast<int>(::getpid());
    workspace.accessibleFocusChanged();
    queue.runPending();
    ASSERT_TRUE(workspace.frontmostApplication());
    EXPECT_EQ(workspace.frontmostApplication()->bundleIdentifier, "gedit");

    workspace.focusedProgramChanged("");
    queue.runPending();
    ASSERT_TRUE(workspace.frontmostApplication());
    EXPECT_EQ(workspace.frontmostApplication()->bundleIdentifier, thisProgram());
    EXPECT_EQ(workspace.frontmostApplication()->processIdentifier,
              static_cast<ProcessIdentifier>(::getpid()));

    workspace.focusedProgramChanged("gedit");
    queue.runPending();
    EXPECT_EQ(activated, (std::vector<std::optional<std::string>>{"gedit", thisProgram(), "gedit"}));
}

} // namespace
} // namespace brelin
