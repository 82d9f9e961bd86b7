// The program crashes while it is the selected engine: it comes back and the field types Vietnamese
// again, without the user switching input methods.
#include "tests/Desktop/DesktopWorld.h"
#include "tests/Support/WaitUntil.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace brelin::testing {
namespace {

using namespace std::chrono_literals;
using Client = DesktopWorld::Client;

// The program's process under the one that watches over it.
std::optional<pid_t> childOf(pid_t parent) {
    std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                           "/children");
    pid_t child = 0;
    if (children >> child)
        return child;
    return std::nullopt;
}

TEST(EngineRestart, ACrashWhileSelectedBringsTheEngineBackAndTypingGoesOn) {
    DesktopWorld world;
    world.startBrelin();
    world.startClient(Client::gtk3);
    world.type("vieetj ");
    ASSERT_EQ(world.waitForClientText(Client::gtk3, "việt "), "việt ");

    std::optional<pid_t> crashed = world.brelinProcess() ? childOf(*world.brelinProcess()) : std::nullopt;
    ASSERT_TRUE(crashed);
    kill(*crashed, SIGABRT);
    std::optional<pid_t> restarted;
    ASSERT_TRUE(waitUntil(
        [&] {
            restarted = childOf(*world.brelinProcess());
            return restarted && *restarted != *crashed;
        },
        10s))
        << world.desktop.log("brelin");
    // Brelin is the engine again, as the panel shows it, with no switch by the user.
    EXPECT_TRUE(waitUntil([&] { return world.desktop.currentInputMethod() == "brelin"; }, 10s))
        << world.desktop.log("brelin");
    world.type("vieetj");
    EXPECT_EQ(world.waitForClientText(Client::gtk3, "việt việt"), "việt việt") << world.desktop.log("brelin");
}

} // namespace
} // namespace brelin::testing
