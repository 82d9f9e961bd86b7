/*
 * Runs the program once with an unknown option and once with a valid one, checking the exit status
 * and which stream carries the text.
 */
#include "tests/Cli/RunBrelin.h"

#include <gtest/gtest.h>

using brelin::testing::runBrelin;

TEST(BrelinUsage, UnknownOptionIsAUsageError) {
    auto result = runBrelin({"--no-such-option"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--no-such-option"), std::string::npos);
    EXPECT_TRUE(result.out.empty());
}

TEST(BrelinUsage, HelpSucceeds) {
    auto result = runBrelin({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("Usage"), std::string::npos);
}
