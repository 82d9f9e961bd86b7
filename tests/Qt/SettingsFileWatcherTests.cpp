// Settings written by another process reach the running program.
#include "Brelin/Qt/SettingsFileWatcher.h"
#include "tests/BrelinShared/TemporaryConfigFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

namespace brelin {
namespace {

namespace fs = std::filesystem;

// Runs the event loop until `done` holds, for five seconds at most.
bool runLoopUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class SettingsFileWatcherTest : public ::testing::Test {
protected:
    testing::TemporaryConfigFolder config;
    fs::path file = config.settingsFolder() / "suite.plist";

    // Another process writing the settings.
    void writeElsewhere(const std::string& method) const {
        ASSERT_TRUE(DefaultsDatabase(file).set("inputMethod", method));
    }
};

// Removing the settings folder is how the user removes every trace of the settings; settings written
// after it comes back still reach the program.
TEST_F(SettingsFileWatcherTest, SeesWritesAfterTheSettingsFolderIsDeletedAndMadeAgain) {
    auto here = std::make_shared<DefaultsDatabase>(file);
    SettingsFileWatcher watcher(here);
    int notifications = 0;
    auto observation = here->observeChanges([&] { ++notifications; });

    writeElsewhere("vni");
    EXPECT_TRUE(runLoopUntil([&] { return notifications == 1; }));
    fs::remove_all(config.settingsFolder());
    EXPECT_TRUE(runLoopUntil([&] { return notifications == 2; }));
    EXPECT_EQ(here->string("inputMethod"), std::nullopt);

    // Only the count is looked at while waiting: a read would bring the new value in by itself.
    writeElsewhere("vni");
    EXPECT_TRUE(runLoopUntil([&] { return notifications == 3; }));
    writeElsewhere("telex");
    EXPECT_TRUE(runLoopUntil([&] { return notifications == 4; }));
    EXPECT_EQ(here->string("inputMethod"), "telex");
}

// A settings file that is a symbolic link is replaced where it points to.
TEST_F(SettingsFileWatcherTest, SeesWritesToTheFileALinkPointsTo) {
    fs::create_directories(config.path() / "dotfiles");
    fs::create_directories(config.settingsFolder());
    fs::create_symlink(config.path() / "dotfiles" / "brelin.plist", file);
    writeElsewhere("vni");
    auto here = std::make_shared<DefaultsDatabase>(file);
    SettingsFileWatcher watcher(here);
    int notifications = 0;
    auto observation = here->observeChanges([&] { ++notifications; });

    writeElsewhere("telex");
    EXPECT_TRUE(runLoopUntil([&] { return notifications == 1; }));
    EXPECT_EQ(here->string("inputMethod"), "telex");
}

} // namespace
} // namespace brelin
