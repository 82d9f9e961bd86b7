// `brelin settings` where the store's files, or what the user gives it, are not what they should be:
// nothing is lost, nothing hangs or aborts, and each refusal says why.
#include "tests/Cli/SettingsCommandFixture.h"

#include "BrelinShared/DefaultsFile.h"
#include "BrelinShared/PropertyList.h"

#include <chrono>
#include <sys/stat.h>

namespace brelin {
namespace {

namespace fs = std::filesystem;
using testing::contents;
using testing::RunResult;
using testing::shortcutList;
using SettingsFaults = testing::SettingsCommandFixture;

std::string manyApplications(int count) {
    std::string json = "{";
    for (int i = 0; i < count; ++i)
        json += std::string(i ? "," : "") + "\"org.example.app" + std::to_string(i) + "\":\"english\"";
    return json + "}";
}

std::string xml(const PropertyList::Dictionary& values) {
    auto bytes = PropertyList(values).xml();
    return std::string(bytes.begin(), bytes.end());
}

class SettingsFaultsWithValueFile : public SettingsFaults {
protected:
    // Shortcuts enough for a value file of their own, beside inputMethod = vni.
    void SetUp() override {
        SettingsFaults::SetUp();
        ASSERT_EQ(settings({"set", "inputMethod", "vni"}).status, 0);
        ASSERT_EQ(settings({"set", "shortcuts", "-"}, shortcutList(300)).status, 0);
        for (const auto& entry : fs::directory_iterator(folder / "brelin"))
            if (entry.path().filename().string().find(".value-") != std::string::npos)
                value = entry.path();
        ASSERT_FALSE(value.empty());
    }
    fs::path value;
};

// What the store writes it reads back: a value that would take the settings file over the read
// limits is refused with the reason, and every other setting stays.
TEST_F(SettingsFaults, SetRefusesWhatTheStoreCouldNotReadBack) {
    ASSERT_EQ(settings({"set", "inputMethod", "vni"}).status, 0);
    ASSERT_EQ(settings({"set", "modeByApplication", R"({"com.apple.Terminal":"english"})"}).status, 0);
    RunResult set =
        settings({"set", "modeByApplication", "@" + write("modes.json", manyApplications(10'010)).string()});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.err,
              "brelin settings: cannot store modeByApplication: the settings would hold more than 20000 "
              "values, more than a settings file is read with\n");
    EXPECT_EQ(get("inputMethod"), "vni\n");
    EXPECT_EQ(get("modeByApplication"), "{\"com.apple.Terminal\":\"english\"}\n");

    RunResult large = settings({"set", "shortcuts", "-"}, shortcutList(120'000));
    EXPECT_EQ(large.status, 1);
    EXPECT_EQ(large.err,
              "brelin settings: cannot store shortcuts: larger than 8 MB, the most a setting holds\n");
    std::string lines;
    for (int i = 0; i < 120'000; ++i)
        lines += "k" + std::to_string(i) + "\tNội dung số " + std::to_string(i) + "\n";
    RunResult imported = settings({"import-shortcuts", write("go-tat.txt", lines).string()});
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.err,
              "Không nhập được gõ tắt\ncannot store shortcuts: larger than 8 MB, the most a setting holds\n");
    EXPECT_EQ(get("shortcuts"), "[]\n");
}

// A settings file over the read limits, as an earlier version wrote it, costs only the value that
// does not fit, and says so.
TEST_F(SettingsFaults, ASettingsFileOverTheReadLimitKeepsTheOtherSettings) {
    PropertyList::Dictionary applications;
    for (int i = 0; i < 10'010; ++i)
        applications.emplace("org.example.app" + std::to_string(i), "english");
    fs::create_directories(folder / "brelin");
    write("brelin/vn.brelin.preferences.plist",
          xml({{"inputMethod", "vni"}, {"modeByApplication", applications}}));
    RunResult method = settings({"get", "inputMethod"});
    EXPECT_EQ(method.status, 0);
    EXPECT_EQ(method.out, "vni\n");
    RunResult modes = settings({"get", "modeByApplication"});
    EXPECT_EQ(modes.status, 1);
    EXPECT_EQ(modes.out, "{}\n");
    EXPECT_EQ(
        modes.err,
        "brelin settings: the value of modeByApplication in " + suiteFile().string() +
            " holds more than 20000 values or nests deeper than 256 levels, and is left out; the settings "
            "file is kept aside before the next change\n");
}

// A value file that cannot be read (a folder in its place stops the superuser too) is never removed,
// and every read says so.
TEST_F(SettingsFaultsWithValueFile, AValueFileThatCannotBeReadIsKeptAndReported) {
    fs::remove(value);
    fs::create_directory(value);
    const std::string problem =
        "brelin settings: cannot read the value of shortcuts in " + value.string() + ": it is a folder\n";
    RunResult method = settings({"get", "inputMethod"});
    EXPECT_EQ(method.status, 0);
    EXPECT_EQ(method.out, "vni\n");
    EXPECT_EQ(method.err, problem);
    RunResult shortcuts = settings({"get", "shortcuts"});
    EXPECT_EQ(shortcuts.status, 1);
    EXPECT_EQ(shortcuts.err, problem);
    ASSERT_EQ(settings({"set", "checksSpelling", "false"}).status, 0);
    RunResult imported = settings({"import-shortcuts", write("go-tat.txt", "vn\tViệt Nam\n").string()});
    EXPECT_EQ(imported.status, 1);
    EXPECT_TRUE(fs::is_directory(value));
    EXPECT_EQ(settings({"get", "shortcuts"}).err, problem);
}

// The store's own files that are not regular files are neither waited for nor read.
TEST_F(SettingsFaultsWithValueFile, SpecialFilesEndEveryCommandAtOnce) {
    auto start = std::chrono::steady_clock::now();
    fs::remove(value);
    fs::create_symlink("/dev/zero", value);
    RunResult method = settings({"get", "inputMethod"});
    EXPECT_EQ(method.status, 0);
    EXPECT_EQ(method.out, "vni\n");
    EXPECT_EQ(method.err, "brelin settings: cannot read the value of shortcuts in " + value.string() +
                              ": not a regular file\n");

    fs::remove(suiteFile());
    ASSERT_EQ(::mkfifo(suiteFile().c_str(), 0600), 0);
    RunResult fifo = settings({"get", "inputMethod"});
    EXPECT_EQ(fifo.status, 1);
    EXPECT_EQ(fifo.out, "telex\n");
    EXPECT_EQ(fifo.err, "brelin settings: cannot read the settings file " + suiteFile().string() +
                            ": not a regular file; the default settings are in use\n");
    RunResult set = settings({"set", "inputMethod", "vni"});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.err, "brelin settings: cannot write " + suiteFile().string() + ": not a regular file\n");
    EXPECT_TRUE(fs::is_fifo(suiteFile()));

    // Standard input that never ends is cut off at the limit.
    RunResult endless = settings({"set", "shortcuts", "-"}, std::string(fileContentsLimit + 1, '\0'));
    EXPECT_EQ(endless.status, 1);
    EXPECT_EQ(endless.err,
              "brelin settings: cannot read standard input: Tệp lớn hơn 64 MB, quá lớn để là tệp của "
              "Brelin.\n");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// Backups and shortcut files are written as `convert -o` writes: through a symbolic link to its
// target, never over what is not a regular file.
TEST_F(SettingsFaults, BackupAndExportWriteThroughLinksAndRefuseWhatIsNotAFile) {
    fs::create_directory(folder / "dotfiles");
    write("dotfiles/backup.plist", "old");
    write("dotfiles/go-tat.txt", "old");
    fs::create_symlink("dotfiles/backup.plist", folder / "backup.plist");
    fs::create_symlink("dotfiles/go-tat.txt", folder / "go-tat.txt");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(settings({"set", "shortcuts", shortcutList(1)}).status, 0);

    for (std::string command : {"backup", "export-shortcuts"}) {
        fs::path link = folder / (command == "backup" ? "backup.plist" : "go-tat.txt");
        RunResult written = settings({command, link.string()});
        EXPECT_EQ(written.status, 0) << command << ": " << written.err;
        EXPECT_TRUE(fs::is_symlink(link)) << command;
        EXPECT_NE(contents(link), "old") << command;

        RunResult refused = settings({command, (folder / "fifo").string()});
        EXPECT_EQ(refused.status, 1) << command;
        EXPECT_EQ(refused.err, "Không lưu được tệp\nnot a regular file\n") << command;
        EXPECT_TRUE(fs::is_fifo(folder / "fifo")) << command;
    }
    EXPECT_NE(contents(folder / "dotfiles" / "go-tat.txt").find("k0\tNội dung số 0\n"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 5); // brelin, dotfiles, two links, fifo
}

// A settings file that holds no settings is kept aside, and the read that found it says so.
TEST_F(SettingsFaults, AReadThatCouldNotReadSaysSo) {
    fs::create_directories(folder / "brelin");
    write("brelin/vn.brelin.preferences.plist", "inputMethod = vni");
    RunResult got = settings({"get", "inputMethod"});
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out, "telex\n");
    EXPECT_TRUE(got.err.starts_with("brelin settings: the settings file " + suiteFile().string() +
                                    " holds no settings that can be read; it was kept as " +
                                    suiteFile().string() + ".unreadable-"))
        << got.err;
    EXPECT_EQ(settings({"get", "inputMethod"}).status, 0);
}

} // namespace
} // namespace brelin
