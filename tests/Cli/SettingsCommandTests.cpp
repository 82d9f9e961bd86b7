/*
 * Runs the built program's settings subcommands as separate processes and checks their exit
 * status, output and error text. Because each test keeps one settings folder for its whole length,
 * a value stored by one run is verified by a later get, and a refused or failed command is
 * followed by a look at what remains stored. The later tests damage the folder, limit file sizes
 * or put a folder where a file belongs, to see that errors are reported and old values survive.
 */
#include "tests/Cli/SettingsCommandFixture.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>

namespace brelin {
namespace {

using testing::contents;
using testing::runBrelin;
using testing::RunResult;
using testing::shortcutList;
using SettingsCommand = testing::SettingsCommandFixture;

// A backup file holding one string setting.
std::string backupOf(std::string_view key, std::string_view value) {
    // Key and value are inserted unescaped, so neither may contain XML markup characters.
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
                       "<key>format</key><string>vn.brelin.settings-backup</string>"
                       "<key>version</key><integer>1</integer><key>settings</key><dict><key>") +
           std::string(key) + "</key><string>" + std::string(value) + "</string></dict></dict></plist>";
}

TEST_F(SettingsCommand, SetGetAndResetEachKindOfValue) {
    struct Case {
        // After a set of value, get must print read; after a reset it must print fresh.
        std::string key, value, read, fresh;
    };
    // A set may succeed and still read back differently. modeSwitchChord 7 is accepted, yet get
    // prints 3, the same as after a reset. Ids come back in upper case, "automatic" entries
    // disappear from the per-application maps, and so does the "inplace" entry of
    // editingByApplication.
    const Case cases[] = {
        {"checksSpelling", "false", "false", "true"},
        {"inputMethod", "vni", "vni", "telex"},
        {"inputMethod", "VNI", "telex", "telex"}, // stored as given, read with the fallback
        {"modeSwitchChord", "5", "5", "3"},
        {"modeSwitchChord", "7", "3", "3"},
        {"outputEncoding", "vniWindows", "vniWindows", "unicode"},
        {"baseTypesVietnamese", "false", "false", "true"},
        {"keptWords", R"([{"id":"6b1d6f2e-3c4a-4e5b-9a0c-1d2e3f405162","text":"Krông"}])",
         R"([{"id":"6B1D6F2E-3C4A-4E5B-9A0C-1D2E3F405162","text":"Krông"}])", "[]"},
        {"modeByApplication", R"({"com.apple.Terminal":"english","b":"automatic"})",
         R"({"com.apple.Terminal":"english"})", "{}"},
        {"rememberedModeByApplication", R"({"a":false})", R"({"a":false})", "{}"},
        {"editingByApplication", R"({"google-chrome":"preedit","b":"automatic","c":"inplace"})",
         R"({"google-chrome":"preedit"})", "{}"},
    };
    for (const Case& c : cases) {
        RunResult set = settings({"set", c.key, c.value});
        EXPECT_EQ(set.status, 0) << c.key << " " << set.err;
        EXPECT_EQ(get(c.key), c.read + "\n") << c.key << " " << c.value;
        // Resetting inside the loop also gives the next case a clean start, which matters where a
        // key appears twice.
        EXPECT_EQ(settings({"reset", c.key}).status, 0);
        EXPECT_EQ(get(c.key), c.fresh + "\n") << c.key;
    }
}

TEST_F(SettingsCommand, RefusesUnknownKeysAndValuesOfTheWrongKind) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"get", "method"}, {"set", "modeChoices", "{}"}, {"reset", "InputMethod"}}) {
        // Status 2 stands for a request refused as written; operations that fail on a file or on
        // storage give 1 in the tests below.
        RunResult result = settings(args);
        EXPECT_EQ(result.status, 2) << args[1];
        EXPECT_NE(result.err.find(args[1]), std::string::npos) << result.err;
    }
    // These values have the wrong kind or shape, unlike a mere out-of-range number: "3.0" is
    // refused here although 7 is accepted above. The shortcut differs from the accepted ones in
    // having no id.
    const std::vector<std::pair<std::string, std::string>> wrong{
        {"checksSpelling", "yes"},
        {"checksSpelling", "1"},
        {"modeSwitchChord", "3.0"},
        {"modeSwitchChord", "three"},
        {"shortcuts", R"([{"key":"vn","expansion":"Việt Nam"}])"},
        {"keptWords", "Krông"},
        {"modeByApplication", R"({"a":1})"},
        {"rememberedModeByApplication", R"({"a":"true"})"},
        {"encodingByApplication", "[]"},
        {"editingByApplication", R"({"a":true})"},
    };
    for (const auto& [key, value] : wrong) {
        RunResult result = settings({"set", key, value});
        EXPECT_EQ(result.status, 2) << key << " " << value;
        EXPECT_NE(result.err.find(key), std::string::npos) << result.err;
    }
    // No set in this test was valid, so even an empty settings file would mean that a refusal had
    // written something.
    EXPECT_FALSE(std::filesystem::exists(folder / "brelin" / "vn.brelin.preferences.plist"));
}

TEST_F(SettingsCommand, ListShowsEveryKeyAsStoredOrDefault) {
    ASSERT_EQ(settings({"set", "capitalizesSentences", "true"}).status, 0);
    RunResult result = settings({"list"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("capitalizesSentences = true (stored)\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("inputMethod = telex (default)\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("encodingByApplication = {} (default)\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("editingByApplication = {} (default)\n"), std::string::npos) << result.out;
    // Counts the lines of the whole listing, so a setting added to or removed from it changes this
    // number.
    EXPECT_EQ(std::ranges::count(result.out, '\n'), 26);
}

TEST_F(SettingsCommand, BackupAndRestoreLeaveTheModeAlone) {
    ASSERT_EQ(settings({"set", "inputMethod", "vni"}).status, 0);
    ASSERT_EQ(
        settings({"set", "literalWords", R"([{"id":"6B1D6F2E-3C4A-4E5B-9A0C-1D2E3F405162","text":"cos"}])"})
            .status,
        0);
    std::filesystem::path file = folder / "Brelin-cau-hinh.plist";
    ASSERT_EQ(settings({"backup", file.string()}).status, 0);
    EXPECT_NE(contents(file).find("<string>vn.brelin.settings-backup</string>"), std::string::npos);

    // Both values are cleared first, so that finding them again proves the restore wrote them:
    // without it inputMethod would read telex.
    ASSERT_EQ(settings({"reset", "inputMethod"}).status, 0);
    ASSERT_EQ(settings({"reset", "literalWords"}).status, 0);
    // Changed after the backup was taken and expected to stay false, since a restore does not
    // bring back the mode.
    ASSERT_EQ(settings({"set", "typesVietnamese", "false"}).status, 0);
    RunResult restored = settings({"restore", file.string()});
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(get("inputMethod"), "vni\n");
    EXPECT_EQ(get("literalWords"), R"([{"id":"6B1D6F2E-3C4A-4E5B-9A0C-1D2E3F405162","text":"cos"}])"
                                   "\n");
    EXPECT_EQ(get("typesVietnamese"), "false\n");
}

TEST_F(SettingsCommand, AFailedRestoreSaysWhyAndChangesNothing) {
    const std::string header = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)";
    // The cases get further through the checks one by one: not a property list, a foreign format
    // name, a version above 1, and finally a bad value. In the last, a valid inputMethod comes
    // before the invalid checksSpelling, so a restore that stored keys as it read them would be
    // caught.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"inputMethod=telex\n", "Tệp không đọc được."},
        {header + "<key>format</key><string>other</string></dict></plist>",
         "Đây không phải tệp sao lưu của Brelin."},
        {header + "<key>format</key><string>vn.brelin.settings-backup</string><key>version</key><integer>2</"
                  "integer>"
                  "<key>settings</key><dict/></dict></plist>",
         "Tệp được tạo bởi phiên bản Brelin mới hơn."},
        {header + "<key>format</key><string>vn.brelin.settings-backup</string><key>version</key><integer>1</"
                  "integer>"
                  "<key>settings</key><dict><key>inputMethod</key><string>telex</string>"
                  "<key>checksSpelling</key><string>no</string></dict></dict></plist>",
         "Giá trị checksSpelling trong tệp không hợp lệ. Cấu hình chưa bị thay đổi."},
    };
    // vni differs both from the default and from the telex in the last file, so either a reset or
    // a partial restore would show.
    ASSERT_EQ(settings({"set", "inputMethod", "vni"}).status, 0);
    for (const auto& [bytes, message] : cases) {
        RunResult result = settings({"restore", write("backup.plist", bytes).string()});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "Không khôi phục được\n" + message + "\n");
        EXPECT_EQ(get("inputMethod"), "vni\n");
    }
    // A missing file fails with the same status; its message is not checked here.
    EXPECT_EQ(settings({"restore", (folder / "missing.plist").string()}).status, 1);
}

// What cannot be a backup or a shortcut file is refused with a message, never an abort.
TEST_F(SettingsCommand, RefusesFoldersAndEndlessFiles) {
    ::mkdir((folder / "folder").c_str(), 0700);
    const std::string isFolder = "Đây là một thư mục, không phải tệp.\n";
    const std::string tooLarge = "Tệp lớn hơn 64 MB, quá lớn để là tệp của Brelin.\n";
    // /dev/zero never ends and reports no useful size, so the limit has to be enforced while
    // reading. A reader that waited for the end of the file would hang or run out of memory.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"restore", (folder / "folder").string()}, "Không khôi phục được\n" + isFolder},
        {{"import-shortcuts", (folder / "folder").string()}, "Không đọc được tệp\n" + isFolder},
        {{"restore", "/dev/zero"}, "Không khôi phục được\n" + tooLarge},
        {{"import-shortcuts", "/dev/zero"}, "Không đọc được tệp\n" + tooLarge},
    };
    for (const auto& [args, message] : cases) {
        RunResult result = settings(args);
        EXPECT_EQ(result.status, 1) << args[1];
        EXPECT_EQ(result.err, message) << args[1];
    }
}

TEST_F(SettingsCommand, ImportsAndExportsShortcutFiles) {
    // The import must update the stored "vn" in place, keeping its id while its expansion changes.
    // The second entry, with a blank key and an empty expansion, does not appear in the exported
    // file.
    ASSERT_EQ(settings({"set", "shortcuts",
                        R"([{"id":"6B1D6F2E-3C4A-4E5B-9A0C-1D2E3F405162","key":"vn","expansion":"Vietnam"},)"
                        R"({"id":"7B1D6F2E-3C4A-4E5B-9A0C-1D2E3F405162","key":" ","expansion":""}])"})
                  .status,
              0);
    // "vn<TAB>Việt Nam\nhn:Hà Nội\n" in UTF-16 little-endian with its mark.
    std::string utf16 = "\xFF\xFE";
    // Each unit is written low byte first: U+1EC7 becomes C7 1E. The text mixes a tab with a colon
    // separator and CRLF with LF line ends, and the export below has only tabs and LF.
    for (char16_t c : std::u16string(u"vn\tVi\u1EC7t Nam\r\nhn:H\u00E0 N\u1ED9i\n")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    RunResult imported = settings({"import-shortcuts", write("go-tat.txt", utf16).string()});
    EXPECT_EQ(imported.status, 0) << imported.err;
    std::filesystem::path exported = folder / "Brelin-go-tat.txt";
    ASSERT_EQ(settings({"export-shortcuts", exported.string()}).status, 0);
    EXPECT_EQ(contents(exported), "vn\tViệt Nam\nhn\tHà Nội\n");
    EXPECT_NE(get("shortcuts")
                  .find(R"({"id":"6B1D6F2E-3C4A-4E5B-9A0C-1D2E3F405162","key":"vn","expansion":"Việt Nam"})"),
              std::string::npos);

    // The byte EA opens a three-byte sequence in UTF-8, but a plain "t" follows it, so the text is
    // not valid UTF-8; it has no UTF-16 mark either.
    RunResult latin1 = settings({"import-shortcuts", write("latin1.txt", "vn\tVi\xEAt\n").string()});
    EXPECT_EQ(latin1.status, 1);
    EXPECT_EQ(latin1.err, "Không đọc được tệp\nTệp cần là văn bản UTF-8 hoặc UTF-16.\n");
    // The explicit length of 16 keeps the zero bytes, where a plain literal would end at the first
    // one. The file starts with FF FE like the UTF-16 file above, and only the two zeros after
    // that tell the marks apart.
    RunResult utf32 =
        settings({"import-shortcuts",
                  write("utf32.txt", std::string("\xFF\xFE\0\0v\0\0\0\t\0\0\0x\0\0\0", 16)).string()});
    EXPECT_EQ(utf32.status, 1);
    EXPECT_EQ(utf32.err, latin1.err);
    RunResult none = settings({"import-shortcuts", write("none.txt", "# only a comment\n\n").string()});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "Không tìm thấy gõ tắt nào\n"
                        "Mỗi dòng cần có dạng: từ tắt, phím Tab rồi nội dung (hoặc từ tắt:nội dung).\n");
    // Exporting once more shows that the three refused imports left the list alone.
    EXPECT_EQ(settings({"export-shortcuts", exported.string()}).status, 0);
    EXPECT_EQ(contents(exported), "vn\tViệt Nam\nhn\tHà Nội\n");
}

TEST_F(SettingsCommand, ValuesComeFromStandardInputOrAFile) {
    // A value of "-" is read from standard input, and the line break at its end does not spoil the
    // word "false".
    RunResult fromInput = settings({"set", "checksSpelling", "-"}, "false\n");
    EXPECT_EQ(fromInput.status, 0) << fromInput.err;
    EXPECT_EQ(get("checksSpelling"), "false\n");

    // Far beyond what a command line may carry.
    const std::string list = shortcutList(3000);
    // Each entry takes more than 80 bytes, so 3000 of them exceed 240,000. Linux accepts at most
    // 128 KiB in a single argument, so this list could not be passed directly.
    ASSERT_GT(list.size(), 200'000u);
    RunResult fromFile = settings({"set", "shortcuts", "@" + write("list.json", list).string()});
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(get("shortcuts"), list + "\n");

    RunResult missing = settings({"set", "shortcuts", "@" + (folder / "missing.json").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.starts_with("brelin settings: cannot read ")) << missing.err;
    // The failed read must not have replaced the stored list with an empty one.
    EXPECT_EQ(get("shortcuts"), list + "\n");
}

// Nothing can be stored when the settings folder is a file: restoring and importing say so, with the
// window's alert texts, and fail.
TEST_F(SettingsCommand, RestoreAndImportFailWhenNothingCanBeStored) {
    ASSERT_EQ(settings({"set", "inputMethod", "vni"}).status, 0);
    std::filesystem::path backup = folder / "backup.plist";
    ASSERT_EQ(settings({"backup", backup.string()}).status, 0);
    // This file and the backup lie beside the "brelin" folder, not in it, so they survive its
    // removal on the next line.
    std::filesystem::path shortcuts = write("go-tat.txt", "vn\tViệt Nam\n");
    std::filesystem::remove_all(folder / "brelin");
    write("brelin", "a file where the settings folder belongs");

    RunResult restored = settings({"restore", backup.string()});
    EXPECT_EQ(restored.status, 1);
    EXPECT_TRUE(restored.err.starts_with("Không khôi phục được\ncannot write ")) << restored.err;
    RunResult imported = settings({"import-shortcuts", shortcuts.string()});
    EXPECT_EQ(imported.status, 1);
    EXPECT_TRUE(imported.err.starts_with("Không nhập được gõ tắt\ncannot write ")) << imported.err;
    // The stored vni went with the folder, so reading falls back to the defaults instead of
    // finding part of the restore or import.
    EXPECT_EQ(get("inputMethod"), "telex\n");
    EXPECT_EQ(get("shortcuts"), "[]\n");
}

// A restore whose write fails halfway (the file size limit stops the shortcut list's file) leaves every
// setting as it was.
TEST_F(SettingsCommand, AnInterruptedRestoreLeavesTheOldSettings) {
    // The backup is made with the long list and vni, and then three settings are changed. A
    // restore therefore has something to alter in each, and the checks can tell old values from
    // restored ones.
    ASSERT_EQ(settings({"set", "shortcuts", "-"}, shortcutList(1000)).status, 0);
    ASSERT_EQ(settings({"set", "inputMethod", "vni"}).status, 0);
    std::filesystem::path backup = folder / "backup.plist";
    ASSERT_EQ(settings({"backup", backup.string()}).status, 0);
    const std::string before = shortcutList(2);
    ASSERT_EQ(settings({"set", "shortcuts", before}).status, 0);
    ASSERT_EQ(settings({"set", "inputMethod", "telex"}).status, 0);
    ASSERT_EQ(settings({"set", "capitalizesSentences", "true"}).status, 0);

    // Limits and ignored signals pass on to the program.
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    struct rlimit small = limit;
    // The limit lies between the two lists: the 1000 shortcuts take over 80,000 bytes and cannot
    // be written, while the two in use now take under 200. Only the soft limit is lowered, because
    // an ordinary process could not raise the hard one again.
    small.rlim_cur = 20000;
    // By default SIGXFSZ ends a process that writes past the limit. Ignored, it lets the write
    // fail with an error the program can report, and an ignored signal stays ignored across exec.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    RunResult restored = settings({"restore", backup.string()});
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The limit and the handler belong to the test process as well, so both are put back before
    // anything else runs or writes.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(restored.status, 1);
    EXPECT_TRUE(restored.err.starts_with("Không khôi phục được\ncannot write ")) << restored.err;
    EXPECT_EQ(get("shortcuts"), before + "\n");
    EXPECT_EQ(get("inputMethod"), "telex\n");
    EXPECT_EQ(get("capitalizesSentences"), "true\n");
    // The same file restores without trouble once the limit is gone, so the failure above came
    // from the write and not from the backup.
    ASSERT_EQ(settings({"restore", backup.string()}).status, 0);
    EXPECT_EQ(get("inputMethod"), "vni\n");
    // This was switched on after the backup, so a full restore must also undo it and not just
    // bring back the values changed from the backup.
    EXPECT_EQ(get("capitalizesSentences"), "false\n");
}

// A settings file that cannot be read is an error for every command of the settings, never a crash,
// and typing goes on with the registered values.
TEST_F(SettingsCommand, EveryCommandCopesWithAFolderInPlaceOfTheSettingsFile) {
    // Creates a folder at the very path of the settings file, so that the path exists but cannot
    // be read as a file.
    std::filesystem::create_directories(suiteFile());
    // transliterate and trace are not settings subcommands, so they bypass the fixture's helper
    // and need its folder passed by hand.
    const std::vector<std::pair<std::string, std::string>> environment{{"XDG_CONFIG_HOME", folder.string()}};
    RunResult typed = runBrelin({"transliterate", "vieetj"}, {}, environment);
    EXPECT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(typed.out, "việt\n");
    EXPECT_EQ(runBrelin({"trace", "aa"}, {}, environment).status, 0);

    const std::string problem = "cannot read the settings file " + suiteFile().string() +
                                ": it is a folder; the default settings are in use\n";
    // The command both answers and fails: the default goes to standard output, while the problem
    // goes to standard error with status 1. A script that reads only the output still gets a
    // usable value.
    RunResult got = settings({"get", "checksSpelling"});
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out, "true\n");
    EXPECT_EQ(got.err, "brelin settings: " + problem);
    RunResult listed = settings({"list"});
    EXPECT_EQ(listed.status, 1);
    EXPECT_EQ(listed.err, "brelin settings: " + problem);
    // The import file is written while this list is built, so it exists before the loop starts.
    // Its contents are valid, which leaves the unreadable settings as the cause of the refusal.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused{
        {{"backup", (folder / "backup.plist").string()}, "Không tạo được bản sao lưu\n"},
        {{"export-shortcuts", (folder / "go-tat.txt").string()}, "Không lưu được tệp\n"},
        {{"import-shortcuts", write("in.txt", "vn\tViệt Nam\n").string()}, "Không nhập được gõ tắt\n"},
    };
    for (const auto& [args, message] : refused) {
        RunResult result = settings(args);
        EXPECT_EQ(result.status, 1) << args[0];
        EXPECT_EQ(result.err, message + problem) << args[0];
    }
    // A backup made now would hold only defaults and look like a real one, so no file may be left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "backup.plist"));

    RunResult set = settings({"set", "checksSpelling", "false"});
    EXPECT_EQ(set.status, 1);
    EXPECT_NE(set.err.find("Is a directory"), std::string::npos) << set.err;
    EXPECT_EQ(settings({"reset", "checksSpelling"}).status, 0); // nothing stored, nothing to write
    // The backup itself is well formed, so the restore gets as far as writing and reports the
    // system's error for the settings path.
    RunResult restored =
        settings({"restore", write("backup.plist", backupOf("inputMethod", "vni")).string()});
    EXPECT_EQ(restored.status, 1);
    EXPECT_EQ(restored.err,
              "Không khôi phục được\ncannot write " + suiteFile().string() + ": Is a directory\n");
    // None of the commands may have removed the folder or replaced it with a file.
    EXPECT_TRUE(std::filesystem::is_directory(suiteFile()));
}

} // namespace
} // namespace brelin
