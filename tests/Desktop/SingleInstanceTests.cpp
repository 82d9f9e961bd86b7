// One running application per desktop session: starts that race each other leave one instance that
// answers every later start, and a second display of the same user gets an instance of its own.
#include "tests/Desktop/DesktopWorld.h"
#include "tests/Support/WaitUntil.h"

#include <algorithm>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brelin::testing {
namespace {

using namespace std::chrono_literals;

std::vector<pid_t> startAtOnce(DesktopWorld& world, int count) {
    std::vector<pid_t> started;
    for (int i = 0; i < count; ++i)
        started.push_back(world.startProgram({BRELIN_BINARY, "app"}));
    return started;
}

// The processes still running once the starts that hand over have had time to end.
std::vector<pid_t> survivors(DesktopWorld& world, std::vector<pid_t> started) {
    waitUntil(
        [&] {
            std::erase_if(started, [&](pid_t pid) { return !world.isRunning(pid); });
            return started.size() <= 1;
        },
        10s);
    return started;
}

// A later start hands over and ends, and the running instance opens its settings window.
void expectTheInstanceAnswers(DesktopWorld& world) {
    ProcessResult later = world.run({"timeout", "10", BRELIN_BINARY, "app"});
    EXPECT_EQ(later.status, 0) << "a later start did not hand over: " << later.out;
    EXPECT_TRUE(waitUntil(
        [&] {
            std::vector<std::string> titles = world.brelinWindowTitles();
            return std::ranges::find(titles, "Brelin") != titles.end();
        },
        5s))
        << "the running instance did not open its settings";
}

TEST(SingleInstance, StartsAtTheSameMomentLeaveOneInstanceThatAnswers) {
    for (int round = 0; round < 3; ++round) {
        DesktopWorld world;
        std::vector<pid_t> running = survivors(world, startAtOnce(world, 3));
        ASSERT_EQ(running.size(), 1u) << "round " << round;
        expectTheInstanceAnswers(world);
        EXPECT_TRUE(world.isRunning(running.front()));
    }
}

// A crash leaves the socket file behind; the next start takes the session over all the same.
TEST(SingleInstance, AStartAfterTheInstanceCrashedBecomesTheInstance) {
    DesktopWorld world;
    pid_t crashed = world.startProgram({BRELIN_BINARY, "app"});
    ASSERT_TRUE(waitUntil([&] { return world.run({"ibus", "engine", "brelin"}).status == 0; }, 10s));
    kill(crashed, SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return !world.isRunning(crashed); }, 5s));

    std::vector<pid_t> running = survivors(world, startAtOnce(world, 2));
    ASSERT_EQ(running.size(), 1u);
    expectTheInstanceAnswers(world);
}

TEST(SingleInstance, ASecondDisplayOfTheSameUserTypesWithAnInstanceOfItsOwn) {
    DesktopWorld first;
    DesktopWorld second;
    second.useRuntimeFolderOf(first);
    first.startBrelin();
    second.startBrelin();
    second.startClient(DesktopWorld::Client::gtk3);
    second.type("vieetj");
    EXPECT_EQ(second.waitForClientText(DesktopWorld::Client::gtk3, "việt"), "việt");
    EXPECT_TRUE(first.brelinIsRunning());
    EXPECT_TRUE(second.brelinIsRunning());
}

} // namespace
} // namespace brelin::testing
