/*
 * Installs the build's manual component into a temporary prefix, checks that the page and two
 * completion files land there, and renders the page with groff. The rendered text is then searched
 * for names scraped from the program's own help output, so a newly listed command, settings
 * subcommand or convert option fails the test until the page mentions it.
 */
#include "tests/Cli/RunBrelin.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Output {
    // Keeps -1 when popen fails, so a check for 0 fails as well.
    int status = -1;
    std::string out;
};

// Runs a shell command line and collects its standard output.
Output shell(const std::string& command) {
    Output result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    // A read of zero bytes, at the end of the output or on an error, ends the loop.
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        result.out.append(buffer.data(), n);
    result.status = pclose(pipe);
    return result;
}

// The long options and subcommands a help text lists.
std::vector<std::string> namesIn(const std::string& help, const std::regex& pattern) {
    std::vector<std::string> names;
    for (std::sregex_iterator it(help.begin(), help.end(), pattern), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

} // namespace

TEST(ManualPage, IsInstalledWithTheCompletionsAndRendersCleanly) {
    // mkdtemp overwrites the six X's in place, so the string must be writable and holds the real
    // path afterwards.
    std::string prefix = (fs::temp_directory_path() / "brelin-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(prefix.data()), nullptr);
    Output install = shell(std::string("'") + CMAKE_COMMAND_PATH + "' --install '" + BRELIN_BUILD_DIR +
                           "' --component manual --prefix '" + prefix + "' 2>&1");
    ASSERT_EQ(install.status, 0) << install.out;
    fs::path page = fs::path(prefix) / "share/man/man1/brelin.1";
    EXPECT_TRUE(fs::exists(page));
    EXPECT_TRUE(fs::exists(fs::path(prefix) / "share/bash-completion/completions/brelin"));
    EXPECT_TRUE(fs::exists(fs::path(prefix) / "share/zsh/vendor-completions/_brelin"));

    Output warnings = shell("groff -ww -man -Tutf8 -z '" + page.string() + "' 2>&1");
    EXPECT_EQ(warnings.status, 0);
    EXPECT_EQ(warnings.out, "");
    // -P hands -cbu to the terminal driver, which then leaves out colour escapes and overstriking;
    // either would split words and defeat the plain search below.
    Output text = shell("groff -man -Tutf8 -P -cbu '" + page.string() + "' 2>/dev/null");

    // Every command and every option of convert is described.
    using brelin::testing::runBrelin;
    std::vector<std::string> names = namesIn(runBrelin({"--help"}).out, std::regex(R"(\n  ([a-z-]+) )"));
    for (const std::string& settings :
         namesIn(runBrelin({"settings", "--help"}).out, std::regex(R"(\n  ([a-z-]+) )")))
        names.push_back("settings " + settings);
    for (const std::string& option :
         namesIn(runBrelin({"convert", "--help"}).out, std::regex(R"((--[a-z-]+))")))
        names.push_back(option);
    names.push_back("app");
    EXPECT_GT(names.size(), 20u);
    for (const std::string& name : names)
        EXPECT_NE(text.out.find(name), std::string::npos) << name;
    fs::remove_all(prefix);
}
