/*
 * Gives the settings tests a temporary folder that persists across several program runs within one
 * test, so that one run can store a value and the next read it. SetUp creates the folder,
 * settings() passes it as XDG_CONFIG_HOME, and TearDown deletes it with the files the test wrote
 * there.
 */
#pragma once

#include "tests/Cli/RunBrelin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace brelin::testing {

// A file that cannot be opened yields an empty string, not an error.
inline std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A JSON list of `count` shortcuts.
inline std::string shortcutList(int count) {
    // Adding the index to 100000000000 keeps the last group of the id at twelve digits: entry 7
    // ends in 100000000007.
    std::string json = "[";
    for (int i = 0; i < count; ++i)
        json += std::string(i ? "," : "") + R"({"id":"6B1D6F2E-3C4A-4E5B-9A0C-)" +
                std::to_string(100000000000 + i) + R"(","key":"k)" + std::to_string(i) +
                R"(","expansion":"Nội dung số )" + std::to_string(i) + "\"}";
    return json + "]";
}

// Every run uses a settings folder of its own, never the user's.
class SettingsCommandFixture : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brelin-cli-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    RunResult settings(std::vector<std::string> args, std::string_view input = {}) {
        args.insert(args.begin(), "settings");
        return runBrelin(args, input, {{"XDG_CONFIG_HOME", folder.string()}});
    }
    std::filesystem::path suiteFile() const { return folder / "brelin" / "vn.brelin.preferences.plist"; }
    std::string get(const std::string& key) { return settings({"get", key}).out; }
    std::filesystem::path write(const std::string& name, std::string_view bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the path is returned.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }
};

} // namespace brelin::testing
