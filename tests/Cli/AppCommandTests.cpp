// Where `brelin` goes without a graphical session.
#include "tests/Cli/RunBrelin.h"

#include <gtest/gtest.h>

namespace brelin::testing {
namespace {

const std::vector<std::pair<std::string, std::string>> noDisplay{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};

TEST(AppCommand, WithoutADisplayTheApplicationEndsWithAClearMessage) {
    RunResult result = runBrelin({"app"}, "", noDisplay);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("no graphical session"), std::string::npos) << result.err;
}

TEST(AppCommand, WithoutADisplayTheProgramOpensTheTypingPadAndSaysWhy) {
    RunResult result = runBrelin({}, "", noDisplay);
    EXPECT_NE(result.err.find("opening the typing pad (no graphical session"), std::string::npos)
        << result.err;
    // The pad needs a terminal, which the test does not give it.
    EXPECT_NE(result.err.find("brelin type: needs a terminal"), std::string::npos) << result.err;
}

} // namespace
} // namespace brelin::testing
