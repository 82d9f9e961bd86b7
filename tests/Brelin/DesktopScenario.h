#pragma once

#include "Brelin/Core/ApplicationEntry.h"
#include "BrelinShared/BrelinIdentity.h"
#include "tests/Support/Simulated/SimulatedDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace brelin {

// The application running on a simulated desktop with its own settings file. Notes is in front
// unless a test brings another application forward.
class DesktopScenario : public testing::Test {
protected:
    DesktopScenario()
        : folder_(std::filesystem::path(testing::TempDir()) /
                  ("brelin-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(++count_))),
          preferences(std::make_shared<DefaultsDatabase>(folder_ / "settings.plist")) {
        std::filesystem::create_directories(folder_);
    }
    ~DesktopScenario() override {
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Starts the application the way the program entry does, with Brelin one of the input sources
    // or not.
    void launch(bool trusted = true) {
        if (trusted)
            desktop.addBrelinAsInputSource();
        if (desktop.frontmost() == nullptr)
            desktop.activate(notes);
        app = startApplication(preferences, desktop.platform());
        desktop.mainQueue().runPending();
    }

    // What the application in front shows in its focused field.
    std::string shown() { return desktop.frontmost()->field.text(); }

    // The edits made in the clients since the last call.
    std::vector<std::string> edits() {
        std::vector<std::string> made = desktop.inputFramework().edits();
        desktop.inputFramework().clearEdits();
        return made;
    }

private:
    static inline int count_ = 0;
    std::filesystem::path folder_;

protected:
    SimulatedDesktop desktop{std::string(BrelinIdentity::bundleIdentifier)};
    Preferences preferences;
    SimulatedApplication& notes = desktop.launch("com.apple.Notes", "Notes");
    std::shared_ptr<AppDelegate> app;
};

} // namespace brelin
