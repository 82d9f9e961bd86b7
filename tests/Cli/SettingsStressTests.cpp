// Restores and shortcut imports by the brelin program, killed at random moments while another process
// keeps writing the same settings file: the file must always read as a whole property list, and a
// restore is applied whole or not at all.
//   BRELIN_STRESS_ROUNDS (default 10) sets the number of rounds; scripts/stress runs 1000.

#include "BrelinShared/DefaultsDatabase.h"
#include "BrelinShared/JsonList.h"
#include "BrelinShared/SettingsBackup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brelin {
namespace {

// Text that is not a number becomes 0 in atoi, and max lifts 0 or less to 1, so the loop runs at
// least once.
int rounds() {
    const char* text = std::getenv("BRELIN_STRESS_ROUNDS");
    return text ? std::max(1, std::atoi(text)) : 10;
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

PropertyList::Data bytesOf(const std::string& text) {
    return PropertyList::Data(text.begin(), text.end());
}

// Every backed-up setting with a value of its kind that tells the two backups apart.
PropertyList::Dictionary backupSettings(bool first) {
    std::string letter = first ? "A" : "B";
    PropertyList::Dictionary settings;
    for (Preferences::Key key : SettingsBackup::backedUpKeys()) {
        PropertyList value;
        switch (SettingsSchema::setting(key).kind) {
        case SettingKind::boolean:
            value = first;
            break;
        case SettingKind::integer:
            value = first ? 3 : 5;
            break;
        case SettingKind::string:
            value = letter;
            break;
        case SettingKind::shortcutList:
            // The ids are drawn anew on each call, so the test builds both dictionaries once and
            // uses the same objects for the backup files and for the comparison.
            value = bytesOf(encodeJsonList(std::vector<Shortcut>{{Uuid::random(), letter, letter}}));
            break;
        case SettingKind::wordList:
            value = bytesOf(encodeJsonList(std::vector<DictionaryWord>{{Uuid::random(), letter}}));
            break;
        case SettingKind::stringMap:
            value = PropertyList::Dictionary{{"org.example.app", letter}};
            break;
        case SettingKind::booleanMap:
            value = PropertyList::Dictionary{{"org.example.app", first}};
            break;
        }
        settings.emplace(rawValue(key), std::move(value));
    }
    return settings;
}

// Returns while the child is still running, so the caller must reap it. The environment and the
// output descriptors change in the child alone.
pid_t spawnBrelin(const std::vector<std::string>& args, const std::filesystem::path& config) {
    pid_t child = ::fork();
    if (child == 0) {
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<char*> argv{const_cast<char*>(BRELIN_BINARY)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        // execv finds the end of the list by this null pointer. It returns only on failure, and
        // _exit then keeps the child from running on into the test.
        argv.push_back(nullptr);
        ::execv(BRELIN_BINARY, argv.data());
        ::_exit(127);
    }
    return child;
}

// SIGKILL cannot be caught, so the process gets no chance to finish a write. A child that has
// already ended keeps its pid until waitpid, so the signal cannot reach another process.
void killAndWait(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

TEST(SettingsStress, KilledRestoresAndImportsBesideAWriterLeaveAWholeFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brelin-stress-XXXXXX").string();
    std::filesystem::path config = ::mkdtemp(pattern.data());
    std::filesystem::path file = config / "brelin" / "vn.brelin.preferences.plist";
    const PropertyList::Dictionary settings[2] = {backupSettings(true), backupSettings(false)};
    for (int i = 0; i < 2; ++i) {
        auto bytes = SettingsBackup::encode(settings[i]);
        ASSERT_TRUE(bytes.has_value());
        std::ofstream(config / ("backup-" + std::to_string(i) + ".plist"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    }
    std::ofstream(config / "shortcuts.txt") << "vn\tViệt Nam\nhn\tHà Nội\n";
    // This restore runs to its end, so a later one killed before it changes anything still leaves
    // a whole backup in the file.
    pid_t first = spawnBrelin({"settings", "restore", (config / "backup-0.plist").string()}, config);
    int status = 0;
    ::waitpid(first, &status, 0);
    ASSERT_EQ(status, 0);

    // The fixed seed repeats the same delays in every run, though scheduling still varies.
    std::mt19937 random(20261216);
    int torn = 0, halfApplied = 0, restores = 0;
    const int total = rounds();
    for (int round = 0; round < total; ++round) {
        // The writer is a fork without exec. Its loop has no exit, so it stays out of the test
        // code below until it is killed.
        pid_t writer = ::fork();
        if (writer == 0) {
            DefaultsDatabase database(file);
            for (std::int64_t counter = 0;; ++counter)
                (void)database.set("counter", counter);
        }
        bool restoring = round % 3 != 2;
        // Rounds 0 to 5 run backup 0, backup 1, import, backup 1, backup 0, import.
        std::vector<std::string> args =
            restoring ? std::vector<std::string>{"settings", "restore",
                                                 (config / ("backup-" + std::to_string(round % 2) + ".plist"))
                                                     .string()}
                      : std::vector<std::string>{"settings", "import-shortcuts",
                                                 (config / "shortcuts.txt").string()};
        pid_t command = spawnBrelin(args, config);
        // The wait is 0 to 59,999 microseconds, so the kill may come before the command has
        // started, in the middle of its work or after its end.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60'000));
        // The command dies while the writer is still busy. Both are reaped before the file is
        // read, so nothing changes it during the check.
        killAndWait(command);
        killAndWait(writer);

        auto list = PropertyList::read(contents(file));
        if (!list || !list->dictionary()) {
            ++torn;
            ADD_FAILURE() << "round " << round << ": the settings file does not read as a whole";
            continue;
        }
        // The shortcuts change with imports too; every other setting comes from one backup or the other.
        const PropertyList::Dictionary& stored = *list->dictionary();
        int fromFirst = 0, fromSecond = 0;
        for (const auto& [key, value] : settings[0]) {
            if (key == "shortcuts")
                continue;
            // A missing key counts for neither backup, so a lost setting shows up as a
            // half-applied restore.
            auto found = stored.find(key);
            fromFirst += found != stored.end() && found->second == value;
            fromSecond += found != stored.end() && found->second == settings[1].at(key);
        }
        int restoredKeys = static_cast<int>(settings[0].size()) - 1;
        restores += restoring;
        // One backup must account for every compared key. With 11 keys, 11 and 0 is whole, while 7
        // and 4 is a mixture. Import rounds are held to this too, since they must leave the other
        // settings alone.
        halfApplied += fromFirst != restoredKeys && fromSecond != restoredKeys;
    }
    std::cout << "settings stress: " << total << " rounds (" << restores << " restores), " << torn
              << " torn files, " << halfApplied << " rounds ending with a half-applied restore\n";
    RecordProperty("tornFiles", torn);
    RecordProperty("halfAppliedRestores", halfApplied);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(halfApplied, 0);
    std::filesystem::remove_all(config);
}

} // namespace
} // namespace brelin
