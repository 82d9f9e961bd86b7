/*
 * Gives each test a preferences store in a temporary folder, driven by a manual queue, with
 * helpers that reach the raw values beneath the typed accessors. The members depend on their
 * order: the database takes the queue, the preferences take the database, and the observation,
 * destroyed before the counter, increments it.
 */
#pragma once

#include "BrelinShared/Preferences.h"
#include "tests/BrelinShared/TemporaryConfigFolder.h"
#include "tests/Support/ManualMainQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace brelin::testing {

// A file of tests/BrelinShared/golden: a stored format pinned as earlier versions wrote it.
inline std::filesystem::path goldenFile(std::string_view name) {
    return std::filesystem::path(BRELIN_GOLDEN_FOLDER) / name;
}

// Reads the bytes unchanged; a file that cannot be opened gives an empty string, not an error.
inline std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A store on a temporary suite, with a count of the change notifications it sent.
class PreferencesFixture : public ::testing::Test {
protected:
    TemporaryConfigFolder config;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<DefaultsDatabase> database =
        std::make_shared<DefaultsDatabase>(*DefaultsDatabase::suiteFile("vn.brelin.test"), queue);
    Preferences preferences{database};
    int notifications = 0;
    DefaultsDatabase::Observation counting = preferences.observeChanges([this] { ++notifications; });

    // A failed assertion returns from this helper alone, so the calling test is marked failed but
    // runs on.
    void store(Preferences::Key key, PropertyList value) {
        ASSERT_TRUE(database->set(rawValue(key), std::move(value)));
    }
    std::optional<PropertyList> stored(Preferences::Key key) const {
        return database->storedObject(rawValue(key));
    }
    static PropertyList::Data data(std::string_view text) {
        return PropertyList::Data(text.begin(), text.end());
    }
};

} // namespace brelin::testing
